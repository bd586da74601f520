/*
 * Checks the source rules of state RR year by year, and the answers for a state that has no rules.
 * Each table is run by verifica, which calls the predicate twice, with and without a place for the
 * reason, and turns the first result into a three-way answer. Further tests cover years that are
 * not numbers and count the accepted codes of whole lists. Contexts are built afresh for each row,
 * so no test depends on another.
 */
#include "validation/regras_fonte.h"

#include <gtest/gtest.h>
#include <string>

namespace velta {
namespace {

// What a predicate answers for one text: valid, invalid, or invalid because
// the text (or year) had to be a number and is not one. In the suite that
// last case raised a conversion error that ended the generation run.
enum class Resposta { Valido, Invalido, NaoNumerico };

using Predicado = bool (*)(const ContextoFonte&, const QString&, QString*);

// The predicate is an argument of verifica and not part of the row, which lets one table run
// against several predicates.
struct Caso
{
    const char* uf;
    const char* ano;
    const char* x;
    Resposta esperada;
    // Loosens the group rule for RR in 2018: "ABC" passes with it, though an empty text is still
    // refused.
    bool planoPadrao = false;
};

// Starts from a std::string because two plain character pointers cannot be joined with +.
std::string descricao(const Caso& c)
{
    return std::string(c.uf) + " " + c.ano + " '" + c.x + "'" + (c.planoPadrao ? " padrão" : "");
}

// Goes on after a failed row, so one run shows all mismatches of a table.
void verifica(Predicado predicado, std::initializer_list<Caso> casos)
{
    for (const Caso& c : casos) {
        const ContextoFonte contexto{QString::fromLatin1(c.uf), QString::fromLatin1(c.ano),
                                     c.planoPadrao};
        // The filler shows whether the predicate clears an old reason. If it stayed in place on a
        // plain refusal, the row would be read as NaoNumerico.
        QString motivo = QStringLiteral("restos de uma chamada anterior");
        const bool valido = predicado(contexto, QString::fromLatin1(c.x), &motivo);
        const Resposta obtida = valido             ? Resposta::Valido
                                : motivo.isEmpty() ? Resposta::Invalido
                                                   : Resposta::NaoNumerico;
        EXPECT_EQ(obtida, c.esperada) << descricao(c) << " motivo: " << motivo.toStdString();
        // The answer without a reason argument is the same.
        EXPECT_EQ(predicado(contexto, QString::fromLatin1(c.x), nullptr), valido) << descricao(c);
    }
}

constexpr auto V = Resposta::Valido;
constexpr auto I = Resposta::Invalido;
constexpr auto N = Resposta::NaoNumerico;

// Rows on both sides of a change of year show which list applies, and the 2023 rows also fix how
// blanks and zeros are read.
TEST(ValidaGrupoFR, ZodevorByYear)
{
    // In 2023, " 502" and "0502" count as 502, but the trailing blank in "502 " makes it not
    // numeric. Empty or all-blank text is plainly invalid, not a failed number. In 2013 even ""
    // and "ABC" pass, while by 2014 the list holds only 22 codes.
    verifica(
        ValidaGrupoFR,
        {
            {"RR", "2023", "502", V},       {"RR", "2023", "0502", V},   {"RR", "2023", " 502", V},
            {"RR", "2023", "502 ", N},      {"RR", "2023", "", I},       {"RR", "2023", "   ", I},
            {"RR", "2023", "A01", N},       {"RR", "2023", "711", V},    {"RR", "2023", "721", V},
            {"RR", "2023", "500", V},       {"RR", "2023", "722", I},    {"RR", "2023", "899", V},
            {"RR", "2022", "502", I},       {"RR", "2022", "605", I},    {"RR", "2022", "662", I},
            {"RR", "2022", "711", I},       {"RR", "2022", "719", I},    {"RR", "2022", "500", V},
            {"RR", "2022", "604", V},       {"RR", "2022", "715", V},    {"RR", "2022", "803", V},
            {"RR", "2013", "", V},          {"RR", "2013", "ABC", V},    {"RR", "1999", "x y", V},
            {"RR", "2018", "ABC", V, true}, {"RR", "2018", "", I, true}, {"RR", "2017", "917", V},
            {"RR", "2017", "916", I},       {"RR", "2016", "911", V},    {"RR", "2016", "12", I},
            {"RR", "2014", "1", V},         {"RR", "2018", "450", V},    {"RR", "2018", "1", V},
            {"RR", "2018", "122", I},       {"RR", "2019", "118", V},    {"RR", "2020", "116", I},
            {"RR", "2021", "129", V},       {"RR", "2021", "961", V},    {"RR", "2020", "961", I},
            {"RR", "2024", "721", V},
        });
}

// The answer to an empty text changes with the year: valid in 2018, plainly invalid in 2020 and
// not numeric in 2022.
TEST(ValidaIdUsoFR, ZodevorByYear)
{
    verifica(ValidaIdUsoFR, {
                                {"RR", "2018", "7", V},
                                {"RR", "2018", "", V},
                                {"RR", "2020", "", I},
                                {"RR", "2020", " ", N},
                                {"RR", "2020", "9", I},
                                {"RR", "2019", "1", V},
                                {"RR", "2021", "2", V},
                                {"RR", "2022", "9", V},
                                {"RR", "2022", "3", I},
                                {"RR", "2022", "", N},
                                {"RR", "2023", "1", V},
                                {"RR", "2023", "x", N},
                            });
}

// In 2022 the value counts, so "0", " 0" and "0000" all pass. In 2023 the width counts too: "0"
// and "03210" fail, " 3210" passes because the leading blank is not counted, and "3210 " is not
// numeric.
TEST(ValidaCodigoFR, ZodevorByYear)
{
    verifica(ValidaCodigoFR,
             {
                 {"RR", "2021", "", V},      {"RR", "2021", "ABCD", V},  {"RR", "2022", "0", V},
                 {"RR", "2022", " 0", V},    {"RR", "2022", "0000", V},  {"RR", "2022", "3210", I},
                 {"RR", "2022", "", I},      {"RR", "2022", "ABCD", N},  {"RR", "2022", "1125", V},
                 {"RR", "2023", "3210", V},  {"RR", "2023", "0000", V},  {"RR", "2023", " 3210", V},
                 {"RR", "2023", "0", I},     {"RR", "2023", "03210", I}, {"RR", "2023", "", I},
                 {"RR", "2023", "3210 ", N}, {"RR", "2023", "AB12", N},  {"RR", "2023", "3220", V},
                 {"RR", "2023", "3230", I},
             });
}

// The empty year and the year "x" show that this rule does not fail on an unreadable year as the
// other three do for RR.
TEST(ValidaFonroFR, ZodevorAcceptsEveryText)
{
    verifica(ValidaFonroFR, {
                                {"RR", "2023", "", V},
                                {"RR", "2023", "A", V},
                                {"RR", "2019", "123456789", V},
                                {"RR", "", "A", V},
                                {"RR", "x", "", V},
                            });
}

TEST(RegrasFonte, StateWithoutRulesAcceptsEverythingWithoutReadingTheYear)
{
    // The lower-case "rr" row shows that the state is matched exactly, so it gets the treatment of
    // a state without rules.
    for (Predicado p : {ValidaGrupoFR, ValidaIdUsoFR, ValidaCodigoFR, ValidaFonroFR})
        verifica(p, {{"SC", "2023", "", V}, {"SC", "ano", "ABC", V}, {"rr", "2023", "ABC", V}});
}

TEST(RegrasFonte, YearThatIsNotANumberMakesEveryZodevorRuleRefuse)
{
    // ValidaFonroFR is left out because it accepts any text for RR whatever the year. "20x3" must
    // be refused as a whole, not read as 20.
    for (Predicado p : {ValidaGrupoFR, ValidaIdUsoFR, ValidaCodigoFR})
        verifica(p, {{"RR", "", "500", N}, {"RR", "20x3", "1", N}});
}

TEST(RegrasFonte, ListsHoldExactlyTheirCounts)
{
    // The court publishes each list with its size; a slip in a range shows
    // up here.
    const struct
    {
        Predicado predicado;
        const char* ano;
        int quantidade;
    } listas[] = {
        {ValidaGrupoFR, "2014", 22}, {ValidaGrupoFR, "2017", 33},  {ValidaGrupoFR, "2018", 43},
        {ValidaGrupoFR, "2019", 55}, {ValidaGrupoFR, "2021", 60},  {ValidaGrupoFR, "2022", 78},
        {ValidaGrupoFR, "2023", 88}, {ValidaCodigoFR, "2022", 26}, {ValidaIdUsoFR, "2019", 2},
        {ValidaIdUsoFR, "2022", 3},
    };
    for (const auto& l : listas) {
        // planoPadrao must be false here, since with it texts outside the list can pass and the
        // totals would no longer measure the list.
        const ContextoFonte contexto{QStringLiteral("RR"), QString::fromLatin1(l.ano), false};
        int validos = 0;
        // Numbers are written without padding, which suits these rules because they accept short
        // forms such as "1".
        for (int v = 0; v <= 9999; ++v)
            validos += l.predicado(contexto, QString::number(v), nullptr) ? 1 : 0;
        EXPECT_EQ(validos, l.quantidade) << l.ano;
    }
    // From 2023 the especificação must have four characters: count the
    // zero-filled forms.
    const ContextoFonte c2023{QStringLiteral("RR"), QStringLiteral("2023"), false};
    int validos = 0;
    for (int v = 0; v <= 9999; ++v)
        validos +=
            ValidaCodigoFR(c2023, QString::number(v).rightJustified(4, QLatin1Char('0'))) ? 1 : 0;
    // Two more than the 26 counted for 2022; 3210, refused in 2022 and accepted in 2023, is one of
    // the additions.
    EXPECT_EQ(validos, 28);
}

} // namespace
} // namespace velta
