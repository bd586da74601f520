/*
 * Keeps the cursor of a ClientDataSet over the records of its RecordStore. A view lists the
 * visible records in store or index order and carries the store version it was built from; readers
 * compare versions first and rebuild the view when they differ. The cursor is a position in that
 * view plus the id of the record there, so a rebuild can find the same record again. Navigation
 * moves the position through placeAt, sets the begin and end flags, and ends in scrolled, which
 * reports a move if the position really changed.
 */
#include "platform/dataset/client_dataset.h"

#include <algorithm>

namespace velta {

namespace {

using Kind = DataSetError::Kind;

// valueAt returns a reference, so its "nothing there" answer must be an object that outlives the
// call.
const Value& noValue()
{
    static const Value v;
    return v;
}

} // namespace

// ---- cursor

void ClientDataSet::ensureView() const
{
    if (m_store && m_view.version != m_store->version())
        rebuildView();
}

// Runs from const readers, yet writes the view, the position and the current id. A position read
// before this call may be stale after it.
void ClientDataSet::rebuildView() const
{
    m_view.rows.clear();
    m_view.rows.reserve(static_cast<std::size_t>(m_store->liveCount()));
    // Without an index the view keeps store order. placeOf then searches it by ordinal, which
    // works as long as the store holds its records in ascending ordinal.
    if (m_sort.empty()) {
        for (const auto& r : m_store->records())
            if (r->state != RowState::Deleted && passesFilter(*r))
                m_view.rows.push_back(r.get());
    } else {
        // The sorted order of all records is kept apart from the filter, so
        // that changing the filter of an indexed dataset sorts nothing.
        if (m_sorted.version != m_store->version()) {
            m_sorted.rows.clear();
            m_sorted.rows.reserve(static_cast<std::size_t>(m_store->liveCount()));
            for (const auto& r : m_store->records())
                if (r->state != RowState::Deleted)
                    m_sorted.rows.push_back(r.get());
            std::stable_sort(
                m_sorted.rows.begin(), m_sorted.rows.end(),
                [this](const Record* a, const Record* b) { return lessInIndex(a, b); });
            m_sorted.version = m_store->version();
        }
        for (Record* r : m_sorted.rows)
            if (passesFilter(*r))
                m_view.rows.push_back(r);
    }
    m_view.version = m_store->version();
    const int found = m_currentId ? positionOf(m_store->find(m_currentId)) : -1;
    const int size = static_cast<int>(m_view.rows.size());
    // If the current record was deleted or filtered out, the cursor keeps its place, clamped to
    // the end: position 4 with 3 rows left becomes 2. An empty view gives -1, and the check below
    // moves that to the first row once rows appear.
    m_pos = found >= 0 ? found : std::min(m_pos, size - 1);
    if (m_pos < 0 && size > 0)
        m_pos = 0;
    m_currentId = m_pos < 0 ? 0 : m_view.rows[static_cast<std::size_t>(m_pos)]->id;
}

// For a record outside the view this is the place where it would be inserted, so a caller has to
// compare the row found there. The view must be up to date, as nothing here refreshes it.
std::size_t ClientDataSet::placeOf(const Record* record) const
{
    const auto& rows = m_view.rows;
    auto it = m_sort.empty() ? std::lower_bound(rows.begin(), rows.end(), record,
                                                [](const Record* a, const Record* b) {
                                                    return a->ordinal < b->ordinal;
                                                })
                             : std::lower_bound(rows.begin(), rows.end(), record,
                                                [this](const Record* a, const Record* b) {
                                                    return lessInIndex(a, b);
                                                });
    return static_cast<std::size_t>(it - rows.begin());
}

int ClientDataSet::positionOf(const Record* record) const
{
    if (!record)
        return -1;
    const std::size_t place = placeOf(record);
    // Only one place is examined, so the index order must also tell apart two records with equal
    // keys.
    if (place < m_view.rows.size() && m_view.rows[place] == record)
        return static_cast<int>(place);
    return -1;
}

Record* ClientDataSet::current() const
{
    if (!active())
        return nullptr;
    ensureView();
    if (m_pos < 0 || m_pos >= static_cast<int>(m_view.rows.size()))
        return nullptr;
    return m_view.rows[static_cast<std::size_t>(m_pos)];
}

bool ClientDataSet::isEmpty() const
{
    return recordCount() == 0;
}

int ClientDataSet::recordCount() const
{
    if (!active())
        return 0;
    ensureView();
    return static_cast<int>(m_view.rows.size());
}

int ClientDataSet::recNo() const
{
    if (!active())
        return 0;
    ensureView();
    return m_pos < 0 ? 0 : m_pos + 1;
}

void ClientDataSet::setRecNo(int recNo)
{
    requireBrowse();
    const int size = recordCount();
    if (size == 0)
        return;
    // Read after recordCount, which may rebuild the view and shift the position.
    const int old = m_pos;
    placeAt(std::clamp(recNo, 1, size) - 1);
    m_bof = m_eof = false;
    scrolled(old);
}

// Keeps position and current id in step. The begin and end flags are left to the caller.
void ClientDataSet::placeAt(int pos)
{
    ensureView();
    const int size = static_cast<int>(m_view.rows.size());
    m_pos = size == 0 ? -1 : std::clamp(pos, 0, size - 1);
    m_currentId = m_pos < 0 ? 0 : m_view.rows[static_cast<std::size_t>(m_pos)]->id;
}

void ClientDataSet::scrolled(int oldPos)
{
    if (oldPos == m_pos)
        return;
    notify(DataSetChange::Scrolled, m_pos);
    if (afterScroll)
        afterScroll(*this);
}

void ClientDataSet::first()
{
    requireBrowse();
    if (beforeScroll)
        beforeScroll(*this);
    const int old = m_pos;
    placeAt(0);
    m_bof = true;
    // In an empty view the position is -1, and both flags end up set.
    m_eof = m_pos < 0;
    scrolled(old);
}

void ClientDataSet::last()
{
    requireBrowse();
    if (beforeScroll)
        beforeScroll(*this);
    const int old = m_pos;
    placeAt(recordCount() - 1);
    m_eof = true;
    m_bof = m_pos < 0;
    scrolled(old);
}

void ClientDataSet::next()
{
    requireBrowse();
    ensureView();
    if (beforeScroll)
        beforeScroll(*this);
    const int old = m_pos;
    if (m_pos + 1 < static_cast<int>(m_view.rows.size())) {
        placeAt(m_pos + 1);
        m_bof = false;
        m_eof = false;
    } else {
        // On the last row the position stays and just the flag changes, so a loop that runs until
        // eof still handles the last record.
        m_eof = true;
    }
    scrolled(old);
}

void ClientDataSet::prior()
{
    requireBrowse();
    ensureView();
    if (beforeScroll)
        beforeScroll(*this);
    const int old = m_pos;
    if (m_pos > 0) {
        placeAt(m_pos - 1);
        m_eof = false;
        m_bof = false;
    } else {
        m_bof = true;
    }
    scrolled(old);
}

// Counts the steps that changed the position, negative when going back. From row 3 of 5, moveBy(4)
// reaches row 5, sets eof on the third step and returns 2.
int ClientDataSet::moveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !eof()) {
        const int before = m_pos;
        next();
        if (m_pos != before)
            ++moved;
        --distance;
    }
    while (distance < 0 && !bof()) {
        const int before = m_pos;
        prior();
        if (m_pos != before)
            --moved;
        ++distance;
    }
    return moved;
}

bool ClientDataSet::eof() const
{
    return !active() || m_eof || recordCount() == 0;
}

bool ClientDataSet::bof() const
{
    return !active() || m_bof || recordCount() == 0;
}

Bookmark ClientDataSet::bookmark() const
{
    const Record* r = current();
    // The bookmark is the record's id, not its row, so it still fits after a new sort order. 0
    // means no record.
    return r ? r->id : 0;
}

bool ClientDataSet::bookmarkValid(Bookmark bookmark) const
{
    if (!active() || bookmark == 0)
        return false;
    ensureView();
    return positionOf(m_store->find(bookmark)) >= 0;
}

void ClientDataSet::gotoBookmark(Bookmark bookmark)
{
    requireBrowse();
    ensureView();
    const int pos = positionOf(m_store->find(bookmark));
    if (pos < 0)
        throw DataSetError(QStringLiteral("Record not found"), Kind::RecordNotFound);
    if (beforeScroll)
        beforeScroll(*this);
    const int old = m_pos;
    placeAt(pos);
    m_bof = m_eof = false;
    scrolled(old);
}

const Value& ClientDataSet::valueAt(int row, int field) const
{
    if (!active() || field < 0)
        return noValue();
    ensureView();
    if (row < 0 || row >= static_cast<int>(m_view.rows.size()))
        return noValue();
    return m_view.rows[static_cast<std::size_t>(row)]->values[static_cast<std::size_t>(field)];
}

void ClientDataSet::moveTo(int row)
{
    // Rows count from 0 here and from 1 in setRecNo, whose clamping applies: row -1 goes to the
    // first record.
    setRecNo(row + 1);
}

} // namespace velta
