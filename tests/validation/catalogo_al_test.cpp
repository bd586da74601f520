#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::Retrato;

// 100 suffixes under use digits 1 and 2, written again at every call.
TEST_F(CatalogoFontes, AlagoasSeedsItsDetailedSources)
{
    confereSemeadura("AL", 2021, {142, 0, 0, 0, 0, 0, 0});
    confereSemeadura("AL", 2024, {264, 0, 0, 0, 200, 0, 0});
    confereSemeadura("AL", 2022, {237, 0, 0, 0, 200, 0, 0});
    EXPECT_TRUE(mensagens.registros().isEmpty());

    // The complementary-law transfer is 17070000 in the exercise and 27077071
    // for earlier ones, under its own title.
    EXPECT_EQ(
        numero(QStringLiteral("SELECT COUNT(*) FROM FONRO WHERE FONRO IN (17077071, 27070000)")),
        0);
    const QString lc173 = QStringLiteral(
        "Transferências da União – inciso I do art. 5º da Lei Complementar 173/2020");
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 17070000")), lc173);
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 27077071")), lc173);
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 18980000")),
              QStringLiteral("Exercício Corrente - Recursos não classificados – a classificar"));
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 28990000")),
              QStringLiteral("Exercícios Anteriores - Outros Recursos Vinculados"));

    // A title changed by hand comes back at the next call; nothing else moves.
    const Retrato semeado = retrato();
    contabil.execute(
        QStringLiteral("UPDATE FONRO SET DESCRICAO = 'Mudado' WHERE FONRO = 15000000"));
    const auto v = cria("AL", 2022);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(linhasDiferentes(semeado, retrato()), 0);
}

// AL has no text of its own: a failure ends the update under the general one.
TEST_F(CatalogoFontes, AlagoasFailureIsShownUnderTheUpdateText)
{
    confereFalha("AL", 2023, "ALTER TABLE FONRO DROP DESCRICAO",
                 QStringLiteral("Atualizando Fontes \rErro: "));
}

} // namespace
} // namespace velta
