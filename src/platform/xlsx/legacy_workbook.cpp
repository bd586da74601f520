/*
 * Tells .xls workbooks by their leading bytes or by their name, and converts them by running
 * LibreOffice as a child process. A conversion happens inside one temporary folder, which holds
 * the copied input, the program's profile and its output. The source's format comes from its
 * content, the target's from its name. The result is judged by its leading bytes and reaches the
 * target only after that check.
 */
#include "platform/xlsx/legacy_workbook.h"

#include "platform/core/save_file.h"
#include "platform/xlsx/xlsx_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace velta::xlsx {

namespace {

const QByteArray kAssinaturaOle("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const QByteArray kAssinaturaZip("PK\x03\x04", 4);

// A conversion of a form takes a few seconds; one that has not ended in
// two minutes is stuck.
constexpr int kLimiteMs = 120000;

// A file that cannot be opened, or is shorter than asked, gives fewer bytes; the comparison then
// fails and the file counts as not legacy.
QByteArray inicio(const QString& path, qint64 bytes)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(bytes) : QByteArray();
}

} // namespace

bool isLegacyWorkbook(const QString& path)
{
    return inicio(path, kAssinaturaOle.size()) == kAssinaturaOle;
}

bool namesLegacyWorkbook(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0;
}

QString workbookConverter()
{
    for (const char* nome : {"soffice", "libreoffice"})
        if (const QString p = QStandardPaths::findExecutable(QString::fromLatin1(nome));
            !p.isEmpty())
            return p;
    return {};
}

void convertWorkbook(const QString& source, const QString& target, const QString& shown)
{
    // The source may be a temporary file the user never saw, so messages name shown when it is
    // given.
    const QString nome = shown.isEmpty() ? source : shown;
    const QString programa = workbookConverter();
    if (programa.isEmpty())
        throw XlsxError(QStringLiteral("A planilha \"%1\" não pode ser convertida de ou para o "
                                       "formato antigo do Excel (.xls): o LibreOffice não está "
                                       "instalado.")
                            .arg(nome));
    // Removed with all its contents on return and on every throw, so the result has to be saved
    // before the function ends.
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw XlsxError(QStringLiteral("Não foi possível criar a pasta temporária da planilha: ") +
                        pasta.errorString());
    // LibreOffice names its result after its input: the input goes in under
    // a plain name of its own, whatever the user's file is called.
    const QString extensao =
        namesLegacyWorkbook(target) ? QStringLiteral("xls") : QStringLiteral("xlsx");
    // Content decides, not the extension: a zip workbook named .xls goes in as entrada.xlsx with
    // the matching filter.
    const bool deAntigo = isLegacyWorkbook(source);
    const QString entrada = pasta.filePath(
        QStringLiteral("entrada.") + (deAntigo ? QStringLiteral("xls") : QStringLiteral("xlsx")));
    if (!QFile::copy(source, entrada))
        throw XlsxError(QStringLiteral("Não foi possível ler a planilha \"%1\".").arg(nome));
    // A folder apart from the input, since both are called entrada and would be the same file when
    // the two formats are equal.
    const QString saida = pasta.filePath(QStringLiteral("saida"));
    QDir().mkpath(saida);

    QProcess p;
    // Puts error output in the same stream, so that readAll below finds the program's error lines.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa,
            {QStringLiteral("-env:UserInstallation=") +
                 QUrl::fromLocalFile(pasta.filePath(QStringLiteral("perfil"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--norestore"),
             QStringLiteral("--nolockcheck"),
             // the input's format is said, so that a damaged file is refused
             // instead of being read as text
             QStringLiteral("--infilter=") + (deAntigo ? QStringLiteral("MS Excel 97")
                                                       : QStringLiteral("Calc MS Excel 2007 XML")),
             QStringLiteral("--convert-to"),
             extensao == QLatin1String("xls") ? QStringLiteral("xls:MS Excel 97")
                                              : QStringLiteral("xlsx:Calc MS Excel 2007 XML"),
             QStringLiteral("--outdir"), saida, entrada});
    if (!p.waitForStarted())
        throw XlsxError(QStringLiteral("Não foi possível executar o LibreOffice (%1): %2")
                            .arg(programa, p.errorString()));
    if (!p.waitForFinished(kLimiteMs)) {
        p.kill();
        // Waits for the killed process to go before p is destroyed and the folder removed.
        p.waitForFinished();
        throw XlsxError(
            QStringLiteral("O LibreOffice não terminou a conversão da planilha \"%1\".").arg(nome));
    }
    QFile convertida(QDir(saida).filePath(QStringLiteral("entrada.") + extensao));
    const QByteArray bytes =
        convertida.open(QIODevice::ReadOnly) ? convertida.readAll() : QByteArray();
    // A missing result gives empty bytes, which match neither signature, so it ends in the same
    // error as a result of the wrong format.
    const QByteArray& assinatura =
        extensao == QLatin1String("xls") ? kAssinaturaOle : kAssinaturaZip;
    if (!bytes.startsWith(assinatura)) {
        QStringList erros;
        for (const QString& linha : QString::fromLocal8Bit(p.readAll()).split(QLatin1Char('\n')))
            if (linha.startsWith(QLatin1String("Error")))
                erros << linha.trimmed();
        throw XlsxError(QStringLiteral("O LibreOffice não converteu a planilha \"%1\". %2")
                            .arg(nome, erros.join(QLatin1Char(' ')))
                            .trimmed());
    }
    // An empty answer means the file was saved; otherwise it holds the reason.
    const QString motivo = saveFileBytes(target, bytes);
    if (!motivo.isEmpty())
        throw XlsxError(
            QStringLiteral("Não foi possível gravar a planilha \"%1\": %2.").arg(nome, motivo));
}

} // namespace velta::xlsx
