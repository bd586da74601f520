/*
 * Checks the MT catalogue that ATUALIZA_FONTES writes, by row counts for chosen years from 2015 to
 * 2030 and by a few titles. The probe test then places single rows in the tables before a call, to
 * show which of them stop the update and which are rewritten or completed. The last test breaks a
 * column and expects the state's own error text. Tables are emptied between scenarios, because a
 * leftover row can decide whether a list runs.
 */
#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::Contagem;
using test_catalogo::nomeContagem;

// FONTE_STN FONINDUSO FONGRUPO FONCODIGO FONRO VINGRUPO VINCODIGO
TEST_F(CatalogoFontes, MatoGrossoSeedsItsCataloguePerYear)
{
    struct Caso
    {
        int ano;
        Contagem linhas;
    };
    // The codes go from 29 to 33 between 2015 and 2017: four leave and eight come, 25 to 27 being
    // three and 50 to 54 five. In 2021 and 2022 FONTE_STN alone is filled.
    const Caso casos[] = {
        // 03, 04, 80 and 94 up to 2015; 25 to 27 and 50 to 54 from 2016.
        {2015, {0, 6, 3, 29, 43, 0, 0}},   {2017, {0, 8, 3, 33, 43, 0, 0}},
        {2019, {0, 8, 2, 42, 43, 0, 0}},   {2020, {130, 8, 2, 46, 49, 0, 0}},
        {2021, {142, 0, 0, 0, 0, 0, 0}},   {2022, {237, 0, 0, 0, 0, 0, 0}},
        {2023, {258, 9, 3, 86, 30, 0, 0}}, {2030, {264, 9, 3, 88, 32, 0, 0}},
    };
    for (const Caso& caso : casos)
        confereSemeadura("MT", caso.ano, caso.linhas);
    EXPECT_TRUE(mensagens.registros().isEmpty());
    // Reads the rows of 2030, the last case of the loop, so a case added after it changes what
    // these two queries see.
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 1001750")),
              QStringLiteral("Recursos de emendas parlamentares municipais - Aplicados em MDE"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO WHERE FONRO = 604")), 0);

    // The later years have replaced the rows of 2015, so they are loaded again before their titles
    // are read. The first query puts TIPO before the title, which is where the leading S comes
    // from.
    confereSemeadura("MT", 2015, {0, 6, 3, 29, 43, 0, 0});
    EXPECT_EQ(texto(QStringLiteral("SELECT TIPO || ' ' || FONCODIGODESC FROM FONCODIGO WHERE "
                                   "FONCODIGO = '94'")),
              QStringLiteral("S Remuneração de Depósitos Bancários"));
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 999999")),
              QStringLiteral("Outros"));
}

// Up to 2018 the list runs on an empty FONRO only; its groups lose their
// leading zeros first. 2023 runs when 501 is missing though 502 is there.
TEST_F(CatalogoFontes, MatoGrossoProbes)
{
    contabil.execute(QStringLiteral("DELETE FROM PPA_ACOES"));
    contabil.insert(QStringLiteral("FONGRUPO"), {{QStringLiteral("PK_FONGRUPO"), Value(0)},
                                                 {QStringLiteral("FONGRUPO"), Value("001")},
                                                 {QStringLiteral("FONGRUPODESC"), Value("X")}});
    // The action refers to the group by its old code 001, so the rewrite meets a group that is in
    // use.
    contabil.insert(QStringLiteral("PPA_ACOES"), {{QStringLiteral("CODACAO"), Value(1)},
                                                  {QStringLiteral("FONINDUSO"), Value("0")},
                                                  {QStringLiteral("FONGRUPO"), Value("001")},
                                                  {QStringLiteral("FONCODIGO"), Value("00")}});
    auto v = cria("MT", 2018);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    // Each pair is group and FONTIPO. 001 has become 1 and has taken type 1 from the list; had it
    // kept its zeros, it would show up as a fourth group. The inner ORDER BY fixes the order of
    // the joined text.
    EXPECT_EQ(texto(QStringLiteral("SELECT LIST(FONGRUPO || '/' || FONTIPO, ' ') FROM (SELECT * "
                                   "FROM FONGRUPO ORDER BY FONGRUPO)")),
              QStringLiteral("1/1 3/91 9/3"));

    // Any FONRO row: nothing deleted or written.
    esvazia();
    contabil.insert(QStringLiteral("FONINDUSO"), {{QStringLiteral("PK_FONINDUSO"), Value(0)},
                                                  {QStringLiteral("FONINDUSO"), Value("7")},
                                                  {QStringLiteral("DESCRICAO"), Value("Sem uso")}});
    contabil.insert(QStringLiteral("FONRO"), {{QStringLiteral("PK_FONRO"), Value(0)},
                                              {QStringLiteral("FONRO"), Value(qint64(5))},
                                              {QStringLiteral("DESCRICAO"), Value("X")}});
    // The object is still the one of 2018. Both counts of 1 are the rows just inserted, and
    // FONGRUPO and FONCODIGO stay empty.
    v->ATUALIZA_FONTES();
    EXPECT_EQ(nomeContagem(contagem()), nomeContagem({0, 1, 0, 0, 1, 0, 0}));

    esvazia();
    contabil.insert(QStringLiteral("FONCODIGO"),
                    {{QStringLiteral("PK_FONCODIGO"), Value(0)},
                     {QStringLiteral("FONCODIGO"), Value("502")},
                     {QStringLiteral("FONCODIGODESC"),
                      Value("Recursos não vinculados da compensação de impostos")}});
    v = cria("MT", 2023);
    v->ATUALIZA_FONTES();
    // The same counts as a load into empty tables: 502 is one of the 86 codes and is not added
    // twice.
    EXPECT_EQ(nomeContagem(contagem()), nomeContagem({258, 9, 3, 86, 30, 0, 0}));
}

TEST_F(CatalogoFontes, MatoGrossoFailureIsShownUnderItsText)
{
    // The dropped column belongs to FONCODIGO, so the year must be one that writes codes; 2021 and
    // 2022 expect none.
    confereFalha(
        "MT", 2016, "ALTER TABLE FONCODIGO DROP TIPO",
        QStringLiteral("Ocorreram problemas na atualização das tabelas de FONTE E DESTINAÇÃO "
                       "DE RECURSOS conforme a tabela do APLIC.\rErro: "));
}

} // namespace
} // namespace velta
