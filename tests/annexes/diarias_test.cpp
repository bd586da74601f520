#include "annexes/quadro_diarias.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

// Travel allowances over the fixture exercise: allowance fichas (element
// 14) in both units and one of another element; commitments with an
// allowance detail and their returns; commitments whose liquidations carry
// the allowances; advance requests settled by liquidations.
void preencheDiarias(Instalacao& inst)
{
    const QString ficha = QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, CATEC, ELEMENTO, DOTAC, EXTRA, BALCO) VALUES "
        "(?, ?, ?, ?, ?, 1000, 'N', '331900000')");
    inst.executa(ficha, {std::int64_t{20}, std::int64_t{1}, "010101", "3.3.90.14.00", "14"});
    inst.executa(ficha, {std::int64_t{21}, std::int64_t{2}, "020201", "3.3.90.14.00", "14"});
    inst.executa(ficha, {std::int64_t{22}, std::int64_t{1}, "010101", "3.3.90.30.00", "30"});
    inst.executa("INSERT INTO DESFOR (CODIF, NOME) VALUES (2, 'MARIA SOUZA')");

    const QString empenho = QStringLiteral(
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC, CATEC_ANT, "
        "PKEMPA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const auto emp = [&](int pkemp, int f, Value codif, QDate d, const char* v, const char* tpem,
                         Value catec, Value catecAnt, Value pkempa) {
        inst.executa(empenho, {std::int64_t{pkemp},
                               QStringLiteral("%1/2023").arg(pkemp, 4, 10, QLatin1Char('0')),
                               std::int64_t{f}, codif, Value(d), din(v), QString::fromLatin1(tpem),
                               catec, catecAnt, pkempa});
    };
    const Value nada;
    const Value um{std::int64_t{1}};
    const Value diarias = QStringLiteral("3.3.90.14.00");
    // with a detail; two returns and a cancellation of 101
    emp(101, 20, um, QDate(2023, 3, 1), "300", "OR", diarias, nada, nada);
    emp(102, 20, um, QDate(2023, 3, 20), "-50", "DA", diarias, nada, Value(std::int64_t{101}));
    emp(103, 20, um, QDate(2023, 3, 21), "-20", "DA", diarias, nada, Value(std::int64_t{101}));
    emp(112, 20, um, QDate(2023, 3, 22), "-5", "AN", diarias, nada, Value(std::int64_t{101}));
    emp(104, 21, Value(std::int64_t{2}), QDate(2023, 2, 1), "180", "OR", diarias, nada, nada);
    const QString detalhe = QStringLiteral(
        "INSERT INTO DESPESAD (PKEMP, NOMESERV, MATRICULA, DATASAI, DATACHE, MOTIVO, DESTINO, "
        "QTDDIARIAS, DTPRESTACAO, TOTALPRESTACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    inst.executa(detalhe, {std::int64_t{101}, "JOAO DA SILVA", "123", data(2023, 3, 5),
                           data(2023, 3, 7), "CURSO DE CAPACITACAO", "SALVADOR-BA", din("2.5"),
                           data(2023, 3, 10), din("250")});
    // no servant's name: the creditor's
    inst.executa(detalhe, {std::int64_t{104}, "", "456", data(2023, 2, 2), data(2023, 2, 3),
                           QStringLiteral("VISITA TECNICA ").repeated(20).trimmed(), "BRASILIA-DF",
                           din("1"), data(2023, 2, 6), din("180")});

    // allowances per liquidation: 105 has two, and a sub-commitment not
    // liquidated; 107 is of another nature, 108 an estimate
    emp(105, 20, um, QDate(2023, 4, 1), "400", "OR", diarias, nada, nada);
    emp(107, 22, um, QDate(2023, 4, 2), "90", "OR", Value(QStringLiteral("3.3.90.30.00")), nada,
        nada);
    emp(108, 20, um, QDate(2023, 4, 3), "60", "ES", diarias, nada, nada);
    const QString parcela = QStringLiteral(
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAL, VALIQ, IDSOLIC) VALUES (?, ?, ?, ?, ?)");
    inst.executa(parcela,
                 {std::int64_t{105}, std::int64_t{1}, data(2023, 4, 10), din("200"), nada});
    inst.executa(parcela,
                 {std::int64_t{105}, std::int64_t{2}, data(2023, 5, 10), din("200"), nada});
    inst.executa(parcela, {std::int64_t{105}, std::int64_t{3}, nada, nada, nada});
    inst.executa(parcela, {std::int64_t{107}, std::int64_t{1}, data(2023, 4, 10), din("90"), nada});
    inst.executa(parcela, {std::int64_t{108}, std::int64_t{1}, data(2023, 4, 10), din("60"), nada});
    const QString briso = QStringLiteral(
        "INSERT INTO BRISO_DIARIA (ID, PKEMP, NUMSUB, NOME, MATRICULA, DT_SAIDA, DT_CHEGADA, "
        "MOTIVO, CIDADE, QTD, DT_EMISSAO, VLR_TOTAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int id = 0;
    for (const auto& [pkemp, numsub, nome, saida] :
         std::vector<std::tuple<int, int, const char*, QDate>>{
             {105, 1, "PEDRO ALVES", {2023, 4, 1}},
             {105, 2, nullptr, {2023, 5, 1}},
             {105, 3, "NAO LIQUIDADO", {2023, 5, 2}},
             {107, 1, "OUTRA NATUREZA", {2023, 4, 2}},
             {108, 1, "ESTIMATIVA", {2023, 4, 3}}})
        inst.executa(briso, {std::int64_t{++id}, std::int64_t{pkemp}, std::int64_t{numsub},
                             nome ? Value(QString::fromLatin1(nome)) : nada, "789", Value(saida),
                             Value(saida.addDays(1)), "AUDIENCIA", "RECIFE", din("1.5"),
                             Value(saida.addDays(3)), din("200")});

    // advance requests: 1 with two trips and two expenses, settled by two
    // liquidations of 109; 2 with no trip, expense or purpose (commitment
    // 110 of the other unit); 3 on a ficha of another element; 4 on the
    // same ficha with the allowance element in the commitment's former
    // classification
    emp(109, 20, um, QDate(2023, 6, 1), "250", "OR", nada, nada, nada);
    emp(110, 21, Value(std::int64_t{2}), QDate(2023, 8, 1), "75", "OR", nada, nada, nada);
    emp(111, 22, um, QDate(2023, 7, 1), "40", "OR", nada, Value(QStringLiteral("3.3.90.14.00")),
        nada);
    emp(113, 22, um, QDate(2023, 7, 2), "30", "OR", nada, nada, nada);
    const QString pedido =
        QStringLiteral("INSERT INTO ADIANT_SOLICITACAO (IDSOLIC, "
                       "MATRICULAFOLHA, DATASOLIC, FINALIDADE) VALUES (?, ?, ?, ?)");
    inst.executa(pedido, {std::int64_t{1}, "555", data(2023, 6, 1), "REUNIAO NA CAPITAL"});
    inst.executa(pedido, {std::int64_t{2}, "666", data(2023, 8, 1), nada});
    inst.executa(pedido, {std::int64_t{3}, "777", data(2023, 7, 2), "OUTRO ELEMENTO"});
    inst.executa(pedido, {std::int64_t{4}, "888", data(2023, 7, 1), "ELEMENTO ANTERIOR"});
    const QString viagem = QStringLiteral(
        "INSERT INTO ADIANT_SOLIC_VIAGEM (IDVIAGEM, IDSOLIC, DTSAIDA, DTCHEGADA, DESTINO, "
        "UFDESTINO) VALUES (?, ?, ?, ?, ?, ?)");
    inst.executa(viagem, {std::int64_t{1}, std::int64_t{1}, data(2023, 6, 7), data(2023, 6, 9),
                          "NATAL", "RN"});
    inst.executa(viagem, {std::int64_t{2}, std::int64_t{1}, data(2023, 6, 5), data(2023, 6, 6),
                          "RECIFE", "PE"});
    const QString despesa = QStringLiteral("INSERT INTO ADIANT_SOLIC_DESPESA (IDDESPESA, IDSOLIC, "
                                           "VLRLIBER, QUANT) VALUES (?, ?, ?, ?)");
    inst.executa(despesa, {std::int64_t{1}, std::int64_t{1}, din("100"), din("1")});
    inst.executa(despesa, {std::int64_t{2}, std::int64_t{1}, din("150"), din("1.5")});
    inst.executa(despesa, {std::int64_t{3}, std::int64_t{3}, din("30"), din("1")});
    inst.executa(despesa, {std::int64_t{4}, std::int64_t{4}, din("40"), din("1")});
    for (const auto& [pkemp, numsub, solic] : std::vector<std::tuple<int, int, int>>{
             {109, 1, 1}, {109, 2, 1}, {110, 1, 2}, {113, 1, 3}, {111, 1, 4}})
        inst.executa(parcela, {std::int64_t{pkemp}, std::int64_t{numsub}, data(2023, 9, 1),
                               din("10"), std::int64_t{solic}});
}

void usaNovoAdiantamento(Instalacao& inst)
{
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

class Diarias : public ExercicioDeTeste<::testing::TestWithParam<CasoDiarias>>
{
protected:
    void SetUp() override
    {
        ExercicioDeTeste::SetUp();
        preencheDiarias(instalacao);
    }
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
    EXPECT_EQ(q->LeuAdiantamentos(), caso.novoAdiantamento);
    confereLinhas(q->Linhas(), caso.linhas);
}

INSTANTIATE_TEST_SUITE_P(Filtros, Diarias, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// The quadro's totals against sums read straight from the tables.
TEST_F(Diarias, TotalsAreTheSumsOfTheirSources)
{
    const auto antigo = abre("00", "000000");
    EXPECT_EQ(soma(antigo->Linhas(), "VALORDEVOLVIDO"),
              somaNoBanco("SELECT -SUM(VADEM) FROM DESPES WHERE TPEM = 'DA'"));
    EXPECT_EQ(soma(antigo->Linhas(), "TOTALPRESTACAO"),
              somaNoBanco("SELECT (SELECT SUM(TOTALPRESTACAO) FROM DESPESAD) + (SELECT "
                          "SUM(B.VLR_TOTAL) FROM BRISO_DIARIA B JOIN VIEWLIQ L ON L.PKEMP = "
                          "B.PKEMP AND L.NUMSUB = B.NUMSUB JOIN DESPES E ON E.PKEMP = B.PKEMP "
                          "WHERE E.TPEM = 'OR' AND E.CATEC = '3.3.90.14.00') FROM RDB$DATABASE"));
    const auto porUnidade = [&](const char* u) {
        Currency t;
        for (const char* e : {"01", "02"})
            t += soma(abre(e, u)->Linhas(), "VALORCONCEDIDO");
        return t;
    };
    // every entity's and every unit's rows make up the consolidated ones
    EXPECT_EQ(porUnidade("010101") + porUnidade("020201"),
              soma(antigo->Linhas(), "VALORCONCEDIDO"));

    usaNovoAdiantamento(instalacao);
    const auto novo = abre("00", "000000");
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
    const QString texto = pdf::text(instalacao.base() + QStringLiteral("quadro45.pdf"));
    // the long purpose is printed whole
    EXPECT_EQ(texto.count(QStringLiteral("VISITA")), 20);

    // one unit: its code and name head the quadro, without a CNPJ
    TdmDiarias q(*dm);
    q.Ano = QStringLiteral("2023");
    q.Secretaria = QStringLiteral("020201");
    q.ArquivoSaida = instalacao.base() + QStringLiteral("quadro45_unidade.pdf");
    q.Imprime();
    const QString unidade = pdf::text(q.ArquivoSaida);
    EXPECT_TRUE(unidade.contains(QStringLiteral("020201 - SECRETARIA DE OBRAS")));
    EXPECT_FALSE(unidade.contains(QStringLiteral("JOAO DA SILVA")));
    EXPECT_TRUE(unidade.contains(QStringLiteral("MARIA SOUZA")));
}

} // namespace
} // namespace velta::test
