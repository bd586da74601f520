/*
 * Paints a laid-out document through one QPainter onto a printer, a fresh page for each document
 * page that the printer's range selects.
 */
#include "platform/report_ui/print.h"

#include "platform/report/output.h"
#include "platform/report/report_error.h"

#include <QPainter>
#include <QPrinter>

namespace velta::report {

void printDocument(const Document& document, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(document.page));
    printer.setDocName(document.title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    const QRectF target(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size());
    const QPageRanges ranges = printer.pageRanges();
    bool first = true;
    for (int i = 0; i < document.pageCount(); ++i) {
        // Printer ranges count from 1 and i from 0: a range of 2 to 3 skips i = 0 and paints i = 1
        // and 2.
        if (!ranges.isEmpty() && !ranges.contains(i + 1))
            continue;
        // begin() already opened the first page, so a break before it would put out a blank one.
        if (!first)
            printer.newPage();
        document.paintPage(painter, i, target);
        first = false;
    }
    painter.end();
}

} // namespace velta::report
