/*
 * Gives GoogleTest PrintTo overloads in the global namespace, where argument-dependent lookup
 * finds them for Qt's global classes.
 */
#pragma once

#include <ostream>
#include <QString>
#include <QStringList>
#include <QVariant>

// Readable Qt values in test failures.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}
inline void PrintTo(const QStringList& lista, std::ostream* os)
{
    *os << '[' << lista.join(QStringLiteral(", ")).toStdString() << ']';
}
inline void PrintTo(const QVariant& valor, std::ostream* os)
{
    // An invalid variant converts to an empty string, so it needs a text of its own.
    if (!valor.isValid())
        *os << "(unassigned)";
    else if (valor.typeId() == QMetaType::QStringList)
        PrintTo(valor.toStringList(), os);
    else
        PrintTo(valor.toString(), os);
}
