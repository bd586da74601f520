#pragma once

#include "platform/core/value.h"
#include "platform/dataset/field_def.h"
#include "platform/dataset/row_values.h"

#include <memory>
#include <QString>
#include <vector>

namespace velta {

struct FilterOptions
{
    bool caseInsensitive = false;
    // Without it, "NAME = 'AB*'" keeps the names that begin with AB.
    bool noPartialCompare = false;
};

// A dataset filter in the forms the suite writes them: comparisons
// (= <> != < > <= >=) between fields, literals and expressions, AND, OR, NOT,
// parentheses, arithmetic (+ - * /, + also joins text), UPPER, LOWER, TRIM,
// TRIMLEFT, TRIMRIGHT, SUBSTRING, YEAR, MONTH, DAY, LIKE with % or * for
// any run of characters and _ for one, IN (...), IS [NOT] NULL, and the
// partial compare above. A field named like a keyword or with blanks goes
// in [brackets]; text literals take single or double quotes, a quote
// doubled inside stands for itself. A comparison with NULL is neither true
// nor false, so the record is left out, as in SQL. CHAR fields compare
// without their trailing blanks.
class FilterExpression
{
public:
    FilterExpression() = default;

    // Resolves the field names against the layout. Throws DataSetError: the
    // platform's "<dataset>: Field 'X' not found" for an unknown field, a
    // Portuguese message naming the problem for text that is not a filter.
    static FilterExpression compile(const QString& text, const std::vector<FieldDef>& fields,
                                    const QString& dataSetName = {});

    bool isEmpty() const { return m_root == nullptr; }
    bool matches(const RowValues& values, const FilterOptions& options) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

// Wildcard match of LIKE: % and * any run, _ one character.
bool likeMatch(QStringView text, QStringView pattern, bool caseInsensitive);

// Letters a to z only, as the suite's UpperCase: accented letters keep
// their form.
QString asciiUpper(QStringView text);
QString asciiLower(QStringView text);

} // namespace velta
