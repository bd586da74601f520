/*
 * Checks that ATUALIZA_FONTES fills FONRO for PE in 2021 but not in 2020 or 2022, and that a
 * single row already there is enough to hold the list back. Counts come first, then two titles,
 * then the occupied table, and last the error text shown when a column is gone.
 */
#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::Contagem;

// FONTE_STN FONINDUSO FONGRUPO FONCODIGO FONRO VINGRUPO VINCODIGO
TEST_F(CatalogoFontes, PernambucoSeedsAnEmptyTableOf2021Only)
{
    struct Caso
    {
        int ano;
        Contagem linhas;
    };
    // FONTE_STN grows in all three years, so a zero under FONRO does not mean that the call did
    // nothing.
    const Caso casos[] = {
        {2020, {130, 0, 0, 0, 0, 0, 0}},
        {2021, {142, 0, 0, 0, 61, 0, 0}},
        {2022, {237, 0, 0, 0, 0, 0, 0}},
    };
    for (const Caso& caso : casos)
        confereSemeadura("PE", caso.ano, caso.linhas);
    // The loop ends with 2022, which leaves FONRO empty, so 2021 is loaded again for the title
    // queries below.
    confereSemeadura("PE", 2021, {142, 0, 0, 0, 61, 0, 0});
    EXPECT_TRUE(mensagens.registros().isEmpty());
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 1")),
              QStringLiteral("Recursos Ordinários"));
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 990")),
              QStringLiteral("Outros Recursos Vinculados"));

    // Any row at all, even of another catalogue, and nothing is written.
    esvazia();
    contabil.insert(QStringLiteral("FONRO"), {{QStringLiteral("PK_FONRO"), Value(0)},
                                              {QStringLiteral("FONRO"), Value(qint64(1500000000))},
                                              {QStringLiteral("DESCRICAO"), Value("Outra")}});
    const auto v = cria("PE", 2021);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    // Had the list run over the foreign row, the table would hold more than this one.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO")), 1);
}

TEST_F(CatalogoFontes, PernambucoFailureIsShownUnderItsText)
{
    // 2021 is the year here that writes FONRO, so it is the one that meets the missing column.
    confereFalha("PE", 2021, "ALTER TABLE FONRO DROP DESCRICAO",
                 QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO "
                                "de acordo com o SAGRES ! \r\rERRO:"));
}

} // namespace
} // namespace velta
