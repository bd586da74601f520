#pragma once

#include <functional>
#include <QString>
#include <QtGlobal>

class QProcess;

namespace velta::test {

// Runs work in a child process whose files cannot grow beyond limit bytes
// (RLIMIT_FSIZE, with SIGXFSZ ignored, so that a write past the limit fails
// with EFBIG as on a full disk instead of ending the process). Answers 0
// when work returned, 1 when it threw, 128 + the signal when the child was
// killed by one.
int runUnderFileSizeLimit(qint64 limit, const std::function<void()>& work);

// The same limit on a program started by process (set before start()).
void limitFileSize(QProcess& process, qint64 limit);

// The check of a writer that replaces a file: with the file that
// writeEarlier() leaves at path in place, write() (which writes a bigger
// path and throws on failure) run with room for only part of its file, be
// it inside the last buffered part or halfway, must throw and leave the
// earlier file byte for byte and no temporary file beside it.
void expectFailedWriteKeepsEarlierFile(const QString& path,
                                       const std::function<void()>& writeEarlier,
                                       const std::function<void()>& write);

} // namespace velta::test
