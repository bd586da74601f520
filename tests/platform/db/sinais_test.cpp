// The program's signal handlers against the embedded engine's.

#include "platform/core/termination_signals.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "support/test_database.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace velta::test {
namespace {

// In a process of its own (the engine puts its handlers in place once, on
// its first attachment): TERM after the engine started reaches the
// program's function only, and the engine, which would begin its own
// shutdown on it, goes on serving the connection that the program then
// rolls back and closes.
void terminaDepoisDeConectar()
{
    int recebido = 0;
    const TerminationSignals sinais([&](int s) { recebido = s; });
    db::Connection::setAttachObserver(&TerminationSignals::install);
    TestDatabase banco = TestDatabase::empty();
    db::Connection conexao = banco.connect();
    db::Transaction t(conexao);
    ::raise(SIGTERM);
    const QDeadlineTimer prazo(5000);
    while (recebido == 0 && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Time for the engine's shutdown, had its handler run.
    QThread::msleep(300);
    int resultado = recebido == SIGTERM ? 0 : 2;
    try {
        if (t.scalar(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).toInt() != 1)
            resultado = 3;
        t.rollback();
        conexao.close();
    } catch (const std::exception&) {
        resultado = 4;
    }
    std::exit(resultado);
}

TEST(SinaisDoPrograma, TermDepoisDeConectarChegaSoAoPrograma)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(terminaDepoisDeConectar(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace velta::test
