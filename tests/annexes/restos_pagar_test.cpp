#include "annexes/quadro_restos_pagar.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

using RestosPagar = ExercicioDeTeste<>;

// Every resto inscribed at the end of 2023 on a budget ficha, even with
// nothing to pay, and the restos of earlier exercises still open; worked
// out by hand from the fixture exercise.
TEST_F(RestosPagar, ListsTheYearsRestosAndTheOpenOnesOfEarlierYears)
{
    TdmAnexoRestos q(*dm);
    q.Abre();
    EXPECT_EQ(q.Ano, QStringLiteral("2023"));
    confereLinhas(q.Linhas(),
                  {{{"TIPO", "ANT"},
                    {"NEMPG", "0014/2022"},
                    {"FORNECEDOR", "FORNECEDOR UM"},
                    {"INSCRITOPR", "500"},
                    {"INSCRITONP", "0"},
                    {"PAGOPROCESSADO", "200"},
                    {"CANCPROCESSADO", "0"},
                    {"SALDO", "300"}},
                   {{"TIPO", "ATU"},
                    {"NEMPG", "0001/2023"},
                    {"FONTEREC", "1.001"},
                    {"CFPRO", "10.301.0001.2001"},
                    {"CATEC", "3.3.90.30.00"},
                    {"INSCRITOPR", "150"},
                    {"INSCRITONP", "200"},
                    {"SALDO", "350"}},
                   {{"NEMPG", "0002/2023"}, {"INSCRITOPR", "200"}, {"SALDO", "200"}},
                   {{"NEMPG", "0007/2023"}, {"INSCRITOPR", "1000"}, {"INSCRITONP", "899999000"}},
                   {{"NEMPG", "0008/2023"}, {"INSCRITONP", "90"}},
                   {{"NEMPG", "0009/2023"}, {"INSCRITONP", "50"}, {"FORNECEDOR", ""}}});

    // an entity, a former unit
    TdmAnexoRestos e(*dm);
    e._CodEmp = QStringLiteral("02");
    e.Abre();
    EXPECT_EQ(e.Linhas().size(), 1u);
    TdmAnexoRestos u(*dm);
    u._CodSec = QStringLiteral("010101");
    u.Abre();
    confereLinhas(u.Linhas(), {{{"NEMPG", "0014/2022"}}});
}

TEST_F(RestosPagar, PrintsConsolidatedWithTheGrandTotal)
{
    TdmAnexoRestos q(*dm);
    q.ArquivoSaida = instalacao.base() + QStringLiteral("rp.pdf");
    q.Imprime();
    guardaAmostra(q.ArquivoSaida);
    confereLegivel(q.ArquivoSaida);
    const QString texto = pdf::text(q.ArquivoSaida);
    for (const char* t : {"RELAÇÃO DE RESTOS A PAGAR DO EXERCÍCIO", "EXERCÍCIO : 2023",
                          "ENTIDADE: CONSOLIDADO", "PRESTAÇÃO DE CONTAS DO EXERCÍCIO DE 2023",
                          "PREFEITURA MUNICIPAL DE TESTE", "FORNECEDOR UM", "Objeto:",
                          "MATERIAL DE CONSUMO", "Total Geral", "1.850,00", "899.999.340,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}

} // namespace
} // namespace velta::test
