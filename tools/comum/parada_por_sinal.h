#pragma once

#include <memory>

namespace velta::db {
class Connection;
}

namespace velta::ferramenta {

// TERM, INT and HUP during a tool's work: the connections the tool watches
// are interrupted at once (what runs on them fails and the database undoes
// the work of their open transactions), and the tool then says it was
// stopped and ends with 128 + the signal. The work keeps the main thread
// from its event loop, so the signals are handled on a thread of their
// own. One object per program, made before its first connection.
class ParadaPorSinal
{
public:
    ParadaPorSinal();
    ~ParadaPorSinal();
    ParadaPorSinal(const ParadaPorSinal&) = delete;
    ParadaPorSinal& operator=(const ParadaPorSinal&) = delete;

    // While it lives, a signal interrupts the connection, which must stay
    // open meanwhile; a signal that came already interrupts it at once.
    class Vigia
    {
    public:
        Vigia(ParadaPorSinal& parada, db::Connection& conexao);
        ~Vigia();
        Vigia(const Vigia&) = delete;
        Vigia& operator=(const Vigia&) = delete;

    private:
        ParadaPorSinal& m_parada;
        db::Connection& m_conexao;
    };

    // The signal received, 0 while none.
    static int Sinal();
    // Says on stderr that the work was stopped by the signal and what became
    // of it; the exit status, 128 + the signal.
    static int Encerra();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace velta::ferramenta
