/*
 * Checks how expense natures (TCatec) and revenue codes (TCodre) are taken apart at their full
 * stops and written back. For both, ToString with a state and a year gives the stored form without
 * stops, whose length depends on the state and, for revenue codes, also on the year.
 */
#include "pcasp/codigos.h"
#include "pcasp/qt_print.h"
#include "pcasp/regras_texto.h"
#include "shell/erros.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

// The tables below also pass "XX", which is no state, to reach the rule for states without one of
// their own.
int uf(const char* sigla)
{
    return IndiceUF(QString::fromLatin1(sigla));
}

TEST(TCatec, SplitsTheNatureIntoItsParts)
{
    const TCatec c(QStringLiteral("3.1.90.11.01.02.03"));
    EXPECT_EQ(c.Categoria, QStringLiteral("3"));
    EXPECT_EQ(c.Grupo, QStringLiteral("1"));
    EXPECT_EQ(c.Modalidade, QStringLiteral("90"));
    EXPECT_EQ(c.Elemento, QStringLiteral("11"));
    EXPECT_EQ(c.Desdobro, QStringLiteral("01"));
    // The sixth and seventh parts are joined, "02" and "03" giving "0203", so ToString() returns
    // six parts for the seven that went in.
    EXPECT_EQ(c.Subdesdobro, QStringLiteral("0203"));
    EXPECT_EQ(c.ToString(), QStringLiteral("3.1.90.11.01.0203"));
}

// The default is added only when the code has no sub-detail: for RS, 3.3.90.30.01 gains six zeros,
// but 3.3.90.30.01.07 stays 3390300107. "XX" adds nothing.
TEST(TCatec, StoredFormAddsTheStatesDefaultSubDetail)
{
    const struct
    {
        const char* codigo;
        const char* uf;
        const char* armazenado;
    } casos[] = {
        {"3.3.90.30.01", "RR", "3390300100"}, {"3.3.90.30.01", "RS", "33903001000000"},
        {"3.3.90.30", "MT", "3390300000"},    {"3.3.90.30.01.07", "RS", "3390300107"},
        {"3.3.90.30.01", "XX", "33903001"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TCatec(QString::fromLatin1(c.codigo)).ToString(uf(c.uf), QStringLiteral("2023")),
                  QString::fromLatin1(c.armazenado))
            << c.codigo << ' ' << c.uf;
}

TEST(TCatec, DelimitedTextRules)
{
    // Blanks separate parts as full stops do, and a quoted part stays whole.
    const TCatec espacos(QStringLiteral("3 3 90.30"));
    EXPECT_EQ(espacos.ToString(), QStringLiteral("3.3.90.30"));
    const TCatec aspas(QStringLiteral("\"3.3\".90"));
    EXPECT_EQ(aspas.Categoria, QStringLiteral("3.3"));
    EXPECT_EQ(aspas.Grupo, QStringLiteral("90"));
    // Consecutive full stops give an empty part; a trailing one adds one.
    const TCatec vazio(QStringLiteral("3..90.30."));
    EXPECT_EQ(vazio.Grupo, QString());
    EXPECT_EQ(vazio.Modalidade, QStringLiteral("90"));
    EXPECT_EQ(vazio.Elemento, QStringLiteral("30"));
    EXPECT_EQ(vazio.Desdobro, QString());
    const TCatec nada{QString()};
    EXPECT_EQ(nada.ToString(), QStringLiteral("..."));
}

// The full code has 12 digits. RR keeps 8, SP keeps 10 in 2019 but 8 in 2018, and "XX" keeps all
// 12.
TEST(TCodre, RevenueCodeCutToTheStoredLength)
{
    const struct
    {
        const char* codigo;
        const char* uf;
        const char* ano;
        const char* armazenado;
    } casos[] = {
        {"1.1.1.2.50.0.1", "RR", "2023", "11125001"},
        {"1.1.1.2.50.0.1", "BA", "2019", "11125001"},
        {"1.1.1.2.50.0.1.00.00", "RR", "2023", "11125001"},
        {"1.1.1.2.50.0.1.00.00", "SP", "2019", "1112500100"},
        {"1.1.1.2.50.0.1.00.00", "SP", "2018", "11125001"},
        {"1.1.1.2.50.0.1.00.00", "XX", "2018", "111250010000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(
            TCodre(QString::fromLatin1(c.codigo)).ToString(uf(c.uf), QString::fromLatin1(c.ano)),
            QString::fromLatin1(c.armazenado))
            << c.codigo << ' ' << c.uf << ' ' << c.ano;
}

TEST(TCodre, YearThatIsNotANumberIsAConversionError)
{
    EXPECT_THROW(TCodre(QStringLiteral("1.1")).ToString(uf("RR"), QStringLiteral("ano")),
                 ErroConversao);
}

} // namespace
} // namespace velta
