/*
 * Tells which state audit court's system the client reports to and writes the SELECT that lists
 * current-account movements for the AUDESP layout. Nearly all the tests compare the client's state
 * with a fixed one and, only on a match, store a system name in vSistemaTCE; a failed test leaves
 * the earlier name there. RETORNA_SQL_CONTA_CORRENTE depends on the São Paulo test, so building
 * the SQL can change vSistemaTCE too. Its grouping columns come from a table keyed by the type
 * number that opens the specification text.
 */
#include "data/dm.h"
#include "pcasp/pcasp_interface.h"
#include "shell/erros.h"

#include <QRegularExpression>
#include <QStringList>

namespace velta {

namespace {

// One row serves several types when their columns are the same. The column names carry no table
// prefix; colunasDoTipo adds it.
struct ColunasDoTipo
{
    const char* tipos; // the current-account types that share the list, "(7)(27)"
    const char* colunas;
};

// The journal columns of each current-account type of the AUDESP layout,
// after BALCO; type (13) has none.
constexpr ColunasDoTipo kColunas[] = {
    {"(1)", "FONGRUPO,VINGRUPO,VINCODIGO"},
    {"(2)", "BANCO,AGENCIA,DVAGENCIA,CONTA_XML,DVCONTA_XML"},
    {"(3)", "FORN_TIPO,FORN_IDENT"},
    {"(4)", "CODRE"},
    {"(5)", "CODRE,FONGRUPO,VINGRUPO,VINCODIGO"},
    {"(6)", "CODRE,FONGRUPO,VINGRUPO,VINCODIGO,MES"},
    {"(7)(27)",
     "CDCATEC,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO"},
    {"(8)", "CDCATEC,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO,"
            "DATA_XML,NUMEROATO,TIPOATO"},
    {"(9)", "CDCATEC,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO,"
            "DATA_XML,ANO_DOC,NDOC,TPEM_NDOC,LICIT,NUMLIC,REGIMEDESPESA,FORN_TIPO,FORN_IDENT"},
    {"(10)(11)(14)(15)(16)(17)(29)", "UO,UE,DATA_XML,ANO_DOC,NDOC"},
    {"(12)", "FONGRUPO,VINGRUPO,VINCODIGO,GRUPO_DES,MES"},
    {"(18)", "CODRE,FONGRUPO,VINGRUPO,DATA_XML"},
    {"(19)", "UO,UE,DATA_XML,ANO_DOC,NDOC,FORN_TIPO,FORN_IDENT,AD_PERIODO"},
    {"(20)(21)", "UO,UE,DATA_XML,ANO_DOC,NDOC,FORN_TIPO,FORN_IDENT"},
    {"(22)(23)(24)", "ANO_CONV,NUMCONV,DATA_XML,FORN_TIPO,FORN_IDENT"},
    {"(25)", "ANO_CONTRATO,NUMCONTRATO,FORN_TIPO,FORN_IDENT"},
    {"(26)", "CDCATEC,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO,"
             "PROCESSO,DATA_XML"},
    {"(28)", "CDCATEC,UO,UE,NDOC,ANO_DOC"},
    {"(30)", "ORGAORECEBEDOR"},
    {"(31)", "CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO"},
    {"(32)", "ORGAOCONCESSOR"},
    {"(33)", "FONGRUPO,VINGRUPO,VINCODIGO,ORGAOCONCESSOR,ORGAORECEBEDOR,MES"},
    {"(34)",
     "FONGRUPO,VINGRUPO,VINCODIGO,ORGAOCONCESSOR,ORGAORECEBEDOR,MES,ANO_DOC,CODCONTRIBUICAO"},
    {"(35)", "FONGRUPO,VINGRUPO,VINCODIGO,ANO_CONTRATO,NUMCONTRATO,FORN_TIPO,FORN_IDENT,DATA_XML"},
};

// "CONDIA_TCE.BALCO,CONDIA_TCE.X,..." for the type; empty for a type the
// table does not know. Each type is written in parentheses, so a type is
// found in a row's list only as itself.
QString colunasDoTipo(const QString& tipo)
{
    static const QRegularExpression forma(QStringLiteral("^\\(\\d+\\)$"));
    // Without this check an empty text would be "contained" in the first row and get the columns
    // of type (1).
    if (!forma.match(tipo).hasMatch())
        return QString();
    for (const ColunasDoTipo& c : kColunas) {
        // The closing parenthesis keeps short numbers apart: "(1)" is not found in "(10)(11)",
        // while "(27)" is found in "(7)(27)".
        if (!QString::fromLatin1(c.tipos).contains(tipo))
            continue;
        QStringList colunas{QStringLiteral("CONDIA_TCE.BALCO")};
        // The prefix is needed because the final SELECT joins other tables, and CONPLA_TCE has a
        // BALCO of its own.
        for (const QString& coluna : QString::fromLatin1(c.colunas).split(QLatin1Char(',')))
            colunas << QStringLiteral("CONDIA_TCE.") + coluna;
        return colunas.join(QLatin1Char(','));
    }
    return QString();
}

// A text spliced between apostrophes: its own apostrophes doubled, so that
// it stays one literal whatever it holds.
QString literal(const QString& texto)
{
    QString t = texto;
    return t.replace(QLatin1Char('\''), QLatin1String("''"));
}

// Used as a column, this subquery must yield a single value, so it relies on CADCLI holding one
// row. RETORNA_SQL_CONTA_CORRENTE also searches for this exact text to take it out of the GROUP
// BY.
const QString kSubSelectUG = QStringLiteral("(SELECT CADCLI.EMPRESA FROM CADCLI) AS UG");

} // namespace

// The state must match exactly, capitals included. A client table with no row gives an empty
// state, which matches none of the codes passed here.
bool Tdm::estadoDoCliente(const char* uf, const char* sistema)
{
    // The query is left open, so a run of these tests reads the client only once.
    if (!qrCliente.active())
        qrCliente.open();
    const QString estado =
        qrCliente.isEmpty() ? QString() : qrCliente.fieldByName(QStringLiteral("EST")).asString();
    if (estado != QLatin1String(uf))
        return false;
    vSistemaTCE = QString::fromUtf8(sistema);
    return true;
}

bool Tdm::SistemaAUDESP_SP()
{
    return estadoDoCliente("SP", "AUDESP");
}

// Looks at the chart of accounts in use and not at the state, so it can hold together with a state
// test. For an SP client on the standard plan, calling SistemaAUDESP_SP and then this one leaves
// "MCASP" in vSistemaTCE: the last match wins.
bool Tdm::SistemaMCASP()
{
    if (!PCASP_OBJ || !PCASP_OBJ->UtilizaPlanoPadrao())
        return false;
    vSistemaTCE = QStringLiteral("MCASP");
    return true;
}

bool Tdm::SistemaSIGAP_RO()
{
    return estadoDoCliente("RO", "SIGAP");
}

bool Tdm::SistemaSIGA_BA()
{
    return estadoDoCliente("BA", "SIGA");
}

bool Tdm::SistemaSIMAM_PR()
{
    return estadoDoCliente("PR", "SIM-AM");
}

bool Tdm::SistemaSICAP_TO()
{
    return estadoDoCliente("TO", "SICAP-TO");
}

bool Tdm::SistemaSAGRES_PE()
{
    return estadoDoCliente("PE", "SAGRES");
}

bool Tdm::SistemaSIAPC_RS()
{
    return estadoDoCliente("RS", "SIAPC");
}

bool Tdm::SistemaECONTAS_PA()
{
    return estadoDoCliente("PA", "ECONTAS");
}

bool Tdm::SistemaECONTAS_AM()
{
    return estadoDoCliente("AM", "ECONTAS");
}

bool Tdm::SistemaSICAP_AL()
{
    return estadoDoCliente("AL", "SICAP");
}

bool Tdm::SistemaAPLIC_MT()
{
    return estadoDoCliente("MT", "APLIC");
}

// PE, PI and PB all store "SAGRES", as PA and AM both store "ECONTAS", so vSistemaTCE alone does
// not tell the state.
bool Tdm::SistemaSAGRES_PI()
{
    return estadoDoCliente("PI", "SAGRES");
}

bool Tdm::SistemaSAGRES_PB()
{
    return estadoDoCliente("PB", "SAGRES");
}

bool Tdm::SistemaTCE_RR()
{
    return estadoDoCliente("RR", "TCE/RR");
}

// Takes the state from the CadCli object instead of qrCliente; with no such object the answer is
// false.
bool Tdm::SistemaSIGFIS_RJ()
{
    if (!CadCli || CadCli->Estado() != u"RJ")
        return false;
    vSistemaTCE = QStringLiteral("SIGFIS");
    return true;
}

// The result goes out in sql, which stays empty when the client is not from SP or the balance year
// is 2009 or earlier. The text is only built here; the caller runs it.
void Tdm::RETORNA_SQL_CONTA_CORRENTE(const QString& especificacao, const QString& conta,
                                     bool soNaoZerados, QString& sql, const QString& ug,
                                     bool restringe, const QString& condicao)
{
    if (!qrCliente.active())
        qrCliente.open();
    const bool consolidado =
        !qrCliente.isEmpty() &&
        qrCliente.fieldByName(QStringLiteral("ADP_TIPOBALANC")).asString() == u"G";
    // A consolidated client (type "G") gets the same UG value on each line, so the movements of
    // its entities add up together; otherwise UG is a real column and separates them.
    const QString U =
        consolidado ? QLatin1Char(' ') + kSubSelectUG : QStringLiteral(" CONDIA_TCE.UG ");

    QString E;
    if (!ug.isEmpty()) {
        // The entity goes into the text as a number, never as anything else.
        ConverteInteiro(ug.trimmed());
        // Goes into both the search for zeroed accounts and the final SELECT, so the two look at
        // the same entities.
        E = QStringLiteral(" AND ( CONDIA_TCE.UG=") + ug.trimmed() +
            QStringLiteral(" OR CONDIA_TCE.UG IN ") + UG_MESMO_COD_AUDESP() + QLatin1Char(')');
    }

    sql.clear();
    // The year is converted only once the state test has passed: 2010 goes on, 2009 stops here.
    if (!(SistemaAUDESP_SP() && ConverteInteiro(vAnoBalancete) > 2009))
        return;

    const QString padrao = literal(especificacao);
    QStringList condicoes;
    // Narrows the result to accounts whose total debits equal their total credits. It still works
    // with soNaoZerados, which looks at finer groups: 100 debited on one funding source and 100
    // credited on another give an account balance of 0, but two detail lines of 100 and -100.
    if (restringe) {
        // cdsAUX is a shared scratch dataset: whatever the caller had open in it is lost.
        cdsAUX.close();
        cdsAUX.setCommandText(
            QStringLiteral(
                "SELECT CONDIA_TCE.BALCO, CAST(SUM(CONDIA_TCE.DEBIT) AS NUMERIC(14,2)) - "
                "CAST(SUM(CONDIA_TCE.CREDI) AS NUMERIC(14,2)) AS SALDO FROM CONDIA_TCE "
                "INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO WHERE "
                "CONPLA_TCE.ESPECIFIC LIKE :PADRAO ") +
            E +
            QStringLiteral(" AND (CONPLA_TCE.GRUPO IN ('P', 'F', 'C','O')) AND IE<32 GROUP BY 1 "
                           "HAVING CAST(SUM(CONDIA_TCE.DEBIT) AS NUMERIC(14,2)) - "
                           "CAST(SUM(CONDIA_TCE.CREDI) AS NUMERIC(14,2)) = 0"));
        cdsAUX.paramByName(QStringLiteral("PADRAO")).value =
            QLatin1Char('%') + especificacao + QLatin1Char('%');
        cdsAUX.open();
        QStringList zeradas;
        for (cdsAUX.first(); !cdsAUX.eof(); cdsAUX.next())
            zeradas << QLatin1Char('\'') +
                           literal(cdsAUX.fieldByName(QStringLiteral("BALCO")).asString()) +
                           QLatin1Char('\'');
        cdsAUX.close();
        // An empty IN list is not valid SQL, so with no zeroed account the list holds just '0'.
        condicoes << (zeradas.isEmpty()
                          ? QStringLiteral("CONPLA_TCE.BALCO IN ('0') ")
                          : QStringLiteral("CONPLA_TCE.BALCO IN (") +
                                zeradas.join(QLatin1Char(',')) + QStringLiteral(") "));
    }
    // Joined to the others with AND exactly as given, so a condition containing OR must bring its
    // own parentheses.
    if (!condicao.isEmpty())
        condicoes << condicao;
    condicoes << QStringLiteral("CONPLA_TCE.ESPECIFIC LIKE '%") + padrao + QStringLiteral("%'");
    if (!conta.isEmpty())
        condicoes << QStringLiteral("CONDIA_TCE.BALCO='") + literal(conta) + QLatin1Char('\'');
    const QString W = QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));

    // Four characters hold a two-digit type, "(10)"; for a one-digit type followed by a space,
    // "(1) " is trimmed to "(1)".
    const QString colunas = colunasDoTipo(especificacao.left(4).trimmed());
    const QString G = colunas.isEmpty() ? U : U + QLatin1Char(',') + colunas;
    const QString H =
        soNaoZerados ? QStringLiteral(" HAVING CAST(SUM(CONDIA_TCE.DEBIT)-SUM(CONDIA_TCE.CREDI) "
                                      "AS NUMERIC(14,2)) <>0 ")
                     : QString();
    // When the UG is the subquery, only the real columns are grouped. In the other case the text
    // is not found and the grouping equals the selected columns.
    QString agrupamento = G;
    agrupamento.remove(kSubSelectUG + QLatin1Char(','));
    // The inner joins also filter: a movement whose account is not in CONPLA_TCE, or whose entity
    // is not in TABEMPRESA, does not appear.
    sql =
        QStringLiteral("SELECT ") + G +
        QStringLiteral(",CAST(SUM(CONDIA_TCE.DEBIT) AS NUMERIC(14,2)) DEBIT,CAST(SUM(CONDIA_TCE."
                       "CREDI) AS NUMERIC(14,2)) CREDI,CAST(SUM(CONDIA_TCE.DEBIT-CONDIA_TCE.CREDI) "
                       "AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE ") +
        QStringLiteral("INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO=CONDIA_TCE.BALCO ") +
        QStringLiteral("INNER JOIN TABEMPRESA C ON C.EMPRESA = CONDIA_TCE.UG ") + W + E +
        QStringLiteral(" GROUP BY ") + agrupamento + H;
}

} // namespace velta
