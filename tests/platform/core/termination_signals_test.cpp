#include "platform/core/termination_signals.h"

#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <vector>

namespace velta {
namespace {

std::atomic<int> g_outro{0};

extern "C" void outroTratador(int sinal)
{
    g_outro = sinal;
}

// Each signal reaches the program's function from the event loop, even
// after a library (as the embedded database engine does when it first
// attaches a database) put a handler of its own in place, once install()
// ran again.
TEST(TerminationSignals, EachSignalReachesTheEventLoopAfterAnotherHandlerWasPut)
{
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sinal);
        std::vector<int> recebidos;
        const TerminationSignals sinais([&](int s) { recebidos.push_back(s); });
        struct sigaction outro = {};
        outro.sa_handler = outroTratador;
        sigemptyset(&outro.sa_mask);
        ::sigaction(sinal, &outro, nullptr);
        TerminationSignals::install();
        g_outro = 0;

        ::raise(sinal);
        EXPECT_EQ(TerminationSignals::received(), sinal);
        EXPECT_TRUE(recebidos.empty()) << "not inside the handler";
        const QDeadlineTimer prazo(5000);
        while (recebidos.empty() && !prazo.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(recebidos, std::vector<int>{sinal});
        EXPECT_EQ(g_outro, 0);
        EXPECT_EQ(TerminationSignals::exitStatus(), 128 + sinal);
    }
    // With no object left the default actions are back.
    struct sigaction atual = {};
    ::sigaction(SIGTERM, nullptr, &atual);
    EXPECT_EQ(atual.sa_handler, SIG_DFL);
}

} // namespace
} // namespace velta
