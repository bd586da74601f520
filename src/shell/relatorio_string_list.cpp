/*
 * Appends report lines to a string list, leaving out blank ones.
 */
#include "shell/relatorio_string_list.h"

namespace velta {

qsizetype TRelatorioStringList::Add(const QString& S)
{
    if (S.trimmed().isEmpty())
        return -1;
    append(S);
    return size() - 1;
}

} // namespace velta
