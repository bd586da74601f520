#pragma once

#include <memory>
#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace velta::xlsx {

// How a cell looks. Empty members keep the workbook's default.
struct CellFormat
{
    enum class Horizontal { Default, Left, Center, Right };
    enum class Vertical { Default, Top, Center, Bottom };

    QString fontName;
    double fontSize = 0;
    bool bold = false;
    Horizontal horizontal = Horizontal::Default;
    Vertical vertical = Vertical::Default;
    bool wrap = false;
    // An Excel number format: "@" stores the value as text, "#,##0.00"...
    QString numberFormat;
    // Solid background as 0xRRGGBB.
    std::optional<unsigned> fill;

    bool operator==(const CellFormat&) const = default;
};

// What the workbook says of itself (its document properties): the title
// and author, and the program that wrote it. Empty members are left out;
// without a program the writing library names its own.
struct DocumentProperties
{
    QString title;
    QString author;
    QString application;
};

// A new workbook, written sheet by sheet and saved once. Rows and columns
// count from 1, as the spreadsheet shows them (A1 is row 1, column 1).
// Writing goes to a private temporary file; save() puts the finished
// workbook in place, so a failure never leaves a half-written file where
// an older one stood.
class WorkbookWriter
{
public:
    WorkbookWriter();
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Adds a sheet after the last one; later calls write into it.
    void addSheet(const QString& name);

    void writeText(int row, int column, const QString& text, const CellFormat& format = {});
    void writeNumber(int row, int column, double value, const CellFormat& format = {});
    // A date, or a date and time, as the spreadsheet keeps them (a serial
    // number shown by a date format): "dd/mm/yyyy" or "dd/mm/yyyy hh:mm:ss"
    // unless the format names another.
    void writeDate(int row, int column, const QDate& value, const CellFormat& format = {});
    void writeDateTime(int row, int column, const QDateTime& value, const CellFormat& format = {});
    // A picture (PNG, JPEG or BMP bytes) whose top-left corner lies in the
    // cell, moved right and down by the offsets in pixels and scaled from
    // its own size in pixels.
    void insertImage(int row, int column, const QByteArray& image, int xOffset = 0, int yOffset = 0,
                     double xScale = 1, double yScale = 1);
    // A blank cell that carries the format.
    void formatCell(int row, int column, const CellFormat& format);
    void merge(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
               const CellFormat& format = {});
    void setColumnWidth(int firstColumn, int lastColumn, double width);
    void setRowHeight(int row, double points);
    // Widens each column of the current sheet to its longest text.
    void autoFitColumns();
    void setProperties(const DocumentProperties& properties);

    // Closes the workbook and puts it at path, replacing an older file only
    // once the new one is whole. Throws XlsxError with the reason.
    void save(const QString& path);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace velta::xlsx
