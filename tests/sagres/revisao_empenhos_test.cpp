/*
 * Generates the commitments file of January and March from prepared data and compares its values,
 * and the error rows told on the way, with the expected ones. The fixture generates both months
 * once, January first, and keeps the parsed files and a copy of each month's errors in static
 * members that its tests only read. Values are reached by XPath, and several matches come back as
 * one text joined by "|", so a row too many also fails. The last two tests change the authorisers
 * before generating, so each builds an installation of its own.
 */
#include "itens_geracao.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace velta::test {
namespace {

const QString kArquivo = QStringLiteral("EmpenhoseRP.xml");

// One generation serves all the tests of this fixture. A test that generated again or changed the
// data would alter what the others see, so such a test needs its own GeracaoCompleta.
class RevisaoEmpenhos : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_geracao = new GeracaoCompleta(
            {QStringLiteral("empenhos_rp.sql"), QStringLiteral("revisao_empenhos.sql")});
        // Set before the first run so that both months are generated with the same answer.
        s_geracao->tela.respostaPadrao = Botao::Nao;
        s_geracao->gera(1);
        // Copied right after the run, before March is generated, so that each month is judged by
        // its own rows.
        s_errosJaneiro = new std::vector<LinhaErro>(s_geracao->erros());
        s_geracao->gera(3);
        s_errosMarco = new std::vector<LinhaErro>(s_geracao->erros());
        s_janeiro = new pugi::xml_document;
        s_janeiro->load_file(s_geracao->arquivo(1, kArquivo).toUtf8().constData());
        s_marco = new pugi::xml_document;
        s_marco->load_file(s_geracao->arquivo(3, kArquivo).toUtf8().constData());
    }
    // Runs once, after the last test of the fixture, and frees what SetUpTestSuite allocated.
    static void TearDownTestSuite()
    {
        delete s_marco;
        delete s_janeiro;
        delete s_errosMarco;
        delete s_errosJaneiro;
        delete s_geracao;
    }

    // All three values must match exactly. The ID is compared as text, so "20301" and "020301" are
    // different.
    static bool temErro(const std::vector<LinhaErro>& erros, int seq, const QString& id,
                        const QString& erro)
    {
        return std::any_of(erros.begin(), erros.end(), [&](const LinhaErro& e) {
            return e.seq == seq && e.id == id && e.erro == erro;
        });
    }

    // Static because the test framework creates a new fixture object for each test, while these
    // must last for the whole suite.
    static GeracaoCompleta* s_geracao;
    static std::vector<LinhaErro>* s_errosJaneiro;
    static std::vector<LinhaErro>* s_errosMarco;
    static pugi::xml_document* s_janeiro;
    static pugi::xml_document* s_marco;
};

GeracaoCompleta* RevisaoEmpenhos::s_geracao = nullptr;
std::vector<LinhaErro>* RevisaoEmpenhos::s_errosJaneiro = nullptr;
std::vector<LinhaErro>* RevisaoEmpenhos::s_errosMarco = nullptr;
pugi::xml_document* RevisaoEmpenhos::s_janeiro = nullptr;
pugi::xml_document* RevisaoEmpenhos::s_marco = nullptr;

// Builds the path to one field of one rest. resto("0000301", "valorEmpenho") gives
// /emp:EmpenhoseRP/emp:RestosApagar[emp:numeroRp='0000301']/emp:valorEmpenho. The emp: prefix goes
// only before the first step of filho, so a deeper path such as "naProcLicitatorio/gen:numero"
// must bring its own prefixes from the second step on.
std::string resto(const char* numero, const char* filho)
{
    return std::string("/emp:EmpenhoseRP/emp:RestosApagar[emp:numeroRp='") + numero +
           "']/emp:" + filho;
}

struct Caso
{
    const char* caso;
    std::string xpath;
    // An empty text is expected both for a rest that isn't sent and for a field without a value.
    const char* esperado;
};

TEST_F(RevisaoEmpenhos, RestosDeJaneiro)
{
    // Amounts are padded with zeros to thirteen digits before the point: 900 becomes
    // "0000000000900.00".
    const Caso casos[] = {
        {"salary sub-element 02 of 2020 is of the personnel kind",
         resto("0000301", "tipoRestPagar"), "3"},
        {"with its open value", resto("0000301", "valorEmpenho"), "0000000000900.00"},
        {"personnel sentences of 2020 are sent as neither kind", resto("0000302", "tipoRestPagar"),
         ""},
        {"of 2012 they are not processed", resto("0000303", "tipoRestPagar"), "2"},
        {"dated the first year the court takes", resto("0000303", "anoEmisEmpenho"), "2014"},
        {"and its first day", resto("0000303", "dataEmisRp"), "2014-01-01"},
        {"a rest without its category is not of the personnel kind",
         resto("0000306", "tipoRestPagar"), "2"},
        {"nothing open, nothing sent", resto("0000304", "tipoRestPagar"), ""},
        {"a unit of the 99 kind is still sent", resto("0000305", "codigoUnidOrcamentaria"),
         "990101"},
        {"without a creditor", resto("0000305", "cpfCnpjCredor"), "00000000000000"},
        {"a waiver of the restos is modality 6", resto("0000305", "tipoModaLicitacao"), "6"},
        {"with the number zero", resto("0000305", "naProcLicitatorio/gen:numero"), "000000"},
        {"a cancelled type is empty for the restos", resto("0000305", "tipoEmpenho"), ""},
    };
    // EXPECT lets the remaining cases run after a failure, and the case text tells which one
    // failed.
    for (const Caso& c : casos)
        EXPECT_EQ(texto(*s_janeiro, c.xpath).toStdString(), std::string(c.esperado)) << c.caso;
    // Error rows write the number with six digits, "000306", where the file has seven, "0000306".
    EXPECT_TRUE(
        temErro(*s_errosJaneiro, 17, QStringLiteral("000306"),
                QStringLiteral("SUBELEMENTO INFORMADO NO EMPENHO - [... (0) ] NÃO É VÁLIDO")))
        << "the lost category is told";
    // In this section the unit has no leading zero; the commitments of March tell the same unit as
    // "020301".
    EXPECT_TRUE(temErro(*s_errosJaneiro, 18, QStringLiteral("20301"),
                        QStringLiteral("UNIDADE ORÇ. SEM ORDENADOR DE DESPESA")))
        << "an authoriser without a CPF is no authoriser";
    // The ID joins commitment and entity. Being told doesn't hold the rest back: the cases above
    // find 0000305 in the file with unit 990101.
    EXPECT_TRUE(temErro(*s_errosJaneiro, 17, QStringLiteral("000305/1"),
                        QStringLiteral("EMPENHO/ENTIDADE - UNIDADE ORÇAMENTÁRIA INVÁLIDA")));
}

TEST_F(RevisaoEmpenhos, RetencaoDeRestoNaoProcessado)
{
    // This is the rest sent above with tipoRestPagar 3; its retention carries 1 instead, so the
    // two fields can't be taken from one another.
    const std::string no = "/emp:EmpenhoseRP/emp:RetencaoRP[emp:numeroRp='0000301']/emp:";
    const Caso casos[] = {
        {"two entries of one rest and sub-number summed", no + "valorRetencao", "0000000000015.00"},
        {"not processed", no + "tipoRestPagar", "1"},
        {"no DESCONTO apportionment", no + "numeroDocuPagamento", "000000"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(texto(*s_janeiro, c.xpath).toStdString(), std::string(c.esperado)) << c.caso;
}

// Each commitment is sent, however much it looks like another.
TEST_F(RevisaoEmpenhos, ReforcosIguais)
{
    // Two equal commitments of the same day must give two amounts. Merging rows by their content
    // would leave a single 75.00.
    EXPECT_EQ(texto(*s_marco, "/emp:EmpenhoseRP/emp:Empenho[emp:dataEmisEmpenho='2023-03-25']/"
                              "emp:valorEmpenho")
                  .toStdString(),
              "0000000000075.00|0000000000075.00");
    // The opposite risk: one commitment must not be multiplied by the tables it is joined with.
    EXPECT_EQ(
        s_marco->select_nodes("/emp:EmpenhoseRP/emp:Empenho[emp:numeroEmpenho='0000401']").size(),
        1u)
        << "nor twice for a group code kept once per database";
}

// A retention goes with the order of its liquidation paid on its date, not
// with every order of that liquidation.
TEST_F(RevisaoEmpenhos, RetencaoDeLiquidacaoPagaEmDuasOrdens)
{
    // Two retentions on two orders must give two rows: 42.50 with order 55 and 7.00 with order 56.
    // Pairing each retention with both orders would give four.
    QStringList obtidos;
    for (const pugi::xpath_node& no :
         s_marco->select_nodes("/emp:EmpenhoseRP/emp:Retencao[emp:numeroEmpenho='0000101']"))
        obtidos << QString::fromUtf8(no.node().child_value("emp:numeroDocuPagamento")) + u' ' +
                       QString::fromUtf8(no.node().child_value("emp:valorRetencao"));
    // Sorted so that the order of the rows in the file doesn't matter.
    obtidos.sort();
    EXPECT_EQ(obtidos.join(u'|').toStdString(), "000055 0000000000042.50|000056 0000000000007.00");
}

TEST_F(RevisaoEmpenhos, ErrosDoEmpenhoDeMarco)
{
    EXPECT_TRUE(temErro(*s_errosMarco, 15, QStringLiteral("20"),
                        QStringLiteral("CPF/CNPJ DO CREDOR VAZIO")));
    EXPECT_TRUE(temErro(*s_errosMarco, 15, QStringLiteral("020301"),
                        QStringLiteral("UNIDADE ORÇ. SEM ORDENADOR DE DESPESA")));
    // The commitment is written in spite of the error, with fourteen zeros in place of the CPF.
    EXPECT_EQ(texto(*s_marco,
                    "/emp:EmpenhoseRP/emp:Empenho[emp:numeroEmpenho='0000402']/emp:cpfOrdeDespesa")
                  .toStdString(),
              "00000000000000");
}

// An authoriser still in office has no end date: the commitments of March
// and the restos of January of the unit carry that authoriser's CPF, with no
// error row.
TEST(OrdenadorEmExercicio, SemDataFinalValeParaOExercicio)
{
    GeracaoCompleta geracao({QStringLiteral("empenhos_rp.sql")});
    // Must come before gera, which reads the authorisers.
    geracao.instalacao.executa(
        QStringLiteral("UPDATE MORPA_ORDENADOR SET DTFIM = NULL WHERE CODIGO = 1"));
    geracao.tela.respostaPadrao = Botao::Nao;
    // Counts by the message alone, so it covers the commitments and the restos, whose rows have
    // different section numbers and IDs.
    const auto semOrdenador = [](const std::vector<LinhaErro>& erros) {
        return std::count_if(erros.begin(), erros.end(), [](const LinhaErro& e) {
            return e.erro == QStringLiteral("UNIDADE ORÇ. SEM ORDENADOR DE DESPESA");
        });
    };
    for (const int mes : {1, 3}) {
        geracao.gera(mes);
        EXPECT_EQ(semOrdenador(geracao.erros()), 0) << "mês " << mes;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(geracao.arquivo(mes, kArquivo).toUtf8().constData()));
        // The * step takes the field from every kind of element under the root, not just from the
        // commitments.
        const QString cpfs = texto(doc, "/emp:EmpenhoseRP/*/emp:cpfOrdeDespesa");
        // Gives a month without this field a clear failure. Splitting an empty text would still
        // yield one empty part for the loop below.
        EXPECT_FALSE(cpfs.isEmpty()) << "mês " << mes;
        for (const QString& cpf : cpfs.split(u'|'))
            EXPECT_EQ(cpf.toStdString(), "52998224725") << "mês " << mes;
    }
}

// The authoriser of a commitment is the one of its unit in office on its
// day: the earliest start first, then the lower register code; an
// authoriser's last day counts, one whose term ended before the day or
// that has no start does not, and a unit written with a blank behind is the
// same unit.
TEST(OrdenadorEmExercicio, ODoDiaDoEmpenho)
{
    GeracaoCompleta geracao({QStringLiteral("empenhos_rp.sql")});
    // Code 1 now ends on 6 March. From 7 March codes 10 and 11 start together and 10 wins as the
    // lower code, although its unit has a blank behind. Code 12 starts later, so 10 still wins on
    // 15 March. Code 13 has no start, and code 9, which has the earliest start of these new rows,
    // ended in February.
    for (const char* sql : {
             "UPDATE MORPA_ORDENADOR SET DTFIM = '2023-03-06' WHERE CODIGO = 1",
             "INSERT INTO MORPA_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO)"
             " VALUES (3, '111.444.777-35', 'MARIA DE SOUZA', '1')",
             "INSERT INTO MORPA_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO)"
             " VALUES (4, '390.533.447-05', 'PEDRO ALVES', '1')",
             "INSERT INTO MORPA_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM)"
             " VALUES (10, 3, '020101 ', '2023-03-07', NULL)",
             "INSERT INTO MORPA_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM)"
             " VALUES (11, 4, '020101', '2023-03-07', '2023-03-10')",
             "INSERT INTO MORPA_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM)"
             " VALUES (12, 4, '020101', '2023-03-12', NULL)",
             "INSERT INTO MORPA_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM)"
             " VALUES (13, 4, '020101', NULL, NULL)",
             "INSERT INTO MORPA_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM)"
             " VALUES (9, 4, '020101', '2022-12-01', '2023-02-28')",
         })
        geracao.instalacao.executa(QString::fromLatin1(sql));
    geracao.tela.respostaPadrao = Botao::Nao;
    geracao.gera(3);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(geracao.arquivo(3, kArquivo).toUtf8().constData()));
    QStringList obtidos;
    // The date comes first so that sorting puts the rows in order of day. It also tells apart the
    // two rows numbered 0000101.
    for (const pugi::xpath_node& no : doc.select_nodes("/emp:EmpenhoseRP/emp:Empenho"))
        obtidos << QString::fromUtf8(no.node().child_value("emp:dataEmisEmpenho")) + u' ' +
                       QString::fromUtf8(no.node().child_value("emp:numeroEmpenho")) + u' ' +
                       QString::fromUtf8(no.node().child_value("emp:cpfOrdeDespesa"));
    obtidos.sort();
    // 6 March is the last day of code 1 and still counts; the next day has the new CPF. Commitment
    // 0000101 shows both, on 5 and 15 March, so the day of the row decides and not the number.
    EXPECT_EQ(obtidos.join(u'|').toStdString(),
              "2023-03-05 0000101 52998224725|2023-03-06 0000103 52998224725|"
              "2023-03-07 0000104 11144477735|2023-03-08 0000105 11144477735|"
              "2023-03-09 0000106 11144477735|2023-03-15 0000101 11144477735");
}

} // namespace
} // namespace velta::test
