/*
 * Checks the Maranhão catalogue year by year: the number of rows written to each table, some
 * titles, the repair that 2018 makes before its list, the probes that decide whether lists run,
 * and the text shown on failure. Most checks go through the fixture: confereSemeadura for a
 * seeding and confereFalha for a failure, while the repair and probe tests prepare rows in
 * contabil and call ATUALIZA_FONTES themselves. Rows must be in place before the update, because
 * it probes them to choose between writing and leaving the tables alone.
 */
#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::Contagem;
using test_catalogo::nomeContagem;

// FONTE_STN FONINDUSO FONGRUPO FONCODIGO FONRO VINGRUPO VINCODIGO
TEST_F(CatalogoFontes, MaranhaoSeedsItsCataloguePerYear)
{
    struct Caso
    {
        int ano;
        Contagem linhas;
    };
    // The layout changes with the year. From 2018 to 2021 the sources go to FONCODIGO and the
    // details to FONRO; from 2022 both stay empty and FONINDUSO and a longer FONGRUPO take over.
    // FONTE_STN is filled from 2020 on. For 2021 the details add up as 61 + 59 = 120.
    const Caso casos[] = {
        {2017, {0, 0, 0, 0, 0, 0, 0}},
        {2018, {0, 0, 5, 25, 27, 0, 0}},
        {2019, {0, 0, 5, 29, 24, 0, 0}},
        {2020, {130, 0, 2, 30, 67, 0, 0}},
        // 61 codes of group 1 and the same of group 2 but 2991 and 2992.
        {2021, {142, 0, 2, 30, 120, 0, 0}},
        {2022, {237, 3, 79, 0, 0, 0, 0}},
        {2023, {258, 3, 86, 0, 0, 0, 0}},
        {2026, {264, 3, 88, 0, 0, 0, 0}},
    };
    for (const Caso& caso : casos)
        confereSemeadura("MA", caso.ano, caso.linhas);
    EXPECT_TRUE(mensagens.registros().isEmpty());

    // The loop ended with 2026, a year without FONRO or FONCODIGO rows, so a year has to be seeded
    // again before its titles can be read.
    confereSemeadura("MA", 2021, {142, 0, 2, 30, 120, 0, 0});
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 2001")),
              QStringLiteral("Recursos Ordinários - Recursos de Exercícios Anteriores"));
    EXPECT_EQ(texto(QStringLiteral("SELECT TIPO || VINCULADO FROM FONCODIGO WHERE FONCODIGO = "
                                   "'90'")),
              QStringLiteral("SS"));
    confereSemeadura("MA", 2020, {130, 0, 2, 30, 67, 0, 0});
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 135000000")),
              QStringLiteral("Cessão Onerosa do Bônus de Assinatura do Pré-Sal"));
    confereSemeadura("MA", 2022, {237, 3, 79, 0, 0, 0, 0});
    EXPECT_EQ(texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '717'")),
              QStringLiteral("Assistência Financeira Transporte Coletivo - Art. 5º, Inciso IV, EC "
                             "nº 123/2022"));
}

// 2018: the bank accounts take the sources of their detail, what nothing
// uses goes and the group codes lose their leading zeros, so the list
// updates them instead of adding rows; with source 90 there nothing runs.
TEST_F(CatalogoFontes, MaranhaoOf2018RepairsBeforeWriting)
{
    // Rebuilds the same starting point for both halves of the test. Details are deleted before the
    // DESCON rows they point to through FK_DESCON.
    const auto preparo = [&] {
        esvazia();
        contabil.execute(QStringLiteral("DELETE FROM DESCON_DETALHE"));
        contabil.execute(QStringLiteral("DELETE FROM DESCON"));
        contabil.execute(QStringLiteral("DELETE FROM PPA_ACOES"));
        for (const char* g : {"01", "03", "07"})
            contabil.insert(QStringLiteral("FONGRUPO"),
                            {{QStringLiteral("PK_FONGRUPO"), Value(0)},
                             {QStringLiteral("FONGRUPO"), Value(g)},
                             {QStringLiteral("FONGRUPODESC"), Value("X")}});
        // Action 1 uses group 01 and action 2 uses 03; nothing uses 07, which makes it the group
        // the clean-up has to remove.
        for (int acao = 1; acao <= 2; ++acao)
            contabil.insert(QStringLiteral("PPA_ACOES"),
                            {{QStringLiteral("CODACAO"), Value(acao)},
                             {QStringLiteral("FONGRUPO"), Value(acao == 1 ? "01" : "03")},
                             {QStringLiteral("FONCODIGO"), Value("00")}});
        // The account says group 9 while its detail below says 01, so the repair can be seen in
        // the account's own column.
        contabil.insert(QStringLiteral("DESCON"), {{QStringLiteral("PK_DESCON"), Value(1)},
                                                   {QStringLiteral("CONTA"), Value(10)},
                                                   {QStringLiteral("FONGRUPO"), Value("9")},
                                                   {QStringLiteral("FONCODIGO"), Value("00")},
                                                   {QStringLiteral("FONRO"), Value(qint64(0))}});
        contabil.insert(QStringLiteral("DESCON_DETALHE"),
                        {{QStringLiteral("PK_DESCON_DETALHE"), Value(1)},
                         {QStringLiteral("FK_DESCON"), Value(1)},
                         {QStringLiteral("CONTA"), Value(10)},
                         {QStringLiteral("FONGRUPO"), Value("01")},
                         {QStringLiteral("FONCODIGO"), Value("00")},
                         {QStringLiteral("FONRO"), Value(qint64(0))}});
    };
    preparo();
    auto v = cria("MA", 2018);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    // The 9 has been replaced by the detail's 01. In the list read next, each item is FONGRUPO
    // followed by FONTIPO: "11" is group 1 with FONTIPO 1 and "32" is group 3 with FONTIPO 2. Five
    // items match the five groups a fresh 2018 gives.
    EXPECT_EQ(texto(QStringLiteral("SELECT FONGRUPO FROM DESCON")), QStringLiteral("01"));
    // 01 and 03 are in use: they read 1 and 3 and the list rewrites them;
    // 07, unused, is gone.
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(FONGRUPO || FONTIPO, ' ') FROM (SELECT * FROM "
                                   "FONGRUPO ORDER BY FONGRUPO)")),
              QStringLiteral("11 22 32 62 92"));

    preparo();
    // Source 90 is what the 2018 probe looks for; its presence alone must hold back the repair as
    // well as the list.
    contabil.insert(QStringLiteral("FONCODIGO"), {{QStringLiteral("PK_FONCODIGO"), Value(0)},
                                                  {QStringLiteral("FONCODIGO"), Value("90")},
                                                  {QStringLiteral("FONCODIGODESC"), Value("X")}});
    v->ATUALIZA_FONTES();
    EXPECT_EQ(texto(QStringLiteral("SELECT FONGRUPO FROM DESCON")), QStringLiteral("9"));
    // Just the prepared rows: groups 01, 03 and 07, the unused one included, and source 90.
    EXPECT_EQ(nomeContagem(contagem()), nomeContagem({0, 0, 3, 1, 0, 0, 0}));
}

// 2020 with the probed detail there but not the source 35: the lists run.
TEST_F(CatalogoFontes, MaranhaoOf2020ProbesDetailAndSource)
{
    // The detail carries the same code and title as the row the 2020 list writes, so only the
    // missing source can make the lists run.
    contabil.insert(
        QStringLiteral("FONRO"),
        {{QStringLiteral("PK_FONRO"), Value(0)},
         {QStringLiteral("FONRO"), Value(qint64(135000000))},
         {QStringLiteral("DESCRICAO"), Value("Cessão Onerosa do Bônus de Assinatura do Pré-Sal")}});
    const auto v = cria("MA", 2020);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    // Same counts as a 2020 seeding from empty tables: FONRO stays at 67 and does not reach 68, so
    // the detail already there was not duplicated.
    EXPECT_EQ(nomeContagem(contagem()), nomeContagem({130, 0, 2, 30, 67, 0, 0}));
}

TEST_F(CatalogoFontes, MaranhaoFailureIsShownUnderItsText)
{
    // DESCON belongs to the repair and not to the list, so dropping its FONRO column makes the
    // update fail in the repair step. The failure must still appear under the 2018 text.
    confereFalha(
        "MA", 2018, "ALTER TABLE DESCON DROP FONRO",
        QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de "
                       "acordo com a tabela do TCE-MA em conformidade com PORTARIA Nº 1107, "
                       "DE 05 DE SETEMBRO DE 2018!\r\rERRO:"));
}

} // namespace
} // namespace velta
