#include "platform/core/save_file.h"

#include <QSaveFile>

namespace velta {

namespace {

QString razao(const QSaveFile& file)
{
    const QString texto = file.errorString();
    return texto.isEmpty() ? QStringLiteral("erro de gravação") : texto;
}

} // namespace

QString commitSaveFile(QSaveFile& file)
{
    if (file.error() == QFileDevice::NoError && file.flush() &&
        file.error() == QFileDevice::NoError && file.commit())
        return QString();
    // The reason before cancelWriting() replaces it with its own.
    const QString motivo = razao(file);
    cancelSaveFile(file);
    return motivo;
}

void cancelSaveFile(QSaveFile& file)
{
    if (file.isOpen()) {
        file.cancelWriting();
        file.commit(); // removes the temporary file now; answers false
    }
}

QString saveFileBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return razao(file);
    // A failed write leaves its error on the device for commitSaveFile.
    file.write(bytes);
    return commitSaveFile(file);
}

} // namespace velta
