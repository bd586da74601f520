#pragma once

namespace velta {

// Puts the windows of the report services in place: the preview and the
// printer, the chooser of a report's several default layouts and the
// layout manager. The start-up calls it once, after the application object
// exists.
void InstalaTelasRelatorios();

} // namespace velta
