#pragma once

#include "data/conjunto_dm.h"
#include "registers/gravacao_unica.h"
#include "registers/tela_cadastro.h"

#include <memory>
#include <QObject>
#include <QString>
#include <QVariant>

namespace velta {

class Tdm;

// The relationship of the suite's revenue, deduction, extra-budget and
// funding-source codes with the court's codes, one tab a screen. Codes are
// kept as digits; codes the module proposes (a budget revenue without one)
// are put in the grid for the user to review and only "&Salvar" writes
// them.
class TDMUM9
{
public:
    struct TTela
    {
        QObject* tReceita = nullptr;
        QObject* tDespesa = nullptr;
        QObject* tConta = nullptr;
        QObject* tabDeducao = nullptr;
        QObject* TabOrcamentaria = nullptr;
        QObject* tabFonte = nullptr;
        QObject* CboEnt = nullptr;
        QObject* FM9 = nullptr;
        QObject* btnOk = nullptr;
        QObject* btnCancel = nullptr;
        QObject* BtnImportar = nullptr;
        QObject* lblTitRecDed = nullptr;
        QObject* lblTitRecOrc = nullptr;
        QObject* lblTitDesp = nullptr;
        QObject* LblTitRec = nullptr;
        QObject* LblCorrigido = nullptr;
        QObject* Label1 = nullptr;
    };

    // The tabs the screen can show.
    enum class Aba { Nenhuma, ReceitaExtra, DespesaExtra, Deducao, Orcamentaria, Fonte };

    // pastaTabelas: where the court's lists are (RetornaCaminho("TD")).
    // Closes the accounting connection unless another screen's work is
    // pending on it.
    TDMUM9(Tdm& dm, QString pastaTabelas);
    ~TDMUM9();

    TTela Tela;
    ConjuntoDm QRRECDIS;
    ConjuntoDm QRDESDIS;
    ConjuntoDm QRDEDUS;
    ConjuntoDm cdsFonte;
    ClientDataSet cdsXML_RECDIS;
    ClientDataSet cdsXML_RECDIS_EXT;
    ClientDataSet cdsXML_DESDIS;
    // From 2018 the revenue list is the suite's imported revenue codes.
    std::unique_ptr<ConjuntoDm> cdsRectab;
    ConjuntoDm Qr;
    bool Confirmar = false;

    Aba AbaVisivel();
    void _Show();
    void _Filtrar();
    bool _Ok();
    void _Cancelar();
    void _MarcarTodos();
    void _DesmarcarTodos();
    void _ClassificacaoAutomatica();
    void _Importar();
    // A click on the "TCE" cell of the budget-revenue grid: "S" becomes
    // "N", anything else "S"; posted, not saved.
    void AlternaExportacao();

    // The picker (F2) for the current row of the visible tab.
    struct Selecao
    {
        QString titulo;
        QString modo;
        QString filtro;
        bool filtroHabilitado = true;
        QString status;
    };
    std::optional<Selecao> SelecaoDoCodigo();
    // The picker's choice written to the current row.
    void CodigoEscolhido(const QString& codigo);
    // The court code's description under the budget-revenue and deduction
    // grids, after every move.
    void MostraDescricao();
    // The court-code cell's mark on the visible tab: an empty code, or one
    // its list lacks (the check skipped when the list file is absent).
    bool CodigoAusente(const Value& codigo) const;
    // The dataset of the visible tab.
    ConjuntoDm* DataSetVisivel();
    // The address of the national treasury's revenue manual, behind the
    // hidden label of the budget-revenue tab: [VELTA] Endereco_Manual_Receita
    // of the suite ini, empty when not set.
    static QString EnderecoManualReceita();

    bool Transacao(const QString& op, ConjuntoDm& cds);
    QVariant ComandoTela(const QString& tipo, const QString& acao, const QVariant& valor,
                         QObject* controle);

private:
    void abre(Aba aba, int entidade);
    void carregaLista(ClientDataSet& lista, const QString& arquivo, bool& tem);
    int ausentes(bool despesa);
    void propoeCodigos(bool reduzPontuados);
    bool aposDezessete() const;
    QString chaveDaLista(const Value& codigo) const;
    ClientDataSet* listaDaAba() const;
    bool listaPresente() const;

    Tdm& m_dm;
    QString m_pastaTabelas;
    Aba m_aba = Aba::Nenhuma;
    bool m_temRecdis = false;
    bool m_temRecdisExt = false;
    bool m_temDesdis = false;
    std::unique_ptr<GravacaoUnica> m_gravacao[4];
};

} // namespace velta
