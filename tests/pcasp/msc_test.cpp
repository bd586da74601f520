/*
 * Checks the SQL fragments that RetornaCamposMSC and RetornaCamposMSC2022 return for a type and a
 * letter, where "S" gives the select list, "L" the joins and "G" the grouping. One test pastes
 * them into a full query and runs it for many states, years and types, which catches a column or
 * alias that does not exist. Another pins the text and validity of chosen lists by year. The last
 * one reads an auxiliary file from the reference database. All of them create their services
 * through the fixture, after the client row is in place.
 */
#include "pcasp/bancos_pcasp.h"
#include "pcasp/pcasp_service.h"
#include "pcasp/qt_print.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "shell/erros.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using test::BancosPCASP;

class ColunasMSC : public ::testing::Test
{
protected:
    // The -1 means that no entity number is given, so the client table may hold just one client
    // with a CNPJ.
    std::shared_ptr<IPCASP> servico(const char* uf, const char* ano)
    {
        return TPCASP::Create(QString::fromLatin1(uf), QString::fromLatin1(ano), bancos.acesso, -1);
    }

    // The matrix module's query around the three fragments: the journal
    // summed as A, the chart row of the account as X and B.
    void roda(const QString& contexto, const QVariant& s, const QVariant& l, const QVariant& g,
              bool ate2021)
    {
        // The fragments are joined without separators, so each must bring its own: the select list
        // ends in a comma and a space, and joins and grouping begin with whatever must follow the
        // text before them. An invalid QVariant turns into empty text and adds nothing. Alias X
        // exists only in the form up to 2021, so the 2022 lists may not refer to it.
        const QString sql =
            QStringLiteral("SELECT A.UG, A.BALCO, ") + s.toString() +
            QStringLiteral(" SUM(A.DEBIT) AS VALOR FROM CONDIA_TCE A ") +
            (ate2021 ? QStringLiteral("LEFT JOIN CONPLA_TCE X ON X.BALCO = A.BALCO ") : QString()) +
            QStringLiteral("LEFT JOIN CONPLA_TCE B ON B.BALCO = A.BALCO") + l.toString() +
            QStringLiteral(" GROUP BY A.UG, A.BALCO") + g.toString();
        db::Transaction t(bancos.conexao);
        try {
            db::ResultSet r = t.query(sql, {});
            // A failed ASSERT returns from this function alone, so the caller's loop goes on to
            // the next combination.
            ASSERT_TRUE(r.next()) << contexto.toStdString();
            // The journal holds a single debit of 7. A join that matched the row twice would give
            // 14, so the sum also shows that the joins do not multiply rows.
            EXPECT_EQ(r.value(QStringLiteral("VALOR")).toCurrency(), Currency::fromInt(7))
                << contexto.toStdString();
        } catch (const db::Error& erro) {
            // The database error is turned into a test failure with the whole SQL, and the
            // remaining combinations still run.
            ADD_FAILURE() << contexto.toStdString() << ": " << erro.message().toStdString() << "\n"
                          << sql.toStdString();
        }
    }

    BancosPCASP bancos;
};

TEST_F(ColunasMSC, EveryListRunsInTheMatrixQuery)
{
    bancos.cliente("RR", "2023");
    bancos.contabil.insert(QStringLiteral("TABEMPRESA"), {{QStringLiteral("EMPRESA"), Value(1)}});
    // No chart row is inserted for this account. The query keeps the journal row only because its
    // chart joins are left joins, and the joins in the fragments must not drop it either.
    bancos.contabil.insert(QStringLiteral("CONDIA_TCE"),
                           {{QStringLiteral("UG"), Value(1)},
                            {QStringLiteral("BALCO"), Value("211110100")},
                            {QStringLiteral("CODRE"), Value("11125001")},
                            {QStringLiteral("FONRO"), Value(15000000)},
                            {QStringLiteral("DEBIT"), Value(Currency::fromInt(7))}});
    // Each state reads revenue codes of its number of levels: 7 (RR before
    // 2018), 8 (RR, PB), 9 (AC, PA), 10 (BA, MS), 11 (MT).
    for (const char* uf : {"RR", "PB", "AC", "PA", "BA", "MS", "MT"}) {
        bancos.estado(uf, "N", "N", "N");
        // Seven states, seven years and nine types give 441 combinations, each tried with both
        // families of lists.
        for (const char* ano : {"2017", "2018", "2019", "2020", "2021", "2022", "2023"}) {
            const auto s = servico(uf, ano);
            for (int tipo = 1; tipo <= 9; ++tipo) {
                const QString contexto = QStringLiteral("%1 %2 type %3")
                                             .arg(QLatin1String(uf), QLatin1String(ano))
                                             .arg(tipo);
                const QVariant sel = s->RetornaCamposMSC(tipo, QStringLiteral("S"));
                const QVariant jun = s->RetornaCamposMSC(tipo, QStringLiteral("L"));
                // Not every type exists in every year, and a select list without its joins could
                // name an alias that is not there. Both must be valid before the query is worth
                // running.
                if (sel.isValid() && jun.isValid())
                    roda(contexto, sel, jun, s->RetornaCamposMSC(tipo, QStringLiteral("G")), true);
                const QVariant sel22 = s->RetornaCamposMSC2022(tipo, QStringLiteral("S"));
                // Here the select list alone decides, and missing joins or grouping simply become
                // empty text.
                if (sel22.isValid())
                    roda(contexto + QStringLiteral(" (2022 lists)"), sel22,
                         s->RetornaCamposMSC2022(tipo, QStringLiteral("L")),
                         s->RetornaCamposMSC2022(tipo, QStringLiteral("G")), false);
            }
        }
    }
}

TEST_F(ColunasMSC, ListsByYearAndType)
{
    bancos.cliente("RR", "2023");
    EXPECT_FALSE(servico("RR", "2018")->RetornaCamposMSC(9, QStringLiteral("S")).isValid());
    // Type 3 has the same select list in 2017 and 2022, so the years between them are the
    // exception.
    EXPECT_EQ(servico("RR", "2017")->RetornaCamposMSC(3, QStringLiteral("S")),
              servico("RR", "2022")->RetornaCamposMSC(3, QStringLiteral("S")));
    EXPECT_TRUE(servico("RR", "2022")
                    ->RetornaCamposMSC(3, QStringLiteral("S"))
                    .toString()
                    .contains(QStringLiteral("stn_sql")));
    // Seven revenue-code levels have no revenue joins.
    EXPECT_FALSE(servico("RR", "2017")->RetornaCamposMSC(6, QStringLiteral("L")).isValid());
    EXPECT_TRUE(servico("RR", "2017")->RetornaCamposMSC(5, QStringLiteral("L")).isValid());
    // Type 0 gives a valid but empty text, which differs from the invalid QVariant returned for
    // type 10 or for an unknown letter.
    EXPECT_EQ(servico("RR", "2020")->RetornaCamposMSC(0, QStringLiteral("L")), QVariant(QString()));
    EXPECT_FALSE(servico("RR", "2020")->RetornaCamposMSC(10, QStringLiteral("S")).isValid());
    EXPECT_FALSE(servico("RR", "2020")->RetornaCamposMSC(1, QStringLiteral("A")).isValid());

    const QString s2019 =
        servico("RR", "2019")->RetornaCamposMSC(2, QStringLiteral("S")).toString();
    // The leading space and the trailing comma are part of the contract, because callers put SUM
    // directly after this text.
    EXPECT_TRUE(s2019.startsWith(QStringLiteral(" C.CONTA_MATRIZ AS PO, ")));
    EXPECT_TRUE(s2019.endsWith(QStringLiteral(" AS FP, ")));
    EXPECT_TRUE(servico("RR", "2018")
                    ->RetornaCamposMSC(3, QStringLiteral("S"))
                    .toString()
                    .endsWith(QStringLiteral("'0' AS DC, ")));
    EXPECT_EQ(servico("RR", "2019")->RetornaCamposMSC(3, QStringLiteral("G")).toString(),
              servico("RR", "2019")->RetornaCamposMSC(2, QStringLiteral("G")).toString());

    EXPECT_FALSE(servico("RR", "2021")->RetornaCamposMSC2022(1, QStringLiteral("S")).isValid());
    // The letter "A" gives the field names as a string list rather than as SQL text.
    EXPECT_EQ(servico("RR", "2022")->RetornaCamposMSC2022(0, QStringLiteral("A")).toStringList(),
              (QStringList{"UG", "BALCO"}));
    EXPECT_TRUE(servico("RR", "2023")
                    ->RetornaCamposMSC2022(7, QStringLiteral("G"))
                    .toString()
                    .contains(QStringLiteral("A.CDFUNCAO, A.CDSUBFUNCAO")));
    // The second line shows that an SC service can be created with the year "abc", so the error
    // here comes from the 2022 method reading the year as a number.
    EXPECT_THROW(servico("SC", "abc")->RetornaCamposMSC2022(1, QStringLiteral("S")), ErroConversao);
    EXPECT_NO_THROW(servico("SC", "abc")->RetornaCamposMSC(1, QStringLiteral("S")));
}

TEST_F(ColunasMSC, AuxiliaryFileByItsUpperCaseName)
{
    bancos.cliente("RR", "2023");
    bancos.referencia.insert(QStringLiteral("ARQ_AUX"),
                             {{QStringLiteral("CODIGO"), Value(1)},
                              {QStringLiteral("NOMEARQ"), Value("LAYOUT.XML")},
                              {QStringLiteral("DADOS"), Value(QByteArray("<layout/>"))}});
    const auto s = servico("RR", "2023");
    // The name is stored in upper case and asked for in lower case, so the lookup must convert it.
    // A name that is not stored gives an invalid QVariant, and so does one containing quotes.
    EXPECT_EQ(s->RetornaArquivoAuxiliar(QStringLiteral("layout.xml")).toByteArray(),
              QByteArray("<layout/>"));
    EXPECT_FALSE(s->RetornaArquivoAuxiliar(QStringLiteral("outro.xml")).isValid());
    EXPECT_FALSE(s->RetornaArquivoAuxiliar(QStringLiteral("x' OR '1'='1")).isValid());
}

} // namespace
} // namespace velta
