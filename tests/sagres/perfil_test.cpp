/*
 * Checks the yearly profiles of the generator: which years have one, how an XML document of that
 * year opens, and which current-account type a code names. Each test fetches its profile through
 * the static DoAno, which answers null for a year without one, so the tests share no state and can
 * run in any order.
 */
#include "sagres/conta_corrente_tipos.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/perfil_gerador.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

TEST(PerfilGerador, CadaAnoComGeradorTemSeuPerfil)
{
    EXPECT_EQ(PerfilGerador::Anos(), (std::vector<int>{2021, 2022, 2023}));
    for (int ano : PerfilGerador::Anos()) {
        const PerfilGerador* perfil = PerfilGerador::DoAno(ano);
        // ASSERT ends the test here, since the checks below dereference the pointer.
        ASSERT_NE(perfil, nullptr) << ano;
        EXPECT_EQ(perfil->ano, ano);
        EXPECT_EQ(perfil->escritores().size(), perfil->documentos.size());
        EXPECT_EQ(perfil->tiposContaCorrente.size(), 22u);
    }
    // Years on both sides of the range: a missing year doesn't fall back to the nearest profile.
    for (int ano : {2019, 2020, 2024}) {
        EXPECT_EQ(PerfilGerador::DoAno(ano), nullptr) << ano;
        // A year without a profile gets no module, before any database is
        // read.
        EXPECT_EQ(TdmGeraArquivoXML::DoExercicio(ano, ContextoGerador{}), nullptr) << ano;
    }
}

TEST(PerfilGerador, CadaArquivoAbreComSuaRaizESeusNamespaces)
{
    const PerfilGerador& perfil = *PerfilGerador::DoAno(2023);
    const AberturaDocumento& lancamentos = perfil.abertura(QStringLiteral("LancamentosContabeis"));
    EXPECT_EQ(lancamentos.raiz, QStringLiteral("lan:LancamentosContabeis"));
    EXPECT_EQ(lancamentos.prefixoCabecalho, QStringLiteral("aux"));
    ASSERT_EQ(lancamentos.declaracoes.size(), 5);
    EXPECT_EQ(lancamentos.declaracoes.at(0),
              qMakePair(QStringLiteral("xmlns:xs"), QString::fromLatin1(kNamespaceXs)));
    EXPECT_EQ(lancamentos.declaracoes.at(1),
              qMakePair(QStringLiteral("xmlns:lan"), QStringLiteral("lancamentosContabeis")));
    // QString compares null and empty as equal, so either passes.
    EXPECT_EQ(perfil.abertura(QStringLiteral("CadastrosAuxiliares")).prefixoCabecalho, QString());
    EXPECT_THROW(perfil.abertura(QStringLiteral("Outro")), std::logic_error);
}

TEST(PerfilGerador, OTipoDeContaCorrenteVemDoCodigoExato)
{
    const PerfilGerador& perfil = *PerfilGerador::DoAno(2023);
    ASSERT_NE(perfil.tipoDoCodigo(QStringLiteral("(7)")), nullptr);
    EXPECT_EQ(perfil.tipoDoCodigo(QStringLiteral("(7)"))->codigo, 7);
    EXPECT_EQ(perfil.tipoDoCodigo(QStringLiteral("(21)"))->codigo, 21);
    // Both "(07)" and "(+7)" would read as 7 if parsed as numbers; the lookup must compare the
    // text.
    for (const char* codigo : {"(07)", "(+7)", "(22)", "(-1)", "7", "()", ""})
        EXPECT_EQ(perfil.tipoDoCodigo(QString::fromLatin1(codigo)), nullptr) << codigo;
}

} // namespace
} // namespace velta::test
