#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::Contagem;

// FONTE_STN FONINDUSO FONGRUPO FONCODIGO FONRO VINGRUPO VINCODIGO
TEST_F(CatalogoFontes, MinasGeraisSeedsItsCataloguePerYear)
{
    struct Caso
    {
        int ano;
        Contagem linhas;
    };
    const Caso casos[] = {
        // The 37 groups of the list and 060, written at every call after
        // the clean-up (which would otherwise take it away again).
        {2015, {0, 5, 16, 2, 0, 38, 38}},
        {2019, {0, 5, 16, 2, 0, 38, 38}},
        {2020, {130, 5, 16, 2, 0, 40, 40}},
        {2021, {142, 5, 16, 2, 0, 47, 47}},
        {2022, {237, 5, 16, 2, 0, 75, 75}},
        // 704 in 2023; 720 and 721 from 2024; group 999 with its code 999.
        {2023, {258, 2, 79, 48, 14, 1, 1}},
        {2024, {264, 2, 80, 48, 14, 1, 1}},
    };
    for (const Caso& caso : casos)
        confereSemeadura("MG", caso.ano, caso.linhas);
    EXPECT_TRUE(mensagens.registros().isEmpty());
    EXPECT_EQ(texto(QStringLiteral("SELECT VINGRUPO || '/' || VINCODIGO || ' ' || VINCODIGONOME || "
                                   "' ' || PADRAO FROM VINCODIGO")),
              QStringLiteral("999/999 A definir S"));
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO IN ('704', '720', "
                              "'721')")),
        2);
}

// Up to 2022: what nothing uses goes, group codes take two digits at
// least; the application codes of group 088 decide which codes go.
TEST_F(CatalogoFontes, MinasGeraisCleansUpBeforeWriting)
{
    const auto grupo = [&](const char* codigo) {
        contabil.insert(QStringLiteral("FONGRUPO"), {{QStringLiteral("PK_FONGRUPO"), Value(0)},
                                                     {QStringLiteral("FONGRUPO"), Value(codigo)},
                                                     {QStringLiteral("FONGRUPODESC"), Value("X")}});
    };
    const auto codigo = [&](const char* grupo, const char* codigo, const char* padrao) {
        contabil.insert(QStringLiteral("VINGRUPO"), {{QStringLiteral("PK_VINGRUPO"), Value(0)},
                                                     {QStringLiteral("VINGRUPO"), Value(grupo)},
                                                     {QStringLiteral("VINGRUPONOME"), Value("X")}});
        contabil.insert(QStringLiteral("VINCODIGO"), {{QStringLiteral("PK_VINCODIGO"), Value(0)},
                                                      {QStringLiteral("VINGRUPO"), Value(grupo)},
                                                      {QStringLiteral("VINCODIGO"), Value(codigo)},
                                                      {QStringLiteral("VINCODIGONOME"), Value("X")},
                                                      {QStringLiteral("PADRAO"), Value(padrao)}});
    };
    struct Caso
    {
        bool com088;
        const char* ficam; // the codes of groups 077 and 078 that stay
    };
    const Caso casos[] = {
        // Without group 088 only the standard codes go.
        {false, "077/001"},
        // With one, every code that nothing uses goes, standard or not.
        {true, ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.com088);
        esvazia();
        contabil.execute(QStringLiteral("DELETE FROM PPA_ACOES"));
        grupo("5");
        grupo("500");
        grupo("7");
        for (int acao = 1; acao <= 2; ++acao)
            contabil.insert(QStringLiteral("PPA_ACOES"),
                            {{QStringLiteral("CODACAO"), Value(acao)},
                             {QStringLiteral("FONINDUSO"), Value("0")},
                             {QStringLiteral("FONGRUPO"), Value(acao == 1 ? "5" : "500")},
                             {QStringLiteral("FONCODIGO"), Value("01")}});
        codigo("077", "001", "N");
        codigo("078", "000", "S");
        if (caso.com088)
            codigo("088", "005", "N");
        const auto v = cria("MG", 2021);
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros(), QString());
        // 5 is in use and becomes 05; 500 stays 500; 7, unused, goes.
        EXPECT_EQ(texto(QStringLiteral("SELECT LIST(FONGRUPO, ' ') FROM (SELECT FONGRUPO FROM "
                                       "FONGRUPO WHERE FONGRUPO NOT IN ('00', '10', '11', '12', "
                                       "'13', '14', '20', '21', '22', '23', '24', '25', '30', "
                                       "'31', '32', '40') ORDER BY FONGRUPO)")),
                  QStringLiteral("05 500"));
        EXPECT_EQ(
            texto(QStringLiteral("SELECT COALESCE(LIST(VINGRUPO || '/' || VINCODIGO, ' '), '') "
                                 "FROM VINCODIGO WHERE VINGRUPO IN ('077', '078')")),
            QString::fromUtf8(caso.ficam));
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '078'")),
                  0);
    }
}

// Up to 2019 group 060 comes back at every call, also when the list does
// not run; from 2023 the list runs when any of its five probed rows is
// missing.
TEST_F(CatalogoFontes, MinasGeraisProbes)
{
    auto v = cria("MG", 2019);
    v->ATUALIZA_FONTES();
    contabil.execute(QStringLiteral("DELETE FROM VINCODIGO WHERE VINGRUPO = '060'"));
    contabil.execute(QStringLiteral("DELETE FROM VINGRUPO WHERE VINGRUPO = '060'"));
    contabil.execute(QStringLiteral("DELETE FROM VINGRUPO WHERE VINGRUPO = '042'"));
    v->ATUALIZA_FONTES();
    EXPECT_EQ(texto(QStringLiteral("SELECT VINGRUPONOME FROM VINGRUPO WHERE VINGRUPO = '060'")),
              QStringLiteral("TRANSF.UNIÃO-BÔNUS ASS.CONTR. PART.PROD."));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '042'")), 0);

    esvazia();
    v = cria("MG", 2023);
    v->ATUALIZA_FONTES();
    contabil.execute(QStringLiteral("DELETE FROM FONCODIGO WHERE FONCODIGO = '051'"));
    contabil.execute(
        QStringLiteral("UPDATE FONGRUPO SET FONGRUPODESC = 'Mudado' WHERE FONGRUPO = '500'"));
    v->ATUALIZA_FONTES();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONCODIGO")), 48);
    EXPECT_EQ(texto(QStringLiteral("SELECT FONGRUPODESC FROM FONGRUPO WHERE FONGRUPO = '500'")),
              QStringLiteral("Recursos não Vinculados de Impostos"));
}

TEST_F(CatalogoFontes, MinasGeraisFailureIsShownUnderItsText)
{
    confereFalha(
        "MG", 2022, "ALTER TABLE FONGRUPO DROP FONGRUPODESC",
        QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e "
                       "CODIGO DE APLICAÇÃO de acordo com o SICOM! \r\rERRO:"));
}

} // namespace
} // namespace velta
