#include "support/file_size_limit.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velta::test {

namespace {

// Async-signal-safe: runs between fork and exec too.
void applyLimit(qint64 limit)
{
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    ::setrlimit(RLIMIT_FSIZE, &r);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

} // namespace

int runUnderFileSizeLimit(qint64 limit, const std::function<void()>& work)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        applyLimit(limit);
        int code = 0;
        try {
            work();
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void limitFileSize(QProcess& process, qint64 limit)
{
    process.setChildProcessModifier([limit] { applyLimit(limit); });
}

void expectFailedWriteKeepsEarlierFile(const QString& path,
                                       const std::function<void()>& writeEarlier,
                                       const std::function<void()>& write)
{
    write();
    const qint64 size = QFileInfo(path).size();
    writeEarlier();
    const QByteArray earlier = contents(path);
    ASSERT_GT(size, earlier.size() + 64) << "the new file must be the bigger one";
    const QFileInfo info(path);
    for (const qint64 limit : {size - 16, size / 2}) {
        SCOPED_TRACE("room for " + std::to_string(limit) + " of " + std::to_string(size) +
                     " bytes");
        EXPECT_EQ(runUnderFileSizeLimit(limit, write), 1) << "the write must fail";
        EXPECT_EQ(contents(path), earlier);
        const QStringList beside =
            QDir(info.absolutePath())
                .entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(beside.isEmpty()) << beside.join(u' ').toStdString();
    }
}

} // namespace velta::test
