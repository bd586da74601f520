#pragma once

#include "platform/core/value.h"

#include <QString>

namespace velta {

// A column's value as text, the way the suite's field objects write it
// under the Brazilian settings the program runs with: dates dd/mm/yyyy,
// timestamps with the time after a blank, numbers with the decimal comma,
// CHAR with its trailing blanks; NULL is the empty text.
QString TextoDoCampo(const Value& valor);

} // namespace velta
