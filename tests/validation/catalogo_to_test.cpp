#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::Contagem;

// FONTE_STN FONINDUSO FONGRUPO FONCODIGO FONRO VINGRUPO VINCODIGO
TEST_F(CatalogoFontes, TocantinsSeedsItsCataloguePerYear)
{
    confereSemeadura("TO", 2021, {142, 0, 0, 0, 0, 0, 0});
    confereSemeadura("TO", 2022, {237, 3, 73, 37, 1, 0, 0});
    confereSemeadura("TO", 2026, {264, 3, 87, 37, 1, 0, 0});
    confereSemeadura("TO", 2023, {258, 3, 87, 37, 1, 0, 0});
    EXPECT_TRUE(mensagens.registros().isEmpty());
    EXPECT_EQ(texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '573'")),
              QStringLiteral("Royalties e Participação Especial de Petróleo e Gás Natural "
                             "Vinculados à Educação - Lei nº 12.858/2013"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '704'")), 0);
    EXPECT_EQ(texto(QStringLiteral("SELECT TIPO || VINCULADO || ' ' || FONCODIGODESC FROM "
                                   "FONCODIGO WHERE FONCODIGO = '9020'")),
              QStringLiteral("PN Enfrentamento Covid-19 (Estado)"));
    // The detailed source "0" without a description.
    EXPECT_EQ(texto(QStringLiteral("SELECT FONRO || '|' || DESCRICAO || '|' FROM FONRO")),
              QStringLiteral("0||"));
}

// What each probe looks for decides its block alone.
TEST_F(CatalogoFontes, TocantinsProbes)
{
    struct Caso
    {
        int ano;
        const char* antes; // rows there beforehand
        const char* confere;
        const char* esperado;
    };
    const Caso casos[] = {
        // Use identifier 9 under another title: the three are written again.
        {2022,
         "INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO, DESCRICAO) VALUES (0, '9', 'Outro')",
         "SELECT LIST(FONINDUSO || DESCRICAO, '|') FROM (SELECT * FROM FONINDUSO ORDER BY "
         "FONINDUSO)",
         "1Recursos do Exercício Corrente|2Recursos de Exercícios Anteriores|9Recursos "
         "Condicionados"},
        // Group 604 there in 2023: no group is written.
        {2023, "INSERT INTO FONGRUPO (PK_FONGRUPO, FONGRUPO, FONGRUPODESC) VALUES (0, '604', 'X')",
         "SELECT COUNT(*) FROM FONGRUPO", "1"},
        // Detail code 9020 there: none of the 37 is written.
        {2022,
         "INSERT INTO FONCODIGO (PK_FONCODIGO, FONCODIGO, FONCODIGODESC) VALUES (0, '9020', "
         "'X')",
         "SELECT COUNT(*) || FONCODIGODESC FROM FONCODIGO GROUP BY FONCODIGODESC", "1X"},
        // A source 0 with a description keeps it.
        {2023, "INSERT INTO FONRO (PK_FONRO, FONRO, DESCRICAO) VALUES (0, 0, 'Zero')",
         "SELECT LIST(FONRO || DESCRICAO) FROM FONRO", "0Zero"},
    };
    for (const Caso& caso : casos)
        confereSonda("TO", caso.ano, {QString::fromUtf8(caso.antes)}, caso.confere, caso.esperado);
}

TEST_F(CatalogoFontes, TocantinsFailureIsShownUnderItsText)
{
    confereFalha("TO", 2022, "ALTER TABLE FONCODIGO DROP VINCULADO",
                 QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO "
                                "de acordo com o SICAP 2022! \r\rERRO:"));
}

} // namespace
} // namespace velta
