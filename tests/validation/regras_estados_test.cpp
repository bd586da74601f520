/*
 * Checks how four predicates on revenue source texts answer for each state and year, using tables
 * of rows. A row goes through verifica, which builds a context from the state and year, calls the
 * predicate named in the row and folds its bool and its reason text into one of three answers.
 * Picked rows cover year changes, blanks and leading zeros, while conta sweeps 0 to 9999 and
 * compares the number of accepted codes with an expected total. The last test handles Mato Grosso
 * codes of up to seven digits, which that sweep cannot reach. The tests share no mutable state, so
 * their order does not matter.
 */
#include "validation/regras_fonte.h"

#include <gtest/gtest.h>
#include <string>

namespace velta {
namespace {

// What a predicate answers for one text: valid, invalid, or invalid because
// the text (or year) had to be a number and is not one.
enum class Resposta { Valido, Invalido, NaoNumerico };

using Predicado = bool (*)(const ContextoFonte&, const QString&, QString*);

// One-letter names keep each row short enough to set several side by side, which makes
// neighbouring years easy to compare.
constexpr auto V = Resposta::Valido;
constexpr auto I = Resposta::Invalido;
constexpr auto N = Resposta::NaoNumerico;

// Rows are brace-initialised by position, so the order of these members is the order of the values
// in every table below. A new member belongs at the end with a default; elsewhere it would shift
// the values of the existing rows.
struct Caso
{
    // The predicate travels with the row, so verifica needs no separate argument for it and one
    // table could mix predicates.
    Predicado predicado;
    const char* uf;
    const char* ano;
    // Decoded as UTF-8, unlike the state and year, which are read as Latin-1.
    const char* x;
    Resposta esperada;
    // Changes the answer only where a row shows it: group 999 for MG in 2017 is valid with the
    // flag and invalid without it, but in 2023 it stays invalid even with the flag.
    bool excecaoMG = false;
};

// Tells predicates apart by comparing function addresses. Whatever is not one of the first three
// is labelled "fonro", so a further predicate needs its own branch or failures would carry the
// wrong label.
const char* nome(Predicado p)
{
    if (p == ValidaGrupoFR)
        return "grupo";
    if (p == ValidaIdUsoFR)
        return "iduso";
    if (p == ValidaCodigoFR)
        return "codigo";
    return "fonro";
}

// Runs the rows in order. EXPECT_EQ does not stop at a mismatch, so one run reports each row that
// fails.
void verifica(std::initializer_list<Caso> casos)
{
    for (const Caso& c : casos) {
        // Only the first two members are given here; planoPadrao keeps its default, and the MG
        // flag is set by name on the next line.
        ContextoFonte contexto{QString::fromLatin1(c.uf), QString::fromLatin1(c.ano)};
        contexto.excecaoMG = c.excecaoMG;
        // Starts with leftover text on purpose. A predicate that refuses a value without clearing
        // the reason would leave "restos" in place, and a row expecting a plain Invalido would
        // then fail as NaoNumerico.
        QString motivo = QStringLiteral("restos");
        const QString x = QString::fromUtf8(c.x);
        const bool valido = c.predicado(contexto, x, &motivo);
        // The bool is looked at first, so the reason only decides between the two kinds of
        // refusal: empty means the value is not allowed, filled means that a number was needed.
        const Resposta obtida = valido             ? Resposta::Valido
                                : motivo.isEmpty() ? Resposta::Invalido
                                                   : Resposta::NaoNumerico;
        // The text is printed between quotes so that empty values and outer blanks can be seen in
        // a failure.
        EXPECT_EQ(obtida, c.esperada) << nome(c.predicado) << " " << c.uf << " " << c.ano << " '"
                                      << c.x << "'" << (c.excecaoMG ? " exceção" : "");
    }
}

// Each alias is a constant function pointer, which converts to Predicado and still compares equal
// to the full name inside nome.
constexpr auto G = ValidaGrupoFR;
constexpr auto U = ValidaIdUsoFR;
constexpr auto S = ValidaCodigoFR;
constexpr auto F = ValidaFonroFR;

// Group rules differ in what text they tolerate as well as in their lists, so rows for one state
// often pair a code with a near miss or with the same code in another year.
TEST(RegrasEstados, GroupsOfTheOtherStates)
{
    // RN takes "500" but not "0500", and PB takes "1" but not "01", so there the written form
    // counts. PI takes "0911", and MS takes " 2 " with blanks on both sides. An empty text is
    // valid for TO in 2021, plainly invalid for PI in 2014 and a failed number for PB in 2022. The
    // ES row with the year "ano" expects a plain refusal, not a number error.
    verifica({
        {G, "PI", "2013", "", V},    {G, "PI", "2014", "0911", V},      {G, "PI", "2014", "912", I},
        {G, "PI", "2014", "", I},    {G, "PI", "2022", "711", V},       {G, "PI", "2022", "760", I},
        {G, "RN", "2022", "500", V}, {G, "RN", "2022", "0500", I},      {G, "RN", "2022", "50", I},
        {G, "RN", "2022", "A", I},   {G, "RN", "2022", "711", V},       {G, "RN", "2020", "500", I},
        {G, "RN", "2021", "560", V}, {G, "RN", "2021", "001", V},       {G, "PB", "2019", "1", V},
        {G, "PB", "2019", "01", I},  {G, "PB", "2022", "", N},          {G, "PB", "2017", "1", I},
        {G, "PB", "2024", "721", V}, {G, "PB", "2023", "721", I},       {G, "RS", "2023", "9", V},
        {G, "RS", "2023", "09", I},  {G, "RS", "2023", "3", I},         {G, "RS", "2022", "ABC", V},
        {G, "RS", "2022", " ", I},   {G, "MG", "2017", "999", V, true}, {G, "MG", "2017", "999", I},
        {G, "MG", "2017", "40", V},  {G, "MG", "2023", "999", I, true}, {G, "MG", "2023", "713", I},
        {G, "MG", "2024", "720", V}, {G, "MG", "2024", "704", I},       {G, "CE", "2022", "604", I},
        {G, "CE", "2022", "605", I}, {G, "CE", "2022", "500", V},       {G, "CE", "2023", "898", I},
        {G, "CE", "2024", "711", I}, {G, "CE", "2024", "720", V},       {G, "CE", "2025", "500", I},
        {G, "CE", "2021", "", I},    {G, "ES", "1990", "2", V},         {G, "ES", "ano", "3", I},
        {G, "BA", "2022", "500", I}, {G, "BA", "2023", "720", I},       {G, "TO", "2021", "", V},
        {G, "TO", "2022", "718", I}, {G, "RO", "2015", "1", I},         {G, "RO", "2016", "6", V},
        {G, "RO", "2022", "6", I},   {G, "MA", "2019", "0", V},         {G, "MA", "2020", "0", I},
        {G, "MA", "2022", "719", V}, {G, "PA", "2030", "9", V},         {G, "SP", "2017", "97", V},
        {G, "SP", "2017", "8", I},   {G, "SP", "2021", "19", V},        {G, "SP", "2020", "19", I},
        {G, "MS", "2013", "88 ", V}, {G, "MS", "2022", " 2 ", V},       {G, "MS", "2023", "757", I},
        {G, "GO", "2023", "2", V},   {G, "MT", "2017", "9", V},         {G, "MT", "2018", "9", I},
        {G, "MT", "2022", "2", V},
    });
}

// An empty text and a single blank are separate cases here, since several states answer them
// differently.
TEST(RegrasEstados, UseIdentifiersOfTheOtherStates)
{
    // For PA in 2020 an empty text is plainly invalid, but a blank is reported as not numeric. For
    // RO in 2024 the length matters and the content may be letters: "ABCD" passes and "12345" does
    // not. MT shows a change of year: "9" passes in 2014, while "6" is refused in 2015.
    verifica({
        {U, "RO", "2024", "1234", V},    {U, "RO", "2024", "ABCD", V},
        {U, "RO", "2024", "12345", I},   {U, "RO", "2023", "6", V},
        {U, "RO", "2023", "", I},        {U, "RO", "2021", "x", V},
        {U, "RS", "2023", "x", V},       {U, "PA", "2020", "", I},
        {U, "PA", "2020", " ", N},       {U, "PA", "2020", "5", V},
        {U, "MG", "2020", "9", V, true}, {U, "MG", "2020", "9", I},
        {U, "MG", "2023", "0", I},       {U, "MS", "2013", " ", V},
        {U, "MS", "2013", " 2 ", V},     {U, "MS", "2022", " ", I},
        {U, "MS", "2023", "0", I},       {U, "MA", "2019", "x", V},
        {U, "MA", "2019", "", I},        {U, "MA", "2021", "0", V},
        {U, "MA", "2022", "9", V},       {U, "MT", "2015", "6", I},
        {U, "MT", "2014", "9", V},       {U, "MT", "2022", "8", V},
        {U, "RN", "2019", "", N},        {U, "RN", "2021", "x", V},
        {U, "RN", "2022", "", I},        {U, "CE", "2018", "x", V},
        {U, "CE", "2019", "3", I},       {U, "PI", "2018", "1", I},
        {U, "PI", "2020", "", N},        {U, "PI", "2022", "9", V},
        {U, "BA", "2022", "x", V},       {U, "BA", "2023", "9", V},
        {U, "TO", "2022", "", N},        {U, "PB", "2022", "3", I},
        {U, "GO", "1999", "0", V},
    });
}

// Many of these codes have a fixed width, so the rows test the zero-filled form against the bare
// number.
TEST(RegrasEstados, SpecificationsOfTheOtherStates)
{
    // RN in 2021 takes " 0040 " but not "40": outer blanks are tolerated, missing zeros are not.
    // MG in 2023 likewise takes "051" and refuses "51". Codes enter and leave by year: GO refuses
    // 81 in 2019 and takes it in 2020, while RO takes 704 in 2023 and refuses it in 2024.
    verifica({
        {S, "RN", "2021", " 0040 ", V}, {S, "RN", "2021", "40", I},
        {S, "RN", "2021", "", I},       {S, "RN", "2022", "1123", I},
        {S, "RN", "2022", "1124", V},   {S, "RN", "2022", "", N},
        {S, "RN", "2020", "x", V},      {S, "MA", "2023", "", V},
        {S, "MA", "2022", "0", V},      {S, "MA", "2018", "4", I},
        {S, "MA", "2019", "35", V},     {S, "MA", "2017", "", V},
        {S, "PB", "2017", "1", I},      {S, "PB", "2019", "450", V},
        {S, "PB", "2021", "199", V},    {S, "PB", "2020", "199", I},
        {S, "PB", "2023", "3220", V},   {S, "ES", "2000", " 2122 ", V},
        {S, "ES", "2000", "2123", I},   {S, "PA", "2000", "", I},
        {S, "PA", "2000", " ", N},      {S, "PA", "2000", "81", V},
        {S, "MS", "2023", "7350", V},   {S, "MS", "2024", "7350", I},
        {S, "MS", "2023", "0", I},      {S, "MS", "2023", "0000", V},
        {S, "MS", "2013", "505", V},    {S, "GO", "2020", "81", V},
        {S, "GO", "2019", "81", I},     {S, "GO", "2023", "98", V},
        {S, "GO", "2022", "869", V},    {S, "MG", "2022", "5", V, true},
        {S, "MG", "2022", "5", I},      {S, "MG", "2023", "051", V},
        {S, "MG", "2023", "51", I},     {S, "MG", "2023", "013", I},
        {S, "MT", "2010", "54", V},     {S, "MT", "2015", "80", V},
        {S, "MT", "2016", "13", I},     {S, "MT", "2022", "662", V},
        {S, "MT", "2030", "721", V},    {S, "BA", "2020", "97", V},
        {S, "BA", "2019", "97", I},     {S, "TO", "2022", "9015", V},
        {S, "TO", "2021", "", V},       {S, "RO", "2015", "0", I},
        {S, "RO", "2017", "81", V},     {S, "RO", "2024", "704", I},
        {S, "RO", "2023", "704", V},    {S, "RS", "2022", "x", V},
        {S, "RS", "2023", "0500", V},   {S, "RS", "2023", "500", I},
        {S, "RS", "2024", " 721", V},
    });
}

// These codes run from one to ten characters, and the accepted length depends on the state and
// sometimes on the value itself.
TEST(RegrasEstados, DetailedCodesOfTheOtherStates)
{
    // For AL the place of a letter decides the answer: "1A001001" is not numeric, while "1500100A"
    // is plainly invalid. PA in 2018 takes "1111" but refuses "2111", and takes the eight digits
    // "21112017" but not "21112018". CE in 2022 wants ten digits, so the nine of "150000000" fail.
    verifica({
        {F, "AL", "2022", "15001001", V},   {F, "AL", "2022", "25993120", V},
        {F, "AL", "2022", "35001001", I},   {F, "AL", "2022", "1500", I},
        {F, "AL", "2022", "1A001001", N},   {F, "AL", "2022", "150010010", V},
        {F, "AL", "2022", "1500100A", I},   {F, "AL", "2021", "", V},
        {F, "PA", "2018", "21112017", V},   {F, "PA", "2018", "21112018", I},
        {F, "PA", "2018", "2111", I},       {F, "PA", "2018", "1111", V},
        {F, "PA", "2018", "111", I},        {F, "PA", "2017", "1111", I},
        {F, "PA", "2022", "15001001", V},   {F, "PA", "2022", "25001001", V},
        {F, "CE", "2022", "2500000000", V}, {F, "CE", "2022", "1500000000", V},
        {F, "CE", "2022", "150000000", I},  {F, "CE", "2022", "15000000x0", N},
        {F, "MA", "2022", "0", V},          {F, "MA", "2022", "00", V},
        {F, "MA", "2022", "5", I},          {F, "MA", "2017", "", I},
        {F, "MA", "2020", "105000015", V},  {F, "MA", "2021", "2990", V},
        {F, "RS", "2023", "0", V},          {F, "RS", "2023", "1001", V},
        {F, "RS", "2023", "1", I},          {F, "RS", "2023", "0001", I},
        {F, "RS", "2023", "2122", I},       {F, "ES", "2023", "", V},
        {F, "RO", "2024", "7006", V},       {F, "RO", "2023", "7006", I},
        {F, "RO", "2019", "9999", V},       {F, "MT", "2016", "60000", V},
        {F, "MT", "2016", "60001", I},      {F, "MT", "2022", "3120800", V},
        {F, "MT", "2024", "604", I},        {F, "MT", "2024", "1002750", V},
        {F, "PE", "2020", "10010000", I},   {F, "PE", "2023", "95001001", V},
        {F, "SE", "2023", "98981401", V},   {F, "MG", "2023", "7001", V},
        {F, "PI", "2023", "9999", V},       {F, "PI", "2023", "1001", I},
        {F, "BA", "2023", "2122", I},       {F, "BA", "2022", "x", V},
    });
}

// Counts the values from 0 to 9999 that the predicate accepts once written with at least largura
// digits. Padding never cuts: at width 3, 50 becomes "050" and 1234 stays "1234". The null reason
// is passed explicitly because a call through a function pointer cannot use default arguments.
int conta(Predicado p, const char* uf, const char* ano, int largura, bool excecaoMG = false)
{
    ContextoFonte contexto{QString::fromLatin1(uf), QString::fromLatin1(ano)};
    contexto.excecaoMG = excecaoMG;
    int validos = 0;
    // The upper bound limits the count to codes of at most four digits. A longer one, such as
    // 1001000 for MT, never enters the total.
    for (int v = 0; v <= 9999; ++v)
        validos +=
            p(contexto, QString::number(v).rightJustified(largura, QLatin1Char('0')), nullptr) ? 1
                                                                                               : 0;
    return validos;
}

// A total catches codes accepted by mistake that no picked row would try. It cannot notice one
// code swapped for another, so the picked rows above are still needed.
TEST(RegrasEstados, ListsHoldExactlyTheirCounts)
{
    // Each list with the size the court publishes; a slip in a range or in a
    // difference from the national list shows up here.
    const struct
    {
        Predicado predicado;
        const char* uf;
        const char* ano;
        // Must match the form the state expects. RN specifications need 4, since "0040" is
        // accepted and "40" is not; with width 1 the short codes would drop out of the count.
        int largura;
        int quantidade;
    } casos[] = {
        {G, "CE", "2022", 1, 71}, {G, "CE", "2023", 1, 84}, {G, "CE", "2024", 1, 85},
        {G, "PB", "2022", 1, 83}, {G, "PB", "2023", 1, 86}, {G, "PI", "2018", 1, 34},
        {G, "PI", "2019", 1, 44}, {G, "PI", "2020", 1, 51}, {G, "PI", "2021", 1, 54},
        {G, "PI", "2022", 1, 81}, {G, "TO", "2022", 1, 73}, {G, "RN", "2021", 3, 58},
        {G, "RN", "2022", 3, 79}, {G, "MA", "2022", 1, 79}, {G, "MS", "2013", 1, 41},
        {G, "MS", "2023", 1, 85}, {G, "MG", "2017", 1, 16}, {G, "MG", "2023", 1, 79},
        {G, "MG", "2024", 1, 80}, {S, "PB", "2018", 1, 37}, {S, "PB", "2020", 1, 58},
        {S, "PB", "2021", 1, 61}, {S, "RN", "2022", 4, 20}, {S, "ES", "2022", 4, 17},
        {S, "MS", "2023", 4, 17}, {S, "MS", "2024", 4, 16}, {S, "MT", "2022", 1, 84},
        {S, "TO", "2022", 4, 37}, {S, "RO", "2022", 1, 79}, {S, "RO", "2024", 1, 87},
        {F, "BA", "2023", 4, 27}, {F, "RO", "2024", 4, 34}, {F, "MA", "2021", 4, 120},
        {F, "PA", "2018", 4, 43}, // the 43 codes of use 1 of PA18
    };
    // The MG exception is left out of the call and stays false, so the 16 groups of MG in 2017 are
    // those valid without it.
    for (const auto& c : casos)
        EXPECT_EQ(conta(c.predicado, c.uf, c.ano, c.largura), c.quantidade)
            << nome(c.predicado) << " " << c.uf << " " << c.ano;
}

// Goes through an explicit list because seven-digit codes lie outside the range of conta.
TEST(RegrasEstados, MatoGrossoDetailedCodesOf2022And2024)
{
    // Thirty codes in 2022, thirty-two from 2024, some of seven digits.
    const qint64 codigos22[] = {
        0,       600,     601,     602,     603,     604,     605,     609,     700,     701,
        750,     800,     801,     802,     803,     804,     901,     1001000, 1002000, 1070000,
        1111000, 1121000, 2111000, 2121000, 3110000, 3110800, 3120000, 3120800, 3210000, 3220000};
    const ContextoFonte c22{QStringLiteral("MT"), QStringLiteral("2022")};
    const ContextoFonte c24{QStringLiteral("MT"), QStringLiteral("2024")};
    int em22 = 0;
    int em24 = 0;
    // The same thirty codes are tried under both years, so the difference between the totals shows
    // what 2024 dropped.
    for (qint64 v : codigos22) {
        em22 += ValidaFonroFR(c22, QString::number(v)) ? 1 : 0;
        em24 += ValidaFonroFR(c24, QString::number(v)) ? 1 : 0;
    }
    EXPECT_EQ(em22, 30);
    // One code of the 2022 list is gone: 604, which the table of detailed codes also expects to be
    // refused in 2024. The 29 that remain and the three new ones below make thirty-two.
    EXPECT_EQ(em24, 29);
    for (const char* novo : {"699", "1001750", "1002750"})
        EXPECT_TRUE(ValidaFonroFR(c24, QString::fromLatin1(novo))) << novo;
}

} // namespace
} // namespace velta
