#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::Contagem;

// FONTE_STN FONINDUSO FONGRUPO FONCODIGO FONRO VINGRUPO VINCODIGO
TEST_F(CatalogoFontes, ParaSeedsItsDetailedSourcesPerYear)
{
    struct Caso
    {
        int ano;
        Contagem linhas;
    };
    const Caso casos[] = {
        {2017, {0, 0, 0, 0, 0, 0, 0}},     {2019, {0, 0, 0, 0, 0, 0, 0}},
        {2020, {130, 0, 0, 0, 151, 0, 0}}, {2021, {142, 0, 0, 0, 185, 0, 0}},
        {2022, {237, 0, 0, 0, 189, 0, 0}}, {2023, {258, 0, 0, 0, 216, 0, 0}},
        {2027, {264, 0, 0, 0, 216, 0, 0}},
    };
    for (const Caso& caso : casos)
        confereSemeadura("PA", caso.ano, caso.linhas);
    EXPECT_TRUE(mensagens.registros().isEmpty());
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 25000000")),
              QStringLiteral("Recursos não Vinculados de Impostos"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO WHERE FONRO IN (16040000, "
                                    "27003210, 26040000)")),
              1);

    confereSemeadura("PA", 2021, {142, 0, 0, 0, 185, 0, 0});
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 29400002")),
              QStringLiteral("Transferência Lei 14.017/2020 – Lei Aldir Blanc"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO WHERE FONRO IN (20011111, "
                                    "12152100, 22152100)")),
              1);
    confereSemeadura("PA", 2020, {130, 0, 0, 0, 151, 0, 0});
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 99999999")),
              QStringLiteral("Inválido!"));
}

// 2018 runs on an empty table only, and then says so; its earlier-exercise
// rows are 2, the group and 2017, under the title and " - Exerc.Ant.".
TEST_F(CatalogoFontes, ParaOf2018RunsOnAnEmptyTableOnly)
{
    auto v = cria("PA", 2018);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO")), 86);
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 1001")),
              QStringLiteral("Recursos Ordinários"));
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 20012017")),
              QStringLiteral("Recursos Ordinários - Exerc.Ant."));
    ASSERT_EQ(mensagens.registros().size(), 1);
    EXPECT_EQ(mensagens.registros().front().texto,
              QStringLiteral("TABELA DE FONTE DE RECURSO FOI ATUALIZADA DE ACORDO COM O ECONTAS!"));
    EXPECT_EQ(mensagens.registros().front().tipo, TipoMensagem::Informacao);

    mensagens.limpa();
    contabil.execute(QStringLiteral("DELETE FROM FONRO WHERE FONRO <> 1001"));
    v->ATUALIZA_FONTES();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO")), 1);
    EXPECT_TRUE(mensagens.registros().isEmpty());
}

// A block runs while its probed row is missing: the one from 2023 on
// runs over the 2022 list and adds what that lacks; the 2021 one is
// skipped on a table with only its probed row.
TEST_F(CatalogoFontes, ParaProbesAndOverwrittenTitles)
{
    auto v = cria("PA", 2022);
    v->ATUALIZA_FONTES();
    contabil.execute(
        QStringLiteral("UPDATE FONRO SET DESCRICAO = 'Mudado' WHERE FONRO = 15001001"));
    v = cria("PA", 2023);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO")), 238);
    EXPECT_NE(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 15001001")),
              QStringLiteral("Mudado"));

    esvazia();
    contabil.insert(QStringLiteral("FONRO"), {{QStringLiteral("PK_FONRO"), Value(0)},
                                              {QStringLiteral("FONRO"), Value(qint64(29400002))},
                                              {QStringLiteral("DESCRICAO"), Value("X")}});
    v = cria("PA", 2021);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO")), 1);
}

// A failing probe: the ECONTAS text is shown once, nothing of the update
// stays and the call ends normally.
TEST_F(CatalogoFontes, ParaFailureIsShownUnderItsText)
{
    confereFalha("PA", 2023, "ALTER TABLE FONRO DROP FONRO",
                 QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO "
                                "de acordo com o ECONTAS ! \r\rERRO:"));
}

} // namespace
} // namespace velta
