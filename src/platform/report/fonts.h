#pragma once

#include "platform/report/report.h"

#include <QFont>
#include <QString>

namespace velta::report {

// Report lengths are laid out and painted in hundredths of a millimetre, so
// that text measured once prints the same on screen, paper and PDF.
constexpr double kUnitsPerMm = 100.0;

// The installed family that stands in for one a layout names: the
// metric-compatible Liberation fonts for Arial, Helvetica, Times New Roman
// and Courier New, DejaVu when those are missing, and a sans-serif font for
// any family that is not installed, so that no layout fails on a font.
QString resolveFontFamily(const QString& requested);

// The font of a report element at layout scale (pixel size in hundredths of
// a millimetre), without hinting so that widths scale linearly.
QFont layoutFont(const FontSpec& wanted);

} // namespace velta::report
