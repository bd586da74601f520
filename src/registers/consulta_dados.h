#pragma once

#include "data/conjunto_dm.h"

#include <QString>

namespace velta {

class Tdm;

// The rows of the query dialog: the caller's base SELECT (filtro, without
// ORDER BY, perhaps ending in a WHERE clause) narrowed by the text typed,
// through the caller's search head (campo: " where UPPER(col) LIKE " or
// " AND UPPER(col) LIKE "); the typed text travels as a parameter.
class TConsultaDados
{
public:
    explicit TConsultaDados(Tdm& dm);

    QString filtro;
    QString campo;
    ConjuntoDm cds;

    // Empty text: every row of filtro; otherwise the rows whose searched
    // column, upper-cased, contains the text upper-cased. A query that
    // fails leaves the list closed and raises.
    void Pesquisa(const QString& texto);
};

} // namespace velta
