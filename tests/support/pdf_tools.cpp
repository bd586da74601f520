#include "support/pdf_tools.h"

#include <QProcess>
#include <QRegularExpression>

namespace pdf {

namespace {

QString run(const QString& program, const QStringList& args, QString* error)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(": ") + p.errorString() + QLatin1Char(' ') +
                     QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString text(const QString& path, QString* error)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                QStringLiteral("-")},
               error);
}

int pageCount(const QString& path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path}, nullptr);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

int imageCount(const QString& path)
{
    const QString list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}, nullptr);
    // Two heading lines, then one line per picture, soft masks included.
    const QStringList lines = list.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.size() > 2 ? int(lines.size()) - 2 : 0;
}

std::vector<Word> words(const QString& path, int page)
{
    const QString p = QString::number(page);
    const QString html =
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
             QStringLiteral("-f"), p, QStringLiteral("-l"), p, path, QStringLiteral("-")},
            nullptr);
    static const QRegularExpression palavra(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<Word> lidas;
    for (auto it = palavra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString texto = m.captured(5);
        texto.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        lidas.push_back(
            {texto, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return lidas;
}

QString pagePng(const QString& pdfPath, int page, int dpi, const QString& outBase)
{
    const QString p = QString::number(page);
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
         p, QStringLiteral("-l"), p, QStringLiteral("-singlefile"), pdfPath, outBase},
        nullptr);
    return outBase + QStringLiteral(".png");
}

} // namespace pdf
