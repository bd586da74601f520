/*
 * Checks the goals of the multi-year plan: what was foreseen, what was realised this year, and
 * what was realised so far by adding the plan years that have a database. The fixture always
 * supplies 2023, while the database of 2022 is created only by the tests that want it, before the
 * quadro is opened. The cases therefore differ in which years are read as well as in the unit
 * filter.
 */
#include "annexes/quadro_objetivo_ppa.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

// Goal 3 is of 2022 only, with no program in this exercise's plan; goal 1
// adds its 2022 realisation read from the database of 2022 to this year's.
const LinhaEsperada kMetaExtinta = {{"TMPCODPROG", "9"},       {"TMPPROGRAMA", ""},
                                    {"TMPSEQUENCIAL", "0003"}, {"TMPDESCRICAO", "META EXTINTA"},
                                    {"TMPPREVISAOPPA", "10"},  {"TMPREALIZADOATUAL", "0"},
                                    {"TMPREALIZADOATE", "7"},  {"TMPPERCREALIZADO", "70"}};
// The 350 realised so far is this year's 150 plus 200 from the database of 2022, and 350 of 1000
// foreseen is 35 per cent. When 2022 is absent the same goal shows 150 and 15 per cent.
const LinhaEsperada kConsultas = {{"TMPPROGRAMA", "0001"},
                                  {"TMPNOME", "SAUDE PARA TODOS"},
                                  {"TMPORGAO", "010101 - SECRETARIA DE SAUDE"},
                                  {"TMPOBJETIVO", "AMPLIAR O ACESSO A SAUDE"},
                                  {"TMPSEQUENCIAL", "0001"},
                                  {"TMPDESCRICAO", "CONSULTAS REALIZADAS"},
                                  {"TMPUNIDADE", "UNIDADE"},
                                  {"TMPPREVISAOPPA", "1000"},
                                  {"TMPREALIZADOATUAL", "150"},
                                  {"TMPREALIZADOATE", "350"},
                                  {"TMPPERCREALIZADO", "35"}};
// Nothing is foreseen for this goal, so the percentage must be 0 although 3 were realised: there
// is no forecast to divide by.
const LinhaEsperada kObras = {
    {"TMPPROGRAMA", "0002"},   {"TMPORGAO", "020201 - SECRETARIA DE OBRAS"},
    {"TMPSEQUENCIAL", "0002"}, {"TMPUNIDADE", "PERCENTUAL"},
    {"TMPPREVISAOPPA", "0"},   {"TMPREALIZADOATUAL", "3"},
    {"TMPREALIZADOATE", "3"},  {"TMPPERCREALIZADO", "0"}};

struct Caso
{
    const char* nome;
    bool comAnterior;
    const char* secretaria;
    // Years whose database was actually read, in ascending order; years of the plan without a
    // database are left out and raise no error.
    QList<int> anos;
    std::vector<LinhaEsperada> linhas;
};

// Without the 2022 database the extinct goal disappears, since it is known only from there. It is
// also absent under unit 010101, even with that database present.
const Caso kCasos[] = {
    {"com_2022", true, "000000", {2022, 2023}, {kMetaExtinta, kConsultas, kObras}},
    {"sem_2022",
     false,
     "000000",
     {2023},
     {{{"TMPSEQUENCIAL", "0001"},
       {"TMPREALIZADOATUAL", "150"},
       {"TMPREALIZADOATE", "150"},
       {"TMPPERCREALIZADO", "15"}},
      kObras}},
    {"unidade", true, "010101", {2022, 2023}, {kConsultas}},
};

using ObjetivoPPA = ExercicioDeTeste<::testing::TestWithParam<Caso>>;

TEST_P(ObjetivoPPA, GoalsAddTheRealisationOfEachPlanYearFromItsOwnDatabase)
{
    const Caso& caso = GetParam();
    if (caso.comAnterior)
        bancoAnterior(instalacao);
    TdmObjetivoPPA q(*dm);
    q.Ano = QStringLiteral("2023");
    q.Secretaria = QLatin1String(caso.secretaria);
    q.Abre();
    // The plan covers four years, 2022 to 2025. The last two are never in the expected years read,
    // as they come after the exercise of 2023.
    EXPECT_EQ(q.PrimeiroAnoPPA(), 2022);
    EXPECT_EQ(q.UltimoAnoPPA(), 2025);
    EXPECT_EQ(q.AnosLidos(), caso.anos);
    confereLinhas(q.Linhas(), caso.linhas);
}

// The name becomes part of the test's name, so googletest requires it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Exercicios, ObjetivoPPA, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ObjetivoPPA, AfterThePlanOnlyItsFourYearsAreRead)
{
    // The plan now ends in 2021, before the exercise. The list must be empty even though the
    // database of 2023 exists, because 2023 lies outside the plan.
    instalacao.executa("UPDATE PPA_CADASTRO SET ANOINI = 2018");
    TdmObjetivoPPA q(*dm);
    q.Ano = QStringLiteral("2023");
    q.Abre();
    // 2018 to 2021 have no database here
    EXPECT_TRUE(q.AnosLidos().isEmpty());
    EXPECT_TRUE(q.Linhas().empty());
}

TEST_F(ObjetivoPPA, PrintsOneProgramPerPageWithItsGoals)
{
    bancoAnterior(instalacao);
    TdmObjetivoPPA q(*dm);
    q.Ano = QStringLiteral("2023");
    q.ArquivoSaida = instalacao.base() + QStringLiteral("quadro122.pdf");
    q.Imprime();
    guardaAmostra(q.ArquivoSaida);
    confereLegivel(q.ArquivoSaida);
    const QString texto = pdf::text(q.ArquivoSaida);
    for (const char* t :
         {"QUADRO 1.2.2 - OBJETIVO", "PREFEITURA MUNICIPAL DE TESTE", "IDENTIFICAÇÃO DO OBJETIVO",
          "AMPLIAR O ACESSO A SAUDE", "METAS QUANTITATIVAS NÃO REGIONALIZADAS", "a) Prevista 2025",
          "b) Realizada em 2023", "c) Realizada até 2023", "d) Realização (c/a)",
          "CONSULTAS REALIZADAS", "350", "META EXTINTA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    // The three goals belong to three programs, 9, 0001 and 0002, and each program takes a page.
    EXPECT_EQ(pdf::pageCount(q.ArquivoSaida), 3);
}

} // namespace
} // namespace velta::test
