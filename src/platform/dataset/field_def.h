#pragma once

#include "platform/core/value.h"

#include <QString>

namespace velta {

// How a field takes part in the statements a provider builds from the
// change log: in the column list of an INSERT or UPDATE, in the WHERE of
// "where all" updates, in the key of "where key only" updates.
struct ProviderFlags
{
    bool inUpdate = true;
    bool inWhere = true;
    bool inKey = false;
    bool hidden = false;

    friend bool operator==(const ProviderFlags&, const ProviderFlags&) = default;
};

enum class FieldKind {
    Data,         // read from the provider or the packet, saved with the packet
    Calculated,   // filled by the dataset's calc-fields hook, never saved
    InternalCalc, // the same, kept with the record and usable in indexes and filters
};

// The description of one field: what the provider takes from the column
// metadata or the packet from its METADATA, or what the code declares
// before creating a dataset of its own.
struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    // Characters for String and FixedChar (0: no limit); not used by the
    // other types.
    int size = 0;
    // Digits and decimal places of a Currency field, as a NUMERIC(15,2)
    // column gives them (precision 0: not known).
    int precision = 0;
    int decimals = 0;
    bool required = false;
    bool readOnly = false;
    bool visible = true;
    QString displayLabel;
    FieldKind kind = FieldKind::Data;
    ProviderFlags providerFlags;
    // TABLE.COLUMN the provider read the field from; empty for expressions
    // and for fields declared by code.
    QString origin;
    // The fieldtype and SUBTYPE a loaded packet gave the field, written
    // back unchanged when they still describe its type, so that a file read
    // and saved again keeps the form other programs of the suite expect.
    QString packetType;
    QString packetSubtype;

    FieldDef() = default;
    FieldDef(QString n, FieldType t, int sz = 0, bool req = false)
        : name(std::move(n)), type(t), size(sz), required(req)
    {
    }

    QString label() const { return displayLabel.isEmpty() ? name : displayLabel; }
    bool isCalculated() const { return kind != FieldKind::Data; }
    bool isBlob() const { return type == FieldType::Memo || type == FieldType::Blob; }
    bool isText() const
    {
        return type == FieldType::String || type == FieldType::FixedChar || type == FieldType::Memo;
    }
};

} // namespace velta
