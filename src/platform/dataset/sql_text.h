#pragma once

#include <QString>
#include <QStringList>

namespace velta::sqltext {

// A command with its parameters turned positional: every ":NAME" and every
// '?' outside quotes and comments becomes a '?', and names lists, per '?'
// in order, the parameter it takes its value from ("1", "2", ... for the
// '?' ones). A name used twice is one parameter bound at both places.
struct PositionalSql
{
    QString sql;
    QStringList names;
};

PositionalSql toPositional(const QString& sql);

// The distinct parameter names of a command, in order of first use.
QStringList parameterNames(const QString& sql);

// The first table or view named after the first FROM of a SELECT at the
// top level (not inside parentheses, quotes or comments), without quotes
// and in upper case unless it was quoted; empty when there is none.
QString firstRelation(const QString& sql);

// A name as it goes into generated SQL: plain upper-case names as they
// are, anything else in double quotes.
QString quoteIdentifier(const QString& name);

} // namespace velta::sqltext
