#pragma once

#include <memory>
#include <optional>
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
    // A blank cell that carries the format.
    void formatCell(int row, int column, const CellFormat& format);
    void merge(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
               const CellFormat& format = {});
    void setColumnWidth(int firstColumn, int lastColumn, double width);
    void setRowHeight(int row, double points);
    // Widens each column of the current sheet to its longest text.
    void autoFitColumns();

    // Closes the workbook and puts it at path, replacing an older file only
    // once the new one is whole. Throws XlsxError with the reason.
    void save(const QString& path);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace velta::xlsx
