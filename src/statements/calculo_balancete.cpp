/*
 * Computes the court trial balance of one month code from the journal CONDIA_TCE and stores it in
 * CONPLA_TCE_MES. PeriodoDoMes turns the code into two windows, one for the previous balance and
 * one for the movement. leJanela totals each window in SQL and spreads the totals up the account
 * chains read by lePlano, and calcula joins both into rows. Calcula returns those rows, while
 * CALCULA_BALANCETE runs its checks and then replaces the stored ones. The optional mesmoCodAudesp
 * changes which entities the single-entity scope reads and deletes, and must be set before the
 * call.
 */
#include "statements/calculo_balancete.h"

#include "platform/db/error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "shell/formatacao.h"
#include "shell/mensagens.h"

#include <map>
#include <tuple>
#include <vector>

namespace velta {

namespace {

// Parent-level columns of the chart, from the group to the deepest level.
constexpr int kNiveis = 10;

const QString kSemPlanoAtualizado = QStringLiteral(
    "É necessário atualizar o plano de contas! Entre no módulo de prestação de contas Audesp, no "
    "menu plano de contas, opção atualizar plano, e efetue a atualização! ");

// Called for codes 13 and 14 alone, so anything other than 13 means the final closing.
QString semEncerramento(int mes)
{
    return mes == 13 ? QStringLiteral("Não foi encontrado nenhum lançamento de encerramento! "
                                      "Portanto não será possível calcular o balancete!")
                     : QStringLiteral("Não foi encontrado nenhum lançamento de finalização! "
                                      "Portanto não será possível calcular o balancete!");
}

QString entidadeNaoNumerica(const QString& entidade)
{
    return QStringLiteral("A entidade contábil \"%1\" não é um número: informe o número da "
                          "entidade.")
        .arg(entidade);
}

// A window of the journal: the postings dated before `ate` (anterior) or
// from `de` to `ate`, with an entry type from ieDe to ieAte.
struct Janela
{
    QDate de;  // inclusive; null: from the start
    QDate ate; // inclusive (or exclusive when anterior)
    bool anterior = false;
    // calcula passes both limits explicitly for each window, so these defaults do not bound the
    // trial balance.
    int ieDe = 0;
    int ieAte = 31;
};

struct Somas
{
    Currency debito;
    Currency credito;
};

using Chave = std::tuple<QString, int, QString>; // account, UG, indicator

// An account of the court chart: whether it is a title account and the
// accounts of its chain (its parents N1 to N10 and itself, each once).
struct ContaPlano
{
    bool titulo = false;
    QStringList cadeia;
};

// Reads the whole chart once so that leJanela can climb the chains without a query per account.
// Codes are trimmed here and in leJanela, since the map lookup needs them to be identical.
std::map<QString, ContaPlano> lePlano(db::Transaction& tr)
{
    QStringList colunas;
    for (int nivel = 1; nivel <= kNiveis; ++nivel)
        colunas << QStringLiteral("N%1").arg(nivel);
    std::map<QString, ContaPlano> plano;
    db::ResultSet rs =
        tr.query(QStringLiteral("SELECT BALCO, TIPO, ") + colunas.join(QStringLiteral(", ")) +
                 QStringLiteral(" FROM CONPLA_TCE"));
    while (rs.next()) {
        const QString balco = rs.value(0).toString().trimmed();
        ContaPlano& c = plano[balco];
        c.titulo = rs.value(1).toString().trimmed() == u"S";
        // The level columns follow BALCO and TIPO in the select, hence the offset of 2. Blank
        // levels are skipped and repeated ones kept once, otherwise a posting would count twice in
        // the same account. Levels 1, 11 and 111 on account 1111 give the chain 1, 11, 111, 1111.
        for (int i = 0; i < kNiveis; ++i) {
            const QString nivel = rs.value(2 + i).toString().trimmed();
            if (!nivel.isEmpty() && !c.cadeia.contains(nivel))
                c.cadeia << nivel;
        }
        // An account that is already one of its own levels is not added again.
        if (!c.cadeia.contains(balco))
            c.cadeia << balco;
    }
    return plano;
}

// One aggregate read of a window, by posted account, entity and indicator
// (the posting's, else the account's; blank is '-'), carried in memory to
// every account of the account's chain: each posting counts once in each
// of its accounts, and a title account's rows carry the indicator '-'. An
// account missing from the chart counts in itself only.
std::map<Chave, Somas> leJanela(db::Transaction& tr, const std::map<QString, ContaPlano>& plano,
                                const Janela& j, bool porEntidade, int ug,
                                const std::optional<MesmoCodAudesp>& mesmoCod)
{
    // A null ISF on the posting falls back to the account's indicator, but a blank one does not
    // and becomes '-'. The LEFT JOIN keeps postings whose account is missing from the chart. The
    // GROUP BY and the reads below go by column position, so the order of this select list
    // matters.
    QString sql = QStringLiteral(
        "SELECT B.BALCO, B.UG, COALESCE(NULLIF(TRIM(COALESCE(B.ISF, A.IDENTIFICADOR_SUP_FINAN)),"
        " ''), '-') AS ISF, SUM(COALESCE(B.DEBIT, 0)) AS DEBIT, SUM(COALESCE(B.CREDI, 0)) AS CREDI"
        " FROM CONDIA_TCE B LEFT JOIN CONPLA_TCE A ON A.BALCO = B.BALCO WHERE ");
    // Placeholders are positional: each condition appended to the text must push its values at the
    // same point.
    std::vector<Value> params;
    if (j.anterior) {
        // The previous balance excludes the cut date itself, which lets the movement begin on that
        // day without counting a posting twice.
        sql += QStringLiteral("B.DATAE < ?");
        params.emplace_back(j.ate);
    } else {
        sql += QStringLiteral("B.DATAE >= ? AND B.DATAE <= ?");
        params.emplace_back(j.de);
        params.emplace_back(j.ate);
    }
    sql += QStringLiteral(" AND B.IE >= ? AND B.IE <= ?");
    params.emplace_back(static_cast<std::int64_t>(j.ieDe));
    params.emplace_back(static_cast<std::int64_t>(j.ieAte));
    // With a court code the condition covers the entities of that code and `ug` is not used; the
    // consolidated scope adds no entity condition at all.
    if (porEntidade && mesmoCod) {
        sql += QStringLiteral(" AND") + UgDoCodigoAudesp(QStringLiteral("B.UG"));
        params.emplace_back(static_cast<std::int64_t>(mesmoCod->codigo));
    } else if (porEntidade) {
        sql += QStringLiteral(" AND B.UG = ?");
        params.emplace_back(static_cast<std::int64_t>(ug));
    }
    sql += QStringLiteral(" GROUP BY 1, 2, 3");

    std::map<Chave, Somas> somas;
    db::ResultSet rs = tr.query(sql, params);
    while (rs.next()) {
        const QString balco = rs.value(0).toString().trimmed();
        if (balco.isEmpty())
            continue;
        // The query still groups by the posting's UG, and the key chosen here merges those groups:
        // UG 0 for the consolidated scope, the client's own entity for a court code. Consolidated
        // totals of 100 from entity 1 and 50 from entity 2 thus meet in one row of 150.
        const int ugDaLinha = !porEntidade ? 0
                              : mesmoCod   ? mesmoCod->empresaCliente
                                           : rs.value(1).toInt();
        const QString isf = rs.value(2).toString().trimmed();
        const Currency debito = rs.value(3).toCurrency();
        const Currency credito = rs.value(4).toCurrency();
        const auto posta = plano.find(balco);
        const QStringList cadeia = posta == plano.end() ? QStringList{balco} : posta->second.cadeia;
        for (const QString& conta : cadeia) {
            const auto c = plano.find(conta);
            const bool titulo = c != plano.end() && c->second.titulo;
            // Several groups can land on one key, so the sums are added and not assigned. If
            // account 1111 has debits of 100 under 'F' and 40 under 'P', it keeps two rows, while
            // its title account 111 gets a single '-' row of 140.
            Somas& s = somas[Chave{conta, ugDaLinha, titulo ? QStringLiteral("-") : isf}];
            s.debito += debito;
            s.credito += credito;
        }
    }
    return somas;
}

} // namespace

AguardeNoEscopo::AguardeNoEscopo(Aguarde aguarde, const QString& texto)
    : m_aguarde(std::move(aguarde))
{
    // Showing and closing are tested separately, so a caller may supply one without the other.
    if (m_aguarde.mostra)
        m_aguarde.mostra(texto);
}

// Closing in the destructor covers early returns and exceptions as well as the normal end.
AguardeNoEscopo::~AguardeNoEscopo()
{
    if (m_aguarde.fecha)
        m_aguarde.fecha();
}

// An empty result means the entity is accepted. The number is checked first, so text that cannot
// be converted is refused without opening a transaction.
std::optional<QString> RecusaEntidade(db::Connection& conexao, const QString& ENTIDADE)
{
    const QString entidade = ENTIDADE.trimmed();
    bool ok = false;
    const int numero = entidade.toInt(&ok);
    if (!ok)
        return entidadeNaoNumerica(entidade);
    db::Transaction tr(conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    db::ResultSet rs =
        tr.query(QStringLiteral("SELECT FIRST 1 1 FROM TABEMPRESA WHERE EMPRESA = ?"),
                 {Value(static_cast<std::int64_t>(numero))});
    const bool cadastrada = rs.next();
    tr.commit();
    if (cadastrada)
        return std::nullopt;
    return QStringLiteral("A entidade contábil \"%1\" não está cadastrada: informe o número de "
                          "uma entidade cadastrada.")
        .arg(entidade);
}

// Codes 0 to 12 and 15 share the default entry types and a cut equal to the first day of the
// movement. Codes 13 and 14 are separated from the previous balance by entry type instead of date,
// and return early with their own cut.
std::optional<PeriodoBalancete> PeriodoDoMes(int mes, int ano, std::optional<QDate> encerramento)
{
    PeriodoBalancete p;
    if (mes == 0) {
        p.inicio = p.fim = QDate(ano, 1, 1);
    } else if (mes == 1 || mes == 15) {
        // Starting on the 2nd puts postings of 1 January into the previous balance, as the cut is
        // also the 2nd. They are the movement of code 0, so January and the whole year open with
        // them.
        p.inicio = QDate(ano, 1, 2);
        p.fim = mes == 1 ? QDate(ano, 1, 31) : QDate(ano, 12, 31);
    } else if (mes >= 2 && mes <= 12) {
        p.inicio = QDate(ano, mes, 1);
        p.fim = QDate(ano, mes, UltimoDiaMes(mes, ano));
    } else if (mes == 13 || mes == 14) {
        if (!encerramento || !encerramento->isValid())
            return std::nullopt;
        p.inicio = p.fim = *encerramento;
        // The cut is the day after the closing date because the comparison is strict: postings of
        // the closing day with lower entry types must enter the previous balance. For a closing on
        // 31 December 2024 the cut is 1 January 2025.
        p.corte = encerramento->addDays(1);
        // The ranges meet without overlap. Code 13 carries forward types up to 31 and moves 32 and
        // 33; code 14 carries forward up to 33 and moves 34, so the final closing starts from
        // where the partial one ended.
        p.ieAnteriorAte = mes == 13 ? 31 : 33;
        p.ieDe = mes == 13 ? 32 : 34;
        p.ieAte = mes == 13 ? 33 : 34;
        return p;
    } else {
        return std::nullopt;
    }
    // The cut equals the first day of the movement, so the two windows touch with neither a gap
    // nor an overlap.
    p.corte = p.inicio;
    return p;
}

TCalculoBalancete::TCalculoBalancete(db::Connection& conexao, int exercicio)
    : m_conexao(conexao), m_exercicio(exercicio)
{
}

std::optional<QDate> TCalculoBalancete::DataEncerramento()
{
    db::Transaction tr(m_conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    // MIN gives one row even when no posting matches, so the absence of a closing arrives as a
    // null and not as an empty result.
    const Value data = tr.scalar(QStringLiteral("SELECT MIN(DATAE) FROM CONDIA_TCE WHERE IE = 34"));
    tr.commit();
    if (data.isNull())
        return std::nullopt;
    return data.toDate();
}

QStringList TCalculoBalancete::ContasNaoCadastradas(int TIPO, const QString& ENTIDADE)
{
    // The LEFT JOIN with a null test keeps postings whose account has no row in the chart. Such
    // postings still enter the calculation, under their own account and no parent.
    QString sql = QStringLiteral("SELECT B.BALCO, B.SEQUENCIA, B.UG, B.DISCRI FROM CONDIA_TCE B"
                                 " LEFT JOIN CONPLA_TCE A ON A.BALCO = B.BALCO"
                                 " WHERE A.BALCO IS NULL");
    std::vector<Value> params;
    const QString entidade = ENTIDADE.trimmed();
    if (TIPO == static_cast<int>(TipoBalancete::Isolado) && mesmoCodAudesp) {
        sql += QStringLiteral(" AND") + UgDoCodigoAudesp(QStringLiteral("B.UG"));
        // Uses the same entity condition as leJanela, so the list covers the entities whose
        // postings are added up.
        params.emplace_back(static_cast<std::int64_t>(mesmoCodAudesp->codigo));
    } else if (TIPO != static_cast<int>(TipoBalancete::Consolidado) && !entidade.isEmpty()) {
        sql += QStringLiteral(" AND B.UG = ?");
        params.emplace_back(static_cast<std::int64_t>(entidade.toInt()));
    }
    sql += QStringLiteral(" ORDER BY B.SEQUENCIA");
    QStringList linhas;
    db::Transaction tr(m_conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    db::ResultSet rs = tr.query(sql, params);
    while (rs.next()) {
        linhas << QStringLiteral("CONTA N.º ") + rs.value(0).toString() +
                      QStringLiteral(" NÃO CADASTRADA NO PLANO DE CONTAS (CONTROLE N.º ") +
                      rs.value(1).toString() + QStringLiteral(" - UG ") + rs.value(2).toString() +
                      QStringLiteral(" -") + rs.value(3).toString();
    }
    tr.commit();
    return linhas;
}

QList<LinhaBalancete> TCalculoBalancete::Calcula(int MES, int TIPO, int ug,
                                                 const PeriodoBalancete& periodo)
{
    // The chart and both windows are read by separate queries, and the snapshot makes them see the
    // same state of the database even if postings are being entered meanwhile.
    db::Transaction tr(m_conexao, {.isolation = db::Isolation::Snapshot, .readOnly = true});
    QList<LinhaBalancete> linhas = calcula(tr, MES, TIPO, ug, periodo);
    tr.commit();
    return linhas;
}

// Works inside the caller's transaction, so the same code serves the read-only preview and the
// calculation that writes.
QList<LinhaBalancete> TCalculoBalancete::calcula(db::Transaction& tr, int MES, int TIPO, int ug,
                                                 const PeriodoBalancete& periodo)
{
    const bool porEntidade = TIPO != static_cast<int>(TipoBalancete::Consolidado);
    // A court code applies to the single-entity scope alone; other scopes ignore it even when it
    // is set.
    const std::optional<MesmoCodAudesp> mesmoCod =
        TIPO == static_cast<int>(TipoBalancete::Isolado) ? mesmoCodAudesp : std::nullopt;
    const std::map<QString, ContaPlano> plano = lePlano(tr);
    const auto anteriores = leJanela(
        tr, plano, Janela{{}, periodo.corte, true, kMenorTipoLancamento, periodo.ieAnteriorAte},
        porEntidade, ug, mesmoCod);
    const auto movimento =
        leJanela(tr, plano, Janela{periodo.inicio, periodo.fim, false, periodo.ieDe, periodo.ieAte},
                 porEntidade, ug, mesmoCod);

    std::map<Chave, LinhaBalancete> linhas;
    // Creates the row on first use and fills in its key fields, so an account present in one
    // window alone still gets a complete row, with its other amounts left at their defaults.
    const auto linha = [&](const Chave& chave) -> LinhaBalancete& {
        LinhaBalancete& l = linhas[chave];
        l.mes = MES;
        l.balco = std::get<0>(chave);
        l.ug = std::get<1>(chave);
        l.isf = std::get<2>(chave);
        return l;
    };
    for (const auto& [chave, s] : anteriores)
        linha(chave).saldoInicial = s.debito - s.credito;
    for (const auto& [chave, s] : movimento) {
        LinhaBalancete& l = linha(chave);
        l.debito = s.debito;
        l.credito = s.credito;
    }
    QList<LinhaBalancete> resultado;
    resultado.reserve(static_cast<qsizetype>(linhas.size()));
    // The map order carries over to the result: account, then UG, then indicator. The final
    // balance is debit-positive: 100 previous, 50 debit and 30 credit give 120, and a credit
    // balance comes out negative.
    for (auto& [chave, l] : linhas) {
        l.saldoFinal = l.saldoInicial + l.debito - l.credito;
        resultado.append(l);
    }
    return resultado;
}

bool TCalculoBalancete::CALCULA_BALANCETE(int MES, int TIPO, const QString& ENTIDADE)
{
    // Checks first: nothing is deleted when the month cannot be computed.
    {
        // This short transaction ends before any message is shown, so none stays open while the
        // user reads it.
        db::Transaction tr(m_conexao,
                           {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
        const Value semNivel =
            tr.scalar(QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE WHERE N1 IS NULL"));
        tr.commit();
        // A single account without N1 stops the calculation, because its amounts would not reach
        // the top of the chart.
        if (semNivel.toInt64() > 0) {
            Mensagem(kSemPlanoAtualizado, TipoMensagem::Aviso);
            return false;
        }
    }
    if (TIPO != static_cast<int>(TipoBalancete::Isolado) &&
        TIPO != static_cast<int>(TipoBalancete::Consolidado)) {
        Mensagem(QStringLiteral("O balancete conjunto não é calculado: calcule o balancete de "
                                "cada entidade ou o consolidado."),
                 TipoMensagem::Aviso);
        return false;
    }
    // Stays 0 for the consolidated scope, the same UG that leJanela gives its rows, so the
    // deletion below hits exactly the rows being replaced.
    int ug = 0;
    if (TIPO == static_cast<int>(TipoBalancete::Isolado)) {
        bool ok = false;
        ug = ENTIDADE.trimmed().toInt(&ok);
        if (!ok) {
            Mensagem(entidadeNaoNumerica(ENTIDADE.trimmed()), TipoMensagem::Aviso);
            return false;
        }
    }
    std::optional<QDate> encerramento;
    if (MES == 13 || MES == 14) {
        encerramento = DataEncerramento();
        if (!encerramento) {
            Mensagem(semEncerramento(MES), TipoMensagem::Aviso);
            return false;
        }
    }
    // For 13 and 14 a null date has already been refused above, so an empty period here normally
    // means an unknown month code.
    const std::optional<PeriodoBalancete> periodo = PeriodoDoMes(MES, m_exercicio, encerramento);
    if (!periodo) {
        Mensagem(QStringLiteral("Mês de referência inválido: %1.").arg(MES), TipoMensagem::Aviso);
        return false;
    }

    // One transaction reads the journal and replaces the month of this
    // scope: a failure leaves the earlier rows as they were. The wait window
    // is closed before the refusal is shown.
    std::optional<QString> recusa;
    {
        // Declared before the transaction so that it is destroyed after it: the window stays up
        // until the transaction object is gone, and closes before the message further down.
        const AguardeNoEscopo espera(aguarde, QStringLiteral("Aguarde..."));
        db::Transaction tr(m_conexao, {.isolation = db::Isolation::Snapshot});
        try {
            // The rows are computed before the deletion, within the same snapshot. An error while
            // reading therefore reaches the handler before any stored row has been touched.
            const QList<LinhaBalancete> linhas = calcula(tr, MES, TIPO, ug, *periodo);
            // The new rows go under the client's own entity, but rows stored earlier under other
            // entities of the code must go as well, or they would remain beside the merged ones.
            if (TIPO == static_cast<int>(TipoBalancete::Isolado) && mesmoCodAudesp)
                tr.execute(QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = ? AND") +
                               UgDoCodigoAudesp(QStringLiteral("UG")),
                           {Value(static_cast<std::int64_t>(MES)),
                            Value(static_cast<std::int64_t>(mesmoCodAudesp->codigo))});
            else
                tr.execute(
                    QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = ? AND UG = ?"),
                    {Value(static_cast<std::int64_t>(MES)), Value(static_cast<std::int64_t>(ug))});
            // Prepared once and executed for each row with fresh values, whose order must follow
            // the column list.
            db::Statement grava = m_conexao.prepare(QStringLiteral(
                "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT,"
                " CREDI, SALDO_FINAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            for (const LinhaBalancete& l : linhas) {
                grava.execute(tr, {Value(static_cast<std::int64_t>(l.mes)),
                                   Value(static_cast<std::int64_t>(l.ug)), Value(l.balco),
                                   Value(l.isf), Value(l.saldoInicial), Value(l.debito),
                                   Value(l.credito), Value(l.saldoFinal)});
            }
            tr.commit();
        } catch (const db::Error& e) {
            // Undoes the deletion together with any rows already inserted. The text is kept in
            // `recusa` because the message must wait until this block has ended.
            tr.rollback();
            recusa = QString::fromUtf8(e.what());
        }
    }
    if (recusa) {
        Mensagem(QStringLiteral("Atenção: O seguinte erro ocorreu: \r\r") + *recusa +
                     QStringLiteral("\r\rOperação Cancelada !!!"),
                 TipoMensagem::Aviso);
        return false;
    }
    return true;
}

// Title accounts exist to total their children. calcula does not drop postings made directly on
// them: it adds them to the title's own '-' row and to its parents, so this list is how they can
// be found.
QList<LancamentoEmTitulo> TCalculoBalancete::LancamentosEmTitulos()
{
    QList<LancamentoEmTitulo> lancamentos;
    db::Transaction tr(m_conexao, {.isolation = db::Isolation::ReadCommitted, .readOnly = true});
    db::ResultSet rs = tr.query(
        QStringLiteral("SELECT B.SEQUENCIA, B.UG, B.BALCO, B.DISCRI, B.DATAE, B.DEBIT, B.CREDI"
                       " FROM CONDIA_TCE B JOIN CONPLA_TCE A ON A.BALCO = B.BALCO"
                       " WHERE A.TIPO = 'S' ORDER BY B.SEQUENCIA"));
    while (rs.next()) {
        // The values fill LancamentoEmTitulo by position, so the select list, these reads and the
        // order of the struct's fields have to change together.
        lancamentos.append({rs.value(0).toInt(), rs.value(1).toInt(), rs.value(2).toString(),
                            rs.value(3).toString(), rs.value(4).toDate(), rs.value(5).toCurrency(),
                            rs.value(6).toCurrency()});
    }
    tr.commit();
    return lancamentos;
}

} // namespace velta
