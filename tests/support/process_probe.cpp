/*
 * Uses Linux's /proc to find out when a child process is ready for a signal, and sends it one. The
 * wait polls the child's open descriptors and its mask of caught signals until one round finds
 * both as needed, or gives up.
 */
#include "support/process_probe.h"

#include <csignal>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <unistd.h>

namespace velta::test {

namespace {

// The mask "SigCgt" of the process's status.
bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // The mask is hexadecimal, with signal n at bit n - 1: in 4001, bit 0 is HUP (1) and bit 14 is
    // TERM (15).
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

bool holdsDatabase(qint64 pid, const QString& file)
{
    // QDir::System keeps links to sockets in the list; their targets are not paths that exist, so
    // they count as broken links.
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t n =
            ::readlink(fds.filePath(fd).toLocal8Bit().constData(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        // readlink writes no terminating null, so the length goes along.
        const QString text = QString::fromLocal8Bit(target, n);
        if (text == file || text.startsWith(QStringLiteral("socket:")))
            return true;
    }
    return false;
}

} // namespace

bool waitUntilConnectedAndHandlingSignals(QProcess& process, const QString& databaseFile,
                                          int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    process.waitForStarted(timeoutMs);
    while (process.state() == QProcess::Running && !deadline.hasExpired()) {
        const qint64 pid = process.processId();
        if (holdsDatabase(pid, databaseFile) && catches(pid, SIGHUP))
            return true;
        QThread::msleep(5);
    }
    return false;
}

bool signalProcess(QProcess& process, int signal)
{
    const qint64 pid = process.processId();
    if (process.state() != QProcess::Running || pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), signal) == 0;
}

} // namespace velta::test
