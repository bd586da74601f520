#pragma once

#include "platform/core/currency.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "statements/balancete_codigo_audesp.h"

#include <functional>
#include <optional>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velta {

// Scopes of the trial balance, by position in the screen's type list.
enum class TipoBalancete { Isolado = 0, Conjunto = 1, Consolidado = 2 };

// The ordinary entry types, those below 32, have no lower bound: this is the
// smallest the journal's column (SMALLINT) holds, the same for the previous
// balance and the movement, so that a month's final balance is the next
// month's previous one whatever the entry types.
inline constexpr int kMenorTipoLancamento = -32768;

// The windows of one month code of the trial balance: the previous balance
// takes the postings dated before `corte` with an entry type up to
// `ieAnteriorAte`; the movement those dated from `inicio` to `fim` with an
// entry type from `ieDe` to `ieAte`.
struct PeriodoBalancete
{
    QDate corte;
    QDate inicio;
    QDate fim;
    int ieAnteriorAte = 31;
    int ieDe = kMenorTipoLancamento;
    int ieAte = 31;
};

// Month codes: 0 the opening (1 January), 1 to 12 the months (January from
// the 2nd), 13 the partial and 14 the final closing on the closing date,
// 15 the year. Nothing for another code, nor for 13 and 14 without a
// closing date.
std::optional<PeriodoBalancete> PeriodoDoMes(int mes, int ano,
                                             std::optional<QDate> encerramento = {});

// One row of CONPLA_TCE_MES.
struct LinhaBalancete
{
    int mes = 0;
    int ug = 0;
    QString balco;
    QString isf;
    Currency saldoInicial;
    Currency debito;
    Currency credito;
    Currency saldoFinal;
};

// A posting made on a title (synthetic) account.
struct LancamentoEmTitulo
{
    int sequencia = 0;
    int ug = 0;
    QString balco;
    QString discri;
    QDate datae;
    Currency debito;
    Currency credito;
};

// The wait window a long step shows while it works, reached through the
// screen: shown with its text, closed on every way out. Either may be left
// empty (no window).
struct Aguarde
{
    std::function<void(const QString& texto)> mostra;
    std::function<void()> fecha;
};

// Shows the wait window for the life of the object.
class AguardeNoEscopo
{
public:
    AguardeNoEscopo(Aguarde aguarde, const QString& texto);
    ~AguardeNoEscopo();
    AguardeNoEscopo(const AguardeNoEscopo&) = delete;
    AguardeNoEscopo& operator=(const AguardeNoEscopo&) = delete;

private:
    Aguarde m_aguarde;
};

// Why the trial balance of one entity cannot be shown, computed, checked or
// printed: the entity as typed is not a number, or no entity of TABEMPRESA
// has that number. Nothing when it can.
std::optional<QString> RecusaEntidade(db::Connection& conexao, const QString& ENTIDADE);

// The monthly trial balance in the court's chart (CONPLA_TCE_MES), computed
// from the court journal (CONDIA_TCE). Headless: the messages go through the
// shell's message sink.
class TCalculoBalancete
{
public:
    TCalculoBalancete(db::Connection& conexao, int exercicio);

    db::Connection& conexao() { return m_conexao; }

    // The date of the final closing (first posting of entry type 34 over
    // the whole journal), nothing when there is none.
    std::optional<QDate> DataEncerramento();

    // The memo lines of the postings whose account is missing from the
    // chart: all of them for the consolidated scope, those of the entity
    // otherwise (all when the entity is empty).
    QStringList ContasNaoCadastradas(int TIPO, const QString& ENTIDADE);

    // Replaces the rows of one month code and scope (0 the entity, 2 all
    // entities under UG 0). Every check runs before anything is deleted,
    // and the deletion and both phases are one transaction: false (after
    // its message) leaves the earlier rows as they were.
    bool CALCULA_BALANCETE(int MES, int TIPO, const QString& ENTIDADE);

    // The rows the calculation would write, without touching the table.
    QList<LinhaBalancete> Calcula(int MES, int TIPO, int ug, const PeriodoBalancete& periodo);

    // Postings on title accounts over the whole journal, in control order.
    QList<LancamentoEmTitulo> LancamentosEmTitulos();

    // São Paulo's balance by court code: the single-entity scope lists,
    // reads and replaces the rows of every entity of the code and stores
    // them under the client's own entity. Nothing: the entity alone.
    std::optional<MesmoCodAudesp> mesmoCodAudesp;

    // The wait window of the calculation ("Aguarde..."), shown while the
    // month is read and written, after the checks that may stop it.
    Aguarde aguarde;

private:
    QList<LinhaBalancete> calcula(db::Transaction& tr, int MES, int TIPO, int ug,
                                  const PeriodoBalancete& periodo);

    db::Connection& m_conexao;
    int m_exercicio;
};

} // namespace velta
