#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;
using test_catalogo::Contagem;
using test_catalogo::Retrato;

const QString kErroSagres2023 =
    QStringLiteral("Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com "
                   "o SAGRES 2023! \r\rERRO:");

// FONTE_STN FONINDUSO FONGRUPO FONCODIGO FONRO VINGRUPO VINCODIGO
TEST_F(CatalogoFontes, SergipeSeedsItsDetailedSourcesPerYear)
{
    struct Caso
    {
        int ano;
        Contagem linhas;
    };
    const Caso casos[] = {
        {2019, {0, 0, 0, 0, 0, 0, 0}},
        // Use digits 1 and 2 over 97 suffixes; 3 x 99 in 2022; 3 x 111 from 2023.
        {2020, {130, 0, 0, 0, 194, 0, 0}},
        {2021, {142, 0, 0, 0, 194, 0, 0}},
        {2022, {237, 0, 0, 0, 297, 0, 0}},
        {2023, {258, 0, 0, 0, 333, 0, 0}},
        {2025, {264, 0, 0, 0, 333, 0, 0}},
    };
    for (const Caso& caso : casos)
        confereSemeadura("SE", caso.ano, caso.linhas);
    EXPECT_TRUE(mensagens.registros().isEmpty());

    // The words of the use digit in front of the suffix's title, but for the
    // salary-education rows of 2023 on.
    struct Titulo
    {
        qint64 fonro;
        const char* descricao;
    };
    const Titulo titulos[] = {
        {15000000, "Exercício Corrente - Recursos não Vinculados de Impostos"},
        {16593220, "Exercício Corrente - Transferências dos Estados decorrentes de emendas "
                   "parlamentares de bancada"},
        {15500000, "Transferência do Salário-Educação"},
        {95500000, "Transferência do Salário-Educação"},
        {96620000, "Recursos Condicionados - Transferências de Recursos dos Fundos Municipais "
                   "de Assistência Social"},
    };
    for (const Titulo& t : titulos)
        EXPECT_EQ(
            texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = ?"), {Value(t.fonro)}),
            QString::fromUtf8(t.descricao));
    confereSemeadura("SE", 2022, {237, 0, 0, 0, 297, 0, 0});
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 15500000")),
              QStringLiteral("Exercício Corrente - Transferência do Salário-Educação"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO WHERE FONRO = 16593220")), 0);
    confereSemeadura("SE", 2020, {130, 0, 0, 0, 194, 0, 0});
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 10015173")),
              QStringLiteral("Exercício Corrente - Auxílio Financeiro LC 173/2020"));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO WHERE FONRO >= 90000000")), 0);
}

// 2023 on skips its list while 16593220 is there, whatever the other rows
// hold; 2020 to 2022 write every row at each call, restoring a title
// changed by hand.
TEST_F(CatalogoFontes, SergipeProbeAndRewrite)
{
    contabil.insert(QStringLiteral("FONRO"), {{QStringLiteral("PK_FONRO"), Value(0)},
                                              {QStringLiteral("FONRO"), Value(qint64(16593220))},
                                              {QStringLiteral("DESCRICAO"), Value("Outra")}});
    auto v = cria("SE", 2023);
    v->ATUALIZA_FONTES();
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONRO")), 1);
    EXPECT_EQ(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO")), QStringLiteral("Outra"));

    esvazia();
    v = cria("SE", 2022);
    v->ATUALIZA_FONTES();
    const Retrato semeado = retrato();
    contabil.execute(
        QStringLiteral("UPDATE FONRO SET DESCRICAO = 'Mudado' WHERE FONRO = 25993110"));
    v->ATUALIZA_FONTES();
    EXPECT_EQ(linhasDiferentes(semeado, retrato()), 0);
    EXPECT_TRUE(texto(QStringLiteral("SELECT DESCRICAO FROM FONRO WHERE FONRO = 25993110"))
                    .endsWith(QLatin1Char('.')));
}

// A failure of the list ends the update under the court system's text, with
// the catalogue as it was.
TEST_F(CatalogoFontes, SergipeFailureIsShownUnderItsText)
{
    confereFalha("SE", 2023, "ALTER TABLE FONRO DROP DESCRICAO", kErroSagres2023);
}

} // namespace
} // namespace velta
