#pragma once

#include "platform/dataset/filter_expression.h"

#include <memory>
#include <vector>

namespace velta {

// The compiled form of a filter: a tree of literals, fields (by position
// in the layout), functions, operators and predicates.
struct FilterExpression::Node
{
    enum class K {
        Literal,
        Field,
        Func,
        Arith,
        Compare,
        Like,
        In,
        IsNull,
        And,
        Or,
        Not,
    };
    K kind = K::Literal;
    Value literal;
    int field = -1;
    bool padded = false; // a CHAR field, or an expression over one
    QString op;          // function name, operator
    bool negated = false;
    bool partial = false; // '=' against 'prefix*'
    std::vector<std::shared_ptr<const Node>> args;
};

// Reads a filter text into its tree; throws DataSetError as
// FilterExpression::compile says.
std::shared_ptr<const FilterExpression::Node>
parseFilter(const QString& text, const std::vector<FieldDef>& fields, const QString& dataSetName);

} // namespace velta
