#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::Contagem;
using test_catalogo::nomeContagem;

// FONTE_STN FONINDUSO FONGRUPO FONCODIGO FONRO VINGRUPO VINCODIGO
TEST_F(CatalogoFontes, GoiasSeedsItsCatalogueFrom2021)
{
    struct Caso
    {
        int ano;
        Contagem linhas;
    };
    const Caso casos[] = {
        {2020, {130, 0, 0, 0, 0, 0, 0}},
        // Written again at every call, with the same values.
        {2021, {142, 0, 2, 56, 0, 59, 59}},
        {2022, {237, 0, 2, 69, 0, 71, 71}},
        // 87 from 2023 on; the group 098 the probe looks for is not among
        // the rows, so the lists are written again at every call.
        {2023, {258, 0, 2, 70, 0, 71, 71}},
        {2026, {264, 0, 2, 70, 0, 71, 71}},
    };
    for (const Caso& caso : casos)
        confereSemeadura("GO", caso.ano, caso.linhas);
    EXPECT_TRUE(mensagens.registros().isEmpty());
    EXPECT_EQ(texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '00'")),
              QStringLiteral("Recursos Não Vinculados de Impostos"));
    EXPECT_EQ(texto(QStringLiteral("SELECT FONTIPO FROM FONGRUPO WHERE FONGRUPO = '2'")),
              QStringLiteral("91"));
    EXPECT_EQ(texto(QStringLiteral("SELECT VINCODIGONOME FROM VINCODIGO WHERE VINGRUPO = '097' AND "
                                   "VINCODIGO = '000' AND PADRAO = 'S'")),
              QStringLiteral("Assistência financeira para complementação piso - enfermagem"));

    confereSemeadura("GO", 2021, {142, 0, 2, 56, 0, 59, 59});
    EXPECT_EQ(texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '00'")),
              QStringLiteral("Recursos Ordinários"));
}

// 2022 with its source 95 there writes nothing; 2023 with 87 there but not
// the group 098 writes the lists.
TEST_F(CatalogoFontes, GoiasProbes)
{
    const auto fonte = [&](const char* codigo) {
        contabil.insert(QStringLiteral("FONCODIGO"),
                        {{QStringLiteral("PK_FONCODIGO"), Value(0)},
                         {QStringLiteral("FONCODIGO"), Value(codigo)},
                         {QStringLiteral("FONCODIGODESC"), Value("X")}});
    };
    fonte("95");
    auto v = cria("GO", 2022);
    v->ATUALIZA_FONTES();
    // The national table only.
    EXPECT_EQ(nomeContagem(contagem()), nomeContagem({237, 0, 0, 1, 0, 0, 0}));

    esvazia();
    fonte("87");
    v = cria("GO", 2023);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QString());
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONCODIGO")), 70);
    EXPECT_EQ(texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '87'")),
              QStringLiteral("87 - título da tabela do TCM-GO 2022 a conferir"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO = '098'")), 0);

    // A group 098 from elsewhere stops the lists.
    contabil.execute(QStringLiteral("UPDATE FONCODIGO SET FONCODIGODESC = 'Mudado' WHERE "
                                    "FONCODIGO = '00'"));
    contabil.insert(QStringLiteral("VINGRUPO"), {{QStringLiteral("PK_VINGRUPO"), Value(0)},
                                                 {QStringLiteral("VINGRUPO"), Value("098")},
                                                 {QStringLiteral("VINGRUPONOME"), Value("Outro")}});
    v->ATUALIZA_FONTES();
    EXPECT_EQ(texto(QStringLiteral("SELECT FONCODIGODESC FROM FONCODIGO WHERE FONCODIGO = '00'")),
              QStringLiteral("Mudado"));
}

TEST_F(CatalogoFontes, GoiasFailureIsShownUnderTheUpdatesText)
{
    confereFalha("GO", 2023, "ALTER TABLE VINGRUPO DROP VINGRUPONOME",
                 QStringLiteral("Atualizando Fontes \rErro: "));
}

} // namespace
} // namespace velta
