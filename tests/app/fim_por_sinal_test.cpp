#include "data/instalacao.h"
#include "support/process_probe.h"
#include "support/test_database.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QProcess>
#include <sys/types.h>
#include <tuple>

namespace velta::test {
namespace {

class FimPorSinal : public ::testing::TestWithParam<std::tuple<DbTarget, int>>
{
};

// The program started offscreen on an installation ends on TERM, INT and
// HUP as when its window is closed, within seconds and by returning from
// its main function (the database engine would otherwise keep it running
// on TERM and INT, and HUP would kill it outright); the database is free
// afterwards.
TEST_P(FimPorSinal, OProgramaTerminaComoAoFecharAJanela)
{
    const auto [alvo, sinal] = GetParam();
    if (alvo == DbTarget::Server && !testServer())
        GTEST_SKIP() << "no Firebird test server: VELTA_TEST_FB_SERVER is not set";
    Instalacao::Opcoes opcoes;
    opcoes.alvo = alvo;
    Instalacao instalacao(opcoes);
    instalacao.cliente();

    QProcess programa;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("VELTA_PASTA_PROGRAMA"), instalacao.pastaPrograma() + u'/');
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    programa.setProcessEnvironment(ambiente);
    programa.setProcessChannelMode(QProcess::MergedChannels);
    programa.start(QStringLiteral(VELTA2014), {QStringLiteral("kv"), QStringLiteral("DEMO")});
    ASSERT_TRUE(programa.waitForStarted());
    const qint64 pid = programa.processId();
    ASSERT_TRUE(waitUntilConnectedAndHandlingSignals(programa, instalacao.arquivoBanco()))
        << programa.readAll().toStdString();
    programa.waitForFinished(500); // the start goes on past the connection

    ::kill(static_cast<pid_t>(pid), sinal);
    ASSERT_TRUE(programa.waitForFinished(10000)) << "still running after the signal";
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << programa.readAll().toStdString();
    EXPECT_EQ(programa.exitCode(), 128 + sinal);
    EXPECT_EQ(instalacao.valor(QStringLiteral("SELECT COUNT(*) FROM CADCLI")).toInt(), 1);
}

std::string nomeDoCaso(const ::testing::TestParamInfo<FimPorSinal::ParamType>& info)
{
    const int sinal = std::get<1>(info.param);
    const char* nome = sinal == SIGTERM ? "TERM" : sinal == SIGINT ? "INT" : "HUP";
    return std::string(std::get<0>(info.param) == DbTarget::Server ? "Servidor" : "Embutido") +
           nome;
}

INSTANTIATE_TEST_SUITE_P(Sinais, FimPorSinal,
                         ::testing::Combine(::testing::Values(DbTarget::Embedded, DbTarget::Server),
                                            ::testing::Values(SIGTERM, SIGINT, SIGHUP)),
                         nomeDoCaso);

} // namespace
} // namespace velta::test
