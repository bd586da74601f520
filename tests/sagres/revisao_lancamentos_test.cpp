/*
 * Generates the monthly accounting file from two SQL scripts and reads the result back: the XML
 * through pugixml, the status rows, the error lines and the run's messages. Months 4 to 7 of the
 * data each hold one scenario, and gera(month) has to run before its file, status or errors are
 * looked at. The parameterised suites repeat their checks for Lote and PorLancamento, so both
 * readings answer to the same expected values. The last test compares the two files byte for byte,
 * with PorLancamento as the reference.
 */
#include "itens_geracao.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <QFile>
#include <tuple>

namespace velta::test {
namespace {

const QString kArquivo = QStringLiteral("LancamentosContabeis.xml");

// Gives the first row of the element, as a copy. An element without a row gives a
// value-initialised ItemStatus, so a comparison then sees the defaults of ItemStatus and not an
// error of its own.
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
    // pugixml's XPath compares qualified names as written, without resolving namespaces, so the
    // file has to use the very prefix lan for these paths to match.
    EXPECT_TRUE(doc.select_node("/lan:LancamentosContabeis/lan:PrestacaoContas"));
    EXPECT_TRUE(doc.select_nodes("/lan:LancamentosContabeis/lan:LancamentoContabil").empty());
    const ItemStatus itens = linhaDeStatus(geracao, QStringLiteral("LancamentoContabilItem"));
    EXPECT_EQ(itens.imagem, ItemStatus::Gerado);
    // The row counts 1 although the file holds no entry element: the count and the elements
    // written are separate results.
    EXPECT_EQ(itens.registros, QStringLiteral("1"));
}

// A month without any entry has no file, and its item row says so.
TEST_P(MesSemMovimento, MesSemLancamentosNaoTemArquivo)
{
    GeracaoCompleta geracao(
        {QStringLiteral("lancamentos_tipos.sql"), QStringLiteral("lancamentos_revisao.sql")},
        GetParam());
    geracao.gera(5);
    // A run that stopped before touching the screen would leave no file either; the status rows
    // show that this one got further.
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

// XPath of one entry, found by its number padded with zeros to eight digits: 601 becomes
// '00000601'. The callers append the rest: two slashes search at any depth inside the entry, one
// slash takes its direct children.
std::string lancamento(int seq)
{
    return QStringLiteral("/lan:LancamentosContabeis/lan:LancamentoContabil"
                          "[lan:numeroRegiOuLancamento='%1']")
        .arg(seq, 8, 10, QLatin1Char('0'))
        .toStdString();
}

// June: the checks of the budget, creditor and unit items, and the
// competence items of a budget account, in both readings.
class ChecagensDosItens : public ::testing::TestWithParam<LeituraItens>
{
protected:
    // Runs anew for each test and reading, so no generation is shared. A fatal failure here makes
    // GoogleTest skip the test body, which can therefore rely on doc being loaded.
    void SetUp() override
    {
        geracao = std::make_unique<GeracaoCompleta>(
            QStringList{QStringLiteral("lancamentos_tipos.sql"),
                        QStringLiteral("lancamentos_revisao.sql")},
            GetParam());
        geracao->gera(6);
        ASSERT_TRUE(doc.load_file(geracao->arquivo(6, kArquivo).toUtf8().constData()));
    }
    std::unique_ptr<GeracaoCompleta> geracao;
    pugi::xml_document doc;
};

TEST_P(ChecagensDosItens, ItensEscritosOuDeixados)
{
    struct Caso
    {
        const char* caso;
        std::string xpath;
        const char* esperado;
    };
    // The number in brackets is the seq under which LinhasDeErro expects the matching complaint,
    // for 3, 7, 8 and 18. A bar in the expected text separates several matching nodes: 2019|2019
    // asks for two items, one for each of the units 020101 and 020301.
    const Caso casos[] = {
        {"(7): the element 00 is written, the group without nature is not",
         lancamento(601) + "//cc:codigoElemDespesa", "00"},
        {"(7): only the group with its nature", lancamento(601) + "//lan:valorLancado",
         "0000000000070.00"},
        {"(8): the group without nature gives no item, the one without kind an empty kind",
         lancamento(602) + "//cc:tipoAlteOrcamentaria", ""},
        {"(8): a decree without its year is 000000", lancamento(602) + "//gen:numero", "000000"},
        {"(3): no creditor is zeros", lancamento(603) + "//cc:cpfCnpjCredor", "00000000000000"},
        {"(18): no receiving unit is zeros", lancamento(604) + "//cc:codigoUnidOrcaRecebedora",
         "000000"},
        {"(20): one item per budget unit of the account of class 6",
         lancamento(605) + "//cc:Competencia/cc:codigoUnidOrcamentaria", "020101|020301"},
        {"(20): each under the element of its unit",
         lancamento(605) + "/lan:codigoUnidOrcamentaria", "020101|020301"},
        {"(20): the constants", lancamento(605) + "//cc:anoEmisEmpenho", "2019|2019"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(texto(doc, caso.xpath).toStdString(), std::string(caso.esperado)) << caso.caso;
    EXPECT_EQ(texto(doc, lancamento(602) + "//cc:AltDotacaoOrcamentaria/cc:codigoElemDespesa"),
              QStringLiteral("30"));
}

TEST_P(ChecagensDosItens, LinhasDeErro)
{
    using Erro = std::tuple<int, QString, QString, QString>;
    std::vector<Erro> obtidos;
    for (const LinhaErro& e : geracao->erros())
        if (e.seq == 3 || e.seq == 7 || e.seq == 8 || e.seq == 18)
            obtidos.emplace_back(e.seq, e.tipo, e.id, e.erro);
    // Entry 601 has two lines under 7: one for the element 00, whose item is written all the same,
    // and one for the group without nature, which is dropped. Under 8 the missing nature comes
    // with an empty id, and its tipo says DE where the other says DA; the texts are compared
    // exactly.
    std::vector<Erro> esperados{
        {3, QStringLiteral("CREDOR/FORNECEDOR"), QStringLiteral("603"),
         QStringLiteral("CNPJ/CPF DO CREDOR/FORNECEDOR INVÁLIDO")},
        {7, QStringLiteral("DOTAÇÃO ORÇAMENTÁRIA"), QStringLiteral("601"),
         QStringLiteral("CATEGORIA ECONOMICA INVÁLIDA, O ELEMENTO NÃO PODE SER \"00\"")},
        {7, QStringLiteral("DOTAÇÃO ORÇAMENTÁRIA"), QStringLiteral("601"),
         QStringLiteral("CATEGORIA ECONOMICA INVÁLIDA, A CATEGORIA ECONOMICA NÃO PODE ESTAR SEM "
                        "INFORMAÇÃO")},
        {8, QStringLiteral("ALTERAÇÃO DE DOTAÇÃO ORÇAMENTÁRIA"), QString(),
         QStringLiteral("CATEGORIA ECONOMICA INVÁLIDA, A CATEGORIA ECONOMICA NÃO PODE ESTAR SEM "
                        "INFORMAÇÃO")},
        {8, QStringLiteral("ALTERAÇÃO DA DOTAÇÃO ORÇAMENTÁRIA"), QStringLiteral("602"),
         QStringLiteral("CAMPO VAZIO NO DIÁRIO")},
        {18, QStringLiteral("ORGÃO RECEBEDOR"), QStringLiteral("604"),
         QStringLiteral("UNIDADE ORÇAMENTÁRIA DO RECEBEDOR INVÁLIDA")},
    };
    // Sorting both sides leaves the order of the lines open but not their number: a line logged
    // twice makes the vectors differ.
    std::sort(obtidos.begin(), obtidos.end());
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(obtidos, esperados);
    EXPECT_EQ(linhaDeStatus(*geracao, QStringLiteral("LancamentoContabilItem")).imagem,
              ItemStatus::ComErros);
}

INSTANTIATE_TEST_SUITE_P(Leituras, ChecagensDosItens,
                         ::testing::Values(LeituraItens::Lote, LeituraItens::PorLancamento),
                         [](const ::testing::TestParamInfo<LeituraItens>& info) {
                             return info.param == LeituraItens::Lote ? "Lote" : "PorLancamento";
                         });

// A funding group that is no number is no valid group: the item is written
// with the group 500, as any other the validator refuses, and the run goes
// on. Both readings alike.
class GrupoDaFonteSemNumero : public ::testing::TestWithParam<LeituraItens>
{
};

TEST_P(GrupoDaFonteSemNumero, ViraQuinhentos)
{
    GeracaoCompleta geracao(
        {QStringLiteral("lancamentos_tipos.sql"), QStringLiteral("lancamentos_revisao.sql")},
        GetParam());
    const QStringList mensagens = geracao.gera(7);
    ASSERT_FALSE(mensagens.isEmpty());
    EXPECT_EQ(mensagens.back(), QStringLiteral("Arquivos Gerados Com Sucesso!"))
        << mensagens.join(u'|').toStdString();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(geracao.arquivo(7, kArquivo).toUtf8().constData()));
    // In both codes the 500 stands right after the first digit, which is 1 for entry 701 and 2 for
    // entry 702; the remaining 1001 is equal.
    EXPECT_EQ(texto(doc, lancamento(701) + "//gen:tipoFontRecurso"), QStringLiteral("15001001"));
    EXPECT_EQ(texto(doc, lancamento(702) + "//gen:tipoFontRecurso"), QStringLiteral("25001001"));
}

INSTANTIATE_TEST_SUITE_P(Leituras, GrupoDaFonteSemNumero,
                         ::testing::Values(LeituraItens::Lote, LeituraItens::PorLancamento),
                         [](const ::testing::TestParamInfo<LeituraItens>& info) {
                             return info.param == LeituraItens::Lote ? "Lote" : "PorLancamento";
                         });

// The groups that net to zero, the checks that drop a group and one account
// on two budget units: the batched reading gives the suite's file.
TEST(LeiturasDosItensNaRevisao, LoteIgualAPorLancamento)
{
    const QStringList dados{QStringLiteral("lancamentos_tipos.sql"),
                            QStringLiteral("lancamentos_revisao.sql")};
    GeracaoCompleta lote(dados, LeituraItens::Lote);
    GeracaoCompleta porLancamento(dados, LeituraItens::PorLancamento);
    // The same two objects run both months in turn, so what month 4 leaves behind in one reading
    // can show in its file of month 6.
    for (int mes : {4, 6}) {
        lote.gera(mes);
        porLancamento.gera(mes);
        const QByteArray esperado = porLancamento.conteudo(mes, kArquivo);
        // Two empty contents would compare equal, so the reference has to hold something first.
        ASSERT_FALSE(esperado.isEmpty()) << "mês " << mes;
        EXPECT_EQ(lote.conteudo(mes, kArquivo), esperado) << "mês " << mes;
    }
}

} // namespace
} // namespace velta::test
