/*
 * Compares the quadro of expenses by group and element with lines worked out by hand, for several
 * combinations of entity and unit. A parameterised test opens the quadro with the filters of a
 * case, checks its lines in order, and then adds up the elements under each group's total. A
 * separate test prints the unfiltered quadro and checks texts and their order in the PDF.
 */
#include "annexes/quadro_despesas_grupo.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

// A line of the quadro: unit, code, text and the five figures.
struct Linha
{
    const char* unidade;
    const char* codigo;
    const char* texto;
    const char* empenhado;
    const char* liquidado;
    const char* pago;
    const char* restos;
    const char* restosAnt;
};

// Worked out by hand from the fixture exercise.
const std::vector<Linha> kSaude = {
    {"010101", "3.1.00.00", "1. Despesas de Pessoal", "0", "0", "0", "0", "185"},
    {"010101", "3.1.90.11", "3.1.90.11", "0", "0", "0", "0", "185"},
    {"010101", "3.3.00.00", "3. Outras Despesas Correntes", "900000740", "1420", "770", "899999340",
     "30"},
    // the largest first, by the amount and not by its text
    {"010101", "3.3.90.39", "3.3.90.39", "900000000", "1000", "500", "0", "0"},
    {"010101", "3.3.90.30", "3.3.90.30", "600", "400", "250", "0", "0"},
    // every further row: two elements, the restos inscribed of all four and
    // the resto of 2022 of 3.3.90.30
    {"010101", "3.3.**.**", "3.3.**.**", "140", "20", "20", "899999340", "30"},
};
const std::vector<Linha> kObras = {
    {"020201", "3.3.00.00", "3. Outras Despesas Correntes", "200", "200", "0", "0", "0"},
    {"020201", "3.3.90.39", "3.3.90.39", "200", "200", "0", "0", "0"},
    // two elements: no lumped line
    {"020201", "4.4.00.00", "4. Investimentos", "340", "340", "340", "0", "0"},
    {"020201", "4.4.90.51", "4.4.90.51", "300", "300", "300", "0", "0"},
    {"020201", "4.4.90.52", "4.4.90.52", "40", "40", "40", "0", "0"},
};

std::vector<Linha> junta(std::vector<Linha> a, const std::vector<Linha>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Caso
{
    const char* nome;
    const char* entidade;
    const char* secretaria;
    std::vector<Linha> linhas;
};

// Entity "00" and unit "000000" stand for no filter. Filters combine: unit 010101 belongs to
// entity 01, so asking for it under entity 02 gives no lines. The names become part of the gtest
// names, so they must differ and keep to letters, digits and underscores.
const Caso kCasos[] = {
    {"consolidado", "00", "000000", junta(kSaude, kObras)},
    {"entidade_1", "01", "000000", kSaude},
    {"entidade_2", "02", "000000", kObras},
    {"unidade_010101", "00", "010101", kSaude},
    {"entidade_2_unidade_010101", "02", "010101", {}},
};

using DespesasPorGrupo = ExercicioDeTeste<::testing::TestWithParam<Caso>>;

// The parse result is dereferenced unchecked, so the texts in the tables above must be valid
// amounts.
Currency c(const char* v)
{
    return *Currency::parse(QString::fromLatin1(v));
}

TEST_P(DespesasPorGrupo, LinesPerUnitGroupAndElementMatchTheExercise)
{
    const Caso& caso = GetParam();
    TdmDespesasPorGrupo q(*dm);
    q.Ano = QStringLiteral("2023");
    q.Entidade = QLatin1String(caso.entidade);
    q.Secretaria = QLatin1String(caso.secretaria);
    q.Abre();
    // An ASSERT, because the loop below indexes the quadro's lines up to the expected size and
    // would run past the end of a shorter list.
    ASSERT_EQ(q.Linhas().size(), caso.linhas.size());
    for (std::size_t i = 0; i < caso.linhas.size(); ++i) {
        const LinhaQuadro& l = q.Linhas()[i];
        const Linha& e = caso.linhas[i];
        EXPECT_EQ(l.texto(QStringLiteral("TMPGRUPO")).toStdString(), e.unidade) << i;
        EXPECT_EQ(l.texto(QStringLiteral("TMPCATEC")).toStdString(), e.codigo) << i;
        EXPECT_EQ(l.texto(QStringLiteral("TMPCATECDESC")).toStdString(), e.texto) << i;
        EXPECT_EQ(l.valor(QStringLiteral("TMPEMPENHADO")), c(e.empenhado)) << e.codigo;
        EXPECT_EQ(l.valor(QStringLiteral("TMPLIQUIDADO")), c(e.liquidado)) << e.codigo;
        EXPECT_EQ(l.valor(QStringLiteral("TMPPAGO")), c(e.pago)) << e.codigo;
        EXPECT_EQ(l.valor(QStringLiteral("TMPRESTOS")), c(e.restos)) << e.codigo;
        EXPECT_EQ(l.valor(QStringLiteral("TMPRESTOSANT")), c(e.restosAnt)) << e.codigo;
        EXPECT_EQ(
            l.texto(QStringLiteral("TMPTIPODESC")),
            QString::fromLatin1(e.codigo[0] == '3' ? "DESPESAS CORRENTES" : "DESPESAS DE CAPITAL"));
    }
    // each group's total is the sum of its other lines
    for (std::size_t i = 0; i < q.Linhas().size(); ++i) {
        const LinhaQuadro& total = q.Linhas()[i];
        if (!total.texto(QStringLiteral("TMPCATEC")).endsWith(QLatin1String(".00.00")))
            continue;
        Currency soma;
        // Adds the lines after a total until the next code ending in ".00.00". The lumped
        // "3.3.**.**" doesn't end that way, so it counts: 900000000 + 600 + 140 = 900000740. Units
        // aren't compared here; the scan stops at a new unit because its first line is again a
        // group total.
        for (std::size_t k = i + 1;
             k < q.Linhas().size() &&
             !q.Linhas()[k].texto(QStringLiteral("TMPCATEC")).endsWith(QLatin1String(".00.00"));
             ++k)
            soma = soma + q.Linhas()[k].valor(QStringLiteral("TMPEMPENHADO"));
        EXPECT_EQ(soma, total.valor(QStringLiteral("TMPEMPENHADO"))) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Filtros, DespesasPorGrupo, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// Uses the parameterised fixture through TEST_F, so it runs once and GetParam() can't be called in
// it. Entidade and Secretaria keep their initial values, with which both units must be printed.
TEST_F(DespesasPorGrupo, PrintsUnitsKindsAndGroupLines)
{
    TdmDespesasPorGrupo q(*dm);
    q.Ano = QStringLiteral("2023");
    q.ArquivoSaida = instalacao.base() + QStringLiteral("quadro2122.pdf");
    q.Imprime();
    guardaAmostra(q.ArquivoSaida);
    confereLegivel(q.ArquivoSaida);
    const QString texto = pdf::text(q.ArquivoSaida);
    for (const char* t :
         {"PREFEITURA MUNICIPAL DE TESTE",
          "QUADRO 2.1.2.2 - DESPESAS POR GRUPO E ELEMENTO DE DESPESA",
          "Unidade Orçamentária:", "SECRETARIA DE SAUDE", "SECRETARIA DE OBRAS",
          "DESPESAS CORRENTES", "DESPESAS DE CAPITAL", "3. Outras Despesas Correntes", "3.3.**.**",
          "900.000.740,00", "899.999.340,00", "Exerc.Anterior", "RP Não Processados"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    // the total line of the group comes before its largest element
    EXPECT_LT(texto.indexOf(QStringLiteral("900.000.740,00")),
              texto.indexOf(QStringLiteral("900.000.000,00")));
    // indexOf gives -1 for a missing text, which on the left side would pass as "comes before".
    // The comparison above covers that: it has the same amount on its right side, and no position
    // is below -1.
    EXPECT_LT(texto.indexOf(QStringLiteral("900.000.000,00")),
              texto.indexOf(QStringLiteral("600,00")));
}

} // namespace
} // namespace velta::test
