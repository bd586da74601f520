/*
 * Turns a Document into a PDF, either in memory or in a file on disk. Both public functions open a
 * device and pass it to writeTo(), which configures the PDF writer and paints the pages in order
 * with one painter. An exception from there passes straight through, so writePdf() reaches its
 * commit only after complete painting.
 */
#include "platform/report/output.h"

#include "platform/core/save_file.h"
#include "platform/report/report_error.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace velta::report {

namespace {

// The size stays upright even for landscape, because pageLayoutOf() gives the orientation to
// QPageLayout, which swaps the sides itself.
QPageSize pageSizeOf(const PageSetup& page)
{
    switch (page.paper) {
    case Paper::A4:
        return QPageSize(QPageSize::A4);
    case Paper::Letter:
        return QPageSize(QPageSize::Letter);
    case Paper::Legal:
        return QPageSize(QPageSize::Legal);
    case Paper::Custom:
        break;
    }
    return QPageSize(page.customSize, QPageSize::Millimeter);
}

void paintAll(const Document& document, QPagedPaintDevice& device, QPainter& painter,
              const QRectF& target)
{
    for (int i = 0; i < document.pageCount(); ++i) {
        // The writer already has its first page once the painter begins, so three pages need two
        // calls; one for page 0 would put a blank page in front.
        if (i > 0)
            device.newPage();
        document.paintPage(painter, i, target);
    }
}

void writeTo(const Document& document, QIODevice& out, const PdfOptions& options)
{
    QPdfWriter writer(&out);
    writer.setResolution(options.resolution);
    // Resolution and layout come before begin() because they fix the width and height used as the
    // target below: Letter paper, 8.5 inches wide, gives 10200 units at 1200 dpi.
    writer.setPageLayout(pageLayoutOf(document.page));
    writer.setTitle(options.title.isEmpty() ? document.title : options.title);
    writer.setCreator(options.creator);
    if (options.pdfA)
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Não foi possível gerar o PDF do relatório."));
    paintAll(document, writer, painter, QRectF(0, 0, writer.width(), writer.height()));
    // Ending the painter completes the PDF in the device, which must happen before the callers
    // close or commit it.
    painter.end();
}

} // namespace

QPageLayout pageLayoutOf(const PageSetup& page)
{
    const auto orientation =
        page.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(pageSizeOf(page), orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QByteArray pdfBytes(const Document& document, const PdfOptions& options)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeTo(document, buffer, options);
    buffer.close();
    return bytes;
}

void writePdf(const Document& document, const QString& path, const PdfOptions& options)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2.")
                              .arg(path, file.errorString()));
    writeTo(document, file, options);
    // An empty result counts as success. The two-argument arg() fills both places in one pass, so
    // a "%2" inside the path is left alone.
    if (const QString erro = commitSaveFile(file); !erro.isEmpty())
        throw ReportError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(path, erro));
}

} // namespace velta::report
