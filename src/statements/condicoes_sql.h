#pragma once

#include "platform/core/value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace velta {

class ClientDataSet;

// The conditions of a WHERE clause gathered one by one, each with the values
// of its "?" placeholders: what a user types reaches the statement only as
// a parameter, never as SQL text.
class CondicoesSql
{
public:
    // A condition and the values of its placeholders, in order.
    CondicoesSql& e(const QString& condicao, std::vector<Value> valores = {});
    // The field begins with the text: "%" and "_" in the text are plain
    // characters.
    CondicoesSql& comecaCom(const QString& campo, const QString& texto);
    // The field equals the text as a LIKE pattern would without wildcards.
    CondicoesSql& igualComoPadrao(const QString& campo, const QString& texto);
    // The search dialogs' word rule: the upper-cased field begins with the
    // first ";"-separated word and contains every further one.
    CondicoesSql& palavras(const QString& campo, const QString& texto);
    CondicoesSql& acrescenta(const CondicoesSql& outras);

    bool vazia() const { return m_condicoes.isEmpty(); }
    // Each condition preceded by " AND ".
    QString comAnd() const;
    // " WHERE " before the first and " AND " before the others; empty when
    // there is none.
    QString comWhere() const;
    // All of them joined by " AND ", in parentheses when there are several.
    QString juntas() const;
    const std::vector<Value>& valores() const { return m_valores; }

private:
    QStringList m_condicoes;
    std::vector<Value> m_valores;
};

// The text as a LIKE pattern that matches only itself (escape character
// "\").
QString LiteralDePadrao(const QString& texto);
// What follows a field in a LIKE condition on a placeholder: the value is
// cast wider than any column, so a long text finds nothing instead of
// failing.
QString LikeComEscape();

// Closes the dataset, gives it the command and its placeholders' values in
// order, and opens it.
void AbreComValores(ClientDataSet& conjunto, const QString& sql, const std::vector<Value>& valores);

} // namespace velta
