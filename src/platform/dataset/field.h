#pragma once

#include "platform/core/value.h"
#include "platform/dataset/field_def.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace velta {

class ClientDataSet;

// A field of a client dataset, read and written on the dataset's current
// record as the suite's field objects were: fieldByName("X").asString().
// Reading a NULL gives 0, empty text or an invalid date; writing needs the
// dataset in edit or insert mode (or computing its calculated fields).
class Field
{
public:
    Field(ClientDataSet& dataSet, int index) : m_ds(&dataSet), m_index(index) {}

    int index() const { return m_index; }
    ClientDataSet& dataSet() const { return *m_ds; }
    const FieldDef& def() const;
    const QString& fieldName() const { return def().name; }
    FieldType dataType() const { return def().type; }
    int size() const { return def().size; }
    bool required() const { return def().required; }
    bool readOnly() const { return def().readOnly; }
    QString displayLabel() const { return def().label(); }
    bool visible() const { return def().visible; }
    bool isCalculated() const { return def().isCalculated(); }

    // Settings of the field, shared by the dataset's clones.
    ProviderFlags& providerFlags();
    void setRequired(bool required);
    void setReadOnly(bool readOnly);
    void setDisplayLabel(const QString& label);
    void setVisible(bool visible);

    const Value& value() const;
    bool isNull() const { return value().isNull(); }
    // The value before the change log's first change of the record (the
    // current value when the record has not changed).
    Value oldValue() const;

    QString asString() const;
    int asInteger() const;
    std::int64_t asLargeInt() const;
    double asFloat() const;
    Currency asCurrency() const;
    QDateTime asDateTime() const;
    QDate asDate() const;
    QTime asTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const;

    // Converted to the field's type (text cut to the field's size); throws
    // DataSetError for a value that does not fit, for a read-only field and
    // outside edit or insert mode.
    void setValue(const Value& value);
    void setAsString(const QString& text) { setValue(Value(text)); }
    void clear() { setValue(Value()); }

private:
    ClientDataSet* m_ds;
    int m_index;
};

} // namespace velta
