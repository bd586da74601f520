/*
 * Checks three boards of actions, TdmAcoesOFSS, TdmAcoesNPrevistas and TdmAcoesOI, on the exercise
 * as it comes, without the subtitles that other tests add to it. Each entry of kCasos pairs a
 * board and its filters with the rows expected, and one parametrized test hands it to
 * confereQuadro; a second test prints the three boards and looks for known texts in them. The
 * expected rows are shared between cases, so changing one constant affects each case that lists
 * it.
 */
#include "annexes/quadro_acoes.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "support/pdf_tools.h"

#include <functional>
#include <gtest/gtest.h>

namespace velta::test {
namespace {

// The actions of the fixture exercise with their figures, worked out by
// hand; a figure not named is zero.
const LinhaEsperada kAtencaoBasica = {{"PROGRAMA", "0001"},
                                      {"PROJATIV", "2001"},
                                      {"CODLO", "010101"},
                                      {"TIPO", "Atividade"},
                                      {"NOMEPROJATIV", "ATENCAO BASICA"},
                                      {"NOMEUNIDADE", "SECRETARIA DE SAUDE"},
                                      {"INDICADOR", "CONSULTAS"},
                                      {"UNIDADE", "UNIDADE"},
                                      {"OBJETIVO", "AMPLIAR O ACESSO A SAUDE"},
                                      {"INICIATIVA", "CUIDAR DA SAUDE DE TODOS"},
                                      {"VLR_DOT_INICIAL", "900"},
                                      {"VLR_DOT_FINAL", "1070"},
                                      {"VLR_EMP", "600"},
                                      {"VLR_LIQ", "400"},
                                      {"VLR_PAGO", "250"},
                                      {"VLR_INSC_PROC", "150"},
                                      {"VLR_INSC_NPROC", "200"},
                                      {"VLR_POSICAO", "120"},
                                      {"VLR_LIQ_RESTO", "40"},
                                      {"VLR_CANC_RESTO", "20"},
                                      {"META_PREVISTA", "100"},
                                      {"META_REPROGRAMADA", "120"},
                                      {"META_REALIZADA", "80"}};
// no goal: "NÃO POSSUI"
const LinhaEsperada kVias = {
    {"PROGRAMA", "0002"},        {"PROJATIV", "2002"},      {"CODLO", "020201"},
    {"INDICADOR", "NÃO POSSUI"}, {"UNIDADE", "NÃO POSSUI"}, {"VLR_DOT_INICIAL", "250.5"},
    {"VLR_DOT_FINAL", "260.5"},  {"VLR_EMP", "200"},        {"VLR_LIQ", "200"},
    {"VLR_PAGO", "0"},           {"VLR_INSC_PROC", "200"},  {"VLR_INSC_NPROC", "0"},
    {"META_PREVISTA", "0"}};
// Restos with no budget in the year, which is what brings this action into the board of actions
// not foreseen as well. Its 30 here and the 70 below stay in separate rows because the unit code
// differs.
const LinhaEsperada kRestos010101 = {{"PROGRAMA", "0003"},  {"PROJATIV", "2003"},
                                     {"CODLO", "010101"},   {"TIPO", "Operação Especial"},
                                     {"VLR_POSICAO", "30"}, {"VLR_DOT_FINAL", "0"}};
// the same action under the older code of a unit
const LinhaEsperada kRestos020100 = {{"PROGRAMA", "0003"},
                                     {"PROJATIV", "2003"},
                                     {"CODLO", "020100"},
                                     {"NOMEUNIDADE", ""},
                                     {"VLR_POSICAO", "70"}};
// an action of the plan alone, without a register of its own
const LinhaEsperada kSoPlano = {{"PROGRAMA", "0004"},          {"PROJATIV", "2004"},
                                {"TIPO", "Operação Especial"}, {"NOMEPROJATIV", ""},
                                {"INDICADOR", "NÃO POSSUI"},   {"VLR_DOT_FINAL", "0"}};
// a program without a register: empty name and objective
const LinhaEsperada kSemPrograma010101 = {{"PROGRAMA", "0009"},
                                          {"NOMEPROGRAMA", ""},
                                          {"OBJETIVO", ""},
                                          {"CODLO", "010101"},
                                          {"VLR_DOT_INICIAL", "0"},
                                          {"VLR_DOT_FINAL", "900000250"},
                                          {"VLR_EMP", "900000170"},
                                          {"VLR_LIQ", "1020"},
                                          {"VLR_PAGO", "20"},
                                          {"VLR_INSC_PROC", "1000"},
                                          {"VLR_INSC_NPROC", "899999140"}};
// All of the 40 committed is liquidated and paid, so nothing is carried over, and the 60 left of
// the budget of 100 show in no other figure.
const LinhaEsperada kSemPrograma020201 = {
    {"PROGRAMA", "0009"}, {"CODLO", "020201"}, {"VLR_DOT_FINAL", "100"}, {"VLR_EMP", "40"},
    {"VLR_LIQ", "40"},    {"VLR_PAGO", "40"},  {"VLR_INSC_NPROC", "0"}};
// Shares program 0001 with kAtencaoBasica but belongs to the investment board, so it must appear
// in none of the OFSS lists. Its execution is read from a column of its own, VLR_LIQ_OI.
const LinhaEsperada kHospital = {
    {"PROGRAMA", "0001"},        {"PROJATIV", "1001"},    {"CODLO", "020201"},
    {"TIPO", "Projeto"},         {"INDICADOR", "LEITOS"}, {"VLR_DOT_INICIAL", "500"},
    {"VLR_DOT_FINAL", "520"},    {"VLR_LIQ_OI", "300"},   {"META_PREVISTA", "10"},
    {"META_REPROGRAMADA", "12"}, {"META_REALIZADA", "0"}};

// The unit filter does not act alike on the boards. For unit 010101 the OFSS board also lists the
// restos under code 020100, but the board of actions not foreseen keeps just the 30 whose own
// CODLO is 010101. ATENCAO BASICA has restos of 120 and still stays out of the latter, as it has a
// ficha. The five OFSS rows of entity 1 and the two of entity 2 give the seven consolidated ones.
// An empty list stands for a board without rows.
const CasoQuadro kCasos[] = {
    {"ofss_consolidado",
     &cria<TdmAcoesOFSS>,
     "00",
     "000000",
     {kAtencaoBasica, kVias, kRestos010101, kRestos020100, kSoPlano, kSemPrograma010101,
      kSemPrograma020201}},
    {"ofss_entidade_1",
     &cria<TdmAcoesOFSS>,
     "01",
     "000000",
     {kAtencaoBasica, kRestos010101, kRestos020100, kSoPlano, kSemPrograma010101}},
    {"ofss_entidade_2", &cria<TdmAcoesOFSS>, "02", "000000", {kVias, kSemPrograma020201}},
    // restos go by the unit of the ficha they stand on
    {"ofss_unidade_010101",
     &cria<TdmAcoesOFSS>,
     "00",
     "010101",
     {kAtencaoBasica, kRestos010101, kRestos020100, kSoPlano, kSemPrograma010101}},
    // an action with a ficha is foreseen, whatever its restos
    {"nao_previstas_consolidado",
     &cria<TdmAcoesNPrevistas>,
     "00",
     "000000",
     {{{"CODLO", "010101"}, {"VLR_POSICAO", "30"}, {"META_REALIZADA", "0"}},
      {{"CODLO", "020100"}, {"VLR_POSICAO", "70"}}}},
    {"nao_previstas_unidade",
     &cria<TdmAcoesNPrevistas>,
     "00",
     "010101",
     {{{"CODLO", "010101"}, {"VLR_POSICAO", "30"}}}},
    {"nao_previstas_entidade_2", &cria<TdmAcoesNPrevistas>, "02", "000000", {}},
    {"oi_consolidado", &cria<TdmAcoesOI>, "00", "000000", {kHospital}},
    {"oi_entidade_1", &cria<TdmAcoesOI>, "01", "000000", {}},
};

using Acoes = ExercicioDeTeste<::testing::TestWithParam<CasoQuadro>>;

// The board's type comes with the case, through the cria function in it, so one test body serves
// all three boards.
TEST_P(Acoes, ActionsAndFiguresMatchTheExercise)
{
    confereQuadro(*dm, GetParam());
}

// A new entry in kCasos becomes a test of its own here, with nothing else to register.
INSTANTIATE_TEST_SUITE_P(Filtros, Acoes, ::testing::ValuesIn(kCasos), nomeDoCaso);

// TEST_F on a parametrized fixture runs once and outside the instantiation above. GetParam has no
// value here and must not be called, which is why the cases are a local array.
TEST_F(Acoes, PrintTheirBlocksInLandscape)
{
    // The amounts are the figures of the expected rows as printed, with a point for thousands and
    // a decimal comma: 1070 becomes 1.070,00 and 899999140 becomes 899.999.140,00. A changed
    // figure in the exercise has to be changed in both forms. The 70,00 is the row under the older
    // unit code 020100, which the consolidated print must include.
    const ImpressoQuadro casos[] = {
        {"quadro1311.pdf",
         &cria<TdmAcoesOFSS>,
         {"QUADRO 1.3.1.1 - AÇÕES OFSS", "Identificação da Ação", "ATENCAO BASICA",
          "CUIDAR DA SAUDE DE TODOS", "Lei Orçamentária 2023", "Restos a Pagar inscritos 2023",
          "Execução Física", "NÃO POSSUI", "1.070,00", "899.999.140,00", "( X ) Não",
          "Valor em 31/12/2014"}},
        {"quadro1313.pdf",
         &cria<TdmAcoesNPrevistas>,
         {"QUADRO 1.3.1.3 - AÇÕES NÃO PREVISTAS LOA 2023 - RESTOS A PAGAR - OFSS", "ACAO DE RESTOS",
          "70,00", "Exemplo na União: PAC"}},
        {"quadro1314.pdf",
         &cria<TdmAcoesOI>,
         {"QUADRO 1.3.1.4 - AÇÕES DO ORÇAMENTO DE INVESTIMENTO", "CONSTRUCAO DE HOSPITAL",
          "Valor Realizado", "520,00", "300,00", "Idem, Brasil sem Miséria"}},
    };
    // All three go to the same folder, so each needs a file name of its own.
    for (const ImpressoQuadro& c : casos)
        confereImpresso(*dm, instalacao.base(), c);
}

} // namespace
} // namespace velta::test
