#pragma once

#include "data/dm_relatorios.h"

namespace velta {

// The windows of the report services: the preview and the printer, the
// chooser of a report's several default layouts and the layout manager.
// They live as long as the process; the application object must exist
// before they are shown.
TelasRelatorio TelasRelatoriosQt();

// Puts those windows in place for the whole process.
void InstalaTelasRelatorios();

} // namespace velta
