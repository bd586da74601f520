#include "app/dialogos_suite.h"
#include "platform/widgets/fundo.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "shell_ui/frm_pesquisa_empresa.h"
#include "support/janela_modal.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace velta::test {
namespace {

// Answers the lookup that appears over the backdrop: the row given, or Esc.
void respondePesquisa(int linha)
{
    QuandoAbrir<TFrmPesquisaEmpresa>([linha](TFrmPesquisaEmpresa& pesquisa) {
        if (linha < 0) {
            pesquisa.BitBtn1->click();
            return;
        }
        pesquisa.gridpesquisa->selectRow(linha);
        pesquisa.btnOk->click();
    });
}

TEST(DialogosDaSuite, TheEntityLookupHandsTheChosenRowToTheGenerator)
{
    TestDatabase banco = TestDatabase::fromScript(QStringLiteral("db/accounting.sql"));
    banco.insert("TABEMPRESA",
                 {{"EMPRESA", 1}, {"NOME", "PREFEITURA"}, {"TIPO", 1}, {"CODAUDESP", 101}});
    banco.insert("TABEMPRESA", {{"EMPRESA", 2}, {"NOME", "CÂMARA"}, {"TIPO", 2}});
    db::Connection conexao = banco.connect();
    int conexoes = 0;
    DialogosDaSuite dialogos(&conexao, [&] { ++conexoes; });

    respondePesquisa(0);
    const std::optional<EmpresaEncontrada> primeira = dialogos.escolheEmpresa(nullptr, conexao);
    ASSERT_TRUE(primeira);
    EXPECT_EQ(primeira->empresa, QStringLiteral("1"));
    EXPECT_EQ(primeira->nome, QStringLiteral("PREFEITURA"));
    EXPECT_EQ(primeira->codaudesp, QStringLiteral("101"));
    EXPECT_GE(conexoes, 1);

    respondePesquisa(1);
    const std::optional<EmpresaEncontrada> segunda = dialogos.escolheEmpresa(nullptr, conexao);
    ASSERT_TRUE(segunda);
    EXPECT_EQ(segunda->nome, QStringLiteral("CÂMARA"));
    EXPECT_TRUE(segunda->codaudesp.isEmpty());

    respondePesquisa(-1);
    EXPECT_FALSE(dialogos.escolheEmpresa(nullptr, conexao));
    EXPECT_EQ(NivelLivre(), 1);
}

} // namespace
} // namespace velta::test
