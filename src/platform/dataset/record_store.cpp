/*
 * Holds a dataset's rows in a vector sorted by ordinal, with a lookup by id, a change log kept in
 * each row's state and original values, and an undo stack. With logChanges on, insert, modify and
 * remove save a snapshot and mark the row. undoLastChange takes back one step, revert and
 * cancelUpdates restore original values, and markApplied and mergeChangeLog accept the current
 * ones. m_live counts rows not marked deleted and m_changed those not Unmodified, so both must
 * follow each state change. Other cursors learn of changes only through notifyOthers.
 */
#include "platform/dataset/record_store.h"

#include "platform/dataset/client_dataset.h"

#include <algorithm>

namespace velta {

namespace {
constexpr std::int64_t kOrdinalStep = 1024;

// Bookmarks are unique in the whole program, so that one taken before a
// dataset was read again never finds a record of the new data.
std::uint64_t nextRecordId()
{
    static std::uint64_t next = 1;
    return next++;
}

// The counter is shared by all stores, so two stores do not get the same version number and an
// equal version means unchanged data.
std::uint64_t nextVersion()
{
    static std::uint64_t next = 1;
    return next++;
}
} // namespace

void RecordStore::touch()
{
    m_version = nextVersion();
}

RecordStore::RecordStore(std::vector<FieldDef> fields) : m_fields(std::move(fields))
{
    fieldsChanged();
}

int RecordStore::indexOf(const QString& name) const
{
    return m_fieldIndex.value(name.toUpper(), -1);
}

// The index holds positions in m_fields and is stale after that list changes until this runs. Of
// two names differing only in case, the first keeps the entry.
void RecordStore::fieldsChanged()
{
    m_fieldIndex.clear();
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const QString key = m_fields[i].name.toUpper();
        if (!m_fieldIndex.contains(key))
            m_fieldIndex.insert(key, static_cast<int>(i));
    }
    touch();
}

Record* RecordStore::find(std::uint64_t id) const
{
    return m_byId.value(id, nullptr);
}

// The binary search needs ordinals in ascending order. For a row no longer in the vector it gives
// the place where its ordinal would fit, which undoLastChange uses to put it back.
std::size_t RecordStore::positionOf(const Record& record) const
{
    const auto it = std::lower_bound(m_records.begin(), m_records.end(), record.ordinal,
                                     [](const std::shared_ptr<Record>& r, std::int64_t ordinal) {
                                         return r->ordinal < ordinal;
                                     });
    return static_cast<std::size_t>(it - m_records.begin());
}

// Expects the row to be in the vector already, since its neighbours decide the number. Between
// 1024 and 2048 it gets 1536; at the front or back it lies one step beyond its neighbour.
void RecordStore::assignOrdinal(std::size_t position)
{
    Record& r = *m_records[position];
    const bool hasPrev = position > 0;
    const bool hasNext = position + 1 < m_records.size();
    const std::int64_t prev = hasPrev ? m_records[position - 1]->ordinal : 0;
    const std::int64_t next = hasNext ? m_records[position + 1]->ordinal : 0;
    if (!hasNext) {
        r.ordinal = hasPrev ? prev + kOrdinalStep : 0;
    } else if (!hasPrev) {
        r.ordinal = next - kOrdinalStep;
    } else if (next - prev > 1) {
        r.ordinal = prev + (next - prev) / 2;
    } else {
        // No whole number is left between the neighbours, so all rows are numbered afresh as 0,
        // 1024, 2048. Inserting repeatedly before the same row halves a gap of 1024 to 1 in ten
        // inserts, and the eleventh comes here.
        for (std::size_t i = 0; i < m_records.size(); ++i)
            m_records[i]->ordinal = static_cast<std::int64_t>(i) * kOrdinalStep;
    }
}

// Copies the row as it stands, so modify and remove must call it before they change anything. The
// shared pointer also keeps an erased row alive for undo.
void RecordStore::pushUndo(UndoEntry::Op op, const std::shared_ptr<Record>& record)
{
    m_undo.push_back(
        UndoEntry{op, record, record->values, record->original, record->state, record->changeSeq});
}

Record& RecordStore::insert(RowValues values, const Record* before)
{
    const std::size_t pos = before ? positionOf(*before) : m_records.size();
    auto rec = std::make_shared<Record>();
    rec->id = nextRecordId();
    rec->values = std::move(values);
    rec->state = logChanges ? RowState::Inserted : RowState::Unmodified;
    rec->changeSeq = logChanges ? m_nextSeq++ : 0;
    if (logChanges)
        ++m_changed;
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(pos), rec);
    assignOrdinal(pos);
    m_byId.insert(rec->id, rec.get());
    ++m_live;
    if (logChanges)
        pushUndo(UndoEntry::Op::Insert, rec);
    touch();
    return *rec;
}

// Appends a row with the state and original values it is given, whatever logChanges says, and
// pushes no undo entry. Changed rows get their sequence numbers in loading order.
Record& RecordStore::load(RowValues values, RowState state, RowValues original)
{
    auto rec = std::make_shared<Record>();
    rec->id = nextRecordId();
    rec->values = std::move(values);
    rec->original = std::move(original);
    rec->state = state;
    rec->changeSeq = state == RowState::Unmodified ? 0 : m_nextSeq++;
    if (state != RowState::Unmodified)
        ++m_changed;
    rec->ordinal = m_records.empty() ? 0 : m_records.back()->ordinal + kOrdinalStep;
    m_records.push_back(rec);
    m_byId.insert(rec->id, rec.get());
    if (state != RowState::Deleted)
        ++m_live;
    touch();
    return *rec;
}

void RecordStore::modify(Record& record, RowValues values)
{
    if (logChanges) {
        pushUndo(UndoEntry::Op::Modify, m_records[positionOf(record)]);
        // Only the first edit saves the original values and takes a sequence number. Going from 10
        // to 20 to 30 keeps 10 as original, while the undo stack still steps back through 20. An
        // inserted row stays Inserted.
        if (record.state == RowState::Unmodified) {
            record.original = record.values;
            setState(record, RowState::Modified);
            record.changeSeq = m_nextSeq++;
        }
    }
    record.values = std::move(values);
    touch();
}

// Leaves m_live and the version to the caller. State and id are read before the vector lets go of
// the row, because that may destroy it and leave the caller's reference dangling.
void RecordStore::erase(const Record& record)
{
    const std::size_t pos = positionOf(record);
    if (record.state != RowState::Unmodified)
        --m_changed;
    m_byId.remove(record.id);
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(pos));
}

void RecordStore::remove(Record& record)
{
    --m_live;
    // A row inserted under the log leaves the vector at once, as there is no earlier row to report
    // as deleted. Other logged rows stay in place, marked Deleted, so that changes can list them.
    if (!logChanges || record.state == RowState::Inserted) {
        if (logChanges)
            pushUndo(UndoEntry::Op::Delete, m_records[positionOf(record)]);
        erase(record);
        touch();
        return;
    }
    pushUndo(UndoEntry::Op::Delete, m_records[positionOf(record)]);
    // A Modified row already holds its values from before the first edit, and these must not be
    // overwritten.
    if (record.state == RowState::Unmodified)
        record.original = record.values;
    setState(record, RowState::Deleted);
    record.changeSeq = m_nextSeq++;
    touch();
}

void RecordStore::clear()
{
    m_records.clear();
    m_byId.clear();
    m_undo.clear();
    m_live = 0;
    m_changed = 0;
    touch();
}

int RecordStore::changeCount() const
{
    return m_changed;
}

void RecordStore::setState(Record& record, RowState state)
{
    if (record.state != RowState::Unmodified)
        --m_changed;
    record.state = state;
    if (state != RowState::Unmodified)
        ++m_changed;
}

Record* RecordStore::undoLastChange()
{
    if (m_undo.empty())
        return nullptr;
    // The entry's shared pointer keeps the row alive through the erase below.
    UndoEntry e = std::move(m_undo.back());
    m_undo.pop_back();
    Record& r = *e.record;
    const bool present = m_byId.contains(r.id);
    Record* result = &r;
    switch (e.op) {
    case UndoEntry::Op::Insert:
        if (present) {
            // A row marked Deleted was already taken off m_live.
            if (r.state != RowState::Deleted)
                --m_live;
            erase(r);
        }
        result = nullptr;
        break;
    case UndoEntry::Op::Modify:
        r.values = std::move(e.values);
        r.original = std::move(e.original);
        setState(r, e.state);
        r.changeSeq = e.changeSeq;
        break;
    case UndoEntry::Op::Delete:
        // The row was erased rather than marked, so it goes back into the vector and the lookup.
        // Counting its state here balances the decrement in erase, before setState swaps the old
        // state for the saved one.
        if (!present) {
            const std::size_t pos = positionOf(r);
            m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(pos), e.record);
            assignOrdinal(pos);
            m_byId.insert(r.id, &r);
            if (r.state != RowState::Unmodified)
                ++m_changed;
        }
        r.values = std::move(e.values);
        r.original = std::move(e.original);
        setState(r, e.state);
        r.changeSeq = e.changeSeq;
        ++m_live;
        break;
    }
    touch();
    return result;
}

void RecordStore::revert(Record& record)
{
    // Entries for this row go first, or a later undo would bring back the values being cancelled.
    std::erase_if(m_undo, [&](const UndoEntry& e) { return e.record.get() == &record; });
    switch (record.state) {
    case RowState::Unmodified:
        return;
    case RowState::Inserted:
        --m_live;
        erase(record);
        break;
    case RowState::Deleted:
        ++m_live;
        [[fallthrough]];
    case RowState::Modified:
        record.values = std::move(record.original);
        record.original = {};
        setState(record, RowState::Unmodified);
        record.changeSeq = 0;
        break;
    }
    touch();
}

void RecordStore::cancelUpdates()
{
    // changes returns its own list, so erasing inserted rows during the loop does not disturb it.
    for (Record* r : changes())
        revert(*r);
    m_undo.clear();
    touch();
}

// Deleted rows left m_live when they were marked, so only m_changed needs resetting, in one go
// because the states are set without setState.
void RecordStore::mergeChangeLog()
{
    std::erase_if(m_records, [this](const std::shared_ptr<Record>& r) {
        if (r->state != RowState::Deleted)
            return false;
        m_byId.remove(r->id);
        return true;
    });
    for (const auto& r : m_records) {
        r->state = RowState::Unmodified;
        r->original = {};
        r->changeSeq = 0;
    }
    m_changed = 0;
    m_undo.clear();
    touch();
}

// Accepts one row's current values and drops its undo steps, so undo cannot go back behind them. A
// deleted row is erased, and the reference must not be used afterwards.
void RecordStore::markApplied(Record& record)
{
    std::erase_if(m_undo, [&](const UndoEntry& e) { return e.record.get() == &record; });
    if (record.state == RowState::Deleted) {
        erase(record);
    } else {
        setState(record, RowState::Unmodified);
        record.original = {};
        record.changeSeq = 0;
    }
    touch();
}

// Leaves state, sequence number and undo stack alone, so the new values do not count as a change.
void RecordStore::setValuesSilently(Record& record, RowValues values)
{
    record.values = std::move(values);
    touch();
}

void RecordStore::setOriginal(Record& record, RowValues original)
{
    record.original = std::move(original);
    touch();
}

// Takes the row out without logging a deletion or leaving a way to undo it.
void RecordStore::forget(Record& record)
{
    std::erase_if(m_undo, [&](const UndoEntry& e) { return e.record.get() == &record; });
    if (record.state != RowState::Deleted)
        --m_live;
    erase(record);
    touch();
}

std::vector<Record*> RecordStore::changes() const
{
    std::vector<Record*> out;
    for (const auto& r : m_records)
        if (r->state != RowState::Unmodified)
            out.push_back(r.get());
    // Orders by change, not by row position. remove assigns a new number, so a row edited first
    // and deleted last comes at its deletion.
    std::stable_sort(out.begin(), out.end(),
                     [](const Record* a, const Record* b) { return a->changeSeq < b->changeSeq; });
    return out;
}

void RecordStore::attach(ClientDataSet* cursor)
{
    m_cursors.push_back(cursor);
}

void RecordStore::detach(ClientDataSet* cursor)
{
    std::erase(m_cursors, cursor);
}

void RecordStore::notifyOthers(ClientDataSet* origin)
{
    // Walking a copy keeps the loop valid if storeChanged attaches or detaches a cursor.
    const std::vector<ClientDataSet*> cursors = m_cursors;
    for (ClientDataSet* c : cursors)
        if (c != origin)
            c->storeChanged();
}

} // namespace velta
