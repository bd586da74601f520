#include "support/process_probe.h"
#include "support/test_database.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QProcess>
#include <sys/types.h>

namespace velta::test {
namespace {

constexpr int kContas = 3000;

// An exercise whose trial balance takes seconds to compute: kContas
// analytic accounts under one title account, a posting on each in every
// month, and the closing entry that months 13 and 14 need.
class BalanceteRun : public ::testing::Test
{
protected:
    BalanceteRun() : banco(TestDatabase::fromScript(QStringLiteral("db/accounting.sql")))
    {
        banco.execute(QStringLiteral("INSERT INTO CADCLI (EST, MEXER, CGC, PCASP) VALUES "
                                     "('RR', '2023', '1', 'S')"));
        banco.execute(
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"));
        banco.execute(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO, N1) VALUES ('1', 'S', "
                                     "'1')"));
        banco.execute(
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE M INTEGER; DECLARE S "
                           "INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN INSERT INTO CONPLA_TCE "
                           "(BALCO, TIPO, N1) VALUES ('1' || LPAD(:I, 5, '0'), 'A', '1'); M = 1; "
                           "WHILE (M <= 12) DO BEGIN INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, "
                           "UG, BALCO, DEBIT, CREDI) VALUES (:S, CAST('2023-' || :M || '-15' AS "
                           "DATE), 5, 1, '1' || LPAD(:I, 5, '0'), :M, 0); S = S + 1; M = M + 1; "
                           "END I = I + 1; END INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, IE, UG, "
                           "BALCO, DEBIT, CREDI) VALUES (:S, '2023-12-31', 34, 1, '100001', 0, 1); "
                           "END")
                .arg(kContas));
    }

    void inicia(QProcess& processo, const QStringList& extras = {})
    {
        banco.closeSession();
        processo.start(
            QStringLiteral(BALANCETE_RUN),
            QStringList{banco.params().database, QStringLiteral("--usuario"), banco.params().user} +
                extras);
    }

    TestDatabase banco;
};

// A month the database refuses is told on stderr in lines, without the
// carriage returns of the message box its text was made for.
TEST_F(BalanceteRun, MessagesAreWrittenAsLines)
{
    banco.execute(QStringLiteral("CREATE EXCEPTION MES_VETADO 'mês vetado pelo teste'"));
    banco.execute(QStringLiteral("CREATE TRIGGER VETA_MES FOR CONPLA_TCE_MES BEFORE INSERT AS "
                                 "BEGIN IF (NEW.MES = 3) THEN EXCEPTION MES_VETADO; END"));
    QProcess processo;
    inicia(processo);
    ASSERT_TRUE(processo.waitForFinished(120000));
    const QString erros = QString::fromUtf8(processo.readAllStandardError());
    EXPECT_NE(processo.exitCode(), 0);
    EXPECT_TRUE(erros.contains(QStringLiteral("mês vetado pelo teste"))) << qPrintable(erros);
    EXPECT_FALSE(erros.contains(u'\r')) << qPrintable(erros);
    EXPECT_GT(erros.count(u'\n'), 1) << qPrintable(erros);
}

TEST_F(BalanceteRun, ACommandLineItCannotRunIsRefused)
{
    for (const QStringList& extras :
         {QStringList{QStringLiteral("--mes")}, QStringList{QStringLiteral("outro.fdb")}}) {
        SCOPED_TRACE(extras.join(u' ').toStdString());
        QProcess processo;
        inicia(processo, extras);
        ASSERT_TRUE(processo.waitForFinished(60000));
        EXPECT_EQ(processo.exitCode(), 2);
        EXPECT_TRUE(processo.readAllStandardError().startsWith("Erro: "));
    }
    EXPECT_EQ(banco.scalar(QStringLiteral("SELECT COUNT(*) FROM CONPLA_TCE_MES")).toInt64(), 0);
}

// TERM, INT or HUP during the calculation: the tool says it was stopped
// and ends with 128 + the signal; every month in the table is whole (the
// month under way was undone) and the later ones were not begun.
TEST_F(BalanceteRun, ASignalStopsTheRunLeavingWholeMonths)
{
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sinal);
        banco.execute(QStringLiteral("DELETE FROM CONPLA_TCE_MES"));
        QProcess processo;
        inicia(processo);
        ASSERT_TRUE(waitUntilConnectedAndHandlingSignals(processo, banco.filePath()))
            << processo.readAllStandardError().toStdString();
        processo.waitForFinished(300); // into the months
        ASSERT_TRUE(signalProcess(processo, sinal)) << "ended before the signal";
        ASSERT_TRUE(processo.waitForFinished(10000)) << "still running after the signal";
        const QString erros = QString::fromUtf8(processo.readAllStandardError());
        EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(processo.exitCode(), 128 + sinal) << qPrintable(erros);
        EXPECT_TRUE(erros.startsWith(QStringLiteral("Interrompido pelo sinal ")))
            << qPrintable(erros);
        // Months 1 to 15 have a row per account and the title account.
        EXPECT_EQ(banco
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT MES FROM "
                                             "CONPLA_TCE_MES GROUP BY MES HAVING COUNT(*) <> %1)")
                                  .arg(kContas + 1))
                      .toInt64(),
                  0);
        EXPECT_LT(banco.scalar(QStringLiteral("SELECT COUNT(DISTINCT MES) FROM CONPLA_TCE_MES"))
                      .toInt64(),
                  15)
            << "the run ended before the signal";
    }
}

} // namespace
} // namespace velta::test
