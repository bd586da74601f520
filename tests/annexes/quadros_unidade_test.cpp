#include "annexes/quadro_programacao_despesas.h"
#include "annexes/quadro_restos_anteriores.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "support/pdf_tools.h"

#include <functional>
#include <gtest/gtest.h>

namespace velta::test {
namespace {

// Rows of a quadro under a choice of entity and unit, worked out by hand
// from the fixture exercise.
const LinhaEsperada kNaoProcessados2023 = {{"TIPO", "0"},         {"ANO", "2023"},
                                           {"MONTANTE", "150"},   {"PAGAMENTO", "0"},
                                           {"CANCELAMENTO", "0"}, {"SALDO", "150"}};
const LinhaEsperada kNaoProcessados2022 = {{"TIPO", "0"},         {"ANO", "2022"},
                                           {"MONTANTE", "70"},    {"PAGAMENTO", "0"},
                                           {"CANCELAMENTO", "5"}, {"SALDO", "65"}};
// 0014/2022 and 0015/2022, wholly cancelled
const LinhaEsperada kProcessados2023 = {{"TIPO", "1"},           {"ANO", "2023"},
                                        {"MONTANTE", "800"},     {"PAGAMENTO", "0"},
                                        {"CANCELAMENTO", "300"}, {"SALDO", "500"}};
const LinhaEsperada kProcessados2022 = {{"TIPO", "1"},         {"ANO", "2022"},
                                        {"MONTANTE", "80"},    {"PAGAMENTO", "50"},
                                        {"CANCELAMENTO", "0"}, {"SALDO", "30"}};

const LinhaEsperada kSaude = {
    {"PODER", "01"},        {"UNIDADE", "01"}, {"NOME", "SECRETARIA DE SAUDE"},
    {"DOT31", ""},          {"TOT31", ""},     {"DOT33", "900001200"},
    {"SUP33", "100"},       {"ESP33", ""},     {"RED33", "30"},
    {"TOT33", "900001270"}, {"DOT44", ""},     {"DOT99", "75"},
    {"RED99", "25"},        {"TOT99", "50"}};
// a special credit is no part of the final appropriation
const LinhaEsperada kObras = {{"PODER", "02"},    {"NOME", "SECRETARIA DE OBRAS"},
                              {"DOT33", "250.5"}, {"SUP33", "10"},
                              {"RED33", ""},      {"TOT33", "260.5"},
                              {"DOT44", "540"},   {"SUP44", "20"},
                              {"ESP44", "60"},    {"RED44", ""},
                              {"TOT44", "560"},   {"DOT99", ""},
                              {"TOT99", ""}};

const CasoQuadro kCasos[] = {
    {"restos_consolidado",
     &cria<TdmRestosExercAnterior>,
     "00",
     "000000",
     {kNaoProcessados2023, kNaoProcessados2022, kProcessados2023, kProcessados2022}},
    {"restos_entidade_1",
     &cria<TdmRestosExercAnterior>,
     "01",
     "000000",
     {kNaoProcessados2023, kNaoProcessados2022, kProcessados2023, kProcessados2022}},
    {"restos_entidade_2", &cria<TdmRestosExercAnterior>, "02", "000000", {}},
    {"restos_unidade_010101",
     &cria<TdmRestosExercAnterior>,
     "00",
     "010101",
     {kNaoProcessados2023, kProcessados2023, kProcessados2022}},
    // by the older code of the organ and unit
    {"restos_unidade_020201", &cria<TdmRestosExercAnterior>, "00", "020201", {kNaoProcessados2022}},
    {"programacao_consolidado", &cria<TdmProgramacaoDespesas>, "00", "000000", {kSaude, kObras}},
    {"programacao_entidade_2", &cria<TdmProgramacaoDespesas>, "02", "000000", {kObras}},
    {"programacao_unidade_010101", &cria<TdmProgramacaoDespesas>, "00", "010101", {kSaude}},
};

using QuadrosUnidade = ExercicioDeTeste<::testing::TestWithParam<CasoQuadro>>;

TEST_P(QuadrosUnidade, RowsMatchTheExercise)
{
    confereQuadro(*dm, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Filtros, QuadrosUnidade, ::testing::ValuesIn(kCasos), nomeDoCaso);

TEST_F(QuadrosUnidade, PrintTheirTitlesCaptionsAndFigures)
{
    const ImpressoQuadro casos[] = {
        {"quadro43.pdf",
         &cria<TdmRestosExercAnterior>,
         {"QUADRO 4.3 - RESTOS A PAGAR INSCRITOS EM EXERCÍCIOS ANTERIORES",
          "PREFEITURA MUNICIPAL DE TESTE", "Restos a Pagar Não Processados",
          "Restos a Pagar Processados", "Ano de Inscrição", "Saldo a Pagar", "2023", "150,00",
          "65,00", "30,00"}},
        {"quadro211.pdf",
         &cria<TdmProgramacaoDespesas>,
         {"QUADRO 2.1.1 - PROGRAMAÇÃO DE DESPESAS", "SECRETARIA DE SAUDE", "SECRETARIA DE OBRAS",
          "Grupos de Despesa Correntes", "Grupos de Despesa Capital", "9 - Reserva de Contingência",
          "DOTAÇÃO INICIAL", "Dotação Final Exercício Atual (A)", "900.001.270,00", "560,00",
          "250,50"}},
    };
    for (const ImpressoQuadro& c : casos)
        confereImpresso(*dm, instalacao.base(), c);
}

} // namespace
} // namespace velta::test
