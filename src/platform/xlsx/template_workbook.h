#pragma once

#include <memory>
#include <QString>
#include <QStringList>

namespace velta::xlsx {

// A workbook someone else made (a form of the court, say), filled in
// place. Only the first sheet the workbook opens on, its shared strings and
// its extended properties are rewritten; every other part of the file is copied as it was stored,
// byte for byte, so the template's styles, drawings and macros survive.
// A cell written keeps its own format; a cell the template lacks takes the
// format of its row or column. Rows and columns count from 1.
class TemplateWorkbook
{
public:
    // Reads the whole workbook. A workbook of the older binary format
    // (.xls) is read from its conversion by LibreOffice (legacy_workbook.h),
    // and refused where LibreOffice is not installed. Throws XlsxError on a
    // missing file, one that is no workbook, a damaged one or a failed
    // conversion.
    explicit TemplateWorkbook(const QString& path);
    ~TemplateWorkbook();
    TemplateWorkbook(const TemplateWorkbook&) = delete;
    TemplateWorkbook& operator=(const TemplateWorkbook&) = delete;

    // The sheet that is filled: the one the workbook opens on.
    QString activeSheetName() const;
    // Names of the parts of the file that save() rewrites.
    QStringList editedParts() const;

    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);
    // The program named as the one that wrote the workbook, in its extended
    // properties; a workbook without them is left without them.
    void setApplication(const QString& name);

    // Writes the filled workbook to path, replacing an older file only once
    // the new one is whole; a path ending in .xls takes the older format,
    // converted by LibreOffice. Throws XlsxError with the reason.
    void save(const QString& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// "A1" for row 1, column 1.
QString cellName(int row, int column);

} // namespace velta::xlsx
