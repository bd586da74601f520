/*
 * Carries out reads and writes of one field by passing its index to the dataset, so a Field holds
 * no value itself and follows the dataset's current record. Settings go straight into the field
 * list of the dataset's store. The typed getters run the current value through fieldconv together
 * with the field's definition.
 */
#include "platform/dataset/field.h"

#include "platform/dataset/client_dataset.h"
#include "platform/dataset/field_convert.h"

namespace velta {

const FieldDef& Field::def() const
{
    return m_ds->defAt(m_index);
}

// Returns a reference into the store, so what the caller assigns takes effect there without a
// setter.
ProviderFlags& Field::providerFlags()
{
    return m_ds->m_store->fields()[static_cast<std::size_t>(m_index)].providerFlags;
}

void Field::setRequired(bool required)
{
    m_ds->m_store->fields()[static_cast<std::size_t>(m_index)].required = required;
}

void Field::setReadOnly(bool readOnly)
{
    m_ds->m_store->fields()[static_cast<std::size_t>(m_index)].readOnly = readOnly;
}

void Field::setDisplayLabel(const QString& label)
{
    m_ds->m_store->fields()[static_cast<std::size_t>(m_index)].displayLabel = label;
    // The label and visibility setters announce a Reset to the dataset; the required and read-only
    // setters change the store silently.
    m_ds->notify(DataSetChange::Reset);
}

void Field::setVisible(bool visible)
{
    m_ds->m_store->fields()[static_cast<std::size_t>(m_index)].visible = visible;
    m_ds->notify(DataSetChange::Reset);
}

const Value& Field::value() const
{
    return m_ds->currentValue(m_index);
}

Value Field::oldValue() const
{
    return m_ds->oldValueOf(m_index);
}

QString Field::asString() const
{
    return fieldconv::displayText(def(), value());
}

int Field::asInteger() const
{
    return static_cast<int>(fieldconv::toInt64(def(), value()));
}

std::int64_t Field::asLargeInt() const
{
    return fieldconv::toInt64(def(), value());
}

double Field::asFloat() const
{
    return fieldconv::toDouble(def(), value());
}

Currency Field::asCurrency() const
{
    return fieldconv::toCurrency(def(), value());
}

QDateTime Field::asDateTime() const
{
    return fieldconv::toDateTime(def(), value());
}

QDate Field::asDate() const
{
    return fieldconv::toDate(def(), value());
}

QTime Field::asTime() const
{
    return fieldconv::toTime(def(), value());
}

bool Field::asBoolean() const
{
    return fieldconv::toBool(def(), value());
}

QByteArray Field::asBytes() const
{
    const Value& v = value();
    // Text is handed over as UTF-8 here, before toBytes is asked for the other kinds of value.
    if (const auto* s = std::get_if<QString>(&v.storage()))
        return s->toUtf8();
    return v.toBytes();
}

// The checks and the conversion belong to setCurrentValue; clear and setAsString also pass through
// here.
void Field::setValue(const Value& value)
{
    m_ds->setCurrentValue(m_index, value);
}

} // namespace velta
