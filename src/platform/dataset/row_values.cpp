/*
 * Builds a record's values in one of two layouts, side by side or paired with field numbers, and
 * reads them back. Both ways of building leave out the NULLs after the last value set, then let
 * sparser choose the layout from the number of values and their extent, so equal values end in
 * equal vectors. An empty m_fields marks the side-by-side layout; otherwise m_fields and m_values
 * run in parallel.
 */
#include "platform/dataset/row_values.h"

#include <algorithm>

namespace velta {

namespace {

// Whether k values with their field numbers take less than half the room
// of the first `extent` fields side by side: a row with most of its fields
// set stays side by side, where a field is found at once.
bool sparser(std::size_t k, std::size_t extent)
{
    // If a Value took 16 bytes, 3 values over 10 fields would give 2 * 3 * 20 = 120 < 160 and be
    // kept with their numbers; 4 values would give 160 and stay side by side.
    return 2 * k * (sizeof(Value) + sizeof(std::uint32_t)) < extent * sizeof(Value);
}

} // namespace

const Value& RowValues::null()
{
    static const Value v;
    return v;
}

RowValues::RowValues(std::vector<Value> values)
{
    std::size_t set = 0;
    std::size_t extent = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i].isNull()) {
            ++set;
            extent = i + 1;
        }
    }
    if (set == 0)
        return;
    if (sparser(set, extent)) {
        m_values.reserve(set);
        m_fields.reserve(set);
        for (std::size_t i = 0; i < extent; ++i) {
            if (!values[i].isNull()) {
                m_fields.push_back(static_cast<std::uint32_t>(i));
                m_values.push_back(std::move(values[i]));
            }
        }
        return;
    }
    values.resize(extent);
    if (values.capacity() > 2 * extent)
        values.shrink_to_fit();
    m_values = std::move(values);
}

RowValues RowValues::fromSet(std::vector<std::pair<std::size_t, Value>>& set)
{
    const auto byField = [](const auto& a, const auto& b) { return a.first < b.first; };
    // A packet's row names its fields in order, each once: nothing to sort.
    const bool inOrder =
        std::adjacent_find(set.begin(), set.end(), [](const auto& a, const auto& b) {
            return a.first >= b.first;
        }) == set.end();
    if (!inOrder) {
        // The sort must be stable: entries of the same field keep their order of arrival, which
        // lets the last one win below.
        std::stable_sort(set.begin(), set.end(), byField);
        // Of a field given twice the last value stays.
        auto kept = set.begin();
        for (auto it = set.begin(); it != set.end(); ++it) {
            if (kept != set.begin() && std::prev(kept)->first == it->first)
                *std::prev(kept) = std::move(*it);
            else
                *kept++ = std::move(*it);
        }
        set.erase(kept, set.end());
    }
    // NULLs go after duplicates are settled, so a later NULL cancels an earlier value: (2,a),
    // (0,b), (2,NULL) leaves (0,b) and an extent of 1.
    std::erase_if(set, [](const auto& entry) { return entry.second.isNull(); });
    RowValues row;
    if (set.empty())
        return row;
    const std::size_t extent = set.back().first + 1;
    if (sparser(set.size(), extent)) {
        row.m_values.reserve(set.size());
        row.m_fields.reserve(set.size());
        for (auto& [field, value] : set) {
            row.m_fields.push_back(static_cast<std::uint32_t>(field));
            row.m_values.push_back(std::move(value));
        }
    } else {
        row.m_values.resize(extent);
        for (auto& [field, value] : set)
            row.m_values[field] = std::move(value);
    }
    set.clear();
    return row;
}

const Value& RowValues::find(std::size_t field) const
{
    // Relies on m_fields being ascending; the position found there is also the position in
    // m_values.
    const auto it = std::lower_bound(m_fields.begin(), m_fields.end(), field);
    if (it == m_fields.end() || *it != field)
        return null();
    return m_values[static_cast<std::size_t>(it - m_fields.begin())];
}

std::size_t RowValues::extent() const
{
    if (m_values.empty())
        return 0;
    return m_fields.empty() ? m_values.size() : std::size_t{m_fields.back()} + 1;
}

std::vector<Value> RowValues::dense(std::size_t width) const
{
    std::vector<Value> out(width);
    forEach([&](std::size_t field, const Value& v) {
        if (field < width)
            out[field] = v;
    });
    return out;
}

bool RowValues::sameAs(const std::vector<Value>& values) const
{
    // Runs to the longer of the two, so a value set past the end of the other side counts as a
    // difference.
    const std::size_t n = std::max(extent(), values.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!((*this)[i] == (i < values.size() ? values[i] : null())))
            return false;
    return true;
}

} // namespace velta
