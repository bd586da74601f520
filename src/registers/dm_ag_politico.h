#pragma once

#include "controls/cpf_cnpj.h"
#include "data/conjunto_dm.h"
#include "registers/tela_cadastro.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velta {

class Tdm;

// The captions of the agent types stored as "1" to "8", in the order the
// form offers them; "0" is the accountant, listed but never offered.
const QStringList& TiposAgente();
// The type caption of a stored code, as an SQL CASE over the column.
QString CaseTipoAgente(const QString& coluna);

// The register of political agents (MORPA_AGENTEPOLITICO): a list for the
// grid and the report, and an edit chain of one row by CODIGO.
class TDMAgPolitico
{
public:
    struct TTela
    {
        QObject* PnMsg = nullptr;
        QObject* PagMan = nullptr;
        QObject* EdDtCad = nullptr;
        QObject* EdNome = nullptr;
        QObject* EdCpf = nullptr;
        QObject* ComboTipo = nullptr;
        QObject* rdOpcao = nullptr;
        QObject* edPesquisar = nullptr;
        QObject* EdCodigo = nullptr;
        QObject* BtnOk = nullptr;
    };

    explicit TDMAgPolitico(Tdm& dm);

    TTela Tela;
    ConjuntoDm cdsAGENTE;
    ConjuntoDm cdsLista;
    TEvCheckCPF EvCheckCPF1;
    // The list report's row shading, flipped at every row printed.
    int Tag = 0;

    // Opens the list, loads its current row, list page.
    void _Show();
    void _Inserir();
    void _Alterar();
    // Checks the edited row (CPF, name, type; the CPF's check digits) and
    // saves it; false leaves the row as it is.
    bool _Gravar();
    void _Cancelar();
    void _Excluir();
    // The search of the list page: the choice of rdOpcao (0 code, 1 name,
    // 2 CPF) and the text of edPesquisar.
    void _Pesquisar();
    void _GridDbClick();
    // The list report, when the edit chain holds a row: the list reopened
    // and printed (the preview, or the PDF file arquivo when it is not
    // blank).
    void _Imprimir(const QString& arquivo = {});
    // Loads the edit chain on the list's current row.
    void CarregaAtual();
    // The check when the CPF edit is left: an invalid CPF is cleared.
    bool ValidaCpfAoSair();

    QVariant ComandoTela(const QString& tipo, const QString& acao, const QVariant& valor,
                         QObject* controle);
    bool Transacao(const QString& op, ConjuntoDm& cds, bool confirmacao);

private:
    void abreLista(const QString& condicao, const Value& valor);

    Tdm& m_dm;
};

} // namespace velta
