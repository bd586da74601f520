/*
 * Checks the lookup functions of the tabelas namespace: source codes, functions and subfunctions,
 * source compositions, application groups, state-specific checks with messages, revenue prefixes
 * and OCA areas. Most tests loop over a local table of rows, build a context with ctx, convert
 * texts with s and compare the result; several also count accepted values to pin down the size of
 * a list. Some functions write through their arguments, so in those tests the order of calls and
 * the starting text matter. Unreadable numbers raise ErroConversao in several of these functions,
 * instead of giving a refusal with a reason.
 */
#include "shell/erros.h"
#include "validation/tabelas.h"

#include <gtest/gtest.h>

namespace velta::tabelas {
namespace {

// Fills the first three members by position and the MG exception by name. Both flags default to
// false, so a test that needs only the exception must still pass a value for planoPadrao.
ContextoFonte ctx(const char* uf, const char* ano, bool planoPadrao = false, bool excecaoMG = false)
{
    ContextoFonte c{QString::fromLatin1(uf), QString::fromLatin1(ano), planoPadrao};
    c.excecaoMG = excecaoMG;
    return c;
}

// Decodes as UTF-8 because expected messages and area names hold accented letters; ctx can use
// Latin-1 since states and years here are plain ASCII.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// Rows come in pairs around a change of year: 2.460.0000 is refused in 2020 and accepted in 2021,
// 1.712 is refused in 2022 and accepted in 2023.
TEST(FontesSTN, CodesByYear)
{
    // Dots are optional: "1111.0000" and "11110000" both pass in 2019. The form still depends on
    // the year, since "1.500.0000" fails in 2022 although '1.500' is in that year's list. In 2018
    // even "x" passes, and 2030 still gets an answer from a list.
    const struct
    {
        const char* ano;
        const char* fonte;
        bool valida;
    } casos[] = {
        {"2019", "1.410.0215", true},  {"2019", "2.420.0391", true},  {"2019", "1.420.0222", false},
        {"2019", "3.111.0000", false}, {"2019", "1111.0000", true},   {"2019", "11110000", true},
        {"2020", "1.214.2100", true},  {"2020", "1.410.0111", false}, {"2021", "1.129.0060", true},
        {"2021", "2.460.0000", true},  {"2020", "2.460.0000", false}, {"2022", "9.711", true},
        {"2022", "1.712", false},      {"2023", "1.712", true},       {"2024", "2.721", true},
        {"2023", "2.721", false},      {"2022", "1.500.0000", false}, {"2018", "x", true},
        {"2030", "9.721", true},       {"2022", "", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaFonteSTN(ctx("SC", c.ano), s(c.fonte)), c.valida)
            << c.ano << " " << c.fonte;
    // Made up of digits only, but larger than 2147483647, the limit of a signed 32-bit integer.
    // The expected outcome is an exception, not false.
    EXPECT_THROW(ValidaFonteSTN(ctx("SC", "2022"), s("12345678901")), ErroConversao);
    // A year that is not a number also throws here, so callers cannot treat a false result as the
    // only sign of bad input.
    EXPECT_THROW(ValidaFonteSTN(ctx("SC", "ano"), s("1.500")), ErroConversao);
}

// Ties the two functions together: what ListaFonteSTN prints for a year must be what
// ValidaFonteSTN accepts for it. The check runs in one direction only; the expected sizes guard
// against codes missing from the text.
TEST(FontesSTN, ListTextHoldsEveryCodeOfTheYear)
{
    const struct
    {
        const char* ano;
        int codigos;
        const char* primeiro;
    } casos[] = {{"2019", 184, "'1.001.0000'"}, {"2020", 130, "'1.001.0000'"},
                 {"2021", 142, "'1.001.0000'"}, {"2022", 237, "'1.500'"},
                 {"2023", 258, "'1.500'"},      {"2024", 264, "'1.500'"},
                 {"2031", 264, "'1.500'"}};
    for (const auto& c : casos) {
        // Codes are in single quotes and joined by a comma and a blank. The inner loop strips the
        // quotes before checking: '1.500' has seven characters, and the five from position 1 give
        // 1.500.
        const QStringList codigos = ListaFonteSTN(ctx("RR", c.ano)).split(QStringLiteral(", "));
        // Splitting an empty text still gives one empty element, so an empty list would show up as
        // 1 here, not 0.
        EXPECT_EQ(codigos.size(), c.codigos) << c.ano;
        EXPECT_EQ(codigos.first(), s(c.primeiro)) << c.ano;
        // Every listed code passes the check of the same year.
        for (const QString& codigo : codigos)
            EXPECT_TRUE(ValidaFonteSTN(ctx("RR", c.ano), codigo.mid(1, codigo.size() - 2)))
                << codigo.toStdString();
    }
    EXPECT_TRUE(ListaFonteSTN(ctx("RR", "2019")).contains(s("'2.990.0000'")));
    // An empty list for 2018 does not mean that no code is valid: the first test shows that "x" is
    // accepted in that year.
    EXPECT_EQ(ListaFonteSTN(ctx("RR", "2018")), QString());
}

// 3210 enters in 2023 and 1070 in 2022, while 2019 accepts any text, as "xyz" shows. The dot in
// "1.125" does no harm, and an empty complement is refused in 2023.
TEST(FontesSTN, Complements)
{
    const struct
    {
        const char* ano;
        const char* f;
        bool valido;
    } casos[] = {{"2021", "1070", false}, {"2022", "1070", true},  {"2022", "3210", false},
                 {"2023", "3210", true},  {"2020", "0000", false}, {"2019", "xyz", true},
                 {"2020", "1.125", true}, {"2023", "", false}};
    for (const auto& c : casos)
        EXPECT_EQ(ValidaComplFonteSTN(ctx("SC", c.ano), s(c.f)), c.valido) << c.ano << " " << c.f;
}

// Single calls cover the functions; the table and the count cover the subfunctions, where the year
// may come from two places.
TEST(Funcoes, FunctionsAndSubfunctions)
{
    EXPECT_FALSE(ValidaFuncao(ctx("SP", "2023"), s("00")));
    EXPECT_TRUE(ValidaFuncao(ctx("SP", "2023"), s("28")));
    EXPECT_TRUE(ValidaFuncao(ctx("SP", "2023"), s("99")));
    EXPECT_FALSE(ValidaFuncao(ctx("SP", "2023"), s("77")));
    // 77 is refused for SP in the same year, so the extra function belongs to the state and not to
    // the year.
    EXPECT_TRUE(ValidaFuncao(ctx("MT", "2023"), s("77")));
    // 29 passes for RR in 2013, and in 2023 when planoPadrao is set. That looser rule still wants
    // a number, as the refusal of "abc" below shows.
    EXPECT_TRUE(ValidaFuncao(ctx("RR", "2013"), s("29")));
    EXPECT_TRUE(ValidaFuncao(ctx("RR", "2023", true), s("29")));
    EXPECT_FALSE(ValidaFuncao(ctx("RR", "2013"), s("abc")));
    const struct
    {
        const char* uf;
        // Becomes the year of the context, used when the row's ano is empty.
        const char* mexer;
        // Passed as the last argument, and it wins over the context year when filled. With context
        // year 2000, subfunction 601 is valid for "2022" and not for "2023"; with an empty ano the
        // context years 2022 and 2023 give the same two answers.
        const char* ano;
        const char* x;
        bool valida;
        // Lifts the limit in one pair of rows: 847 for RR in 2014 is refused without it and
        // accepted with it.
        bool planoPadrao = false;
    } casos[] = {
        {"SP", "2000", "2022", "601", true},   {"SP", "2000", "2023", "601", false},
        {"SP", "2023", "", "601", false},      {"SP", "2022", "", "601", true},
        {"RR", "2014", "", "847", false},      {"RR", "2014", "", "846", true},
        {"RR", "2014", "", "847", true, true}, {"RR", "2013", "", "601", true},
        {"MG", "2019", "", "368", true},       {"MG", "2020", "", "368", false},
        {"PI", "2013", "", "601", true},       {"PI", "2013", "", "604", true},
        {"PI", "2013", "", "602", false},      {"PI", "2013", "", "603", false},
        {"MT", "2016", "", "779", true},       {"MT", "2016", "", "368", false},
        {"MT", "2015", "", "368", true},       {"MT", "2015", "", "608", false},
        {"CE", "2023", "", "12.1", true},      {"CE", "ano", "", "121", true},
        {"ES", "2013", "", "601", true},       {"ES", "2014", "", "601", false},
        {"PA", "2017", "", "997", false},      {"PE", "2014", "", "847", false},
        {"RJ", "2014", "", "604", true},       {"GO", "2030", "", "602", true},
        {"SC", "2014", "", "", false},         {"SC", "2014", "", "031", true},
    };
    // For CE the dot in "12.1" is ignored and the year "ano" causes no error. For PI in 2013 the
    // neighbours 601 and 604 pass while 602 and 603 do not, so the codes cannot be treated as one
    // range.
    for (const auto& c : casos)
        EXPECT_EQ(ValidaSubfuncao(ctx(c.uf, c.mexer, c.planoPadrao), s(c.x), s(c.ano)), c.valida)
            << c.uf << " " << c.mexer << " " << c.ano << " " << c.x;
    // Counts over every value of up to three digits, written without leading zeros. The empty last
    // argument leaves the choice of year to the context.
    int base = 0;
    for (int v = 0; v <= 999; ++v)
        base += ValidaSubfuncao(ctx("CE", "2023"), QString::number(v), {}) ? 1 : 0;
    EXPECT_EQ(base, 111);
}

TEST(Composicoes, Maranhao)
{
    // Plain variables and not temporaries, because ComposicaoValida may rewrite its four
    // arguments.
    QString u = s("0"), g = s("1"), c = s("5"), f = s("15");
    EXPECT_TRUE(ComposicaoValida(ctx("MA", "2019"), u, g, c, f));
    // Must follow the call above, which pads the parts to full width on success: "5" becomes "05"
    // and "15" becomes "000015".
    EXPECT_EQ(QStringList({u, g, c, f}), QStringList({s("0"), s("1"), s("05"), s("000015")}));
    // Assigned again because the first call changed the values. The combination was valid in 2018
    // and is refused in 2019, and the same variables serve both checks.
    u = s("0"), g = s("1"), c = s("14"), f = s("000008");
    EXPECT_FALSE(ComposicaoValida(ctx("MA", "2019"), u, g, c, f));
    EXPECT_TRUE(ComposicaoValida(ctx("MA", "2018"), u, g, c, f));
    // In 2020 the last part has nine digits for this combination. The six-digit "000015" is
    // refused in that year and accepted again in 2021.
    u = s("0"), g = s("1"), c = s("05"), f = s("105000015");
    EXPECT_TRUE(ComposicaoValida(ctx("MA", "2020"), u, g, c, f));
    f = s("000015");
    EXPECT_FALSE(ComposicaoValida(ctx("MA", "2020"), u, g, c, f));
    EXPECT_TRUE(ComposicaoValida(ctx("MA", "2021"), u, g, c, f));
    // A state other than MA accepts even "x", and the next check shows that it leaves the argument
    // as it was, without padding.
    u = s("x");
    EXPECT_TRUE(ComposicaoValida(ctx("SP", "2019"), u, g, c, f));
    EXPECT_EQ(u, s("x"));
    // The sizes follow the years tested above: one more combination in 2019 than in 2018, then 73
    // in both 2020 and 2021, although those two years differ in content.
    EXPECT_EQ(Composicoes(ctx("MA", "2018"), s("MA")).size(), 56);
    EXPECT_EQ(Composicoes(ctx("MA", "2019"), s("MA")).size(), 57);
    EXPECT_EQ(Composicoes(ctx("MA", "2020"), s("MA")).size(), 73);
    EXPECT_EQ(Composicoes(ctx("MA", "2021"), s("MA")).size(), 73);
    // No combinations are listed for 2017; the next line shows that the list is also empty when
    // the second argument names another state.
    EXPECT_TRUE(Composicoes(ctx("MA", "2017"), s("MA")).isEmpty());
    EXPECT_TRUE(Composicoes(ctx("MA", "2019"), s("SP")).isEmpty());
    EXPECT_EQ(ComposicaoValidaString(ctx("SP", "2019"), {}), QString());

    // An empty filter returns the combinations of the year as a single text.
    const QString todas = ComposicaoValidaString(ctx("MA", "2018"), {});
    // Rows are separated by a carriage return alone, so splitting on a line feed would give one
    // long row.
    const QStringList linhas = todas.split(QLatin1Char('\r'));
    // The 56 combinations of 2018 are set five to a row: eleven full rows make 55, and the last
    // one stands alone on the twelfth. Each entry is followed by two blanks, including the last of
    // a row.
    EXPECT_EQ(linhas.size(), 12);
    EXPECT_EQ(linhas.first(),
              s("0.1.00.000000  0.1.01.000000  0.1.02.000000  0.1.05.000015  0.1.05.000016  "));
    EXPECT_EQ(linhas.last(), s("0.2.93.000000  "));
    // The argument keeps the combinations that start with it. Unlike the full text, this one
    // begins with a carriage return, which callers have to expect when they split it.
    EXPECT_EQ(ComposicaoValidaString(ctx("MA", "2018"), s("0.2.")),
              s("\r0.2.03.000000  0.2.12.000000  0.2.13.000000  0.2.92.000000  0.2.93.000000  "));
    EXPECT_TRUE(Composicoes(ctx("MA", "2020"), s("MA")).contains(s("0.2.24.224000055")));
}

// Tests a group together with its code first, then a group by itself, and last the size of the
// group lists. The two checks can disagree on one group: "000" for SP in 2017 fails as the pair
// 000/000 but passes as a group.
TEST(Aplicacao, GroupsAndCodes)
{
    // A code is judged together with its group. For ES, "0" is valid with 111 and not with 151,
    // which takes "30" but not "50". Zeros in front may be dropped, since "3" passes for SP in
    // 2023, but the year still counts: the same pair fails in 2022. MG accepts even "x" with "y".
    const struct
    {
        const char* uf;
        const char* ano;
        const char* grupo;
        const char* codigo;
        bool valida;
        bool planoPadrao = false;
    } aplicacoes[] = {
        {"SP", "2023", "261", "002", true},  {"SP", "2023", "261", "004", false},
        {"SP", "2023", "261", "000", true},  {"SP", "2023", "110", "001", false},
        {"SP", "2023", "100", "017", true},  {"SP", "2022", "261", "3", false},
        {"SP", "2023", "261", "3", true},    {"SP", "2018", " 300", "000", true},
        {"SP", "2017", "000", "000", false}, {"SP", "2023", "", "000", false},
        {"ES", "2020", "151", "30", true},   {"ES", "2020", "151", "50", false},
        {"ES", "2020", "151", "0", false},   {"ES", "2020", "111", "0", true},
        {"ES", "2020", "116", "1", false},   {"ES", "2020", "390", "90", true},
        {"RN", "2020", "560", "40", true},   {"RN", "2020", "560", "41", false},
        {"RN", "2019", "116", "000", true},  {"RN", "2019", "116", "117", true},
        {"RR", "2022", "135", "9", true},    {"RR", "2022", "000", "9", false},
        {"RR", "2023", "000", "9", true},    {"RR", "2023", "000", " ", false},
        {"MG", "2023", "x", "y", true},
    };
    for (const auto& a : aplicacoes)
        EXPECT_EQ(ValidaAplicacao(ctx(a.uf, a.ano, a.planoPadrao), s(a.grupo), s(a.codigo)),
                  a.valida)
            << a.uf << " " << a.ano << " " << a.grupo << "/" << a.codigo;

    // Group 560 for RN in 2020 is refused here although the pair 560/40 passes above, so neither
    // check can stand in for the other.
    const struct
    {
        const char* uf;
        const char* ano;
        const char* grupo;
        bool valido;
        // For RR this admits 999 in 2023, but an empty group stays invalid.
        bool planoPadrao = false;
        // Used by the MG row of 2017, where an empty group is expected to pass; the MG row of 2023
        // passes with an empty group without the flag.
        bool excecaoMG = false;
    } grupos[] = {
        {"SP", "2017", "000", true},
        {"RN", "2020", "560", false},
        {"RR", "2023", "000", false},
        {"RR", "2023", "560", true},
        {"RR", "2023", "999", true, true},
        {"RR", "2023", "", false, true},
        {"RS", "2020", "0", true},
        {"RS", "2020", "9", true},
        {"RS", "2020", "10", false},
        {"GO", "2020", "081", true},
        {"GO", "2020", "082", false},
        {"GO", "2020", "500", true},
        {"GO", "2020", "999", true},
        {"MG", "2023", "", true},
        {"MG", "2017", "", true, false, true},
        {"MG", "2018", "004", false},
        {"MG", "2022", "093", true},
        {"PI", "2013", "", true},
        {"RR", "2013", "", true},
        {"PI", "2014", "", false},
        {"PI", "2016", "250", false},
        {"PI", "2017", "250", true},
        {"PI", "2022", "999", true},
        {"CE", "2000", "x", true},
        {"MS", "2020", "339", true},
        {"MS", "2020", "503", false},
        {"MS", "2021", "341", true},
        {"ES", "2020", " ", false},
        {"ES", "2020", "761", true},
        {"SC", "2020", "x", true},
    };
    // Both flags go to ctx here, in the order planoPadrao, then excecaoMG. They are both bool, so
    // swapping them would compile and silently test something else.
    for (const auto& g : grupos)
        EXPECT_EQ(VerificaGrupoVinculo(ctx(g.uf, g.ano, g.planoPadrao, g.excecaoMG), s(g.grupo)),
                  g.valido)
            << g.uf << " " << g.ano << " " << g.grupo;
    // Called directly to test a group made only of blanks, which must be refused without raising a
    // conversion error.
    EXPECT_FALSE(ValidaVinGrupo(ctx("RS", "2020"), s("   ")));
    // An empty group raises an error for RN in 2019, whereas for PI in 2014 the table above
    // expects a plain false.
    EXPECT_THROW(VerificaGrupoVinculo(ctx("RN", "2019"), s("")), ErroConversao);

    // Sizes of the lists as the courts publish them.
    const struct
    {
        const char* uf;
        const char* ano;
        // For GO the sum keeps two parts apart: the numbers from 500 to 999, which are exactly 500
        // values, and the 55 or 70 codes accepted below them.
        int quantidade;
    } tamanhos[] = {{"SP", "2023", 115}, {"SP", "2022", 123},      {"SP", "2021", 124},
                    {"SP", "2020", 123}, {"SP", "2019", 116},      {"SP", "2018", 84},
                    {"SP", "2017", 72},  {"SP", "2016", 54},       {"SP", "2015", 52},
                    {"SP", "2014", 50},  {"PI", "2014", 27},       {"PI", "2018", 29},
                    {"PI", "2019", 32},  {"PI", "2022", 10},       {"RR", "2022", 42},
                    {"RN", "2019", 54},  {"RN", "2020", 56},       {"ES", "2020", 64},
                    {"MS", "2014", 48},  {"MS", "2019", 49},       {"MS", "2020", 67},
                    {"MS", "2021", 65},  {"GO", "2019", 55 + 500}, {"GO", "2023", 70 + 500},
                    {"MG", "2019", 38},  {"MG", "2020", 40},       {"MG", "2021", 47},
                    {"MG", "2022", 75}};
    // Lists can shrink as well as grow: SP goes from 124 in 2021 to 115 in 2023, and PI falls from
    // 32 in 2019 to 10 in 2022.
    for (const auto& t : tamanhos) {
        int n = 0;
        // Groups have up to three digits, so this range covers them. They are passed without
        // leading zeros, so 081 is tried as "81".
        for (int v = 0; v <= 999; ++v)
            n += VerificaGrupoVinculo(ctx(t.uf, t.ano), QString::number(v)) ? 1 : 0;
        EXPECT_EQ(n, t.quantidade) << t.uf << " " << t.ano;
    }
}

// Checks both the answer and the full message, because the text shown to the user names the
// sources that would have been accepted.
TEST(SagresPI, ComplementsOfSource)
{
    // Group 999 passes with an empty, a blank and a "0000" complement. A complement may move to
    // another group between years: "9120" goes with 704 in 2023 and with 705 in 2024. Some
    // refusals carry no list, as for 215 with "2100" in 2020, and the message then ends right
    // after its fixed text.
    const struct
    {
        const char* ano;
        const char* grupo;
        const char* fonro;
        bool valido;
        const char* lista; // the end of the message
    } casos[] = {
        {"2023", "753", "7004", true, ""},
        {"2023", "754", "7004", false, "\"753\""},
        {"2021", "215", "2100", true, ""},
        {"2020", "215", "2100", false, ""},
        {"2023", "410", "9999", true, ""},
        {"2022", "604", "3111", true, ""},
        {"2022", "605", "3111", false, "\"600, 601, 602, 603, 631 ou 659\""},
        {"2023", "999", "", true, ""},
        {"2023", "999", "  ", true, ""},
        {"2020", "999", "0000", true, ""},
        {"2024", "705", "9120", true, ""},
        {"2023", "705", "9120", false, "\"704\""},
        {"2021", "410", "9999", true, ""},
        {"2021", "500", "9999", false, "\"410,420\""},
        {"2022", "500", "9999", false, "\"800 e 801\""},
    };
    for (const auto& c : casos) {
        // Starts filled so that a valid row proves the function empties the message and does not
        // merely leave it alone.
        QString msg = s("antes");
        EXPECT_EQ(ValidaComplFonteSagresPI(ctx("RR", c.ano), s(c.grupo), s(c.fonro), msg), c.valido)
            << c.ano << " " << c.grupo << " " << c.fonro;
        // On success the message must be empty. On refusal the complement is quoted exactly as
        // given, followed by the list of the row, which carries its own quotation marks.
        if (c.valido)
            EXPECT_EQ(msg, QString());
        else
            EXPECT_EQ(msg, s("Conforme tabela auxiliar do SAGRES as possíveis combinações corretas "
                             "para o complemento de fonte \"") +
                               s(c.fonro) + s("\" seriam apenas as Fontes ") + s(c.lista));
    }
}

// Same scheme as the test before, now pairing a source group with an application group.
TEST(SagresPI, ApplicationGroupsOfSource)
{
    // In 2017 "1" and "001" give the same answer, but the first digit of a three-digit group
    // matters: 230 is valid with "008" and refused with "908". Opposite changes meet in 2024, when
    // 721 starts to accept 999 and 804 stops.
    const struct
    {
        const char* ano;
        const char* grupo;
        const char* vinGrupo;
        bool valido;
        const char* lista;
    } casos[] = {
        {"2023", "500", "150", true, ""},
        {"2023", "500", "110", false, "\"120, 150, 200, 215, 220, 300, 315, 999\""},
        {"2023", "869", "1", true, ""},
        {"2023", "760", "120", true, ""},
        {"2023", "999", "120", false, ""},
        {"2022", "500", "150", true, ""},
        {"2022", "760", "120", false, ""},
        {"2017", "1", "130", true, ""},
        {"2017", "001", "130", true, ""},
        {"2017", "908", "230", false, "\"200,210,220\""},
        {"2017", "008", "230", true, ""},
        {"2019", "090", "110", true, ""},
        {"2021", "119", "280", true, ""},
        {"2020", "119", "280", false, ""},
        {"2024", "721", "999", true, ""},
        {"2023", "721", "999", false, ""},
        {"2023", "804", "999", true, ""},
        {"2024", "804", "999", false, ""},
    };
    for (const auto& c : casos) {
        // Filled again for each row, so a message from the row before cannot hide one that was not
        // written.
        QString msg = s("antes");
        EXPECT_EQ(ValidaVinGrupoSagresPI(ctx("RR", c.ano), s(c.grupo), s(c.vinGrupo), msg),
                  c.valido)
            << c.ano << " " << c.grupo << " " << c.vinGrupo;
        if (c.valido)
            EXPECT_EQ(msg, QString());
        else
            EXPECT_EQ(msg, s("Conforme tabela auxiliar do SAGRES as possíveis combinações corretas "
                             "para a Fonte \"") +
                               s(c.grupo) +
                               s("\" seriam apenas os grupos de código de aplicação ") +
                               s(c.lista));
    }
    QString msg;
    // An application group of blanks is refused even though 500 is a known source, and with a
    // different message that names only the source. The leading blank of " 500" is kept in that
    // text.
    EXPECT_FALSE(ValidaVinGrupoSagresPI(ctx("RR", "2023"), s(" 500"), s("   "), msg));
    EXPECT_EQ(msg, s("Fonte de recurso \" 500\" inválido para o SAGRES!"));
}

// Covers the mapping of MG source codes first, then the revenue prefixes and the years in which
// they are used.
TEST(SicomMG, MappingsAndRevenuePrefixes)
{
    // The mapping answers for SP in 2022 as well, so these two functions do not limit themselves
    // to MG; in 2023, however, the same code gives empty texts for MG.
    EXPECT_EQ(FonidusoSicomMG(ctx("SP", "2022"), s("55")), s("1"));
    EXPECT_EQ(FongrupoSicomMG(ctx("SP", "2022"), s("55")), s("12"));
    EXPECT_EQ(FonidusoSicomMG(ctx("MG", "2023"), s("55")), QString());
    EXPECT_EQ(FongrupoSicomMG(ctx("MG", "2023"), s("55")), QString());
    // Codes without a mapping, and a blank, give an empty text and no error. The letter further
    // down throws instead, so callers must be ready for both outcomes.
    for (const char* vazio : {"10", "94", "-1", " "}) {
        EXPECT_EQ(FonidusoSicomMG(ctx("MG", "2022"), s(vazio)), QString()) << vazio;
        EXPECT_EQ(FongrupoSicomMG(ctx("MG", "2022"), s(vazio)), QString()) << vazio;
    }
    EXPECT_EQ(FongrupoSicomMG(ctx("MG", "2022"), s("93")), s("40"));
    // "00" is a real result and differs from the empty text that means no mapping, so the result
    // must be tested for emptiness and not for a zero value.
    EXPECT_EQ(FongrupoSicomMG(ctx("MG", "2022"), s("70")), s("00"));
    EXPECT_THROW(FongrupoSicomMG(ctx("MG", "2022"), s("x")), ErroConversao);

    // Dots are removed and the start of the digits is kept. The account becomes 1112500100; GO
    // keeps seven digits, 1112500, and MG keeps eight, 11125001.
    EXPECT_EQ(PrefixoReceita(ctx("GO", "2023"), s("1.1.1.2.50.0.1.00")), s("1112500"));
    EXPECT_EQ(PrefixoReceita(ctx("MG", "2022"), s("1.1.1.2.50.0.1.00")), s("11125001"));
    // An account starting with a single 9 gets a longer prefix: ten digits for MG and, on the next
    // line, eight for GO.
    EXPECT_EQ(PrefixoReceita(ctx("MG", "2022"), s("9.1.1.1.2.50.0.1.00")), s("9111250010"));
    EXPECT_EQ(PrefixoReceita(ctx("GO", "2022"), s("9.1.1.1.2.50.0.1.00")), s("91112500"));
    // Starting with 999 does not lengthen the prefix, although the first digit is also 9: MG stays
    // at eight digits and GO at seven.
    EXPECT_EQ(PrefixoReceita(ctx("MG", "2022"), s("999.1.2.50.0.1.00")), s("99912500"));
    EXPECT_EQ(PrefixoReceita(ctx("GO", "2022"), s("999.1.2.50.0.1.00")), s("9991250"));
    // A short account gives what digits it has, with no padding up to the usual length.
    EXPECT_EQ(PrefixoReceita(ctx("GO", "2022"), s("1.1")), s("11"));
    // The MG exception yields an empty prefix, in line with UtilizaVinculoReceitaFonte, which
    // answers false below for the same context.
    EXPECT_EQ(PrefixoReceita(ctx("MG", "2017", false, true), s("1.1.1.2")), QString());
    EXPECT_EQ(PrefixoReceita(ctx("SP", "2022"), s("1.1.1.2")), QString());
    // The link ends in different years: MG still uses it in 2022 but not in 2023, GO uses it in
    // 2023 but not in 2024.
    EXPECT_TRUE(UtilizaVinculoReceitaFonte(ctx("MG", "2022")));
    EXPECT_FALSE(UtilizaVinculoReceitaFonte(ctx("MG", "2023")));
    EXPECT_FALSE(UtilizaVinculoReceitaFonte(ctx("MG", "2017", false, true)));
    EXPECT_TRUE(UtilizaVinculoReceitaFonte(ctx("GO", "2023")));
    EXPECT_FALSE(UtilizaVinculoReceitaFonte(ctx("GO", "2024")));
    // For SP the unreadable year must lead to false and not to an exception.
    EXPECT_FALSE(UtilizaVinculoReceitaFonte(ctx("SP", "x")));
}

// The arguments are compared as exact text, so the rows try missing zeros, outer blanks and the
// wrong letter case.
TEST(AreasOCA, AreasAndSubAreas)
{
    // "D" returns each code with its description, while "V" returns the code alone. Order counts,
    // because the lists are compared element by element.
    EXPECT_EQ(AreasOCA(s("10"), s("301"), s("D")),
              QStringList({s("1.1 - Combate à Mortalidade na Infância e Materna"),
                           s("1.2 - Promoção da Saúde"), s("1.3 - Desnutrição")}));
    EXPECT_EQ(AreasOCA(s("10"), s("302"), s("V")),
              QStringList({s("1.1"), s("1.2"), s("1.3"), s("1.7")}));
    // Subfunction 243 leads to different areas under functions 08, 12 and 14, so the function
    // cannot be left out of the lookup.
    EXPECT_EQ(AreasOCA(s("08"), s("243"), s("V")), QStringList({s("3.2"), s("3.3"), s("3.4")}));
    EXPECT_EQ(AreasOCA(s("12"), s("243"), s("V")), QStringList({s("2.1")}));
    EXPECT_EQ(AreasOCA(s("14"), s("243"), s("V")), QStringList({s("3.1")}));
    EXPECT_EQ(AreasOCA(s("04"), s("999"), s("D")),
              QStringList({s("1.10 - Atividades Administrativas")}));
    EXPECT_EQ(AreasOCA(s("27"), s("1"), s("V")), QStringList({s("2.12")}));
    // With function 04 the subfunction "999" gives an area but a blank one does not.
    EXPECT_TRUE(AreasOCA(s("04"), s(" "), s("V")).isEmpty());
    // "4" is not taken as "04", and the next two lines refuse "301 " with its trailing blank and
    // the lower-case "d". Each gives an empty list and no error.
    EXPECT_TRUE(AreasOCA(s("4"), s("999"), s("V")).isEmpty());
    EXPECT_TRUE(AreasOCA(s("10"), s("301 "), s("V")).isEmpty());
    EXPECT_TRUE(AreasOCA(s("10"), s("301"), s("d")).isEmpty());
    EXPECT_EQ(SubAreasOCA(s("3.4"), s("V")), QStringList({s("3.4.1"), s("3.4.2"), s("3.4.3")}));
    EXPECT_EQ(SubAreasOCA(s("2.1"), s("D")),
              QStringList({s("2.1.1 - Creche"), s("2.1.2 - Educação Pré-Escolar")}));
    // 3.2 is an area that AreasOCA returns, yet it has no sub-areas, so an empty list here does
    // not mean that the area is unknown.
    EXPECT_TRUE(SubAreasOCA(s("3.2"), s("D")).isEmpty());
    EXPECT_TRUE(SubAreasOCA(s(" "), s("D")).isEmpty());
}

} // namespace
} // namespace velta::tabelas
