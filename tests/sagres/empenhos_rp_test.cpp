/*
 * Generates EmpenhoseRP.xml from the data of empenhos_rp.sql and checks it for months 3, 1 and 13.
 * The fixture runs March and then January on one GeracaoCompleta, keeps copies of what March
 * reported and parses both files, so its tests only read shared results and can run in any order.
 * The two tests outside the fixture build a GeracaoCompleta of their own, one because it edits the
 * database first, the other because it needs month 13.
 */
#include "golden.h"
#include "itens_geracao.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace velta::test {
namespace {

const QString kArquivo = QStringLiteral("EmpenhoseRP.xml");

// Gives the XPath of a commitment by number and issue date, to which callers append the element
// they want, such as "/emp:tipoEmpenho". It matches every commitment with that pair, so two alike
// give two nodes. The values go between single quotes and must not contain one.
std::string empenho(const char* numero, const char* data)
{
    return std::string("/emp:EmpenhoseRP/emp:Empenho[emp:numeroEmpenho='") + numero +
           "' and emp:dataEmisEmpenho='" + data + "']";
}

// The commitments of March and the restos of January, each run once for
// the suite. The categories without a court code bring the run's question;
// it is answered so that the run goes on.
class EmpenhosERestos : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_geracao = new GeracaoCompleta({QStringLiteral("empenhos_rp.sql")});
        s_geracao->tela.respostaPadrao = Botao::Nao;
        // The messages, error rows and statuses of March are copied before January runs on the
        // same object, so the later run cannot change what the March tests see.
        s_marco = new QStringList(s_geracao->gera(3));
        s_errosDeMarco = new std::vector<LinhaErro>(s_geracao->erros());
        s_statusDeMarco = new std::vector<ItemStatus>(s_geracao->tela.status());
        s_geracao->gera(1);
        s_doc = new pugi::xml_document;
        // March's file is read only now, after the January run: the two months must go to
        // different paths.
        s_doc->load_file(s_geracao->arquivo(3, kArquivo).toUtf8().constData());
        s_janeiro = new pugi::xml_document;
        s_janeiro->load_file(s_geracao->arquivo(1, kArquivo).toUtf8().constData());
    }
    static void TearDownTestSuite()
    {
        // Freed in the reverse order of creation. The generation goes last, since
        // ElementosDoArquivo still asks it for file paths while the suite runs.
        delete s_janeiro;
        delete s_doc;
        delete s_statusDeMarco;
        delete s_errosDeMarco;
        delete s_marco;
        delete s_geracao;
    }

    // Static because googletest makes a new fixture object for each test, while these results must
    // outlive them all.
    static GeracaoCompleta* s_geracao;
    static QStringList* s_marco;
    static std::vector<LinhaErro>* s_errosDeMarco;
    static std::vector<ItemStatus>* s_statusDeMarco;
    static pugi::xml_document* s_doc;
    static pugi::xml_document* s_janeiro;
};

GeracaoCompleta* EmpenhosERestos::s_geracao = nullptr;
QStringList* EmpenhosERestos::s_marco = nullptr;
std::vector<LinhaErro>* EmpenhosERestos::s_errosDeMarco = nullptr;
std::vector<ItemStatus>* EmpenhosERestos::s_statusDeMarco = nullptr;
pugi::xml_document* EmpenhosERestos::s_doc = nullptr;
pugi::xml_document* EmpenhosERestos::s_janeiro = nullptr;

// A funding group with a blank behind is not a number: an error row of the
// commitment, and the run goes on to its end.
TEST_F(EmpenhosERestos, GrupoQueNaoEhNumeroNaoInterrompeAGeracao)
{
    // An assertion that stops the test, since back() on an empty list is undefined.
    ASSERT_FALSE(s_marco->isEmpty());
    EXPECT_EQ(s_marco->back().toStdString(),
              "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!");
    // The commitment with the bad group is still written, with a funding source code, besides the
    // error row ErrosDoEmpenho expects for it.
    EXPECT_EQ(texto(*s_doc, empenho("0000106", "2023-03-09") + "//gen:tipoFontRecurso"),
              QStringLiteral("10501001"));
}

TEST_F(EmpenhosERestos, ElementosDoArquivo)
{
    for (const char* golden :
         {"empenhos_pregao.xml", "empenhos_reforco.xml", "empenhos_pessoal.xml",
          "empenhos_retencao.xml", "empenhos_retencao_rp.xml"})
        EXPECT_GOLDEN(s_geracao->arquivo(3, kArquivo), QString::fromLatin1(golden));
    // The restos are compared in January's file, because March's has none (see
    // RestosForaDeJaneiro).
    for (const char* golden : {"empenhos_restos_tipo1.xml", "empenhos_restos_tipo2.xml"})
        EXPECT_GOLDEN(s_geracao->arquivo(1, kArquivo), QString::fromLatin1(golden));
}

// One expected value of the March file. The path is a std::string because it is joined at run
// time; caso is printed when the comparison fails.
struct Regra
{
    const char* caso;
    std::string xpath;
    const char* esperado;
};

TEST_F(EmpenhosERestos, RegrasDoEmpenho)
{
    // The codes are the element followed by two digits of the sub-element. For 0000106 the error
    // row names element 39 and sub-element 005, which gives 3905.
    const Regra regras[] = {
        {"a court code's three-digit sub-element, sent as its two digits",
         empenho("0000103", "2023-03-06") + "/emp:codigoSubeDespesa", "1101"},
        {"sub-element of the court's list, sent as its two digits",
         empenho("0000104", "2023-03-07") + "/emp:codigoSubeDespesa", "3001"},
        {"sub-element missing from the list, the element's 999 there",
         empenho("0000105", "2023-03-08") + "/emp:codigoSubeDespesa", "3099"},
        {"neither in the list: the code as it is, with an error row",
         empenho("0000106", "2023-03-09") + "/emp:codigoSubeDespesa", "3905"},
        {"a waiver is modality 9 and number zero",
         empenho("0000104", "2023-03-07") + "/emp:tipoModaLicitacao", "9"},
        {"and the year of the run", empenho("0000104", "2023-03-07") + "//gen:ano", "2023"},
        {"an unknown commitment type is empty",
         empenho("0000106", "2023-03-09") + "/emp:tipoEmpenho", ""},
        {"a global commitment", empenho("0000105", "2023-03-08") + "/emp:tipoEmpenho", "3"},
        {"an estimate", empenho("0000103", "2023-03-06") + "/emp:tipoEmpenho", "2"},
    };
    for (const Regra& regra : regras)
        EXPECT_EQ(texto(*s_doc, regra.xpath).toStdString(), std::string(regra.esperado))
            << regra.caso;
}

TEST_F(EmpenhosERestos, ErrosDoEmpenho)
{
    std::vector<std::pair<QString, QString>> obtidos;
    // Rows with another seq are left out, so errors elsewhere in the run do not disturb the
    // comparison.
    for (const LinhaErro& e : *s_errosDeMarco)
        if (e.seq == 15)
            obtidos.emplace_back(e.id, e.erro);
    // Order and number of rows count: the sub-element comes before the funding source. The id has
    // six digits here against seven in the XML, and the blanks after 50 are kept in the message.
    const std::vector<std::pair<QString, QString>> esperados{
        {QStringLiteral("000106"),
         QStringLiteral("SUBELEMENTO INFORMADO NO EMPENHO - [3.3.90.39 (005) ] NA ENTIDADE  1 "
                        "NÃO É VÁLIDO")},
        {QStringLiteral("000106"),
         QStringLiteral("FONTE DE RECURSO INFORMADA NO EMPENHO - [50  ] NA ENTIDADE  1 NÃO É "
                        "VÁLIDO")}};
    EXPECT_EQ(obtidos, esperados);
}

// Restos are sent once a year: in March the row tells nothing was found.
TEST_F(EmpenhosERestos, RestosForaDeJaneiro)
{
    EXPECT_TRUE(s_doc->select_nodes("/emp:EmpenhoseRP/emp:RestosApagar").empty());
    // Counting the rows keeps the test from passing when the list has no RestosApagar at all, and
    // catches a repeated one.
    int linhas = 0;
    for (const ItemStatus& item : *s_statusDeMarco) {
        if (item.elemento == u"RestosApagar") {
            ++linhas;
            EXPECT_EQ(item.imagem, ItemStatus::NadaEncontrado);
        }
    }
    EXPECT_EQ(linhas, 1);
}

// The history comes with the commitment's row up to a length and from its
// blob past it: a history whose words begin past that length (the dashes
// before them are dropped) is sent whole. Two commitments alike in every
// column but their rows are two, each with its history.
TEST(EmpenhoseRPHistorico, LongoEIgualAOutro)
{
    GeracaoCompleta geracao({QStringLiteral("empenhos_rp.sql")});
    geracao.tela.respostaPadrao = Botao::Nao;
    // The update must come before the insert, which copies PRODU from row 103 into the new row
    // 903, so both get the long history. RPAD fills 1500 characters, so the words begin at
    // character 1501.
    geracao.instalacao.executa(QStringLiteral(
        "EXECUTE BLOCK AS BEGIN"
        " UPDATE DESPES SET PRODU = RPAD('', 1500, '-') || 'AQUISIÇÃO DE MATERIAL DE EXPEDIENTE'"
        " WHERE PKEMP = 103;"
        " INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC, CATEGORIA,"
        " GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, PRODU)"
        " SELECT 903, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC, CATEGORIA, GRUPO,"
        " MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, PRODU FROM DESPES"
        " WHERE PKEMP = 103; END"));
    geracao.gera(3);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(geracao.arquivo(3, kArquivo).toUtf8().constData()));
    const pugi::xpath_node_set historicos =
        doc.select_nodes((empenho("0000103", "2023-03-06") + "/emp:historicoEmpenho").c_str());
    // Both rows share number and date, so one path finds them both; a single node would mean they
    // had been merged.
    ASSERT_EQ(historicos.size(), 2u);
    // The expected text has lost the dashes and the accents (AQUISIÇÃO becomes AQUISICAO) and goes
    // on with words that the update did not put in PRODU.
    for (const pugi::xpath_node& historico : historicos)
        EXPECT_EQ(std::string(historico.node().text().get()),
                  "AQUISICAO DE MATERIAL DE EXPEDIENTE TEXTO COMPLEMENTAR DO EMPENHO DE DESPESA "
                  "DA ENTIDADE");
}

TEST(EmpenhoseRPMovimento13, SoOCabecalho)
{
    GeracaoCompleta geracao({QStringLiteral("empenhos_rp.sql")});
    geracao.tela.respostaPadrao = Botao::Nao;
    geracao.gera(13);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(geracao.arquivo(13, kArquivo).toUtf8().constData()));
    QStringList filhos;
    // pugixml does not resolve namespaces, so the prefix is part of the name. Joining all the
    // names makes an extra child fail the test, and a missing root too, as it gives an empty list.
    for (pugi::xml_node no : doc.child("emp:EmpenhoseRP").children())
        filhos << QString::fromUtf8(no.name());
    EXPECT_EQ(filhos.join(u',').toStdString(), "emp:PrestacaoContas");
}

} // namespace
} // namespace velta::test
