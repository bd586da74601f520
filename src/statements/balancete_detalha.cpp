/*
 * Splits the chart accounts of CONPLA_TCE into two lists by whether BALANCETE_DETALHA holds a row
 * for them, and moves accounts between the lists by inserting or deleting that row. Mostra has to
 * run first, because it gives the available list its query and opens both sides. The public filter
 * and move methods each pick a side and hand it to filtra or move. Every move that finds accounts
 * ends in reabre, which reads both sides again. Commands go through the shared qrAtualiza, so
 * nothing may rely on its contents across calls.
 */
#include "statements/balancete_detalha.h"

#include "data/dm.h"
#include "platform/dataset/field.h"
#include "statements/condicoes_sql.h"

namespace velta {

TBalanceteDetalha::TBalanceteDetalha(Tdm& dm)
    : CDSNAODETALHA(QStringLiteral("CDSNAODETALHA"), dm.Conexao, [&dm] { dm.AbreConexao(); }),
      cdsdetalha(
          QStringLiteral("cdsdetalha"), dm.Conexao, [&dm] { dm.AbreConexao(); },
          QStringLiteral(" select A.balco,UPPER(A.TITCO) TITCO,A.ESPECIFIC FROM CONPLA_TCE A "
                         "INNER JOIN BALANCETE_DETALHA B ON B.BALCO=A.BALCO")),
      m_dm(dm)
{
}

TBalanceteDetalha::~TBalanceteDetalha()
{
    CDSNAODETALHA.close();
    cdsdetalha.close();
}

// The first system that answers true decides and the last list serves all others. The text is
// spliced straight after "IN" in two queries, so it must keep its parentheses and hold at least
// one tag.
QString TBalanceteDetalha::ListaTags()
{
    if (m_dm.SistemaECONTAS_AM())
        return QStringLiteral("(2,3,6,13,22,23,25,99)");
    if (m_dm.SistemaSIGA_BA())
        return QStringLiteral("(2,3,6,22,23,25,99)");
    if (m_dm.SistemaAPLIC_MT())
        return QStringLiteral("(2,3,4,55,16,43,80)");
    if (m_dm.SistemaSIGAP_RO())
        return QStringLiteral("(2,3,4,5,6,22,23,25,99)");
    return QStringLiteral("(2,3,4,22,23,25,99)");
}

QStringList TBalanceteDetalha::Mostra()
{
    const QString lista = ListaTags();
    ClientDataSet& q = m_dm.qrAtualiza;
    // The details are copied out and the query closed before returning, since move later loads its
    // own commands into this same dataset.
    AbreComValores(
        q, QStringLiteral("select distinct ESPECIFIC FROM CONPLA_TCE WHERE TAG IN ") + lista, {});
    QStringList especificos;
    for (q.first(); !q.eof(); q.next())
        especificos << q.field(0).asString();
    q.close();
    // A blank or non-numeric MEXER converts to 0, which leaves the extra accounts out; 2021 does
    // too, and 2022 is the first value that adds them.
    const bool rj = m_dm.SistemaSIGFIS_RJ() &&
                    m_dm.CadCli->GetCampo(QStringLiteral("MEXER")).trimmed().toInt() > 2021;
    // The outer parentheses keep the optional OR inside the account choice. Without them, "B.BALCO
    // IS NULL" would bind to the last branch alone, and accounts already detailed would show up as
    // available too.
    CDSNAODETALHA.setCommandText(
        QStringLiteral(
            "select A.balco,UPPER(A.TITCO) TITCO,A.ESPECIFIC FROM CONPLA_TCE A LEFT JOIN "
            "BALANCETE_DETALHA B ON B.BALCO=A.BALCO where ( A.TAG IN ") +
        lista +
        (rj ? QStringLiteral(" OR ((A.BALCO LIKE '11441%' or A.BALCO LIKE '1149%') AND A.TIPO = "
                             "'A')")
            : QString()) +
        QStringLiteral(") AND B.BALCO IS NULL "));
    cdsdetalha.close();
    cdsdetalha.open();
    CDSNAODETALHA.close();
    CDSNAODETALHA.open();
    return especificos;
}

// Typed text matches only itself: the filter is a predicate, not a filter
// expression the text could change.
void TBalanceteDetalha::filtra(ClientDataSet& lado, const FiltroDetalha& filtro)
{
    // Filtering is off while the predicate is exchanged and comes on again once the new one is in
    // place.
    lado.setFiltered(false);
    if (filtro.conta.isEmpty() && filtro.nome.isEmpty() && filtro.especific.isEmpty()) {
        lado.onFilterRecord = nullptr;
        return;
    }
    // The filter is captured by value because the predicate outlives this call. An empty prefix or
    // title part matches any text, but the detail is compared whole and so needs its own empty
    // test. With conta "114", account "11441" passes and "1210" does not. The title comparison is
    // case-sensitive against the upper-cased TITCO, so nome must come in capitals.
    lado.onFilterRecord = [filtro](ClientDataSet& d) {
        const auto campo = [&d](const char* nome) {
            return d.fieldByName(QLatin1String(nome)).asString();
        };
        return campo("BALCO").startsWith(filtro.conta) && campo("TITCO").contains(filtro.nome) &&
               (filtro.especific.isEmpty() || campo("ESPECIFIC") == filtro.especific);
    };
    lado.setFiltered(true);
}

void TBalanceteDetalha::FiltraDisponiveis(const FiltroDetalha& filtro)
{
    filtra(CDSNAODETALHA, filtro);
}

void TBalanceteDetalha::FiltraDetalhadas(const FiltroDetalha& filtro)
{
    filtra(cdsdetalha, filtro);
}

void TBalanceteDetalha::reabre()
{
    // The filtered flag is noted before closing and put back after opening, so a move keeps the
    // user's filter; the predicate itself is not touched here.
    for (ClientDataSet* lado : {&CDSNAODETALHA, &cdsdetalha}) {
        const bool filtrado = lado->filtered();
        lado->close();
        lado->open();
        lado->setFiltered(filtrado);
    }
}

void TBalanceteDetalha::move(ClientDataSet& lado, bool inclui, bool todas)
{
    if (!lado.active() || lado.isEmpty())
        return;
    // The account codes are gathered before anything is written, so the walk over the list does
    // not depend on rows that the commands and reabre change.
    QStringList contas;
    if (todas) {
        lado.disableControls();
        for (lado.first(); !lado.eof(); lado.next())
            contas << lado.fieldByName(QStringLiteral("BALCO")).asString();
        lado.enableControls();
    } else {
        contas << lado.fieldByName(QStringLiteral("BALCO")).asString();
    }
    ConjuntoDm& q = m_dm.qrAtualiza;
    for (const QString& conta : contas) {
        q.setCommandText(inclui ? QStringLiteral("insert into BALANCETE_DETALHA (BALCO)  VALUES(?)")
                                : QStringLiteral("delete from BALANCETE_DETALHA where BALCO=?"));
        q.params()[0].value = conta;
        q.ExecSQL();
    }
    reabre();
}

void TBalanceteDetalha::Adiciona()
{
    move(CDSNAODETALHA, true, false);
}

void TBalanceteDetalha::Retira()
{
    move(cdsdetalha, false, false);
}

void TBalanceteDetalha::AdicionaTodas()
{
    move(CDSNAODETALHA, true, true);
}

void TBalanceteDetalha::RetiraTodas()
{
    move(cdsdetalha, false, true);
}

} // namespace velta
