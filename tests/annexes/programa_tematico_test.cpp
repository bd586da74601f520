/*
 * Checks the figures TdmProgTematico_2014 computes for each program, and then the PDF it prints
 * from them. The parameterized test sets the filters, calls Abre(), and compares every value field
 * with a table of expected figures, once for each combination of entity, unit and previous
 * exercise. The printing tests call Imprime() and search the text of the PDF. The previous
 * exercise's database exists only where a test calls bancoAnterior(), which has to happen before
 * the query is opened.
 */
#include "annexes/quadro_programa_tematico.h"
#include "data/dm.h"
#include "exercicio_quadros.h"
#include "instalacao.h"
#include "shell/erros.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>
#include <map>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velta::test {
namespace {

using Figuras = std::map<QString, std::map<QString, const char*>>;

// Expected figures, worked out by hand from the rows above; a figure not
// named is zero.
struct Caso
{
    // Entity "00" and unit "000000" stand for no filter. The name is also the source of the test's
    // name, so it must be unique within the table.
    const char* nome;
    const char* entidade;
    const char* secretaria;
    bool comAnterior;
    Figuras esperado;
};

// What is left to pay follows from the other figures: 80 - 50 = 30 for the processed part and 120
// - 40 = 80 for the non-processed part.
const std::map<QString, const char*> kRestos0001 = {
    {"VLR_POS_PROC", "80"},    {"VLR_POS_NPROC", "120"},  {"VLR_LIQ_NPROC", "40"},
    {"VLR_PAG_PROC", "50"},    {"VLR_PAG_NPROC", "40"},   {"VLR_CANC_NPROC", "20"},
    {"VLR_PROC_APAGAR", "30"}, {"VLR_NPROC_APAGAR", "80"}};

std::map<QString, const char*> com(std::map<QString, const char*> a,
                                   const std::map<QString, const char*>& b)
{
    // insert() does not replace existing keys, so where both maps name a figure the value in a
    // wins. The specific figures therefore go first and the shared ones second.
    a.insert(b.begin(), b.end());
    return a;
}

// Program 0001 over every entity and unit, but for the previous
// exercise's appropriation and the remainders that depend on it.
const std::map<QString, const char*> k0001 = com({{"VLR_PPA_OFSS", "1000"},
                                                  {"VLR_PPA_OI", "200"},
                                                  {"VLR_DOT_ATUAL_OFSS", "1070"},
                                                  {"VLR_DOT_ATUAL_OI", "520"},
                                                  {"VLR_EMP_OFSS", "600"},
                                                  {"VLR_LIQ_OFSS", "400"},
                                                  {"VLR_PAG_OFSS", "250"},
                                                  {"VLR_INSC_PROC", "150"},
                                                  {"VLR_INSC_NPROC", "200"},
                                                  {"VLR_REALIZ_OI", "300"},
                                                  {"VLR_PPA_TOT", "1200"},
                                                  {"VLR_DOT_ATUAL_TOT", "1590"},
                                                  {"VLR_REM_OI", "-320"}},
                                                 kRestos0001);
const std::map<QString, const char*> k0002 = {
    {"VLR_PPA_OFSS", "1000"},        {"VLR_DOT_ATUAL_OFSS", "260.50"}, {"VLR_EMP_OFSS", "200"},
    {"VLR_LIQ_OFSS", "200"},         {"VLR_INSC_PROC", "200"},         {"VLR_PPA_TOT", "1000"},
    {"VLR_DOT_ATUAL_TOT", "260.50"}, {"VLR_REM_OFSS", "739.50"},       {"VLR_REM_TOT", "739.50"}};
const std::map<QString, const char*> k0004 = {
    {"VLR_PPA_OFSS", "40"}, {"VLR_PPA_TOT", "40"}, {"VLR_REM_OFSS", "40"}, {"VLR_REM_TOT", "40"}};

// With the previous exercise, the remainder is plan less previous less current: 1000 - 950 - 1070
// = -1020, and with OI's -320 the total is -1340. Without it, 1000 - 1070 = -70 and the total is
// -390. Programs 0002 and 0004 have no previous appropriation, so their maps serve both cases.
const Caso kCasos[] = {
    {"consolidado",
     "00",
     "000000",
     true,
     {{"0001", com({{"VLR_DOT_ANT_OFSS", "950"},
                    {"VLR_DOT_ANT_TOT", "950"},
                    {"VLR_REM_OFSS", "-1020"},
                    {"VLR_REM_TOT", "-1340"}},
                   k0001)},
      {"0002", k0002},
      {"0004", k0004}}},
    // d) = a - c
    {"sem exercício anterior",
     "00",
     "000000",
     false,
     {{"0001", com({{"VLR_REM_OFSS", "-70"}, {"VLR_REM_TOT", "-390"}}, k0001)},
      {"0002", k0002},
      {"0004", k0004}}},
    {"uma entidade",
     "01",
     "000000",
     true,
     {{"0001", com({{"VLR_PPA_OFSS", "1000"},
                    {"VLR_DOT_ATUAL_OFSS", "1070"},
                    {"VLR_DOT_ANT_OFSS", "950"},
                    {"VLR_EMP_OFSS", "600"},
                    {"VLR_LIQ_OFSS", "400"},
                    {"VLR_PAG_OFSS", "250"},
                    {"VLR_INSC_PROC", "150"},
                    {"VLR_INSC_NPROC", "200"},
                    {"VLR_PPA_TOT", "1000"},
                    {"VLR_DOT_ANT_TOT", "950"},
                    {"VLR_DOT_ATUAL_TOT", "1070"},
                    {"VLR_REM_OFSS", "-1020"},
                    {"VLR_REM_TOT", "-1020"}},
                   kRestos0001)},
      {"0004", k0004}}},
    {"uma unidade",
     "00",
     "020201",
     true,
     {{"0001",
       {{"VLR_PPA_OI", "200"},
        {"VLR_DOT_ATUAL_OI", "520"},
        {"VLR_REALIZ_OI", "300"},
        {"VLR_PPA_TOT", "200"},
        {"VLR_DOT_ATUAL_TOT", "520"},
        {"VLR_REM_OI", "-320"},
        {"VLR_REM_TOT", "-320"}}},
      {"0002", k0002}}},
};

using ProgramaTematico = ExercicioDeTeste<::testing::TestWithParam<Caso>>;

TEST_P(ProgramaTematico, FiguresPerProgramMatchTheRowsOfTheExercise)
{
    const Caso& caso = GetParam();
    if (caso.comAnterior)
        bancoAnterior(instalacao);
    TdmProgTematico_2014 q(*dm);
    q.Ano = QStringLiteral("2023");
    q.Entidade = QLatin1String(caso.entidade);
    q.Secretaria = QLatin1String(caso.secretaria);
    q.Abre();
    EXPECT_EQ(q.ExercicioAnteriorDisponivel(), caso.comAnterior);

    QStringList programas;
    for (const auto& l : q.Programas())
        programas << l.programa;
    QStringList esperados;
    for (const auto& [p, _] : caso.esperado)
        esperados << p;
    // The map yields its keys in ascending order, so the programs must come sorted by code, with
    // none extra. This has to be an ASSERT: the at() below would throw for a program not in the
    // table.
    ASSERT_EQ(programas, esperados);
    for (const auto& l : q.Programas()) {
        const auto& figuras = caso.esperado.at(l.programa);
        // The loop runs over the module's own field list, so figures a case leaves out are checked
        // to be zero. A misspelt name in the tables would never be looked up, and its figure would
        // be expected as zero.
        for (const QString& campo : TdmProgTematico_2014::CamposValor()) {
            const auto it = figuras.find(campo);
            const Currency esperado = it == figuras.end()
                                          ? Currency()
                                          : *Currency::parse(QString::fromLatin1(it->second));
            EXPECT_EQ(l.valor(campo), esperado)
                << l.programa.toStdString() << " " << campo.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Filtros, ProgramaTematico, ::testing::ValuesIn(kCasos),
                         [](const auto& info) {
                             // GoogleTest accepts only ASCII letters, digits and underscores here,
                             // so "sem exercício anterior" becomes "sem_exercicio_anterior". A
                             // case name with another accented letter needs its own replacement.
                             QString n = QString::fromUtf8(info.param.nome);
                             n.replace(QLatin1Char(' '), QLatin1Char('_'));
                             n.replace(QStringLiteral("í"), QStringLiteral("i"));
                             return n.toStdString();
                         });

// A suite of its own lets TEST_F reuse the parameterized fixture's set-up. No parameter is set in
// these tests, so they must not call GetParam().
class QuadroImpresso : public ProgramaTematico
{
};

TEST_F(QuadroImpresso, PrintsTheHeadingTheCaptionsAndTheFigures)
{
    // Needed for the -1.020,00 and -1.340,00 looked for below, which appear only when the previous
    // exercise's 950 is deducted.
    bancoAnterior(instalacao);
    TdmProgTematico_2014 q(*dm);
    q.Ano = QStringLiteral("2023");
    q.Secretaria = QStringLiteral("000000");
    q.ArquivoSaida = instalacao.base() + QStringLiteral("quadro121.pdf");
    q.Imprime();
    guardaAmostra(q.ArquivoSaida);
    confereLegivel(q.ArquivoSaida);
    const QString texto = pdf::text(q.ArquivoSaida);
    for (const char* t : {"PREFEITURA MUNICIPAL DE TESTE", "12.345.678/0001-95",
                          "QUADRO 1.2.1 - PROGRAMA TEMÁTICO", "SAUDE PARA TODOS", "OBRAS URBANAS",
                          "Lei Orçamentária de 2023", "h) Restos a Pagar (inscrição 2023)",
                          "-1.020,00", "1.070,00", "739,50", "-1.340,00", "0,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    // The three pages expected below are programs 0001, 0002 and 0004, so a program with neither
    // plan nor ficha would add a page as well as this name.
    EXPECT_FALSE(texto.contains(QStringLiteral("SEM PLANO NEM FICHA")));
    // one program per page: its six blocks take most of it
    EXPECT_EQ(pdf::pageCount(q.ArquivoSaida), 3);
}

TEST_F(QuadroImpresso, OneUnitHeadsTheQuadroWithItsNameAndNoCnpj)
{
    TdmProgTematico_2014 q(*dm);
    q.Ano = QStringLiteral("2023");
    q.Secretaria = QStringLiteral("020201");
    q.ArquivoSaida = instalacao.base() + QStringLiteral("unidade.pdf");
    q.Imprime();
    confereLegivel(q.ArquivoSaida);
    const QString texto = pdf::text(q.ArquivoSaida);
    EXPECT_TRUE(texto.contains(QStringLiteral("020201 - SECRETARIA DE OBRAS")));
    EXPECT_FALSE(texto.contains(QStringLiteral("12.345.678/0001-95")));
}

TEST_F(QuadroImpresso, RefusesFieldsThatAreNotCodes)
{
    struct
    {
        const char* ano;
        const char* entidade;
        // Each case spoils a single field and leaves the other two valid: a two-digit year, an
        // entity that is not just digits, and a unit of four digits instead of six.
        const char* secretaria;
    } casos[] = {{"23", "00", "000000"}, {"2023", "1 OR 1=1", "000000"}, {"2023", "00", "0101"}};
    for (const auto& c : casos) {
        TdmProgTematico_2014 q(*dm);
        q.Ano = QLatin1String(c.ano);
        q.Entidade = QLatin1String(c.entidade);
        q.Secretaria = QLatin1String(c.secretaria);
        EXPECT_THROW(q.Abre(), Erro) << c.entidade;
    }
}

} // namespace
} // namespace velta::test
