#include "support/amostra.h"

#include "support/test_database.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>
#include <string>

namespace velta::test {

QString scriptAmostra(int ano)
{
    QFile esquema(sourcePath(QStringLiteral("db/accounting.sql")));
    if (!esquema.open(QIODevice::ReadOnly))
        throw std::runtime_error("db/accounting.sql não pôde ser lido");
    QProcess processo;
    processo.start(QStringLiteral("bash"),
                   {sourcePath(QStringLiteral("db/sample/exercicio.sh")), QString::number(ano)});
    if (!processo.waitForFinished(60000) || processo.exitStatus() != QProcess::NormalExit ||
        processo.exitCode() != 0)
        throw std::runtime_error("db/sample/exercicio.sh " + std::to_string(ano) + ": " +
                                 processo.readAllStandardError().toStdString());
    return QString::fromUtf8(esquema.readAll()) + u'\n' +
           QString::fromUtf8(processo.readAllStandardOutput());
}

bool copiaAmostra(const QString& origem, const QString& destino)
{
    QDirIterator it(origem, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString alvo = destino + arquivo.mid(origem.size());
        QDir().mkpath(QFileInfo(alvo).path());
        if (!QFile::copy(arquivo, alvo))
            return false;
    }
    QFile ini(destino + QStringLiteral("/KOVA.INI"));
    if (!ini.open(QIODevice::ReadOnly))
        return false;
    QByteArray texto = ini.readAll();
    ini.close();
    texto.replace(QDir(origem).absolutePath().toUtf8(), QDir(destino).absolutePath().toUtf8());
    return ini.open(QIODevice::WriteOnly | QIODevice::Truncate) && ini.write(texto) > 0;
}

} // namespace velta::test
