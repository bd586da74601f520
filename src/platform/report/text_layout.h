#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace velta::report {

// Lines of a text wrapped to a width (font and width in layout units),
// breaking at word boundaries and inside words that are longer than a line.
// Line breaks in the text start new lines; an empty text is one empty line.
QStringList wrapText(const QString& text, const QFont& font, double width);

} // namespace velta::report
