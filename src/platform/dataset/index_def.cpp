/*
 * Cuts a field list at semicolons and commas, trims each piece and drops blank ones, so "A; ,B"
 * gives A and B.
 */
#include "platform/dataset/index_def.h"

#include <QRegularExpression>

namespace velta {

QStringList IndexDef::splitFields(const QString& list)
{
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList out;
    for (const QString& part : list.split(separators, Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

} // namespace velta
