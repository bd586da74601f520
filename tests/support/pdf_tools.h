#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

// Runs poppler's command-line tools on a PDF file, for the tests that read
// back what they printed.
namespace pdf {

// pdftotext -layout in UTF-8; empty with *error set when the tool fails.
QString text(const QString& path, QString* error = nullptr);
// Number of pages and of pictures (soft masks included), from pdfinfo and
// pdfimages -list.
int pageCount(const QString& path);
int imageCount(const QString& path);
// The words of one page with their boxes in points from the page's top
// left (pdftotext -bbox); glyphs printed over each other come out as one
// word.
struct Word
{
    QString text;
    QRectF box;
};
std::vector<Word> words(const QString& path, int page);
// Renders one page to PNG at the given resolution; the PNG's path.
QString pagePng(const QString& pdfPath, int page, int dpi, const QString& outBase);

} // namespace pdf
