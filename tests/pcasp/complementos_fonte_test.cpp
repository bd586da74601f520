/*
 * Checks which complement codes the PCASP service admits for a funding source, first from the
 * source alone and then for revenue or expense. Each case creates a service for its own year over
 * the databases of the fixture, and looks at two results: the returned flag and the list the call
 * fills. The two are separate, since a refused source can still leave the code 0 in the list.
 */
#include "pcasp/bancos_pcasp.h"
#include "pcasp/pcasp_service.h"
#include "pcasp/qt_print.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using test::BancosPCASP;

// Keeps the order of the list, so the comparisons fail on a moved or repeated code as well as on a
// missing one.
QString codigos(const QList<ComplementoFonte>& lista)
{
    QStringList c;
    for (const ComplementoFonte& item : lista)
        c << item.codigo;
    return c.join(QLatin1Char(','));
}

// Two groups of ten codes, one starting with 1 and the other with 2, with the same last three
// digits.
const char* const kPrevidencia2023 = "1111,1121,1122,1123,1124,1125,1131,1132,1141,1151,"
                                     "2111,2121,2122,2123,2124,2125,2131,2132,2141,2151";

// GoogleTest builds a new fixture for each test, so client and state rows added in one are not
// seen by another.
class ComplementosDaFonte : public ::testing::Test
{
protected:
    // Gives a new service on each call, because year and state are set at creation; the data
    // access underneath is shared.
    std::shared_ptr<IPCASP> servico(const char* ano, const char* uf = "RR")
    {
        return TPCASP::Create(QString::fromLatin1(uf), QString::fromLatin1(ano), bancos.acesso, -1);
    }

    BancosPCASP bancos;
};

TEST_F(ComplementosDaFonte, OfTheSourceAloneFrom2022)
{
    bancos.cliente("RR", "2023");
    const struct
    {
        const char* ano;
        const char* fonte;
        // Source 1.500.0000 in 2023 shows its effect: with 1 the list is 0,1001,1002, and with 8
        // the twenty codes of kPrevidencia2023 follow.
        int seletor;
        // False does not imply an empty list: 1.880.0000 in 2023 is refused with "0" in the list,
        // and 2021 is refused with nothing in it.
        bool admitiu;
        QString lista;
    } casos[] = {
        {"2023", "1.500.0000", 1, true, "0,1001,1002"},
        {"2023", "1.500.0000", 8, true, QStringLiteral("0,1001,1002,") + kPrevidencia2023},
        {"2023", "1.600.0000", 1, true, "0,3110,3120"},
        {"2023", "1.898.0000", 1, true, "0,3110,3120"},
        {"2023", "1.711.0000", 1, true, "0,1001,1002,3110,3120,3210,3220"},
        {"2022", "1.711.0000", 1, true, "0,1001,1002,3110,3120"},
        {"2023", "1.540.0000", 1, true, "0,1070"},
        {"2023", "1.800.0000", 1, true, "0,1111,1121,1122,1123,1124,1125,1131,1132,1141,1151"},
        {"2023", "1.502.0000", 0, true, "0,1001,1002"},
        {"2023", "1.880.0000", 0, false, "0"},
        {"2021", "1.500.0000", 1, false, ""},
    };
    for (const auto& c : casos) {
        // Starts with a leftover entry to prove that the call replaces the list, even when it
        // refuses the source.
        QList<ComplementoFonte> lista = {{QStringLiteral("x"), QStringLiteral("antes")}};
        EXPECT_EQ(
            servico(c.ano)->ComplementosFonte2023(lista, QString::fromLatin1(c.fonte), c.seletor),
            c.admitiu)
            << c.ano << " " << c.fonte;
        EXPECT_EQ(codigos(lista), c.lista) << c.ano << " " << c.fonte << " " << c.seletor;
    }
    QList<ComplementoFonte> lista;
    servico("2023")->ComplementosFonte2023(lista, QStringLiteral("1.711.0000"), 1);
    // The description spells the code with four digits, "0000", while the code itself is "0".
    EXPECT_EQ(lista.first().descricao, QStringLiteral("0000-Não se Aplica"));
    EXPECT_EQ(lista.last().descricao, QStringLiteral("3220-Transf.Estados Emenda Parlam. bancada"));
}

TEST_F(ComplementosDaFonte, ForRevenueAndExpense)
{
    bancos.cliente("RR", "2023");
    const struct
    {
        const char* ano;
        const char* fonte;
        // "R" is revenue and "D" expense. Another letter is refused in 2023, leaving only "0".
        const char* tipo;
        // Read for expense: under source 1.500.0000, 12.361 admits 1001 and 10.301 admits 1002.
        const char* funcional;
        // Decides for revenue: in 2023, source 1.600.0000 admits 3110 and 3120 with 1.7.1.1.50.0.0
        // but is refused with 1.7.2.1.50.0.0.
        const char* natureza;
        int seletor;
        bool admitiu;
        // Order counts here too: the 2021 pension lists end with 0, where the 2023 lists begin
        // with it.
        const char* lista;
    } casos[] = {
        {"2021", "1.410.0000", "R", "", "", 0, true, "1111,1121,1123,0"},
        {"2021", "1.420.0000", "D", "", "", 0, true, "2111,2121,2123,0"},
        {"2021", "1.550.0000", "D", "", "", 0, true, "3110"},
        {"2021", "1.970.0000", "D", "", "", 0, false, ""},
        {"2021", "1.001.0000", "D", "", "", 0, true, "0,3110,3120"},
        {"2023", "1.500.0000", "D", "12.361", "", 0, true, "0,1001"},
        {"2023", "1.500.0000", "D", "10.301", "", 0, true, "0,1002"},
        {"2023", "1.500.0000", "D", "12.361", "", 8, true, "0,1001,1111,1121,2111,2121"},
        {"2023", "1.718.0000", "D", "12.361", "", 0, true, "0,1001"},
        {"2023", "1.600.0000", "D", "10.301", "", 0, true, "0,3110,3120"},
        {"2022", "1.540.0000", "R", "", "1.7.5.1.50.0.0", 0, true, "0,1070"},
        {"2023", "1.500.0000", "R", "", "1.1.1.2.50.0.0", 0, true, "0,1001,1002"},
        {"2023", "1.600.0000", "R", "", "1.7.1.1.50.0.0", 0, true, "0,3110,3120"},
        {"2023", "1.630.0000", "R", "", "1.7.2.1.50.0.0", 0, true, "0,3210,3220"},
        {"2023", "1.600.0000", "R", "", "1.7.2.1.50.0.0", 0, false, "0"},
        {"2022", "1.630.0000", "R", "", "1.7.2.1.50.0.0", 0, false, "0"},
        {"2023", "1.718.0000", "R", "", "1.7.1.9.61.0.0", 0, true, "0,1001"},
        {"2023", "1.801.0000", "R", "", "1.2.1.0.00.0.0", 0, true, "0,2111,2121"},
        {"2023", "1.500.0000", "X", "", "", 0, false, "0"},
    };
    for (const auto& c : casos) {
        QList<ComplementoFonte> lista;
        EXPECT_EQ(servico(c.ano)->ComplementosFonte(
                      lista, QString::fromLatin1(c.fonte), QString::fromLatin1(c.tipo),
                      QString::fromLatin1(c.funcional), QString::fromLatin1(c.natureza), c.seletor),
                  c.admitiu)
            << c.ano << " " << c.fonte << " " << c.tipo;
        EXPECT_EQ(codigos(lista), QString::fromLatin1(c.lista))
            << c.ano << " " << c.fonte << " " << c.tipo << " " << c.natureza;
    }
    QList<ComplementoFonte> lista;
    // In 2021 this source yields its pension codes even with type, function and nature left empty.
    servico("2021")->ComplementosFonte(lista, QStringLiteral("1.410.0000"), {}, {}, {}, 0);
    EXPECT_EQ(lista.first().descricao,
              QStringLiteral("1111-Plano Previdênciario - Poder Executivo"));
}

TEST_F(ComplementosDaFonte, ABlankSourceOrABadYearAdmitsNothing)
{
    bancos.cliente("RR", "2023");
    QList<ComplementoFonte> lista = {{QStringLiteral("x"), QStringLiteral("antes")}};
    EXPECT_FALSE(servico("2023")->ComplementosFonte2023(lista, QStringLiteral(" . "), 1));
    EXPECT_FALSE(
        servico("2023")->ComplementosFonte(lista, QString(), QStringLiteral("D"), {}, {}, 0));
    // A blank source, even one holding a full stop, is turned away before the list is touched,
    // unlike the refusals above that clear it.
    EXPECT_EQ(codigos(lista), QStringLiteral("x"));
    // A year that is not a number is caught: nothing admitted, list untouched.
    EXPECT_FALSE(
        servico("abc", "SC")->ComplementosFonte2023(lista, QStringLiteral("1.500.0000"), 1));
    EXPECT_EQ(codigos(lista), QStringLiteral("x"));
    // RS before 2022: a source whose second character is 2 takes the amendments.
    QList<ComplementoFonte> rs;
    bancos.estado("RS", "N", "N", "N");
    EXPECT_TRUE(
        servico("2021", "RS")
            ->ComplementosFonte(rs, QStringLiteral("1.297.0000"), QStringLiteral("D"), {}, {}, 0));
    // The second character is counted without the stops: 1.297.0000 reads as 12970000.
    EXPECT_EQ(codigos(rs), QStringLiteral("0,3110,3120"));
}

} // namespace
} // namespace velta
