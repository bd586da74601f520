#pragma once

#include "platform/core/value.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace velta {

// The values of one record, holding only those that are set: a field it
// does not hold is NULL. A record of a wide packet that carries a few of
// its fields costs what it carries, not the packet's width. A row with most
// of its fields set keeps them side by side, up to the last one set; a row
// with few keeps each with its field's number. Which of the two follows
// from the values alone, so that two rows with the same values compare
// equal.
class RowValues
{
public:
    RowValues() = default;
    // The values by field, from the first; they may stop short.
    RowValues(std::vector<Value> values);
    RowValues(std::initializer_list<Value> values) : RowValues(std::vector<Value>(values)) {}
    // The values set, each with its field, in any order; of a field given
    // twice the last value counts. The values are taken from set, which is
    // left empty with its room, for the next row.
    static RowValues fromSet(std::vector<std::pair<std::size_t, Value>>& set);

    // NULL for a field the row does not hold.
    const Value& operator[](std::size_t field) const
    {
        if (m_fields.empty())
            return field < m_values.size() ? m_values[field] : null();
        return find(field);
    }
    // One past the last field set (0 when none is).
    std::size_t extent() const;
    bool empty() const { return m_values.empty(); }
    // The values of the first width fields, side by side.
    std::vector<Value> dense(std::size_t width) const;
    // Runs f(field, value) for every value set, in field order.
    template <class F> void forEach(F&& f) const
    {
        for (std::size_t i = 0; i < m_values.size(); ++i) {
            const std::size_t field = m_fields.empty() ? i : m_fields[i];
            if (!m_values[i].isNull())
                f(field, m_values[i]);
        }
    }
    // The same values as those side by side (past their end NULL).
    bool sameAs(const std::vector<Value>& values) const;

    friend bool operator==(const RowValues& a, const RowValues& b)
    {
        return a.m_fields == b.m_fields && a.m_values == b.m_values;
    }

private:
    static const Value& null();
    const Value& find(std::size_t field) const;

    std::vector<Value> m_values;
    // Empty: m_values stand by field. Otherwise the field of each value,
    // ascending.
    std::vector<std::uint32_t> m_fields;
};

} // namespace velta
