/*
 * Finds cells of a query result by position or column name, answering a shared null value when the
 * row or column does not exist.
 */
#include "pcasp/pcasp_data_access.h"

namespace velta {

namespace {
// Handed out by reference, so it must outlive the calls.
const Value kNulo;
}

int ResultadoConsulta::indice(QStringView coluna) const
{
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        const db::Column& c = colunas[i];
        // An alias hides the column's own name, so callers must ask for the alias.
        const QString& nome = c.alias.isEmpty() ? c.name : c.alias;
        if (coluna.compare(nome, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const Value& ResultadoConsulta::valor(std::size_t linha, int coluna) const
{
    if (linha >= linhas.size() || coluna < 0 || coluna >= static_cast<int>(linhas[linha].size()))
        return kNulo;
    return linhas[linha][static_cast<std::size_t>(coluna)];
}

const Value& ResultadoConsulta::valor(std::size_t linha, QStringView coluna) const
{
    return valor(linha, indice(coluna));
}

} // namespace velta
