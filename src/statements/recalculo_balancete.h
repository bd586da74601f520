#pragma once

#include "statements/calculo_balancete.h"

#include <functional>

namespace velta {

class TRelatorio;

// The items of the screen's lists, by position: the three scopes and the
// sixteen month codes.
QStringList TiposBalancete();
QStringList MesesBalancete();

// What the screen has chosen: the month and type by their position in the
// lists (-1 none), the entity as typed, and the texts of the two items for
// the confirmation.
struct EscolhaBalancete
{
    int mes = -1;
    int tipo = -1;
    QString entidade;
    QString textoMes;
    QString textoTipo;
};

// The choice that is missing, for the screen to focus (and drop down).
enum class FaltaEscolha { Mes, Tipo, Entidade };

// How the recalculation reaches its screen. Every step may be left empty.
struct PassosRecalculo
{
    // Shows the totals panel, clears the prefix filter and the detail flag.
    std::function<void()> prepara;
    std::function<void(FaltaEscolha)> falta;
    // Runs once the user has confirmed and São Paulo's balance by court
    // code is decided (DecideMesmoCodAudesp, with its message), before the
    // journal is read: what was decided.
    std::function<void(const std::optional<MesmoCodAudesp>&)> confirmado;
    // The validations memo, cleared first; lines of unregistered accounts
    // come with mostraValidacoes = true (switch to the validations tab).
    std::function<void(const QStringList& linhas, bool mostraValidacoes)> memo;
    // The view command, run while the view's own messages are silenced.
    std::function<void()> visualiza;
    // Where the listing of postings on title accounts goes: a PDF file, or
    // the preview when empty.
    QString arquivoTitulos;
    // The client record's entity filter (alias C) on a database of several
    // entities, for the record read again once the user has confirmed.
    QString filtroCliente;
};

// The "Recalcular" command: checks the choices, asks for confirmation,
// reads the client record again and decides São Paulo's balance by court
// code, lists postings on unregistered accounts (and stops), computes the
// month, refreshes the view and checks the postings on title accounts. True
// when the month was computed.
bool RecalculaBalancete(TCalculoBalancete& calculo, const EscolhaBalancete& escolha,
                        const PassosRecalculo& passos = {});

// A month code that the recalculation of an exercise left uncomputed, and
// why: the message that stopped it, or the first line of the listing of
// postings on accounts missing from the chart.
struct MesNaoCalculado
{
    TipoBalancete tipo = TipoBalancete::Isolado;
    int ug = 0; // 0 for the consolidated scope
    int mes = 0;
    QString motivo;

    // One line: "UG 1, mês 13: ..." or "Consolidado, mês 13: ...".
    QString texto() const;
};

struct ResultadoExercicio
{
    QList<MesNaoCalculado> naoCalculados;
    // The warnings of the months that were computed, each once.
    QStringList avisos;
};

// The recalculation of an exercise without a screen: "Recalcular" (the
// command above, its checks included) for every month code 0 to 15 of each
// scope asked, the isolated balance of each entity with postings and the
// consolidated one, its question answered Yes and the listing of postings
// on title accounts kept off the screen; São Paulo's balance by court code
// is decided as the screen decides it. A month it cannot compute is noted
// and the run goes on with the next. The exercise is the client record's
// (CADCLI.MEXER); an invalid one raises an error.
ResultadoExercicio RecalculaExercicio(db::Connection& conexao, const QList<TipoBalancete>& escopos);

// The isolated balances of every month of every entity: false, with one
// line per month not computed in *erro, when any was left.
bool CalculaExercicio(db::Connection& conexao, QString* erro = nullptr);

// The title-account check: true when no posting is made on a synthetic
// account; otherwise prints the listing and answers false.
bool VerificaErrosLancamento(TCalculoBalancete& calculo, const QString& arquivo = {});

// The listing of postings on title accounts.
void MontaListagemTitulos(TRelatorio& relatorio, const QList<LancamentoEmTitulo>& lancamentos);

} // namespace velta
