#pragma once

#include <QString>

class QProcess;

namespace velta::test {

// Waits until a program started by process is connected (it holds the
// database file, or a socket to the test server) and catches HUP, which
// only the program's own handlers do: from then on a signal reaches them.
// False when the program ended or the time ran out first.
bool waitUntilConnectedAndHandlingSignals(QProcess& process, const QString& databaseFile,
                                          int timeoutMs = 60000);

// Sends the signal to the program that process runs; false, and nothing
// sent, once it has ended: its process id is then 0, and a signal to 0
// would reach the test's own process group (the test runner among it).
bool signalProcess(QProcess& process, int signal);

} // namespace velta::test
