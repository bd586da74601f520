#pragma once

#include "platform/core/value.h"
#include "platform/dataset/field_def.h"

#include <optional>
#include <QString>

namespace velta::fieldconv {

// The value as the field stores it: an integer field holds int64, a text
// field QString cut to its size, a Currency field Currency, and so on. Text
// is read the way the suite's users type it (decimal comma or point, dates
// dd/mm/yyyy or yyyy-mm-dd); empty text clears a non-text field. Throws
// DataSetError with the platform's text when the value does not fit.
Value toFieldValue(const FieldDef& def, const Value& value);

// The field's text as the suite's fields give it under the Brazilian
// settings of the program: decimal comma, dates dd/mm/yyyy, a date-time
// without its time when that is midnight, booleans True/False.
QString displayText(const FieldDef& def, const Value& value);

// Typed reads of a stored value; text that does not convert throws the
// platform's conversion error.
std::int64_t toInt64(const FieldDef& def, const Value& value);
double toDouble(const FieldDef& def, const Value& value);
Currency toCurrency(const FieldDef& def, const Value& value);
QDateTime toDateTime(const FieldDef& def, const Value& value);
QDate toDate(const FieldDef& def, const Value& value);
QTime toTime(const FieldDef& def, const Value& value);
bool toBool(const FieldDef& def, const Value& value);

// Parsers shared with the filter: a number with a decimal comma or point
// and no grouping; the date and time forms listed above.
std::optional<double> parseNumber(const QString& text);
std::optional<Currency> parseCurrency(const QString& text);
std::optional<QDate> parseDate(const QString& text);
std::optional<QTime> parseTime(const QString& text);
std::optional<QDateTime> parseDateTime(const QString& text);

} // namespace velta::fieldconv
