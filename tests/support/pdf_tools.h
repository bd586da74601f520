#pragma once

#include <QString>
#include <QStringList>

// Runs poppler's command-line tools on a PDF file, for the tests that read
// back what they printed.
namespace pdf {

// pdftotext -layout in UTF-8; empty with *error set when the tool fails.
QString text(const QString& path, QString* error = nullptr);
// Number of pages and of pictures (soft masks included), from pdfinfo and
// pdfimages -list.
int pageCount(const QString& path);
int imageCount(const QString& path);
// Renders one page to PNG at the given resolution; the PNG's path.
QString pagePng(const QString& pdfPath, int page, int dpi, const QString& outBase);

} // namespace pdf
