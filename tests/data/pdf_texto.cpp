/*
 * Runs poppler's command-line tools on a PDF and turns their output into text or a picture count.
 * Both functions go through roda, which returns an empty string on failure.
 */
#include "pdf_texto.h"

#include <QProcess>

namespace velta::test {

namespace {

QString roda(const QString& programa, const QStringList& argumentos, QString* erro)
{
    QProcess p;
    p.start(programa, argumentos);
    // waitForFinished is also false when the program could not start, so a missing tool, the
    // 60-second limit, a crash and a non-zero exit share this branch.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (erro)
            *erro = programa + QStringLiteral(": ") + p.errorString() + QLatin1Char(' ') +
                    QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString TextoDoPdf(const QString& arquivo, QString* erro)
{
    return roda(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                 arquivo, QStringLiteral("-")},
                erro);
}

int ImagensDoPdf(const QString& arquivo)
{
    const QString lista =
        roda(QStringLiteral("pdfimages"), {QStringLiteral("-list"), arquivo}, nullptr);
    // Two heading lines, then one line per picture.
    const QStringList linhas = lista.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Five lines mean 3 pictures. A failed run leaves no lines and also gives 0.
    return linhas.size() > 2 ? int(linhas.size()) - 2 : 0;
}

} // namespace velta::test
