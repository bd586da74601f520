/*
 * Compares the rows of the travel allowances quadro with ones worked out by hand, in both ways it
 * can read them: per liquidation, or per advance request once a configuration parameter is 'S'.
 * The fixture adds allowance data to the common exercise, and abre() builds a quadro for 2023,
 * sets its filters and opens it. The parameter has to be switched before a quadro is opened to
 * have an effect on its rows. Further tests tie the totals to sums taken from the tables and look
 * for the form's fields in the PDF.
 */
#include "annexes/quadro_diarias.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

void usaNovoAdiantamento(Instalacao& inst)
{
    // The old setting is deleted first, so one row is left for the parameter whether or not the
    // installation already had it.
    inst.executa("DELETE FROM CONFIG_KOVA WHERE MODULO = 'CONTAS' AND PARAMETRO = "
                 "'NOVO_ADIANTAMENTO'");
    inst.executa("INSERT INTO CONFIG_KOVA (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', "
                 "'NOVO_ADIANTAMENTO', 'S')");
}

// The rows worked out by hand: with a detail (101, 104), per liquidation
// (105 twice) and per advance request (109, 110, 111).
const LinhaEsperada kJoao = {{"PODER", "01"},
                             {"ORGAO", "01"},
                             {"UNIDADE", "01"},
                             {"NOME", "SECRETARIA DE SAUDE"},
                             {"NOMESERVIDOR", "JOAO DA SILVA"},
                             {"MATRICULA", "123"},
                             {"DESTINO", "SALVADOR-BA"},
                             {"MOTIVO", "CURSO DE CAPACITACAO"},
                             {"VALORCONCEDIDO", "300"},
                             {"NROEMPENHO", "0101/2023"},
                             {"QTDDIARIAS", "2.5"},
                             {"TOTALPRESTACAO", "250"},
                             {"VALORDEVOLVIDO", "70"}};
const LinhaEsperada kMaria = {{"PODER", "02"},
                              {"NOME", "SECRETARIA DE OBRAS"},
                              {"NOMESERVIDOR", "MARIA SOUZA"},
                              {"NROEMPENHO", "0104/2023"},
                              {"VALORCONCEDIDO", "180"},
                              {"VALORDEVOLVIDO", "0"}};
// This row and kSemNome share commitment 0105/2023: the quadro gives a row to each of its two
// liquidations. TOTALPRESTACAO (200) is not the amount granted (400), so the two columns can't be
// filled from one source.
const LinhaEsperada kPedro = {
    {"PODER", "01"},       {"NOMESERVIDOR", "PEDRO ALVES"}, {"MATRICULA", "789"},
    {"DESTINO", "RECIFE"}, {"NROEMPENHO", "0105/2023"},     {"VALORCONCEDIDO", "400"},
    {"QTDDIARIAS", "1.5"}, {"TOTALPRESTACAO", "200"},       {"VALORDEVOLVIDO", "0"}};
// the liquidation's allowance without a name: the creditor's
const LinhaEsperada kSemNome = {{"NOMESERVIDOR", "FORNECEDOR UM"}, {"NROEMPENHO", "0105/2023"}};
const LinhaEsperada kPedido1 = {{"PODER", "01"},           {"NOMESERVIDOR", "FORNECEDOR UM"},
                                {"MATRICULA", "555"},      {"MOTIVO", "REUNIAO NA CAPITAL"},
                                {"DESTINO", "RECIFE-PE"},  {"NROEMPENHO", "0109/2023"},
                                {"VALORCONCEDIDO", "250"}, {"QTDDIARIAS", "2.5"},
                                {"TOTALPRESTACAO", "250"}, {"VALORDEVOLVIDO", "0"}};
const LinhaEsperada kPedido4 = {
    {"MATRICULA", "888"}, {"NROEMPENHO", "0111/2023"}, {"VALORCONCEDIDO", "40"}};
// no trip, no expense, no purpose
const LinhaEsperada kPedido2 = {{"PODER", "02"},
                                {"NOMESERVIDOR", "MARIA SOUZA"},
                                {"DATASAI", ""},
                                {"DATACHE", ""},
                                {"DESTINO", ""},
                                {"MOTIVO", "NAO ESPECIFICADO"},
                                {"NROEMPENHO", "0110/2023"},
                                {"VALORCONCEDIDO", "0"},
                                {"QTDDIARIAS", "0"},
                                {"TOTALPRESTACAO", "0"}};

struct CasoDiarias
{
    const char* nome;
    bool novoAdiantamento;
    const char* entidade;
    const char* secretaria;
    std::vector<LinhaEsperada> linhas;
};

// kJoao and kMaria have a detail and appear in both modes; kPedro and kSemNome give way to the
// advance requests when the parameter is on. Rows are grouped by unit before anything else, which
// is why kPedido2 (0110/2023) comes after kPedido4 (0111/2023): its PODER is 02. Entity 02 with
// unit 010101 is empty because that unit belongs to entity 01.
const CasoDiarias kCasos[] = {
    {"consolidado", false, "00", "000000", {kJoao, kPedro, kSemNome, kMaria}},
    {"entidade_1", false, "01", "000000", {kJoao, kPedro, kSemNome}},
    {"entidade_2", false, "02", "000000", {kMaria}},
    {"unidade_020201", false, "00", "020201", {kMaria}},
    {"entidade_2_unidade_010101", false, "02", "010101", {}},
    {"adiantamentos_consolidado",
     true,
     "00",
     "000000",
     {kJoao, kPedido1, kPedido4, kMaria, kPedido2}},
    {"adiantamentos_entidade_2", true, "02", "000000", {kMaria, kPedido2}},
    {"adiantamentos_unidade_010101", true, "00", "010101", {kJoao, kPedido1, kPedido4}},
};

// Serves both TEST_P and TEST_F. Tests of the second kind have no parameter, so the helpers here
// take the filters as arguments and don't call GetParam().
class Diarias : public ExercicioDeTeste<::testing::TestWithParam<CasoDiarias>>
{
protected:
    void SetUp() override
    {
        // The base has to run first: it prepares the installation that preencheDiarias then adds
        // to.
        ExercicioDeTeste::SetUp();
        preencheDiarias(instalacao);
    }
    // The quadro is built on the fixture's dm and must not outlive it. The filters are set before
    // Abre(), as the rows are read there.
    std::unique_ptr<TdmDiarias> abre(const char* entidade, const char* secretaria)
    {
        auto q = std::make_unique<TdmDiarias>(*dm);
        q->Ano = QStringLiteral("2023");
        q->Entidade = QLatin1String(entidade);
        q->Secretaria = QLatin1String(secretaria);
        q->Abre();
        return q;
    }
    Currency soma(const std::vector<LinhaQuadro>& linhas, const char* campo)
    {
        Currency total;
        for (const LinhaQuadro& l : linhas)
            total += l.valor(QLatin1String(campo));
        return total;
    }
    Currency somaNoBanco(const char* sql)
    {
        return instalacao.valor(QLatin1String(sql)).toCurrency();
    }
};

TEST_P(Diarias, RowsMatchTheExercise)
{
    const CasoDiarias& caso = GetParam();
    if (caso.novoAdiantamento)
        usaNovoAdiantamento(instalacao);
    const auto q = abre(caso.entidade, caso.secretaria);
    // Checks which source was read apart from the rows, since a case such as entity 02 has kMaria
    // in both modes.
    EXPECT_EQ(q->LeuAdiantamentos(), caso.novoAdiantamento);
    confereLinhas(q->Linhas(), caso.linhas);
}

INSTANTIATE_TEST_SUITE_P(Filtros, Diarias, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// The quadro's totals against sums read straight from the tables.
TEST_F(Diarias, TotalsAreTheSumsOfTheirSources)
{
    const auto antigo = abre("00", "000000");
    // The quadro shows refunds as positive amounts while DESPES keeps them as negative 'DA'
    // entries, hence the minus sign. The 70 of kJoao is such a refund; it isn't the difference
    // between granted and accounted for, which would be 300 - 250 = 50.
    EXPECT_EQ(soma(antigo->Linhas(), "VALORDEVOLVIDO"),
              somaNoBanco("SELECT -SUM(VADEM) FROM DESPES WHERE TPEM = 'DA'"));
    // The total has two sources: the rows with a detail, from DESPESAD (250 for kJoao), and the
    // allowances of liquidations, from BRISO_DIARIA (200 for kPedro). RDB$DATABASE is Firebird's
    // system table with a single row, used here to add two subqueries in one SELECT.
    EXPECT_EQ(soma(antigo->Linhas(), "TOTALPRESTACAO"),
              somaNoBanco("SELECT (SELECT SUM(TOTALPRESTACAO) FROM DESPESAD) + (SELECT "
                          "SUM(B.VLR_TOTAL) FROM BRISO_DIARIA B JOIN VIEWLIQ L ON L.PKEMP = "
                          "B.PKEMP AND L.NUMSUB = B.NUMSUB JOIN DESPES E ON E.PKEMP = B.PKEMP "
                          "WHERE E.TPEM = 'OR' AND E.CATEC = '3.3.90.14.00') FROM RDB$DATABASE"));
    // Adds up the amount granted in one unit over both entities. Each call opens new quadros, so
    // it must run while the parameter is still off: after the switch below they would read advance
    // requests and no longer compare with antigo.
    const auto porUnidade = [&](const char* u) {
        Currency t;
        for (const char* e : {"01", "02"})
            t += soma(abre(e, u)->Linhas(), "VALORCONCEDIDO");
        return t;
    };
    // every entity's and every unit's rows make up the consolidated ones
    EXPECT_EQ(porUnidade("010101") + porUnidade("020201"),
              soma(antigo->Linhas(), "VALORCONCEDIDO"));

    // antigo keeps the rows it read when it was opened; the switch counts for quadros opened from
    // here on.
    usaNovoAdiantamento(instalacao);
    const auto novo = abre("00", "000000");
    // 430 is the part of the total that doesn't come from advance requests, with the 250 of kJoao
    // in it. Request 3 is left out of the sum because the quadro has no row for it.
    EXPECT_EQ(soma(novo->Linhas(), "TOTALPRESTACAO") - *Currency::parse(QStringLiteral("430")),
              somaNoBanco("SELECT SUM(X.VLRLIBER) FROM ADIANT_SOLIC_DESPESA X WHERE X.IDSOLIC "
                          "<> 3"));
}

TEST_F(Diarias, PrintsOneFormPerAllowance)
{
    const ImpressoQuadro impresso{"quadro45.pdf",
                                  &cria<TdmDiarias>,
                                  {"QUADRO 4.5 - DIÁRIAS",
                                   "PREFEITURA MUNICIPAL DE TESTE",
                                   "Un.Orçamentária:",
                                   "SECRETARIA DE SAUDE",
                                   "Código UO:",
                                   "UGO:",
                                   "Cargo",
                                   "Matrícula:",
                                   "Processo:",
                                   "Nro do D.O.M.:",
                                   "Data Publicação:",
                                   "Data da Saída:",
                                   "05/03/2023",
                                   "Data de Retorno:",
                                   "07/03/2023",
                                   "Finalidade:",
                                   "CURSO DE CAPACITACAO",
                                   "Destino:",
                                   "SALVADOR-BA",
                                   "Nota de Empenho:",
                                   "0101/2023",
                                   "Data do Empenho:",
                                   "01/03/2023",
                                   "Qtd Diárias",
                                   "Data de Prestação:",
                                   "10/03/2023",
                                   "Valor Concedido:",
                                   "300,00",
                                   "Valor Restituído:",
                                   "70,00",
                                   "Valor Tot. Diárias:",
                                   "250,00",
                                   "JOAO DA SILVA",
                                   "MARIA SOUZA",
                                   "PEDRO ALVES"}};
    confereImpresso(*dm, instalacao.base(), impresso);
    // confereImpresso leaves the PDF in the installation's base directory, so this name must match
    // the one at the head of impresso.
    const QString texto = pdf::text(instalacao.base() + QStringLiteral("quadro45.pdf"));
    // the long purpose is printed whole
    EXPECT_EQ(texto.count(QStringLiteral("VISITA")), 20);

    // one unit: its code and name head the quadro, without a CNPJ
    TdmDiarias q(*dm);
    q.Ano = QStringLiteral("2023");
    q.Secretaria = QStringLiteral("020201");
    q.ArquivoSaida = instalacao.base() + QStringLiteral("quadro45_unidade.pdf");
    q.Imprime();
    confereLegivel(q.ArquivoSaida);
    // kJoao is in unit 010101 and kMaria in 020201, so having one name without the other shows
    // that the unit filter reaches the printed forms as well as the rows.
    const QString unidade = pdf::text(q.ArquivoSaida);
    EXPECT_TRUE(unidade.contains(QStringLiteral("020201 - SECRETARIA DE OBRAS")));
    EXPECT_FALSE(unidade.contains(QStringLiteral("JOAO DA SILVA")));
    EXPECT_TRUE(unidade.contains(QStringLiteral("MARIA SOUZA")));
}

} // namespace
} // namespace velta::test
