#pragma once

#include <ostream>
#include <QString>

// Failures show the text itself rather than its UTF-16 units.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}
