/*
 * Checks which source catalogue rows ATUALIZA_FONTES writes for MS from 2018 to 2024.
 * confereSemeadura compares the row counts of seven tables, and single queries then read chosen
 * codes and titles. Two other tests delete or insert rows first, to see whether the update fills
 * the gap or leaves the table alone. The tables and the message log are shared within a test, so a
 * query sees what the last call before it left.
 */
#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::Contagem;

// FONTE_STN FONINDUSO FONGRUPO FONCODIGO FONRO VINGRUPO VINCODIGO
TEST_F(CatalogoFontes, MatoGrossoDoSulSeedsItsCatalogueFrom2019)
{
    struct Caso
    {
        int ano;
        Contagem linhas;
    };
    const Caso casos[] = {
        {2018, {0, 0, 0, 0, 0, 0, 0}},
        {2019, {0, 0, 2, 56, 0, 46, 46}},
        // B and C share 88; E and F share 002 and 515.
        {2020, {130, 0, 2, 61, 0, 67, 67}},
        // D writes 18, 19, 47 and 48 again, and adds 52 and 53.
        {2021, {142, 0, 2, 58, 0, 65, 65}},
        {2022, {237, 0, 2, 61, 0, 65, 65}},
        {2023, {258, 2, 86, 17, 0, 0, 0}},
        {2024, {264, 2, 88, 16, 0, 0, 0}},
    };
    // The counts are those of a year loaded alone, not a running total: 2022 expects 61 codes and
    // 2023 only 17.
    for (const Caso& caso : casos)
        confereSemeadura("MS", caso.ano, caso.linhas);
    // The log is not cleared between the years, so this one check covers the whole loop. The
    // queries below read the rows of 2024, which must stay the last case.
    EXPECT_TRUE(mensagens.registros().isEmpty());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONCODIGO WHERE FONCODIGO = '7350'")), 0);
    EXPECT_EQ(texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '500'")),
              QStringLiteral("Recursos não vinculados de Impostos"));
}

// Later parts of a year write some codes of an earlier one again, and
// theirs stand.
TEST_F(CatalogoFontes, MatoGrossoDoSulPartsOfAYear)
{
    struct Caso
    {
        int ano;
        const char* sql;
        const char* titulo;
    };
    const Caso casos[] = {
        {2020, "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '88'",
         "Outras Transferências de recursos do Estado"},
        {2020, "SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '515'",
         "DRM - Desvinculação das Receitas dos Municípios (Recursos ordinários)"},
        {2021, "SELECT FONCODIGODESC || ' ' || VINCULADO FROM FONCODIGO WHERE FONCODIGO = '18'",
         "Transferências do FUNDEB - Impostos 70% S"},
        {2021, "SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '036'",
         "Remuneração de Depósit Banc - FUNDEB 70%"},
        {2022, "SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '47'",
         "Transferências do FUNDEB–Complementação da União-60%"},
        {2022, "SELECT VINCULADO FROM FONCODIGO WHERE FONCODIGO = '62'", "S"},
    };
    // Emptying first keeps a title of one year from answering for another. The trace names the
    // query, since several cases share a year.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.sql);
        esvazia();
        cria("MS", caso.ano)->ATUALIZA_FONTES();
        EXPECT_EQ(texto(QString::fromUtf8(caso.sql)), QString::fromUtf8(caso.titulo));
    }

    // 2020 with only 07 and 65 of the three: the part is written again.
    esvazia();
    auto v = cria("MS", 2020);
    v->ATUALIZA_FONTES();
    // The first call leaves 61 codes. Both calls use the same object, so the second has to look at
    // the table again to notice the deletion, and 61 shows the codes back without duplicates.
    contabil.execute(QStringLiteral("DELETE FROM FONCODIGO WHERE FONCODIGO IN ('68', '75')"));
    v->ATUALIZA_FONTES();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONCODIGO")), 61);
}

// From 2023 the list runs while its group (605, 720 from 2024) is missing.
TEST_F(CatalogoFontes, MatoGrossoDoSulProbedGroup)
{
    const auto grupo = [&](const char* codigo) {
        contabil.insert(QStringLiteral("FONGRUPO"), {{QStringLiteral("PK_FONGRUPO"), Value(0)},
                                                     {QStringLiteral("FONGRUPO"), Value(codigo)},
                                                     {QStringLiteral("FONGRUPODESC"), Value("X")}});
    };
    grupo("605");
    auto v = cria("MS", 2023);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONGRUPO")), 1);
    // 605 is there but 720 is not, so 2024 runs over the leftover row. The total is 88 and not 89
    // because 605 is itself one of the list's groups.
    v = cria("MS", 2024);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONGRUPO")), 88);
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONCODIGO")), 16);
}

TEST_F(CatalogoFontes, MatoGrossoDoSulFailureIsShownUnderItsText)
{
    // The year must be one that writes VINGRUPO, as 2021 does with 65 rows; 2023 expects none
    // there.
    confereFalha(
        "MS", 2021, "ALTER TABLE VINGRUPO DROP VINGRUPONOME",
        QStringLiteral("Ocorreram problemas na atualização das tabelas de FONTE/DESTINAÇÃO DE "
                       "RECURSOS de acordo com a tabela disponibilizada pelo SICOM.\rErro: "));
}

} // namespace
} // namespace velta
