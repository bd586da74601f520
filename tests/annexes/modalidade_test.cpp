/*
 * Compares the expenses by bidding modality, one row per unit, with rows worked out by hand, and
 * then checks the printed page. The shared fixture supplies the exercise and the data module. The
 * parameterised test runs once per choice of entity and unit through confereQuadro, and a plain
 * test on the same fixture prints the quadro.
 */
#include "annexes/quadro_modalidade.h"
#include "data/dm.h"
#include "exercicio_quadros.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

// Worked out by hand: a convite of travel allowances counts in l) only, a
// concorrência and a commitment without a bidding text in "5. Outros", the
// row of entity 2 replaces entity 1's for the same unit, modality and year,
// and a modality the quadro does not print (01C) is not read.
const LinhaEsperada kSaude = {{"PODER", "01"},       {"NOME", "SECRETARIA DE SAUDE"},
                              {"LiqA", "400"},       {"PagA", "250"},
                              {"LiqAntA", "222"},    {"PagAntA", "200"},
                              {"LiqOutA", "50"},     {"PagOutA", "40"},
                              {"LiqB", ""},          {"LiqH", "1000"},
                              {"PagH", "500"},       {"LiqL", "20"},
                              {"PagL", "20"},        {"OutL", "0"},
                              {"OutP", "0"},         {"ModLiqT", "400"},
                              {"ModLiqAntT", "222"}, {"ModLiqOutT", "50"},
                              {"ConLiqT", "1000"},   {"PagLiqT", "20"},
                              {"TotalL", "1420"},    {"TotalP", "770"},
                              {"TotalAntL", "222"},  {"TotalOutL", "50"},
                              {"TotalAntP", "200"}};
// The totals build on each other: ModLiqT is 40 + 200 = 240, TotalL adds the 300 of OutL to give
// 540, and TotalP is 40 + 0 + 300 = 340. The health row works likewise, with 400 + 1000 + 20 =
// 1420 in TotalL.
const LinhaEsperada kObras = {{"PODER", "02"},    {"NOME", "SECRETARIA DE OBRAS"},
                              {"LiqB", "40"},     {"PagB", "40"},
                              {"LiqD", "200"},    {"PagD", "0"},
                              {"OutL", "300"},    {"OutP", "300"},
                              {"LiqAntK", "70"},  {"PagLiqAntT", "70"},
                              {"ModLiqT", "240"}, {"TotalL", "540"},
                              {"TotalP", "340"},  {"TotalAntL", "70"}};

// Rows are given in the order expected, unit 01 before unit 02. Each entry carries a pointer to a
// factory instead of a quadro, because the data module it needs exists only once SetUp has run.
const CasoQuadro kCasos[] = {
    {"consolidado", &cria<TdmModalidadeContratacao>, "00", "000000", {kSaude, kObras}},
    {"entidade_1", &cria<TdmModalidadeContratacao>, "01", "000000", {kSaude}},
    {"unidade_020201", &cria<TdmModalidadeContratacao>, "00", "020201", {kObras}},
};

using Modalidade = ExercicioDeTeste<::testing::TestWithParam<CasoQuadro>>;

TEST_P(Modalidade, UnitsByModalityWithThePreviousExercisesTypedIn)
{
    confereQuadro(*dm, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Filtros, Modalidade, ::testing::ValuesIn(kCasos), nomeDoCaso);

// A plain test on a parameterised fixture runs once and has no parameter, so GetParam() must not
// be called here. The amounts looked for, 1.420,00 and 222,00, are TotalL and TotalAntL of the
// health unit.
TEST_F(Modalidade, PrintsUnderTheClientsHeading)
{
    confereImpresso(*dm, instalacao.base(),
                    {"quadro2121.pdf",
                     &cria<TdmModalidadeContratacao>,
                     {"QUADRO 2.1.2.1 - DESPESAS POR MODALIDADE DE CONTRATAÇÃO",
                      "PREFEITURA MUNICIPAL DE TESTE", "RUA DAS FLORES, 10", "Despesa Liquidada",
                      "Exerc.Anterior", "Outros Exerc", "1. Mod.de Licitação (a+b+c+d+e+f)",
                      "c) Concorrência", "6. Total ( 1+2+3+4+5)", "1.420,00", "222,00"}});
}

} // namespace
} // namespace velta::test
