#pragma once

#include <QStringList>

namespace velta {

// A list of report lines that ignores blank ones: Add of a text that is
// empty once trimmed adds nothing and answers -1; anything else is added
// as it stands and its index answered.
class TRelatorioStringList : public QStringList
{
public:
    qsizetype Add(const QString& S);
};

} // namespace velta
