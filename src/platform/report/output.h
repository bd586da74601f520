#pragma once

#include "platform/report/document.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

namespace velta::report {

struct PdfOptions
{
    QString title; // the document's title; the report's name when empty
    QString creator;
    bool pdfA = false; // PDF/A-1b, for documents that are archived
    int resolution = 1200;
};

// The paper of a page setup, without margins: reports place everything
// themselves from the paper's corner.
QPageLayout pageLayoutOf(const PageSetup& page);

// The PDF of a document, text kept as text. writePdf() replaces the file
// only once the whole document is written; it throws ReportError with a
// Portuguese message when the file cannot be written.
QByteArray pdfBytes(const Document& document, const PdfOptions& options = {});
void writePdf(const Document& document, const QString& path, const PdfOptions& options = {});

} // namespace velta::report
