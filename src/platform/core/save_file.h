#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace velta {

// Puts a file written through QSaveFile in place. QSaveFile::commit() of
// this Qt answers true when the flush of the bytes still buffered inside it
// fails (a full disk, a file-size limit), and the older file of that name
// is then replaced by a truncated one. This flushes first and checks the
// device's error; on any error it drops the temporary file, so the older
// file stays byte for byte as it was. Answers the empty text when the file
// is in place, else the reason of the failure.
QString commitSaveFile(QSaveFile& file);

// Drops the temporary file of a write given up, at once.
void cancelSaveFile(QSaveFile& file);

// The whole of bytes into path in the same way: a temporary file in its
// folder that takes the name only once every byte is written. Answers the
// empty text on success, else the reason.
QString saveFileBytes(const QString& path, const QByteArray& bytes);

} // namespace velta
