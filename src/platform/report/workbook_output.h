#pragma once

#include "platform/report/document.h"

#include <QString>

namespace velta::report {

// What a report's workbook says of itself, and which of its items go in.
struct WorkbookOptions
{
    QString title; // the document's title when empty
    QString author;
    QString application; // the program named as the workbook's writer
    bool texts = true;   // labels, fields, calculations, totals, memos
    bool images = true;
};

// The pages of a document, one under the other, as one sheet: each text and
// picture in a cell at its printed place, one row per printed line and one
// column per left edge the items of the document start at. A number or a
// date printed by a field, calculation or total stays a number or a date,
// shown with the format of its print; everything else is the text printed.
// Lines and boxes stay out. The workbook replaces a file at path only once
// it is whole; a failure throws ReportError with the reason.
void writeWorkbook(const Document& document, const QString& path,
                   const WorkbookOptions& options = {});

} // namespace velta::report
