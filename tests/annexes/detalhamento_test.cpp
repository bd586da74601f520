/*
 * Checks the quadro that details the expense budget ficha by ficha. The first test opens it under
 * different filters, compares the order of the fichas, then the figures of three chosen ones, and
 * sets the quadro's totals against sums made by the database. Ordinary fichas come from Linhas()
 * and extra-budget ones from FichasExtras(), both filled by Abre(). The second test prints the
 * quadro and looks for its texts in the PDF.
 */
#include "annexes/quadro_detalhamento_despesa.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

QStringList fichas(const std::vector<LinhaQuadro>& linhas)
{
    QStringList f;
    for (const LinhaQuadro& l : linhas)
        f << l.texto(QStringLiteral("FICHA"));
    return f;
}

// Two figures follow from others: APAGAR is committed less paid, 600 - 250 = 350, and
// SALDO_FICHA_ATUAL is the current budget less committed, 1070 - 600 = 470. LIQ_ATUAL and
// LIQ_PERIODO have different amounts here, 400 and 200, so a mix-up of the two would show.
const LinhaEsperada kFicha1 = {{"FICHA", "1"},
                               {"NUNIDADE", "SECRETARIA DE SAUDE"},
                               {"NPODER", "PODER EXECUTIVO"},
                               {"NORGAO", "GABINETE"},
                               {"NACAO", "ATENCAO BASICA"},
                               {"DOTACAO_INICIAL", "900"},
                               {"DOTAC_ATUAL", "1070"},
                               {"EMP_PERIODO", "600"},
                               {"LIQ_ATUAL", "400"},
                               {"LIQ_PERIODO", "200"},
                               {"PAGO_PERIODO", "250"},
                               {"APAGAR", "350"},
                               {"ALTERACAOMAISTOTAL", "100"},
                               {"ALTERACAOMENOSTOTAL", "30"},
                               {"SALDO_FICHA_ATUAL", "470"}};
// a reinforcement counts in its ficha's commitment
const LinhaEsperada kFicha8 = {{"FICHA", "8"},         {"EMP_PERIODO", "70"}, {"LIQ_ATUAL", "20"},
                               {"PAGO_PERIODO", "20"}, {"APAGAR", "50"},      {"LIQ_PERIODO", "0"},
                               {"DOTAC_ATUAL", "100"}};
// no commitment, payment or initial budget: zeros
const LinhaEsperada kFicha11 = {{"FICHA", "11"},       {"DOTACAO_INICIAL", "0"},
                                {"DOTAC_ATUAL", "60"}, {"EMP_PERIODO", "0"},
                                {"PAGO_PERIODO", "0"}, {"APAGAR", "0"}};

using Detalhamento = ExercicioDeTeste<>;

TEST_F(Detalhamento, OrdinaryFichasByUnitAndCodeWithTheirFigures)
{
    // Without a unit, the extra-budget fichas 4, 5 and 8001 are kept out of Linhas() and make up
    // the 3 extras. With unit 010101 both datasets hold the same number of rows, 5 ordinary fichas
    // plus those 3, hence 8. Entity 02 has no extras.
    struct
    {
        const char* entidade;
        const char* secretaria;
        QStringList fichas;
        int extras;
    } casos[] = {
        {"00", "000000", {"8", "7", "6", "10", "1", "3", "2", "9", "11"}, 3},
        {"02", "000000", {"3", "2", "9", "11"}, 0},
        // a unit: its fichas, extra-budget ones too, in both datasets
        {"00", "010101", {"4", "5", "8001", "8", "7", "6", "10", "1"}, 8},
    };
    for (const auto& c : casos) {
        TDMQuadroDetDespFin q(*dm);
        q.Ano = QStringLiteral("2023");
        q.Entidade = QLatin1String(c.entidade);
        q.Secretaria = QLatin1String(c.secretaria);
        q.Abre();
        // QStringList compares position by position, so this checks the order of the fichas as
        // well as which ones are there.
        EXPECT_EQ(fichas(q.Linhas()), c.fichas) << c.entidade << c.secretaria;
        EXPECT_EQ(static_cast<int>(q.FichasExtras().size()), c.extras);
    }

    TDMQuadroDetDespFin q(*dm);
    q.Ano = QStringLiteral("2023");
    q.Abre();
    // The outer loop runs over the wanted numbers, so the rows end up as 1, 8, 11, the order of
    // the expected list, although the quadro has 8 before 1.
    std::vector<LinhaQuadro> escolhidas;
    for (const char* f : {"1", "8", "11"})
        for (const LinhaQuadro& l : q.Linhas())
            if (l.texto(QStringLiteral("FICHA")) == QLatin1String(f))
                escolhidas.push_back(l);
    confereLinhas(escolhidas, {kFicha1, kFicha8, kFicha11});

    // the totals against the database's own sums
    const auto soma = [&](const char* campo) {
        Currency s;
        for (const LinhaQuadro& l : q.Linhas())
            s = s + l.valor(QLatin1String(campo));
        return s;
    };
    const auto banco = [&](const char* sql) {
        return instalacao.valor(QString::fromLatin1(sql)).toCurrency();
    };
    // The quadro is open without filters, so its lines are the ordinary fichas. The condition
    // extra = 'N' keeps the sums of the database to the same set; without it the commitments and
    // payments of fichas 4, 5 and 8001 could come in.
    EXPECT_EQ(soma("EMP_PERIODO"), banco("select sum(e.vadem) from despes e join desdis d on "
                                         "d.ficha = e.ficha where d.extra = 'N'"));
    EXPECT_EQ(soma("PAGO_PERIODO"), banco("select sum(s.vapag) from dessub s join despes e on "
                                          "e.pkemp = s.pkemp join desdis d on d.ficha = e.ficha "
                                          "where d.extra = 'N'"));
    EXPECT_EQ(soma("DOTAC_ATUAL"), banco("select sum(v.satua) from viewdesdis v where v.extra = "
                                         "'N'"));
    EXPECT_EQ(soma("DOTACAO_INICIAL"), banco("select sum(dotac) from desorc"));

    confereLinhas(q.FichasExtras(), {{{"FICHA", "4"},
                                      {"BALCO_TITULO", "321100"},
                                      {"TITCO_TITULO", "RESTOS A PAGAR"},
                                      {"BALCO_GRUPO", "RESTOS PROCESSADOS"},
                                      {"APAGAR", "30"}},
                                     {{"FICHA", "5"}, {"APAGAR", "160"}},
                                     {{"FICHA", "8001"}, {"APAGAR", "600"}}});
}

// Prints through _Imprimir() without a call to Abre() first, so the printing has to load the rows
// itself.
TEST_F(Detalhamento, PrintsTheUnitsWithTheirTotalsAndTheGrandTotal)
{
    TDMQuadroDetDespFin q(*dm);
    q.Ano = QStringLiteral("2023");
    q.ArquivoSaida = instalacao.base() + QStringLiteral("quadro3.pdf");
    q._Imprimir();
    guardaAmostra(q.ArquivoSaida);
    confereLegivel(q.ArquivoSaida);
    const QString texto = pdf::text(q.ArquivoSaida);
    for (const char* t :
         {"QUADRO DE DETALHAMENTO DA DESPESA FINAL", "PREFEITURA MUNICIPAL DE TESTE",
          "RUA DAS FLORES, 10", "Exercício:", "2023", "Atualizada", "Restos a pagar",
          "PODER EXECUTIVO", "SECRETARIA DE SAUDE", "ATENCAO BASICA", "TOTAL", "001",
          "900.001.310,00", "Pag 1 de"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}

} // namespace
} // namespace velta::test
