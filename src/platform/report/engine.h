#pragma once

#include "platform/report/document.h"
#include "platform/report/report.h"

#include <QDateTime>

namespace velta::report {

struct RenderOptions
{
    // What the print-date variables show; the moment of rendering when unset.
    QDateTime printTime;
};

// Lays the report out over its data: the first pass, which fixes every
// page. The page count and "page N of M" are filled in when the document
// is painted. Throws ReportError for a layout that names an unknown field,
// expression, condition, group or source.
Document render(const Report& report, const RenderOptions& options = {});

} // namespace velta::report
