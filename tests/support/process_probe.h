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

} // namespace velta::test
