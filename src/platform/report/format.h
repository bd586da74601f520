#pragma once

#include "platform/core/value.h"

#include <QDateTime>
#include <QString>

namespace velta::report {

// Display formats of printed fields, written the way the suite's layouts
// write them and always shown with the Brazilian conventions (decimal comma,
// thousands point, Portuguese month and day names).
//
// Numbers: "#,0.00;(#,0.00)", "#,##0.00", "##00", "0.00;-0.00;" ... Up to
// three sections (positive;negative;zero); '0' a digit always shown, '#' a
// digit shown when significant, the first '.' the decimal point, ',' anywhere
// in the integer part turns on thousands grouping, text in quotes and any
// other character is printed as it stands. With one section a negative value
// gets a leading '-'; an empty section falls back to the first one.
QString formatNumber(const Value& value, const QString& mask);

// Dates and times: "dd/mm/yyyy", "DD/MM/YYYY HH:MM", "hh:nn", "mmmm/yyyy".
// Letters are case-insensitive; "m" or "mm" right after an hour means minutes.
QString formatDateTime(const QDateTime& value, const QString& mask);

// Edit masks of text fields, such as "!9.9.9.99.99.99;0;_" for an account
// code kept without its points: each of 0 9 # L l A a C c takes the next
// character of the text, other characters are inserted. With ";1" in the
// second section the text already holds the literals and is shown as is.
QString formatEditMask(const QString& text, const QString& mask);

// Whether a mask is an edit mask rather than a number format.
bool isEditMask(const QString& mask);

// The display formats a spreadsheet gives a number or a date printed with
// the mask, so that its cell shows what the print shows: the same digits,
// decimals, grouping and text around the number (an empty section of the
// mask takes the first one, as printing does), the same fields of a date.
// An empty mask gives the empty text (the spreadsheet's general format) for
// a number, "dd/mm/yyyy" for a date and "dd/mm/yyyy hh:mm:ss" with a time.
QString spreadsheetNumberFormat(const QString& mask);
QString spreadsheetDateFormat(const QString& mask, bool withTime);

// The one entry point of the printing code: picks the kind of format from the
// value (number, date, text) and the mask. NULL prints as empty text; without
// a mask numbers use the decimal comma, dates "dd/mm/yyyy" and timestamps
// "dd/mm/yyyy hh:nn:ss".
QString formatValue(const Value& value, const QString& mask = {});

} // namespace velta::report
