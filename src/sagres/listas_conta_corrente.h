#pragma once

#include <map>
#include <QString>
#include <QStringList>
#include <vector>

namespace velta {

class IPCASP;

// One expression of a rules-service list and the name of the column it
// gives.
struct ExpressaoLista
{
    QString expressao;
    QString nome;
};

// The select ("S") and group-by ("G") lists of one current-account type as
// the rules service answers them for the client's state and year, split
// into their expressions. Every grouping expression has a selected column
// that holds its value: the select list's own where the two lists share the
// expression, an extra one otherwise.
struct ListasDoTipo
{
    QString selecao;     // the "S" answer as it came
    QString agrupamento; // the "G" answer as it came
    std::vector<ExpressaoLista> colunas;
    // Grouping expressions the select list lacks, selected under their own
    // names.
    std::vector<ExpressaoLista> extras;
    // For each grouping expression, in order, the name of its column.
    QStringList colunasDoGrupo;
};

// The lists of each type, asked of the rules service once per file.
class ListasContaCorrente
{
public:
    explicit ListasContaCorrente(IPCASP& pcasp) : m_pcasp(pcasp) {}
    const ListasDoTipo& listas(int tipo);

private:
    IPCASP& m_pcasp;
    std::map<int, ListasDoTipo> m_listas;
};

// The expressions of a comma-separated list, commas inside parentheses and
// quotes left alone.
QStringList DivideLista(const QString& lista);

} // namespace velta
