/*
 * Turns a termination signal into an interrupt of the database connections at work. A helper
 * thread runs an event loop for the signals and, when one comes, goes through a list of
 * connections that each Vigia joins on construction and leaves on destruction. One mutex guards
 * that list between the helper thread and the threads that make the Vigias. The tool then asks
 * Sinal whether it was stopped and takes its exit status from Encerra.
 */
#include "comum/parada_por_sinal.h"

#include "comum/linha_comando.h"
#include "platform/core/termination_signals.h"
#include "platform/db/connection.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <mutex>
#include <QSemaphore>
#include <QThread>
#include <vector>

namespace velta::ferramenta {

namespace {

// The thread whose event loop takes the signals.
class LinhaDosSinais : public QThread
{
public:
    explicit LinhaDosSinais(std::function<void()> aoSinal) : m_aoSinal(std::move(aoSinal)) {}

    void inicia()
    {
        start();
        // Waits until run() has built its TerminationSignals, so the constructor of ParadaPorSinal
        // goes on only with the handling in place.
        m_pronta.acquire();
    }

protected:
    void run() override
    {
        // The signals go to the main thread, which holds them while the
        // engine attaches a database: here they could meet the engine's
        // own handlers in that window.
        TerminationSignals::blockOnThisThread();
        const TerminationSignals sinais([this](int) { m_aoSinal(); });
        m_pronta.release();
        exec();
    }

private:
    std::function<void()> m_aoSinal;
    QSemaphore m_pronta;
};

} // namespace

struct ParadaPorSinal::Impl
{
    std::mutex mutex;
    std::vector<db::Connection*> conexoes;
    LinhaDosSinais linha{[this] { interrompeTodas(); }};

    void interrompeTodas()
    {
        // Held through the whole sweep: a Vigia being destroyed waits here, so its connection is
        // not interrupted after it has gone.
        const std::lock_guard<std::mutex> trava(mutex);
        for (db::Connection* c : conexoes)
            c->interrupt();
    }
};

ParadaPorSinal::ParadaPorSinal() : m_impl(std::make_unique<Impl>())
{
    m_impl->linha.inicia();
    // The database engine puts its own handlers in place as it attaches.
    db::Connection::setAttachObserver(&TerminationSignals::install);
}

ParadaPorSinal::~ParadaPorSinal()
{
    db::Connection::setAttachObserver({});
    m_impl->linha.quit();
    // The thread must have finished before Impl goes: its callback uses the mutex and the list,
    // and a QThread may not be destroyed while running.
    m_impl->linha.wait();
}

ParadaPorSinal::Vigia::Vigia(ParadaPorSinal& parada, db::Connection& conexao)
    : m_parada(parada), m_conexao(conexao)
{
    const std::lock_guard<std::mutex> trava(m_parada.m_impl->mutex);
    m_parada.m_impl->conexoes.push_back(&m_conexao);
    // Catches a signal whose sweep ran before this connection was in the list.
    if (TerminationSignals::received())
        m_conexao.interrupt();
}

ParadaPorSinal::Vigia::~Vigia()
{
    const std::lock_guard<std::mutex> trava(m_parada.m_impl->mutex);
    std::erase(m_parada.m_impl->conexoes, &m_conexao);
}

int ParadaPorSinal::Sinal()
{
    return TerminationSignals::received();
}

int ParadaPorSinal::Encerra()
{
    const int sinal = TerminationSignals::received();
    // SIGINT, for example, gives "INT (2)" and status 130; with no signal the name is empty.
    const char* nome = sinal == SIGTERM  ? "TERM"
                       : sinal == SIGINT ? "INT"
                       : sinal == SIGHUP ? "HUP"
                                         : "";
    EscreveErro(QStringLiteral("Interrompido pelo sinal %1 (%2): o que a transação em curso "
                               "tinha feito foi desfeito.")
                    .arg(QLatin1String(nome))
                    .arg(sinal));
    return TerminationSignals::exitStatus();
}

} // namespace velta::ferramenta
