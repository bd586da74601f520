/*
 * Filters, orders and searches the rows of a dataset. The filter expression and the handler decide
 * in passesFilter() which records the view holds, and the active index becomes m_sort, the keys
 * that compareInIndex() and lessInIndex() turn into a row order. Changing the order, or a filter
 * in force, rebuilds the view of an active dataset. Searches bring the wanted values into field
 * form and then run over m_view.rows, by binary search where the order allows it and by a scan
 * otherwise, so they find only rows that pass the filter.
 */
#include "platform/dataset/client_dataset.h"
#include "platform/dataset/field_convert.h"
#include "platform/dataset/value_compare.h"

#include <algorithm>

namespace velta {

namespace {

using Kind = DataSetError::Kind;

bool listed(const QStringList& names, const QString& name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
}

// Removes blanks only, so tabs and line breaks at the end stay part of the value.
QString rtrimmed(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.left(e);
}

} // namespace

// ---- filter

void ClientDataSet::compileFilter()
{
    m_filterExpr = FilterExpression();
    if (m_store && !m_filterText.trimmed().isEmpty())
        m_filterExpr = FilterExpression::compile(m_filterText, m_store->fields(), m_name);
}

void ClientDataSet::setFilter(const QString& filter)
{
    // The new text is compiled before anything is stored, so one that fails to compile leaves the
    // old filter in force. On a closed dataset only the text is kept.
    if (active()) {
        checkBrowseMode();
        FilterExpression compiled;
        if (!filter.trimmed().isEmpty())
            compiled = FilterExpression::compile(filter, m_store->fields(), m_name);
        m_filterExpr = compiled;
    }
    m_filterText = filter;
    if (active() && m_filtered) {
        rebuildView();
        notify(DataSetChange::Reset);
    }
}

void ClientDataSet::setFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    if (active())
        checkBrowseMode();
    m_filtered = filtered;
    if (active()) {
        rebuildView();
        notify(DataSetChange::Reset);
    }
}

void ClientDataSet::setFilterOptions(const FilterOptions& options)
{
    m_filterOptions = options;
    if (active() && m_filtered) {
        rebuildView();
        notify(DataSetChange::Reset);
    }
}

// Expression and handler must both accept the record. The expression comes first, so the handler
// is not called for records it rejects.
bool ClientDataSet::passesFilter(const Record& record) const
{
    if (!m_filtered)
        return true;
    if (!m_filterExpr.isEmpty() && !m_filterExpr.matches(record.values, m_filterOptions))
        return false;
    if (onFilterRecord) {
        // The handler gets only the dataset, so m_filterTarget points it at the tested record for
        // the length of the call, and the state shows Browse even while an edit is open. Both are
        // put back on a normal return and on an exception.
        auto* self = const_cast<ClientDataSet*>(this);
        const RowValues* saved = self->m_filterTarget;
        const DataSetState state = self->m_state;
        self->m_filterTarget = &record.values;
        self->m_state = DataSetState::Browse;
        bool keep = false;
        try {
            keep = onFilterRecord(*self);
        } catch (...) {
            self->m_filterTarget = saved;
            self->m_state = state;
            throw;
        }
        self->m_filterTarget = saved;
        self->m_state = state;
        return keep;
    }
    return true;
}

// ---- order

void ClientDataSet::setActiveIndex(const QStringList& fields, const IndexDef* def)
{
    // Collected in a local list, so that an unknown field throws before the current order is
    // touched.
    std::vector<SortKey> keys;
    if (m_store) {
        for (const QString& f : fields) {
            const int i = m_store->indexOf(f);
            if (i < 0) {
                const QString prefix = m_name.isEmpty() ? QString() : m_name + QLatin1String(": ");
                throw DataSetError(prefix + QStringLiteral("Field '%1' not found").arg(f),
                                   Kind::FieldNotFound);
            }
            // A flag for the whole index covers its fields; otherwise only the listed ones are
            // affected. An index on A and B with B in descFields sorts A upwards and B downwards.
            // Without a def the keys are ascending and case-sensitive.
            const bool desc = def && (def->descending || listed(def->descFields, f));
            const bool ci = def && (def->caseInsensitive || listed(def->caseInsFields, f));
            keys.push_back(SortKey{i, desc, ci});
        }
    }
    m_sort = std::move(keys);
    m_sorted = View{};
    if (active()) {
        rebuildView();
        notify(DataSetChange::Reset);
    }
}

void ClientDataSet::setIndexFieldNames(const QString& fields)
{
    if (active())
        checkBrowseMode();
    setActiveIndex(IndexDef::splitFields(fields), nullptr);
    // Stored only after setActiveIndex() has accepted the fields. Clearing the index name makes
    // the two ways of ordering exclude each other.
    m_indexFieldNames = fields;
    m_indexName.clear();
}

void ClientDataSet::addIndex(const IndexDef& index)
{
    // Replaces an index of the same name in whatever letter case. If that one was active, the
    // dataset is left without an order until an index is chosen again.
    deleteIndex(index.name);
    m_indexDefs.push_back(index);
}

void ClientDataSet::addIndex(const QString& name, const QString& fields, bool descending,
                             bool caseInsensitive)
{
    IndexDef d;
    d.name = name;
    d.fields = IndexDef::splitFields(fields);
    d.descending = descending;
    d.caseInsensitive = caseInsensitive;
    addIndex(d);
}

void ClientDataSet::deleteIndex(const QString& name)
{
    std::erase_if(m_indexDefs, [&](const IndexDef& d) {
        return d.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    // An empty name would also equal an empty m_indexName, which means that no named index is
    // active; the second test keeps that case from resetting an order set through field names.
    if (m_indexName.compare(name, Qt::CaseInsensitive) == 0 && !m_indexName.isEmpty()) {
        m_indexName.clear();
        setActiveIndex({}, nullptr);
    }
}

void ClientDataSet::clearIndexes()
{
    m_indexDefs.clear();
    if (!m_indexName.isEmpty()) {
        m_indexName.clear();
        setActiveIndex({}, nullptr);
    }
}

void ClientDataSet::setIndexName(const QString& name)
{
    // Goes back to the order by field names. Choosing a named index clears those names, so leaving
    // one this way gives no order at all.
    if (name.isEmpty()) {
        m_indexName.clear();
        setActiveIndex(IndexDef::splitFields(m_indexFieldNames), nullptr);
        return;
    }
    const auto it = std::find_if(m_indexDefs.begin(), m_indexDefs.end(), [&](const IndexDef& d) {
        return d.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == m_indexDefs.end())
        throw DataSetError(QStringLiteral("Index '%1' not found").arg(name));
    if (active())
        checkBrowseMode();
    setActiveIndex(it->fields, &*it);
    m_indexName = it->name;
    m_indexFieldNames.clear();
}

QStringList ClientDataSet::activeIndexFields() const
{
    if (!m_indexName.isEmpty()) {
        for (const IndexDef& d : m_indexDefs)
            if (d.name.compare(m_indexName, Qt::CaseInsensitive) == 0)
                return d.fields;
    }
    return IndexDef::splitFields(m_indexFieldNames);
}

// The first key that differs decides. With A ascending and B descending, (1, 5) comes before (1,
// 3): A ties, and the sign for B is turned round.
int ClientDataSet::compareInIndex(const Record& a, const Record& b) const
{
    for (const SortKey& k : m_sort) {
        const std::size_t i = static_cast<std::size_t>(k.field);
        int c = compareValues(a.values[i], b.values[i], k.caseInsensitive);
        if (k.descending)
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

bool ClientDataSet::lessInIndex(const Record* a, const Record* b) const
{
    // Equal keys are settled by ordinal, so records with the same key keep a definite order among
    // themselves; staysInPlace() relies on this when it compares neighbours.
    const int c = compareInIndex(*a, *b);
    return c < 0 || (c == 0 && a->ordinal < b->ordinal);
}

// ---- search

std::vector<int> ClientDataSet::resolveFields(const QString& fields) const
{
    std::vector<int> out;
    for (const QString& f : IndexDef::splitFields(fields))
        out.push_back(fieldByName(f).index());
    return out;
}

// The wanted values of a search: text fields take text (CHAR fields
// without their trailing blanks), the other fields their own type.
std::vector<Value> ClientDataSet::searchValues(const std::vector<int>& fields,
                                               const std::vector<Value>& values) const
{
    // values is indexed without a test, so the caller must have made sure that there is one for
    // each field.
    std::vector<Value> wanted;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const FieldDef& d = defAt(fields[k]);
        const Value& v = values[k];
        if (v.isNull())
            wanted.emplace_back();
        else if (d.type == FieldType::FixedChar)
            wanted.emplace_back(rtrimmed(v.toString()));
        else if (d.isText())
            wanted.emplace_back(v.toString());
        else
            wanted.push_back(fieldconv::toFieldValue(d, v));
    }
    return wanted;
}

bool ClientDataSet::matchesLocate(const Record& record, const std::vector<int>& fields,
                                  const std::vector<Value>& values,
                                  const LocateOptions& options) const
{
    const auto cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const Value& have = record.values[static_cast<std::size_t>(fields[k])];
        const Value& want = values[k];
        // NULL matches only NULL, not an empty text or a zero.
        if (want.isNull() || have.isNull()) {
            if (want.isNull() != have.isNull())
                return false;
            continue;
        }
        const auto* text = std::get_if<QString>(&have.storage());
        const auto* w = std::get_if<QString>(&want.storage());
        if (text && w) {
            // The stored CHAR value loses its trailing blanks here, as the wanted one did in
            // searchValues(). With partialKey the wanted text need only be the beginning: SIL
            // finds SILVA.
            QStringView h(*text);
            if (defAt(fields[k]).type == FieldType::FixedChar)
                while (h.endsWith(QLatin1Char(' ')))
                    h.chop(1);
            if (!(options.partialKey ? h.startsWith(*w, cs) : h.compare(*w, cs) == 0))
                return false;
            continue;
        }
        if (compareValues(have, want, false) != 0)
            return false;
    }
    return true;
}

bool ClientDataSet::locate(const QString& fields, const std::vector<Value>& values,
                           const LocateOptions& options)
{
    requireBrowse();
    const std::vector<int> idx = resolveFields(fields);
    if (idx.size() != values.size())
        throw DataSetError(
            QStringLiteral("Locate: %1 campos e %2 valores").arg(idx.size()).arg(values.size()));
    const std::vector<Value> wanted = searchValues(idx, values);
    ensureView();
    int found = -1;
    // The searched fields must be the leading sort keys, in the same order: a sort by A, B serves
    // a search for A or for A, B, but not for B. Case-insensitive and partial searches and CHAR
    // fields are left to the scan, because there the match rule differs from the plain comparison
    // used below.
    const bool indexed =
        !options.caseInsensitive && !options.partialKey && m_sort.size() >= idx.size() &&
        std::equal(idx.begin(), idx.end(), m_sort.begin(), [this](int f, const SortKey& k) {
            return f == k.field && !k.caseInsensitive && defAt(f).type != FieldType::FixedChar;
        });
    if (indexed) {
        // Finds the first row that does not sort before the wanted values. Only the searched
        // fields are compared, and the sign follows the sort direction, as it must for the list to
        // look ordered.
        const auto it = std::lower_bound(
            m_view.rows.begin(), m_view.rows.end(), wanted, [&](const Record* r, const auto& w) {
                for (std::size_t k = 0; k < w.size(); ++k) {
                    int c = compareValues(r->values[static_cast<std::size_t>(idx[k])], w[k], false);
                    if (m_sort[k].descending)
                        c = -c;
                    if (c != 0)
                        return c < 0;
                }
                return false;
            });
        // The row found may just be the next one in order: looking for 15 in 10, 20 stops at 20,
        // which this test turns down.
        if (it != m_view.rows.end() && matchesLocate(**it, idx, wanted, options))
            found = static_cast<int>(it - m_view.rows.begin());
    } else {
        for (std::size_t i = 0; i < m_view.rows.size() && found < 0; ++i)
            if (matchesLocate(*m_view.rows[i], idx, wanted, options))
                found = static_cast<int>(i);
    }
    // A failed search leaves before beforeScroll and does not move the cursor.
    if (found < 0)
        return false;
    if (beforeScroll)
        beforeScroll(*this);
    const int old = m_pos;
    placeAt(found);
    m_bof = m_eof = false;
    scrolled(old);
    return true;
}

// Reads values without moving the cursor or calling scroll handlers. The first matching row
// counts. An empty result means either no match or a wrong number of key values, for which
// locate() throws instead.
std::vector<Value> ClientDataSet::lookup(const QString& keyFields,
                                         const std::vector<Value>& keyValues,
                                         const QString& resultFields) const
{
    requireActive();
    const std::vector<int> idx = resolveFields(keyFields);
    const std::vector<int> result = resolveFields(resultFields);
    if (idx.size() != keyValues.size())
        return {};
    const std::vector<Value> wanted = searchValues(idx, keyValues);
    ensureView();
    for (const Record* r : m_view.rows) {
        if (!matchesLocate(*r, idx, wanted, {}))
            continue;
        std::vector<Value> out;
        for (int f : result)
            out.push_back(r->values[static_cast<std::size_t>(f)]);
        return out;
    }
    return {};
}

// Moves first and tests afterwards, so unlike with locate() a failed search leaves the cursor
// where findNearest() put it. Fewer values than sort keys are allowed; then only the leading keys
// are compared.
bool ClientDataSet::findKey(const std::vector<Value>& values)
{
    findNearest(values);
    const Record* r = current();
    if (!r)
        return false;
    for (std::size_t k = 0; k < values.size() && k < m_sort.size(); ++k) {
        const SortKey& key = m_sort[k];
        const FieldDef& d = defAt(key.field);
        const Value want = fieldconv::toFieldValue(d, values[k]);
        if (compareValues(r->values[static_cast<std::size_t>(key.field)], want,
                          key.caseInsensitive) != 0)
            return false;
    }
    return true;
}

// Goes to the first row at or after the wanted values in the active order. In a descending 30, 20,
// 10 a search for 25 lands on 20.
void ClientDataSet::findNearest(const std::vector<Value>& values)
{
    requireBrowse();
    if (m_sort.empty())
        throw DataSetError(QStringLiteral("No index currently active"));
    std::vector<Value> wanted;
    for (std::size_t k = 0; k < values.size() && k < m_sort.size(); ++k)
        wanted.push_back(fieldconv::toFieldValue(defAt(m_sort[k].field), values[k]));
    ensureView();
    const auto it = std::lower_bound(
        m_view.rows.begin(), m_view.rows.end(), wanted, [&](const Record* r, const auto& w) {
            for (std::size_t k = 0; k < w.size(); ++k) {
                const SortKey& key = m_sort[k];
                int c = compareValues(r->values[static_cast<std::size_t>(key.field)], w[k],
                                      key.caseInsensitive);
                if (key.descending)
                    c = -c;
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    if (beforeScroll)
        beforeScroll(*this);
    const int old = m_pos;
    // May equal the number of rows when the wanted values sort after the last one: 25 in 10, 20
    // gives 2, and m_eof is then set.
    const int pos = static_cast<int>(it - m_view.rows.begin());
    placeAt(pos);
    m_bof = false;
    m_eof = pos >= static_cast<int>(m_view.rows.size());
    scrolled(old);
}

} // namespace velta
