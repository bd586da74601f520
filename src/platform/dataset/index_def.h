#pragma once

#include <QString>
#include <QStringList>

namespace velta {

// A local index of a client dataset: the order of its cursor over one or
// more fields. Fields are listed as the suite writes them, "SEQ;ID".
struct IndexDef
{
    QString name;
    QStringList fields;
    // All fields descending, or only those listed in descFields.
    bool descending = false;
    QStringList descFields;
    // All fields compared ignoring letter case, or only those listed.
    bool caseInsensitive = false;
    QStringList caseInsFields;
    // Posting a record whose key another record holds fails with the
    // platform's "Key violation".
    bool unique = false;

    // "A;B" or "A, B" into its field names, blanks trimmed.
    static QStringList splitFields(const QString& list);
};

} // namespace velta
