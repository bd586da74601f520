/*
 * Tests the SQL conditions that the PCASP service builds for categories of funding source, for
 * education and health, and for COVID-19 or parliamentary amendments. Services are created from a
 * state and a year, and their conditions are either compared as text or run by linhas() against
 * the six journal rows written in SetUp. The expected counts depend on those rows, so adding one
 * can change them. The same methods also serve a check list through higher mode numbers, which
 * fill it or read its marks.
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

// The clause expected for alias D. It is compared as text, so its spacing matters as much as its
// words.
const QString kVinculoCovidD =
    QStringLiteral("EXISTS (select z.vingrupo from vincodigo z where z.vingrupo = D.vingrupo and "
                   "z.vincodigo = D.vincodigo and upper(filtropadrao) = 'COVID19')");

class FiltrosDeCategoria : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bancos.cliente("RR", "2023");
        for (const char* uf : {"MT", "RS", "SP", "RN"})
            bancos.estado(uf, "N", "N", "N");
        // The rows of a budget table and of the earlier year's table, both
        // read from the journal with the classification columns added.
        const struct
        {
            const char* fonte;
            const char* complemento;
            const char* tipoMsc;
            const char* nivel;
            const char* balco;
        } itens[] = {
            {"1.500.0000", "1001", "N", "CR", "321100000"},
            {"1.540.0000", "1070", "N", "EF", "321100000"},
            {"1.500.0000", "1002", "N", "N", "321100000"},
            {"1.602.0000", "0", "N", "N", "111110100"},
            {"1.111.0000", "0", "ED", "PE", "321100000"},
            {"1.880.0000", "3110", "N", "N", "111110100"},
        };
        // All six rows share CONTA 1 and FONRO 72000, so a condition on FONRO alone picks all or
        // none of them; source, complement and level tell them apart.
        for (const auto& i : itens) {
            bancos.contabil.insert(QStringLiteral("CONDIA_TCE"),
                                   {{QStringLiteral("FONTE_STN"), Value(i.fonte)},
                                    {QStringLiteral("COMPFR_STN"), Value(i.complemento)},
                                    {QStringLiteral("TIPO_MSC"), Value(i.tipoMsc)},
                                    {QStringLiteral("TIPO_KOVA"), Value(i.nivel)},
                                    {QStringLiteral("BALCO"), Value(i.balco)},
                                    {QStringLiteral("CONTA"), Value(1)},
                                    {QStringLiteral("FONRO"), Value(72000)}});
        }
    }

    std::shared_ptr<IPCASP> servico(const char* uf, int ano)
    {
        return TPCASP::Create(QString::fromLatin1(uf), QString::number(ano), bancos.acesso, -1);
    }

    // The rows a condition picks: the journal is the table D, and the
    // tables A1 and A2 of the education filter are the journal with the
    // classification of the creche added.
    int linhas(const QString& condicao)
    {
        // Joins the journal to itself twice on SEQUENCIA, so a row of D meets its own copies as A1
        // and A2 and is counted once. The copies carry different added columns: CFPRO, FUNCAO and
        // SUBFUNCAO in A1, CFPRO_ANT in A2. An empty condition becomes 1 = 1, which keeps the SQL
        // valid and counts all rows.
        const QString sql =
            QStringLiteral(
                "SELECT COUNT(*) FROM CONDIA_TCE D "
                "INNER JOIN (SELECT C.*, CAST('12.365' AS VARCHAR(10)) AS CFPRO, "
                "CAST('12' AS VARCHAR(2)) AS FUNCAO, CAST('365' AS VARCHAR(3)) AS SUBFUNCAO "
                "FROM CONDIA_TCE C) A1 ON A1.SEQUENCIA = D.SEQUENCIA "
                "INNER JOIN (SELECT C.*, CAST('12.365' AS VARCHAR(10)) AS CFPRO_ANT FROM "
                "CONDIA_TCE C) A2 ON A2.SEQUENCIA = D.SEQUENCIA WHERE ") +
            (condicao.isEmpty() ? QStringLiteral("1 = 1") : condicao);
        db::Transaction t(bancos.conexao);
        try {
            db::ResultSet r = t.query(sql, {});
            r.next();
            return r.value(0).toInt();
        } catch (const db::Error& erro) {
            // Reports the whole SQL along with the database's message. The -1 then makes the
            // caller's comparison fail too, where 0 could pass for a real count.
            ADD_FAILURE() << erro.message().toStdString() << "\n" << sql.toStdString();
            return -1;
        }
    }

    BancosPCASP bancos;
};

TEST_F(FiltrosDeCategoria, EveryCategoryOfEveryYearAndStateRunsOnTheDatabase)
{
    // Checks that the SQL is accepted, not what it finds: a count of 0 passes. Five states and six
    // years give 30 services, each asked for 3 + 8 + 16 x 3 = 59 conditions, so 1770 queries run.
    for (const char* uf : {"RR", "MT", "RS", "SP", "RN"}) {
        for (int ano = 2018; ano <= 2023; ++ano) {
            const auto s = servico(uf, ano);
            // The index is cast to int in the failure text because a uint8_t would be streamed as
            // a character.
            for (std::uint8_t c = 0; c < 3; ++c)
                EXPECT_GE(linhas(s->FiltroCovidEmendas(QStringLiteral("D"), c, nullptr)), 0)
                    << uf << ano << int(c);
            for (std::uint8_t c = 0; c < 8; ++c)
                EXPECT_GE(linhas(s->FiltroCategoriaFonte(QStringLiteral("D"), c, nullptr)), 0)
                    << uf << ano << int(c);
            for (std::uint8_t c = 0; c < 16; ++c) {
                for (const auto& [a1, a2] :
                     {std::pair{"A1", "A2"}, std::pair{"A1", ""}, std::pair{"", "A2"}})
                    EXPECT_GE(linhas(s->FiltroEnsinoSaude(QLatin1String(a1), QLatin1String(a2), c,
                                                          nullptr)),
                              0)
                        << uf << ano << int(c) << a1 << a2;
            }
        }
    }
}

TEST_F(FiltrosDeCategoria, ConditionsPickTheirRows)
{
    const auto s = servico("RR", 2023);
    // Own education resources of 2023: the 500 with complement 1001.
    EXPECT_EQ(linhas(s->FiltroCategoriaFonte(QStringLiteral("D"), 0, nullptr)), 1);
    EXPECT_EQ(linhas(s->FiltroCategoriaFonte(QStringLiteral("D"), 2, nullptr)), 1);
    // Category 4 finds the 1.602 row through its source code; amendment category 1, next, finds
    // the row with complement 3110.
    EXPECT_EQ(linhas(s->FiltroCategoriaFonte(QStringLiteral("D"), 4, nullptr)), 1);
    EXPECT_EQ(linhas(s->FiltroCovidEmendas(QStringLiteral("D"), 1, nullptr)), 1);
    // The creche with its own education resources, in either table.
    EXPECT_EQ(linhas(s->FiltroEnsinoSaude(QStringLiteral("A1"), QStringLiteral("A2"), 0, nullptr)),
              1);
    // The list form combines categories, so the count rises from the 1 of category 0 alone to 2.
    // The value 16 lies outside the categories 0 to 15 and must not break the condition.
    EXPECT_EQ(linhas(s->FiltroEnsinoSaude(QStringLiteral("A1"), QStringLiteral("A2"),
                                          QList<int>{0, 16, 14})),
              2);
    // MT's COVID-19 sources are FONRO codes: every row has 72000.
    EXPECT_EQ(linhas(servico("MT", 2023)->FiltroCovidEmendas(QStringLiteral("D"), 0, nullptr)), 6);
}

TEST_F(FiltrosDeCategoria, ModesOfTheCheckList)
{
    const auto s = servico("RR", 2023);
    ListaMarcavel lista;
    // The stale item and its mark must both disappear: mode 4 replaces the items and sets one
    // false mark per item.
    lista.itens = QStringList{QStringLiteral("velho")};
    lista.marcados = {true};
    EXPECT_EQ(s->FiltroCovidEmendas(QStringLiteral("F"), 4, &lista), QString());
    EXPECT_EQ(lista.itens, (QStringList{"COVID-19", "Transf.União Emenda Parlam. individual",
                                        "Transf.União Emenda Parlam. bancada"}));
    EXPECT_EQ(lista.marcados, (QList<bool>{false, false, false}));
    // Mode 3 builds the condition from the marks. With none set it is empty; with the second and
    // third set it joins complements 3110 and 3120 with OR, in parentheses. A null list also gives
    // an empty text.
    EXPECT_EQ(s->FiltroCovidEmendas(QStringLiteral("F"), 3, &lista), QString());
    lista.marcados = {false, true, true};
    EXPECT_EQ(s->FiltroCovidEmendas(QStringLiteral("F"), 3, &lista),
              QStringLiteral("(F.COMPFR_STN = '3110' OR F.COMPFR_STN = '3120')"));
    EXPECT_EQ(s->FiltroCovidEmendas(QStringLiteral("F"), 3, nullptr), QString());
    EXPECT_EQ(s->FiltroCategoriaFonte(QStringLiteral("F"), 12, nullptr), QString());
    EXPECT_EQ(s->FiltroCategoriaFonte(QStringLiteral("D"), 4, nullptr),
              QStringLiteral("(") + kVinculoCovidD +
                  QStringLiteral(" OR D.FONTE_STN LIKE '_.602%' OR D.FONTE_STN LIKE '_.603%')"));

    ListaMarcavel ensino;
    // Mode 17 fills the list with the sixteen education items even though both aliases are empty.
    EXPECT_EQ(s->FiltroEnsinoSaude(QString(), QString(), 17, &ensino), QString());
    ASSERT_EQ(ensino.itens.size(), 16);
    EXPECT_EQ(ensino.itens.first(), QStringLiteral("Ensino Infantil - Creche (R.Próprios-25%)"));
    EXPECT_EQ(ensino.itens.last(), QStringLiteral("Transf.União Emenda Parlam. bancada"));
    EXPECT_EQ(s->FiltroEnsinoSaude(QStringLiteral("A1"), QString(), 18, nullptr), QString());
    // The alias becomes part of the SQL text, so one that is not a plain name is refused with an
    // exception.
    EXPECT_THROW(s->FiltroCategoriaFonte(QStringLiteral("D) OR (1=1"), 0, nullptr), ErroPCASP);
}

TEST_F(FiltrosDeCategoria, YearsAndStatesOfTheConditions)
{
    auto categoria = [&](const char* uf, int ano, std::uint8_t c) {
        return servico(uf, ano)->FiltroCategoriaFonte(QStringLiteral("D"), c, nullptr);
    };
    // These comparisons fix the years in which a text changes: category 3 in 2021 and again in
    // 2022; category 5 in 2020 and in 2022, with 2021 the same as 2020.
    EXPECT_NE(categoria("RR", 2020, 3), categoria("RR", 2021, 3));
    EXPECT_NE(categoria("RR", 2021, 3), categoria("RR", 2022, 3));
    EXPECT_NE(categoria("RR", 2019, 5), categoria("RR", 2020, 5));
    EXPECT_NE(categoria("RR", 2020, 5), categoria("RR", 2022, 5));
    EXPECT_EQ(categoria("RR", 2020, 5), categoria("RR", 2021, 5));
    // In 2021 this category is the link clause alone, without the 602 and 603 sources it has for
    // 2023. RS compares FONRO codes instead.
    EXPECT_EQ(categoria("RR", 2021, 4), QStringLiteral("(") + kVinculoCovidD + QLatin1Char(')'));
    EXPECT_EQ(categoria("RS", 2021, 4), QStringLiteral("(D.FONRO IN (3140,3150,3160))"));

    auto ensino = [&](const char* uf, const char* a1, const char* a2, std::uint8_t c) {
        return servico(uf, 2023)->FiltroEnsinoSaude(QLatin1String(a1), QLatin1String(a2), c,
                                                    nullptr);
    };
    EXPECT_EQ(ensino("RR", "A1", "", 10),
              QStringLiteral("(EXISTS (select z.vingrupo from vincodigo z where z.vingrupo = "
                             "A1.vingrupo and z.vincodigo = A1.vincodigo and upper(filtropadrao) "
                             "= 'COVID19'))"));
    // With A1 alone the link is looked up in vincodigo; once A2 takes part, the text must also
    // refer to evcodigo.
    EXPECT_TRUE(ensino("RR", "A1", "A2", 10).contains(QStringLiteral("from evcodigo z")));
    // With no alias there is no table to filter, so the result is empty. With A2 alone the A1 part
    // is missing, and the text must not open with a dangling OR.
    EXPECT_EQ(ensino("MT", "", "", 10), QString());
    EXPECT_EQ(ensino("RR", "", "", 0), QString());
    EXPECT_FALSE(ensino("RR", "", "A2", 0).startsWith(QStringLiteral("( OR")));
    EXPECT_TRUE(ensino("RR", "A1", "A2", 0).contains(QStringLiteral(" OR A1.BALCO LIKE '3211%'")));
    EXPECT_TRUE(
        ensino("RR", "A1", "", 7).contains(QStringLiteral("COALESCE(A1.COMPFR_STN,0) = 0")));
    // COALESCE matters for rows without a complement: NULL <> 1070 is unknown in SQL and would
    // drop the row, while 0 <> 1070 keeps it.
    EXPECT_TRUE(
        ensino("RR", "A1", "", 9).contains(QStringLiteral("COALESCE(A1.COMPFR_STN,0) <> 1070")));
    // Categories 10, 14 and 15 do not read the year.
    const auto semAno =
        TPCASP::Create(QStringLiteral("SC"), QStringLiteral("abc"), bancos.acesso, -1);
    // Create accepts the year abc; the conversion fails later, when a condition needs the number,
    // as category 13 does.
    EXPECT_NO_THROW(semAno->FiltroEnsinoSaude(QStringLiteral("A1"), QString(), 14, nullptr));
    EXPECT_THROW(semAno->FiltroEnsinoSaude(QStringLiteral("A1"), QString(), 13, nullptr),
                 ErroConversao);
    EXPECT_NO_THROW(semAno->FiltroCovidEmendas(QStringLiteral("D"), 2, nullptr));
    EXPECT_THROW(semAno->FiltroCovidEmendas(QStringLiteral("D"), 0, nullptr), ErroConversao);
}

} // namespace
} // namespace velta
