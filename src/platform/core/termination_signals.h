#pragma once

#include <functional>
#include <memory>

namespace velta {

// TERM, INT and HUP as a call on the thread that made the object, from its
// event loop (the handler writes to a pipe that a QSocketNotifier watches),
// so that the program ends as when its window is closed: what runs is
// cancelled, transactions roll back, connections close.
//
// The embedded database engine puts handlers of its own for INT and TERM
// in place when it first attaches a database, and they would swallow the
// signal: install() puts ours back and is meant to be called after every
// attachment (the constructor installs them once). A second signal while
// the first is being handled ends the process at once.
class TerminationSignals
{
public:
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    ~TerminationSignals(); // the default actions again
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Does nothing while no object exists.
    static void install();
    // Keeps the signals from the calling thread, for a thread of work that
    // the program starts: they go to the thread that handles them.
    static void blockOnThisThread();
    // The first signal received, 0 while none.
    static int received();
    // The exit status of a program ended by it: 128 + the signal.
    static int exitStatus() { return 128 + received(); }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace velta
