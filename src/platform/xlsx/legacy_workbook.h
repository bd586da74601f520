#pragma once

#include <QString>

namespace velta::xlsx {

// Workbooks of Excel's older binary format (.xls). Nothing here reads or
// writes that format itself: a headless LibreOffice, where one is
// installed, converts between it and Office Open XML.

// Whether the file is a workbook of the older format (an OLE compound
// document), whatever its name says.
bool isLegacyWorkbook(const QString& path);
// Whether a file of that name is expected in the older format (.xls).
bool namesLegacyWorkbook(const QString& path);

// The LibreOffice program that converts; empty when none is installed.
QString workbookConverter();

// Converts the workbook at source into the format that target's extension
// names (.xls the older one, any other Office Open XML) and puts it at
// target, replacing an older file there only once the new one is whole.
// Each conversion runs LibreOffice with a user profile of its own, so that
// it neither hands the work to a LibreOffice the user has open nor collides
// with another conversion. Throws XlsxError with the reason, naming the
// file shown (the source unless given).
void convertWorkbook(const QString& source, const QString& target, const QString& shown = {});

} // namespace velta::xlsx
