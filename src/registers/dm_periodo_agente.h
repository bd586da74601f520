#pragma once

#include "data/conjunto_dm.h"
#include "registers/relatorio_cadastro.h"
#include "registers/tela_cadastro.h"
#include "shell/mensagens.h"

#include <optional>
#include <QObject>
#include <QString>
#include <QVariant>

namespace velta {

class Tdm;

// The exercise year of the client record (MEXER), read afresh.
int AnoDoExercicio(Tdm& dm);

// What tells the managers register from the expense authorisers register:
// the table, the texts and the save options. Everything else is one engine.
struct PerfilPeriodoAgente
{
    QString tabela;
    QString nomeEdicao;
    UpdateMode modo;
    TextosTransacao textos;
    QString excluido;
    QString perguntaExcluirTodos;
    TipoMensagem tipoPerguntaExcluirTodos;
    bool perguntaComListaVazia;
    TipoMensagem tipoUnidadeNaoEncontrada;
    QString perguntaCadastrarTodos;
    QString cabecalhoConflitos;
    // Characters of the unit's name in a conflict line; -1 the whole name.
    int corteNomeConflito;
    QString sucessoCadastrarTodos;
    PerfilListaCadastro relatorio;

    static const PerfilPeriodoAgente& Gestor();
    static const PerfilPeriodoAgente& Ordenador();
};

// The controls of the register page that the engine works on.
struct ControlesPeriodo
{
    QObject* agente = nullptr;
    QObject* unidade = nullptr;
    QObject* dataInicial = nullptr;
    QObject* dataFinal = nullptr;
    QObject* locAgente = nullptr;
    QObject* locUnidade = nullptr;
    QObject* paginas = nullptr;
    QObject* ok = nullptr;
};

// One agent answering for one budget unit from DTINI to DTFIM (MORPA_GESTOR,
// MORPA_ORDENADOR): list, edit chain of one row by CODIGO, the checks of
// the typed agent and unit, the search, bulk registration for every unit in
// use and the deletion of every row.
class TDMPeriodoAgente
{
public:
    TDMPeriodoAgente(Tdm& dm, const PerfilPeriodoAgente& perfil,
                     const VocabularioTela& vocabulario);
    virtual ~TDMPeriodoAgente() = default;

    ConjuntoDm cdsLista;
    ConjuntoDm cdsEdicao;
    ConjuntoDm Qr;
    // The list report's row shading, flipped at every row printed.
    int Tag = 0;

    void _Show();
    void _Inserir();
    bool _Alterar();
    bool _Gravar();
    void _Cancelar();
    // Deletes the current row; the success is shown only once committed.
    bool _Excluir();
    bool _ExcluirTodos();
    // OP 0 the agent's name, 1 the start date, 2 the final date.
    void _Pesquisar(int OP, const QString& Valor);
    void AtualCdsAgente();
    // The agent and unit typed in the register page.
    bool ValidaAgente(const QString& texto);
    bool ValidaUnidade(const QString& UNIDADE);
    // The answers of the pickers: the row chosen, or nothing (cleared).
    void AgenteEscolhido(const std::optional<Value>& codigo, const QString& cpf,
                         const QString& nome);
    void UnidadeEscolhida(const std::optional<QString>& unidade, const QString& nome);
    // Registers the edited agent and period for every unit in use; the
    // units where that agent already has a period inside it are reported.
    // The number of rows saved.
    int CadastraTodos();

    // The list report over the list as it stands (the preview, or the PDF
    // file arquivo when it is not blank).
    void _Imprimir(const QString& arquivo = {});

    bool Transacao(const QString& op, ConjuntoDm& cds, bool confirmacao);
    // The module's vocabulary: the managers' one, or the authorisers' smaller one.
    QVariant ComandoTela(const QString& tipo, const QString& acao, const QVariant& valor,
                         QObject* controle);

protected:
    virtual ControlesPeriodo controles() const = 0;

private:
    QString sqlColunas() const;
    void abreLista(const QString& condicao, const Value& valor);
    bool emEdicao() const;

    Tdm& m_dm;
    const PerfilPeriodoAgente& m_perfil;
    const VocabularioTela& m_vocabulario;
};

// The managers of each budget unit.
class TDMAgPoliticoGestorUnidade : public TDMPeriodoAgente
{
public:
    struct TTela
    {
        QObject *BtnInserir = nullptr, *BtnAlterar = nullptr, *BtnExcluir = nullptr,
                *BtnImprimir = nullptr, *BtnOk = nullptr, *BtnCancel = nullptr, *BtnSair = nullptr,
                *BtnLocAg = nullptr, *BtnLocUni = nullptr, *DbLbCPFAg = nullptr,
                *DbLbNomeAg = nullptr, *DBLbNomeUnidade = nullptr, *EdAgente = nullptr,
                *EdUnidade = nullptr, *DtIni = nullptr, *DtFim = nullptr, *BtnCadGest = nullptr,
                *Pg = nullptr, *TbCad = nullptr, *TbLoc = nullptr, *EdPesquisar = nullptr,
                *RgOp = nullptr, *MemoAviso = nullptr;
    };

    explicit TDMAgPoliticoGestorUnidade(Tdm& dm);

    TTela Tela;
    ConjuntoDm& cdsGESTOR;

protected:
    ControlesPeriodo controles() const override;
};

// The expense authorisers of each budget unit.
class TDMAgPoliticoOrdenador : public TDMPeriodoAgente
{
public:
    struct TTela
    {
        QObject *EdAgente = nullptr, *EdUnidade = nullptr, *EdDataInicial = nullptr,
                *EdDataFinal = nullptr, *BtnLocUnid = nullptr, *BtnLocAgente = nullptr,
                *PG = nullptr;
    };

    explicit TDMAgPoliticoOrdenador(Tdm& dm);

    TTela Tela;
    ConjuntoDm& cdsORDENADOR;

protected:
    ControlesPeriodo controles() const override;
};

} // namespace velta
