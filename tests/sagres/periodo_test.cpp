/*
 * Checks the period that a month number and a year give: its dates, their texts, the month it is
 * sent under and the entry types it takes. Months 13 and 14 are closing periods, both placed on 31
 * December, yet they keep their own reference and their own entry types. The parameterised test
 * runs one row per month in 2024; the others cover the conversions between periods, the split of
 * entry types and the period before a month is chosen.
 */
#include "sagres/periodo_sagres.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

struct CasoPeriodo
{
    int mes;
    // The single quotes are part of the expected text, as they are in fim.
    const char* inicio;
    const char* fim;
    const char* referencia; // header and folder
    const char* dia;
    const char* envio; // send reference of the monthly staging
    bool janeiro;
};

class PeriodoSagresDoMes : public ::testing::TestWithParam<CasoPeriodo>
{
};

TEST_P(PeriodoSagresDoMes, DaOsTextosEAsDatasDoMes)
{
    const CasoPeriodo& caso = GetParam();
    // 2024 is a leap year, so February has to end on 29.
    const PeriodoSagres periodo = PeriodoSagres::DoMes(caso.mes, 2024);
    EXPECT_EQ(periodo.sDtIni(), QString::fromLatin1(caso.inicio));
    EXPECT_EQ(periodo.sDtFim(), QString::fromLatin1(caso.fim));
    EXPECT_EQ(periodo.mesReferencia(), QString::fromLatin1(caso.referencia));
    EXPECT_EQ(periodo.diaFinal(), QString::fromLatin1(caso.dia));
    // The closing periods are sent under December: month 13 has "13" as its reference but
    // "12.2024" here.
    EXPECT_EQ(periodo.mesDeEnvio().referenciaEnvio(), QString::fromLatin1(caso.envio));
    EXPECT_EQ(periodo.janeiro(), caso.janeiro);
    EXPECT_EQ(periodo.encerramento(), caso.mes >= 13);
}

INSTANTIATE_TEST_SUITE_P(
    Meses, PeriodoSagresDoMes,
    ::testing::Values(CasoPeriodo{1, "'01.01.2024'", "'31.01.2024'", "01", "31", "01.2024", true},
                      CasoPeriodo{2, "'01.02.2024'", "'29.02.2024'", "02", "29", "02.2024", false},
                      CasoPeriodo{12, "'01.12.2024'", "'31.12.2024'", "12", "31", "12.2024", false},
                      CasoPeriodo{13, "'31.12.2024'", "'31.12.2024'", "13", "31", "12.2024", false},
                      CasoPeriodo{14, "'31.12.2024'", "'31.12.2024'", "14", "31", "12.2024",
                                  false}));

TEST(PeriodoSagres, OMesDeEnvioDoEncerramentoEhDezembroInteiro)
{
    // Month 13 itself starts and ends on 31 December; mesDeEnvio must widen it to the whole month,
    // from 1 to 31 December.
    const PeriodoSagres envio = PeriodoSagres::DoMes(13, 2023).mesDeEnvio();
    EXPECT_EQ(envio.DtIni(), QDate(2023, 12, 1));
    EXPECT_EQ(envio.DtFim(), QDate(2023, 12, 31));
    // The year is kept: July 2023 leads to January 2023.
    EXPECT_EQ(PeriodoSagres::DoMes(7, 2023).janeiroDoExercicio().referenciaEnvio(),
              QStringLiteral("01.2023"));
}

TEST(PeriodoSagres, CadaArquivoDoMesLevaSeusTiposDeLancamento)
{
    const PeriodoSagres marco = PeriodoSagres::DoMes(3, 2023);
    const PeriodoSagres treze = PeriodoSagres::DoMes(13, 2023);
    const PeriodoSagres quatorze = PeriodoSagres::DoMes(14, 2023);
    // Each type belongs to exactly one of the three periods, so an entry is neither repeated nor
    // lost between them: 0 and 31 go to March, 32 and 33 to month 13, and 34 to month 14.
    for (qint64 ie : {0, 31})
        EXPECT_TRUE(marco.tipoDeLancamentoDoMes(ie) && !treze.tipoDeLancamentoDoMes(ie) &&
                    !quatorze.tipoDeLancamentoDoMes(ie))
            << ie;
    for (qint64 ie : {32, 33})
        EXPECT_TRUE(!marco.tipoDeLancamentoDoMes(ie) && treze.tipoDeLancamentoDoMes(ie) &&
                    !quatorze.tipoDeLancamentoDoMes(ie))
            << ie;
    EXPECT_TRUE(!marco.tipoDeLancamentoDoMes(34) && !treze.tipoDeLancamentoDoMes(34) &&
                quatorze.tipoDeLancamentoDoMes(34));
}

TEST(PeriodoSagres, AntesDeEscolherOMesNaoHaPeriodo)
{
    // A default period has month 0 and gives empty texts instead of formatting an invalid date.
    const PeriodoSagres nenhum;
    EXPECT_EQ(nenhum.mes(), 0);
    EXPECT_FALSE(nenhum.janeiro());
    EXPECT_FALSE(nenhum.DtIni().isValid());
    EXPECT_EQ(nenhum.mesReferencia(), QString());
    EXPECT_EQ(nenhum.sDtFim(), QString());
}

} // namespace
} // namespace velta::test
