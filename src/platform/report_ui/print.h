#pragma once

#include "platform/report/document.h"

class QPrinter;

namespace velta::report {

// Prints every page on the printer (its page range and copies as set).
void printDocument(const Document& document, QPrinter& printer);

} // namespace velta::report
