/*
 * Runs the select and group-by fragments the rules service returns for RR against a database, for
 * types 1 to 21 in the 2018 and the 2023 form. The fixture stores one account per type with a
 * debit of 100 and a credit of 250. consultaDoTipo then builds an aggregate query around the two
 * fragments, with the joins juncoesDoTipo picks for the type. Each query must give one group of
 * 150.00 whose selected columns can be found by name. A second test checks the source group that
 * the 2018 form computes.
 */
#include "pcasp/bancos_pcasp.h"
#include "pcasp/pcasp_service.h"
#include "pcasp/qt_print.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using test::BancosPCASP;

// The joins each item writer of LancamentosContabeis adds to the frame
// (CONDIA_TCE joined to CONPLA_TCE on the account).
enum class Juncoes {
    Frame,               // types 18, 19 and 21
    Fonte,               // types 1 to 6
    UnidadeEFonte,       // types 7 to 16: budget unit of the entity and source group
    Unidade,             // type 17
    UnidadePorLancamento // type 20: grouped by the unit expression itself
};

// The bounds are tested from low to high, so the order matters: 16 fails the first test and stops
// at the second. Types 18, 19 and 21, and also numbers above 21, fall through to the plain frame.
Juncoes juncoesDoTipo(int tipo)
{
    if (tipo <= 6)
        return Juncoes::Fonte;
    if (tipo <= 16)
        return Juncoes::UnidadeEFonte;
    if (tipo == 17)
        return Juncoes::Unidade;
    if (tipo == 20)
        return Juncoes::UnidadePorLancamento;
    return Juncoes::Frame;
}

// Cuts the text up to and including the first closing bracket: in "(12) CONTA CORRENTE" it stands
// at position 4, which gives "(12)". A null or empty text counts as "(0)".
const QString kCodigoDoTipo =
    QStringLiteral("CASE WHEN COALESCE(CONPLA_TCE.ESPECIFIC, '') = '' THEN '(0)' ELSE "
                   "TRIM(SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 1 FOR POSITION(')' IN "
                   "CONPLA_TCE.ESPECIFIC))) END");
// Accounts starting with 5 or 6 take the unit of the journal line unless it is null or empty;
// other accounts take the entity's code. The fixture's accounts start with 1, so their lines give
// 000001 and not their own CODLO 000002.
const QString kUnidade =
    QStringLiteral("CASE WHEN CONDIA_TCE.BALCO LIKE '5%' OR CONDIA_TCE.BALCO LIKE '6%' THEN "
                   "COALESCE(NULLIF(CONDIA_TCE.CODLO, ''), TABEMPRESA.CODLO_TCE) ELSE "
                   "TABEMPRESA.CODLO_TCE END");
// Credit minus debit, so a positive sum is a credit. Each side has its own COALESCE because one
// null would make the difference null, and SUM would then skip the line.
const QString kValor = QStringLiteral("CAST(SUM(COALESCE(CONDIA_TCE.CREDI, 0) - "
                                      "COALESCE(CONDIA_TCE.DEBIT, 0)) AS NUMERIC(14,2))");

// The item query of one current-account type, as the generators build it
// around the two fragments of the rules service.
QString consultaDoTipo(int tipo, const QString& selecao, const QString& agrupamento)
{
    const Juncoes j = juncoesDoTipo(tipo);
    const bool comUnidade =
        j == Juncoes::UnidadeEFonte || j == Juncoes::Unidade || j == Juncoes::UnidadePorLancamento;
    // A sum of exactly zero falls into the ELSE branch and is marked "2", as a credit is.
    QString sql = QStringLiteral("SELECT CASE WHEN ") + kValor +
                  QStringLiteral(" < 0 THEN '1' ELSE '2' END AS TIPONATULANCAMENTO, ") +
                  kCodigoDoTipo + QStringLiteral(" AS ESPECIFIC, ");
    if (comUnidade)
        sql += kUnidade + QStringLiteral(" AS CODLO_TCE, ");
    sql += kValor + QStringLiteral(" AS VALOR, ") + selecao + QLatin1Char(' ');
    sql += QStringLiteral("FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = "
                          "CONDIA_TCE.BALCO ");
    if (comUnidade)
        sql += QStringLiteral("INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CONDIA_TCE.UG ");
    // The outer join keeps journal lines whose source group has no row; an inner join would drop
    // their amounts from the sum.
    if (j == Juncoes::Fonte || j == Juncoes::UnidadeEFonte)
        sql += QStringLiteral("LEFT JOIN FONGRUPO ON FONGRUPO.FONGRUPO = CONDIA_TCE.FONGRUPO ");
    // The placeholders are positional: the type code in brackets is bound first, the entry number
    // second.
    sql += QStringLiteral("WHERE TRIM(SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 1 FOR POSITION(')' IN "
                          "CONPLA_TCE.ESPECIFIC))) = ? AND CONDIA_TCE.SEQ_SAGRES = ? ");
    sql += QStringLiteral("GROUP BY ") + kCodigoDoTipo + QStringLiteral(", ");
    // Grouping by the entity's code covers one column of the unit expression. The others it reads,
    // BALCO and CODLO, have to come from the group-by fragment.
    if (j == Juncoes::UnidadeEFonte || j == Juncoes::Unidade)
        sql += QStringLiteral("TABEMPRESA.CODLO_TCE, ");
    if (j == Juncoes::UnidadePorLancamento)
        sql += kUnidade + QStringLiteral(", ");
    // The fragment follows a comma, so it must not be blank.
    return sql + agrupamento;
}

class CatalogoNoBanco : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bancos.cliente("RR", "2023");
        bancos.estado("RR", "N", "N", "N");
        bancos.contabil.insert(QStringLiteral("TABEMPRESA"),
                               {{QStringLiteral("EMPRESA"), Value(1)},
                                {QStringLiteral("CODLO_TCE"), Value("000001")}});
        // The court's code differs from the group's own, so a result of 501 shows which of the two
        // columns was read.
        bancos.contabil.insert(QStringLiteral("FONGRUPO"),
                               {{QStringLiteral("FONGRUPO"), Value("500")},
                                {QStringLiteral("FONGRUPOTCE"), Value("501")}});
        // One account per type, each with a debit and a credit of the same
        // current account in entry 1: every query must give one group of
        // 150.00 to the credit.
        for (int tipo = 1; tipo <= 21; ++tipo) {
            // Pads the type to eight digits after a leading 1, so type 7 becomes 100000007. The
            // row check in the first test builds the same text again.
            const QString conta = QStringLiteral("1%1").arg(tipo, 8, 10, QLatin1Char('0'));
            bancos.contabil.insert(QStringLiteral("CONPLA_TCE"),
                                   {{QStringLiteral("BALCO"), Value(conta)},
                                    {QStringLiteral("ESPECIFIC"),
                                     Value(QStringLiteral("(%1) CONTA CORRENTE").arg(tipo))},
                                    {QStringLiteral("IDENTIFICADOR_SUP_FINAN"), Value("F")}});
            for (const auto& [debito, credito] : {std::pair{100, 0}, std::pair{0, 250}}) {
                // The two lines differ in nothing but the amounts. Columns left out here, such as
                // ISF, stay equal in both, so they cannot split the group either.
                bancos.contabil.insert(
                    QStringLiteral("CONDIA_TCE"),
                    {{QStringLiteral("SEQ_SAGRES"), Value(1)},
                     {QStringLiteral("UG"), Value(1)},
                     {QStringLiteral("BALCO"), Value(conta)},
                     {QStringLiteral("FONINDUSO"), Value("1")},
                     {QStringLiteral("FONGRUPO"), Value("500")},
                     {QStringLiteral("FONCODIGO"), Value("0000")},
                     {QStringLiteral("CODLO"), Value("000002")},
                     {QStringLiteral("DEBIT"), Value(Currency::fromInt(debito))},
                     {QStringLiteral("CREDI"), Value(Currency::fromInt(credito))}});
            }
        }
    }

    BancosPCASP bancos;
};

TEST_F(CatalogoNoBanco, EveryRrTypeRunsInTheGeneratorsQueryInBothYearForms)
{
    for (const char* ano : {"2018", "2023"}) {
        const auto servico =
            TPCASP::Create(QStringLiteral("RR"), QString::fromLatin1(ano), bancos.acesso, -1);
        // The types and columns below are those of the RR chart; with another chart the later
        // failures would say nothing about RR.
        ASSERT_EQ(servico->Retorna_UF_PLANO(), QStringLiteral("RR"));
        for (int tipo = 1; tipo <= 21; ++tipo) {
            SCOPED_TRACE(
                QStringLiteral("type %1, year %2").arg(tipo).arg(QLatin1String(ano)).toStdString());
            // Mode "S" gives the select list and "G" the group-by list; both must come from the
            // same type and year to fit into one statement.
            const QVariant selecao = servico->RetornaCamposContaCorrente(tipo, QStringLiteral("S"));
            const QVariant agrupamento =
                servico->RetornaCamposContaCorrente(tipo, QStringLiteral("G"));
            ASSERT_TRUE(selecao.isValid());
            ASSERT_TRUE(agrupamento.isValid());
            const QString sql = consultaDoTipo(tipo, selecao.toString(), agrupamento.toString());

            db::Transaction t(bancos.conexao);
            db::ResultSet linhas;
            try {
                linhas = t.query(sql, {Value(QStringLiteral("(%1)").arg(tipo)), Value(1)});
            } catch (const db::Error& erro) {
                // FAIL leaves the whole test, so the first statement the database refuses hides
                // the types after it.
                FAIL() << erro.message().toStdString() << "\n" << sql.toStdString();
            }
            // A GROUP BY over no lines returns no row, so this also proves that the type code in
            // the WHERE clause matched the account.
            ASSERT_TRUE(linhas.next()) << sql.toStdString();
            EXPECT_EQ(linhas.value(QStringLiteral("VALOR")).toCurrency(), Currency::fromInt(150));
            EXPECT_EQ(linhas.value(QStringLiteral("TIPONATULANCAMENTO")).toString(),
                      QStringLiteral("2"));
            EXPECT_EQ(linhas.value(QStringLiteral("BALCO")).toString(),
                      QStringLiteral("1%1").arg(tipo, 8, 10, QLatin1Char('0')));
            // Every column the generator reads by name is there.
            for (const QString& nome :
                 servico->RetornaCamposContaCorrente(tipo, QStringLiteral("A")).toStringList()) {
                // Some names carry their table, as CONDIA_TCE.NDOC_TIPO does; the part after the
                // last dot is the column name in the result. A name without a dot stays whole.
                const QString coluna = nome.section(QLatin1Char('.'), -1);
                const bool lida = linhas.indexOf(coluna) >= 0;
                // The names list of some types carries columns the select
                // list lacks (FORN_TIPO, ANO_DOC); only the selected ones
                // must be found.
                if (selecao.toString().contains(QStringLiteral("CONDIA_TCE.") + coluna) ||
                    selecao.toString().contains(QStringLiteral(" AS ") + coluna)) {
                    EXPECT_TRUE(lida) << coluna.toStdString();
                }
            }
            // A second row would mean that some grouped expression tells the debit line from the
            // credit line.
            EXPECT_FALSE(linhas.next()) << "more than one group";
            linhas.close();
            t.commit();
        }
    }
}

TEST_F(CatalogoNoBanco, GroupOfTheOldLayoutComesFromTheCourtCode)
{
    const auto servico =
        TPCASP::Create(QStringLiteral("RR"), QStringLiteral("2018"), bancos.acesso, -1);
    const QString sql =
        consultaDoTipo(1, servico->RetornaCamposContaCorrente(1, QStringLiteral("S")).toString(),
                       servico->RetornaCamposContaCorrente(1, QStringLiteral("G")).toString());
    db::Transaction t(bancos.conexao);
    db::ResultSet linhas = t.query(sql, {Value(QStringLiteral("(1)")), Value(1)});
    ASSERT_TRUE(linhas.next());
    // The 2018 form prefers the court's code 501 to the group's own 500 and casts it to an
    // integer.
    EXPECT_EQ(linhas.value(QStringLiteral("FONGRUPO")).toInt(), 501);
    // The journal lines have no ISF, so the F comes from the account's IDENTIFICADOR_SUP_FINAN.
    EXPECT_EQ(linhas.value(QStringLiteral("ISF")).toString(), QStringLiteral("F"));
}

} // namespace
} // namespace velta
