#pragma once

#include "platform/core/value.h"

#include <QString>

namespace velta::db {

// What the engine says of one output column or one input parameter.
struct Column
{
    QString name;     // the field's own name, empty for an expression
    QString alias;    // the name the select list gives it
    QString relation; // the table or view, empty for an expression
    QString owner;
    FieldType type = FieldType::Unknown;
    // Characters for CHAR and VARCHAR, bytes for everything else.
    int length = 0;
    // Decimal places of NUMERIC and DECIMAL (2 for NUMERIC(15,2)), else 0.
    int scale = 0;
    bool nullable = true;

    // The engine's own description, for callers that need more than the
    // type: SQL_* type code, blob or numeric subtype, character set id and
    // the length in bytes.
    unsigned sqlType = 0;
    int subType = 0;
    unsigned charSet = 0;
    unsigned byteLength = 0;
};

} // namespace velta::db
