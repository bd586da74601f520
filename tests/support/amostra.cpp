#include "support/amostra.h"

#include "support/test_database.h"

#include <QFile>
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
    processo.start(QStringLiteral("bash"), {sourcePath(QStringLiteral("db/sample/exercicio.sh")),
                                            QString::number(ano)});
    if (!processo.waitForFinished(60000) || processo.exitStatus() != QProcess::NormalExit ||
        processo.exitCode() != 0)
        throw std::runtime_error("db/sample/exercicio.sh " + std::to_string(ano) + ": " +
                                 processo.readAllStandardError().toStdString());
    return QString::fromUtf8(esquema.readAll()) + u'\n' +
           QString::fromUtf8(processo.readAllStandardOutput());
}

} // namespace velta::test
