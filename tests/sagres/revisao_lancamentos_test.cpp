#include "itens_geracao.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <QFile>

namespace velta::test {
namespace {

const QString kArquivo = QStringLiteral("LancamentosContabeis.xml");

ItemStatus linhaDeStatus(const GeracaoCompleta& geracao, const QString& elemento)
{
    for (const ItemStatus& item : geracao.tela.status())
        if (item.elemento == elemento)
            return item;
    return ItemStatus{};
}

// A month whose entries all net to zero still has entries: the file is
// written with its header and no entry element, and its item row is done,
// not "nothing found". Both readings alike.
class MesSemMovimento : public ::testing::TestWithParam<LeituraItens>
{
};

TEST_P(MesSemMovimento, GravaOArquivoSoComOCabecalho)
{
    GeracaoCompleta geracao(
        {QStringLiteral("lancamentos_tipos.sql"), QStringLiteral("lancamentos_revisao.sql")},
        GetParam());
    geracao.gera(4);
    const QString caminho = geracao.arquivo(4, kArquivo);
    ASSERT_TRUE(QFile::exists(caminho));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(caminho.toUtf8().constData()));
    EXPECT_TRUE(doc.select_node("/lan:LancamentosContabeis/lan:PrestacaoContas"));
    EXPECT_TRUE(doc.select_nodes("/lan:LancamentosContabeis/lan:LancamentoContabil").empty());
    const ItemStatus itens = linhaDeStatus(geracao, QStringLiteral("LancamentoContabilItem"));
    EXPECT_EQ(itens.imagem, ItemStatus::Gerado);
    EXPECT_EQ(itens.registros, QStringLiteral("1"));
}

// A month without any entry has no file, and its item row says so.
TEST_P(MesSemMovimento, MesSemLancamentosNaoTemArquivo)
{
    GeracaoCompleta geracao(
        {QStringLiteral("lancamentos_tipos.sql"), QStringLiteral("lancamentos_revisao.sql")},
        GetParam());
    geracao.gera(5);
    ASSERT_FALSE(geracao.tela.status().empty());
    EXPECT_FALSE(QFile::exists(geracao.arquivo(5, kArquivo)));
    EXPECT_EQ(linhaDeStatus(geracao, QStringLiteral("LancamentoContabilItem")).imagem,
              ItemStatus::NadaEncontrado);
}

INSTANTIATE_TEST_SUITE_P(Leituras, MesSemMovimento,
                         ::testing::Values(LeituraItens::Lote, LeituraItens::PorLancamento),
                         [](const ::testing::TestParamInfo<LeituraItens>& info) {
                             return info.param == LeituraItens::Lote ? "Lote" : "PorLancamento";
                         });

} // namespace
} // namespace velta::test
