#pragma once

#include <QString>

namespace velta::xlsx {

// Puts the workbook written at temporary in place at path: only when the
// zip reads back whole (every entry with its checksum, every XML part
// well-formed), and through a temporary file beside path, so an older file
// there stays as it was on any failure. Throws XlsxError with the reason.
void installWorkbook(const QString& temporary, const QString& path);

} // namespace velta::xlsx
