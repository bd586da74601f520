/*
 * Pins down text rules with tables of inputs and expected results: strict integers, the year, the
 * DB condition for queries and widths by state. The state tests chain two calls: IndiceUF turns
 * the letters into an index and the width functions take it, so they must accept -1 for an unknown
 * state and answer 0. Table loops stream the input into the failure message, since the line number
 * alone would not tell which row failed.
 */
#include "pcasp/pcasp_uf.h"
#include "pcasp/qt_print.h"
#include "pcasp/regras_texto.h"
#include "shell/erros.h"

#include <gtest/gtest.h>
#include <optional>

namespace velta {
namespace {

struct CasoInteiro
{
    const char* texto;
    std::optional<int> valor;
};

TEST(InteiroEstrito, ReadsTheWayTheRulesWereWritten)
{
    // Leading spaces and zeros are accepted, but a trailing space, a tab or a lone sign gives
    // nullopt. The limits are those of a 32-bit int: 2147483647 is read and 2147483648 is refused,
    // not wrapped. The minimum is written as a subtraction because 2147483648 is no int literal.
    const CasoInteiro casos[] = {
        {"500", 500},
        {"0500", 500},
        {" 500", 500},
        {"   7", 7},
        {"-1", -1},
        {"+12", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"500 ", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"A01", std::nullopt},
        {"1A", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt},
        {"\t5", std::nullopt},
        {"5.0", std::nullopt},
        {"$1F", std::nullopt},
    };
    for (const CasoInteiro& c : casos)
        EXPECT_EQ(InteiroEstrito(QString::fromUtf8(c.texto)), c.valor) << '"' << c.texto << '"';
}

TEST(InteiroEstrito, ConversionErrorNamesTheText)
{
    try {
        ConverteInteiroEstrito(QStringLiteral("502 "));
        FAIL() << "expected the conversion error";
    } catch (const ErroConversao& erro) {
        EXPECT_EQ(erro.mensagem(), QStringLiteral("'502 ' não é um valor inteiro válido"));
    }
}

TEST(AnoExercicio, EmptyYearIsNoYearButLettersAreAnError)
{
    // Empty text gives 0, yet a single space throws, so blank and empty are different inputs here.
    EXPECT_EQ(AnoExercicio(QString()), 0);
    EXPECT_EQ(AnoExercicio(QStringLiteral("2023")), 2023);
    EXPECT_THROW(AnoExercicio(QStringLiteral("20x3")), ErroConversao);
    EXPECT_THROW(AnoExercicio(QStringLiteral(" ")), ErroConversao);
}

TEST(FiltroEntidade, ConditionAppendedToQueries)
{
    // A negative number gives no condition, while 0 is a number like the others. Alias and word
    // are trimmed but keep their case, and an empty word leaves one leading space instead of two.
    struct Caso
    {
        int numero;
        const char* alias;
        const char* palavra;
        const char* filtro;
    } casos[] = {
        {-1, "", "WHERE", ""},
        {-5, "C", "AND", ""},
        {3, "", "WHERE", "  WHERE DB = 3 "},
        {0, "", "WHERE", "  WHERE DB = 0 "},
        {3, "C", "", " C.DB = 3 "},
        {3, "A", "AND", "  AND A.DB = 3 "},
        {3, "", "", " DB = 3 "},
        {12, "  cc ", " where ", "  where cc.DB = 12 "},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(
            FiltroEntidade(c.numero, QString::fromLatin1(c.alias), QString::fromLatin1(c.palavra)),
            QString::fromLatin1(c.filtro))
            << c.numero << " '" << c.alias << "' '" << c.palavra << "'";
}

TEST(IndiceUF, PositionOfTheStateWithoutRegardToCase)
{
    EXPECT_EQ(IndiceUF(QStringLiteral("AC")), 0);
    EXPECT_EQ(IndiceUF(QStringLiteral("rr")), 21);
    // Ties the index to the enum, whose order must match the positions IndiceUF returns.
    EXPECT_EQ(IndiceUF(QStringLiteral("Rr")), static_cast<int>(TPCASPUF::UfRR));
    EXPECT_EQ(IndiceUF(QStringLiteral("TO")), 26);
    EXPECT_EQ(IndiceUF(QStringLiteral("XX")), -1);
    EXPECT_EQ(IndiceUF(QString()), -1);
    EXPECT_EQ(IndiceUF(QStringLiteral("RR ")), -1);
}

TEST(LarguraSubdetalheUF, WidthOfTheDefaultSubDetail)
{
    const struct
    {
        const char* uf;
        int largura;
    } casos[] = {{"RR", 2}, {"SP", 2}, {"MT", 4}, {"PA", 4}, {"PR", 4},
                 {"RO", 6}, {"rs", 6}, {"AL", 8}, {"TO", 8}, {"XX", 0}};
    for (const auto& c : casos)
        EXPECT_EQ(LarguraSubdetalheUF(IndiceUF(QString::fromLatin1(c.uf))), c.largura) << c.uf;
}

TEST(TamanhoCodigoReceitaUF, LengthColumnChosenByYear)
{
    // The change years are tested on both sides: AL goes from 16 to 14 in 2018, SP from 8 to 10 in
    // 2019. Year 0, which AnoExercicio gives for empty text, still has a length.
    const struct
    {
        const char* uf;
        int ano;
        int tamanho;
    } casos[] = {
        {"RR", 2010, 8},  {"RR", 2023, 8},  {"AL", 2017, 16}, {"AL", 2018, 14}, {"SP", 2018, 8},
        {"SP", 2019, 10}, {"SP", 2020, 10}, {"MA", 2020, 8},  {"MA", 2021, 10}, {"MS", 2021, 12},
        {"MT", 0, 10},    {"BA", 2019, 12}, {"TO", 2016, 16}, {"XX", 2020, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TamanhoCodigoReceitaUF(IndiceUF(QString::fromLatin1(c.uf)), c.ano), c.tamanho)
            << c.uf << ' ' << c.ano;
}

} // namespace
} // namespace velta
