#pragma once

#include "platform/core/value.h"

namespace velta {

// Order of two cells for indexes, locate and filters: NULL before
// everything; numbers by value whatever their kind (integer, Currency,
// double); text by code point, or ignoring letter case; dates, times and
// date-times by time; false before true; bytes by content. Values of
// different kinds that are not both numbers compare as their text.
int compareValues(const Value& a, const Value& b, bool caseInsensitive);

} // namespace velta
