/*
 * Turns SIGTERM, SIGINT and SIGHUP into an ordinary call made outside the signal handler. The
 * handler records the first signal and writes its number as one byte to a pipe; a socket notifier
 * on the read end then calls onSignal from the event loop. A plain handler gets no object, so
 * g_received and g_writeEnd carry the state between the two sides.
 */
#include "platform/core/termination_signals.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <QSocketNotifier>
#include <unistd.h>

namespace velta {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> g_received{0};
// The pipe's ends; -1 while no object exists.
std::atomic<int> g_writeEnd{-1};

extern "C" void onTerminationSignal(int signal)
{
    int expected = 0;
    // A failed exchange loads the earlier signal into expected: SIGTERM (15) followed by SIGINT
    // exits with 128 + 15 = 143.
    if (!g_received.compare_exchange_strong(expected, signal))
        ::_exit(128 + expected); // asked twice: no more waiting
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        const char byte = static_cast<char>(signal);
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
}

} // namespace

struct TerminationSignals::Impl
{
    int fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
};

TerminationSignals::TerminationSignals(std::function<void(int signal)> onSignal)
    : m_impl(std::make_unique<Impl>())
{
    g_received = 0;
    if (::pipe2(m_impl->fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        // Must be set before install(), which does nothing while this is negative.
        g_writeEnd = m_impl->fds[1];
        m_impl->notifier = std::make_unique<QSocketNotifier>(m_impl->fds[0], QSocketNotifier::Read);
        QObject::connect(m_impl->notifier.get(), &QSocketNotifier::activated,
                         [fd = m_impl->fds[0], onSignal = std::move(onSignal)] {
                             char byte = 0;
                             // The read end is non-blocking, so the loop ends once the pipe is
                             // drained.
                             while (::read(fd, &byte, 1) == 1)
                                 onSignal(static_cast<unsigned char>(byte));
                         });
    }
    install();
}

TerminationSignals::~TerminationSignals()
{
    // The default actions return before the pipe closes, so a later signal no longer reaches the
    // handler.
    for (const int s : kSignals)
        ::signal(s, SIG_DFL);
    g_writeEnd = -1;
    m_impl->notifier.reset();
    for (const int fd : m_impl->fds)
        if (fd >= 0)
            ::close(fd);
}

void TerminationSignals::install()
{
    if (g_writeEnd.load() < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

void TerminationSignals::blockOnThisThread()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kSignals)
        sigaddset(&set, s);
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int TerminationSignals::received()
{
    return g_received.load();
}

} // namespace velta
