#include "platform/report/workbook_output.h"

#include "platform/report/format.h"
#include "platform/report/report_error.h"
#include "platform/xlsx/workbook_writer.h"
#include "platform/xlsx/xlsx_error.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <QBuffer>
#include <QRegularExpression>
#include <vector>

namespace velta::report {

namespace {

// The spreadsheet's own units: pixels at 96 per inch, row heights in points,
// column widths in characters of the default font (7 pixels each, plus 5
// of padding).
constexpr double kPixelsPerMm = 96 / 25.4;
constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kPixelsPerCharacter = 7;
constexpr double kColumnPadding = 5;
// Left edges closer than this start the same column.
constexpr double kSameEdge = 1.0; // mm

// A text or a picture of the document at its place on its page.
struct Piece
{
    int page = 0;
    QRectF rect;
    const TextItem* text = nullptr;
    const ImageItem* image = nullptr;
};

// One printed line: the pieces whose top lies in the upper half of the
// line's first piece (and of their own height), on one page.
struct Line
{
    int page = 0;
    double top = 0;
    double height = 0;
    double textHeight = 0; // the tallest text of the line
};

std::vector<Piece> piecesOf(const Document& document, const WorkbookOptions& options)
{
    std::vector<Piece> pieces;
    for (int p = 0; p < document.pageCount(); ++p) {
        for (const PageItem& item : document.pages[static_cast<size_t>(p)].items) {
            if (const auto* t = std::get_if<TextItem>(&item);
                t && options.texts && !document.printedText(*t).trimmed().isEmpty())
                pieces.push_back({p, t->rect, t, nullptr});
            else if (const auto* i = std::get_if<ImageItem>(&item);
                     i && options.images && !i->image.isNull())
                pieces.push_back({p, i->rect, nullptr, i});
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.page != b.page ? a.page < b.page : a.rect.top() < b.rect.top();
    });
    return pieces;
}

// The line of each piece, the pieces in order.
std::vector<int> linesOf(const std::vector<Piece>& pieces, std::vector<Line>& lines)
{
    std::vector<int> lineOf;
    for (const Piece& piece : pieces) {
        const bool joins = !lines.empty() && lines.back().page == piece.page &&
                           piece.rect.top() - lines.back().top <
                               std::min(lines.back().height, piece.rect.height()) / 2;
        if (!joins)
            lines.push_back({piece.page, piece.rect.top(), piece.rect.height(), 0});
        if (piece.text)
            lines.back().textHeight = std::max(lines.back().textHeight, piece.rect.height());
        lineOf.push_back(static_cast<int>(lines.size()) - 1);
    }
    return lineOf;
}

// The left edge of each column, left to right.
std::vector<double> columnEdges(const std::vector<Piece>& pieces)
{
    std::vector<double> lefts;
    for (const Piece& piece : pieces)
        lefts.push_back(piece.rect.left());
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> edges;
    for (double x : lefts)
        if (edges.empty() || x - edges.back() >= kSameEdge)
            edges.push_back(x);
    return edges;
}

int columnOf(const std::vector<double>& edges, double left)
{
    const auto after = std::upper_bound(edges.begin(), edges.end(), left + 1e-9);
    return static_cast<int>(after - edges.begin()) - 1;
}

xlsx::CellFormat cellFormat(const TextItem& text)
{
    xlsx::CellFormat f;
    f.fontName = text.font.family;
    f.fontSize = text.font.size;
    f.bold = text.font.bold;
    f.horizontal = text.align == HAlign::Right    ? xlsx::CellFormat::Horizontal::Right
                   : text.align == HAlign::Center ? xlsx::CellFormat::Horizontal::Center
                                                  : xlsx::CellFormat::Horizontal::Left;
    f.vertical = xlsx::CellFormat::Vertical::Center;
    return f;
}

std::optional<double> numberOf(const Value& value)
{
    if (const auto* i = std::get_if<std::int64_t>(&value.storage()))
        return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value.storage()); d && std::isfinite(*d))
        return *d;
    if (const auto* c = std::get_if<Currency>(&value.storage()))
        return c->toDouble();
    return std::nullopt;
}

bool spreadsheetDate(const QDate& date)
{
    return date.isValid() && date.year() >= 1900 && date.year() <= 9999;
}

// The texts that start at one cell; more than one are joined as text.
struct Cell
{
    std::vector<const TextItem*> texts;
};

// Writes one cell: a number or a date when a single field, calculation or
// total printed it with a number or date format, else the text printed.
// Answers whether the cell holds a number or a date, which cannot run over
// into the next cells as text does.
bool writeCell(xlsx::WorkbookWriter& writer, int row, int column, const Cell& cell,
               const Document& document)
{
    const TextItem& first = *cell.texts.front();
    xlsx::CellFormat format = cellFormat(first);
    if (cell.texts.size() == 1 && !isEditMask(first.mask)) {
        const Value& value = first.value;
        if (const std::optional<double> n = numberOf(value)) {
            format.numberFormat = spreadsheetNumberFormat(first.mask);
            writer.writeNumber(row, column, *n, format);
            return true;
        }
        if (const auto* d = std::get_if<QDate>(&value.storage()); d && spreadsheetDate(*d)) {
            format.numberFormat = spreadsheetDateFormat(first.mask, false);
            writer.writeDate(row, column, *d, format);
            return true;
        }
        if (const auto* t = std::get_if<QDateTime>(&value.storage());
            t && spreadsheetDate(t->date())) {
            format.numberFormat = spreadsheetDateFormat(first.mask, true);
            writer.writeDateTime(row, column, *t, format);
            return true;
        }
    }
    QStringList texts;
    for (const TextItem* t : cell.texts)
        texts << document.printedText(*t).trimmed();
    writer.writeText(row, column, texts.join(QLatin1Char(' ')), format);
    return false;
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Puts a picture at its place from the corner of its cell, at its printed
// size (kept in proportion, centred in its box, as printed).
void writeImage(xlsx::WorkbookWriter& writer, int row, int column, const ImageItem& image,
                double columnLeft, double lineTop)
{
    QRectF r = image.rect;
    if (image.keepAspect) {
        const QSizeF s = QSizeF(image.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        r = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2,
                   s.width(), s.height());
    }
    writer.insertImage(row, column, pngOf(image.image),
                       static_cast<int>(std::lround((r.left() - columnLeft) * kPixelsPerMm)),
                       static_cast<int>(std::lround((r.top() - lineTop) * kPixelsPerMm)),
                       r.width() * kPixelsPerMm / image.image.width(),
                       r.height() * kPixelsPerMm / image.image.height());
}

QString sheetName(const QString& title)
{
    QString name = title;
    name.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    name = name.simplified();
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    name = name.left(31);
    while (name.endsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Relatório") : name;
}

double widthInCharacters(double millimetres)
{
    return std::max(0.5, (millimetres * kPixelsPerMm - kColumnPadding) / kPixelsPerCharacter);
}

void write(const Document& document, const QString& path, const WorkbookOptions& options)
{
    const std::vector<Piece> pieces = piecesOf(document, options);
    std::vector<Line> lines;
    const std::vector<int> lineOf = linesOf(pieces, lines);
    const std::vector<double> edges = columnEdges(pieces);

    const QString title = options.title.isEmpty() ? document.title : options.title;
    xlsx::WorkbookWriter writer;
    writer.setProperties({title, options.author, options.application});
    writer.addSheet(sheetName(title));

    std::map<std::pair<int, int>, Cell> cells;
    std::vector<double> rightEnd(edges.size(), 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        const int row = lineOf[i] + 1;
        const int column = columnOf(edges, piece.rect.left());
        rightEnd[static_cast<size_t>(column)] =
            std::max(rightEnd[static_cast<size_t>(column)], piece.rect.right());
        if (piece.text)
            cells[{row, column + 1}].texts.push_back(piece.text);
        else
            writeImage(writer, row, column + 1, *piece.image, edges[static_cast<size_t>(column)],
                       lines[static_cast<size_t>(lineOf[i])].top);
    }
    // A number or a date shows whole or not at all: its column is at least
    // as wide as its print.
    std::vector<int> widest(edges.size(), 0);
    for (const auto& [place, cell] : cells)
        if (writeCell(writer, place.first, place.second, cell, document))
            widest[static_cast<size_t>(place.second - 1)] =
                std::max(widest[static_cast<size_t>(place.second - 1)],
                         static_cast<int>(document.printedText(*cell.texts.front()).size()));
    for (size_t c = 0; c < edges.size(); ++c) {
        const double end = c + 1 < edges.size() ? edges[c + 1] : rightEnd[c];
        const double width = std::max(widthInCharacters(end - edges[c]), widest[c] * 1.2 + 1);
        writer.setColumnWidth(static_cast<int>(c) + 1, static_cast<int>(c) + 1, width);
    }
    for (size_t l = 0; l < lines.size(); ++l)
        if (lines[l].textHeight > 0)
            writer.setRowHeight(static_cast<int>(l) + 1,
                                std::max(12.0, lines[l].textHeight * kPointsPerMm));
    writer.save(path);
}

} // namespace

void writeWorkbook(const Document& document, const QString& path, const WorkbookOptions& options)
{
    try {
        write(document, path, options);
    } catch (const xlsx::XlsxError& e) {
        throw ReportError(e.message());
    }
}

} // namespace velta::report
