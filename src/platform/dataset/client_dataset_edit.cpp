/*
 * Moves a dataset between browsing, editing and inserting, and carries finished changes into the
 * record store. An edit or insert works on m_buffer, outside the store, until post() checks it and
 * hands it over or cancel() drops it. A stored change is then brought into the filtered and sorted
 * row list, by patching one row in afterOwnChange() when the view was current just before the
 * change, otherwise by a full rebuildView(). Store version numbers decide between the two.
 */
#include "platform/dataset/client_dataset.h"
#include "platform/dataset/value_compare.h"

#include <algorithm>

namespace velta {

namespace {
using Kind = DataSetError::Kind;
}

void ClientDataSet::edit()
{
    requireActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    const Record* r = current();
    if (!r) {
        // With no current record, editing turns into inserting, so the caller ends up in Insert
        // state, not Edit.
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    // Fetched again because the beforeEdit handler may have moved the cursor.
    r = current();
    m_buffer = r->values.dense(m_store->fields().size());
    m_editingId = r->id;
    m_state = DataSetState::Edit;
    m_modified = false;
    if (afterEdit)
        afterEdit(*this);
    notify(DataSetChange::StateChanged, m_pos);
}

void ClientDataSet::append()
{
    beginEditing(true);
}

void ClientDataSet::insert()
{
    beginEditing(false);
}

void ClientDataSet::beginEditing(bool append)
{
    requireActive();
    checkBrowseMode();
    if (beforeInsert)
        beforeInsert(*this);
    const Record* r = current();
    m_posBeforeInsert = m_pos;
    // 0 stands for the end: post() turns it into a null position for the store.
    m_insertBeforeId = append || !r ? 0 : r->id;
    m_editingId = 0;
    m_buffer.assign(m_store->fields().size(), Value());
    m_state = DataSetState::Insert;
    // The state is already Insert while these two run; if either throws, the dataset goes back to
    // Browse and no half-started record remains.
    try {
        doOnNewRecord();
        calculate(m_buffer);
    } catch (...) {
        m_state = DataSetState::Browse;
        m_buffer.clear();
        throw;
    }
    // Cleared after doOnNewRecord(), so what it fills in does not count as input:
    // checkBrowseMode() cancels such an untouched record instead of posting it.
    m_modified = false;
    if (afterInsert)
        afterInsert(*this);
    notify(DataSetChange::StateChanged, m_pos);
}

void ClientDataSet::checkRequired() const
{
    const auto& fields = m_store->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& d = fields[i];
        if (d.required && !d.readOnly && !d.isCalculated() && m_buffer[i].isNull())
            throw DataSetError(QStringLiteral("Field '%1' must have a value").arg(d.name),
                               Kind::RequiredField);
    }
}

// Compares the values with the records of the whole store, not just the visible rows, so a
// duplicate hidden by the filter is found too. self is the edited record, null for an insert, and
// is skipped so that a record does not collide with itself.
void ClientDataSet::checkUnique(const std::vector<Value>& values, const Record* self) const
{
    for (const IndexDef& index : m_indexDefs) {
        if (!index.unique)
            continue;
        std::vector<int> key;
        for (const QString& f : index.fields)
            key.push_back(m_store->indexOf(f));
        if (std::find(key.begin(), key.end(), -1) != key.end())
            continue;
        for (const auto& r : m_store->records()) {
            if (r.get() == self || r->state == RowState::Deleted)
                continue;
            const bool same = std::all_of(key.begin(), key.end(), [&](int k) {
                const std::size_t i = static_cast<std::size_t>(k);
                return compareValues(r->values[i], values[i], index.caseInsensitive) == 0;
            });
            if (same)
                throw DataSetError(QStringLiteral("Key violation"), Kind::KeyViolation);
        }
    }
}

// The checks run before the store is touched. When one throws, the dataset stays in Edit or Insert
// with its buffer, so the input can be corrected and posted again.
void ClientDataSet::post()
{
    requireActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // Told also while the controls are disabled: a value typed in a view
    // belongs to the record being posted.
    const std::vector<DataSetObserver*> observers = m_observers;
    // The loop runs over a copy, so an observer that detaches during the call does not disturb it.
    for (DataSetObserver* o : observers)
        o->dataSetChanged(*this, DataSetChange::UpdateRecord, m_pos);
    doBeforePost();
    Record* editing = m_state == DataSetState::Edit ? m_store->find(m_editingId) : nullptr;
    try {
        if (m_state == DataSetState::Edit && (!editing || editing->state == RowState::Deleted))
            throw DataSetError(QStringLiteral("Record not found"), Kind::RecordNotFound);
        checkRequired();
        // Done before the unique check, which reads the same buffer.
        calculate(m_buffer);
        checkUnique(m_buffer, editing);
    } catch (const DataSetError& e) {
        if (onPostError)
            onPostError(*this, e);
        throw;
    }
    // Must come before the store changes: afterOwnChange() may patch the row list only if the view
    // matched the version taken here.
    ensureView();
    const std::uint64_t before = m_store->version();
    Record* rec = editing;
    int oldPos = -1;
    if (m_state == DataSetState::Insert) {
        const Record* beforeRec = m_insertBeforeId ? m_store->find(m_insertBeforeId) : nullptr;
        rec = &m_store->insert(std::move(m_buffer), beforeRec);
    } else {
        oldPos = positionOf(rec);
        // An edit that leaves the values equal is not written to the store.
        if (!rec->values.sameAs(m_buffer))
            m_store->modify(*rec, std::move(m_buffer));
    }
    m_state = DataSetState::Browse;
    m_buffer.clear();
    m_modified = false;
    if (m_store->version() != before) {
        afterOwnChange(rec, oldPos, before);
        m_bof = m_eof = false;
    }
    notify(DataSetChange::Reset);
    if (afterPost)
        afterPost(*this);
}

// record is the inserted or modified record, null after a delete; oldPos is its row before the
// change, -1 for an insert.
void ClientDataSet::afterOwnChange(Record* record, int oldPos, std::uint64_t versionBefore)
{
    auto& rows = m_view.rows;
    if (m_view.version != versionBefore) {
        if (record && record->state != RowState::Deleted)
            m_currentId = record->id;
        rebuildView();
    } else if (record && oldPos >= 0 && oldPos < static_cast<int>(rows.size()) &&
               rows[static_cast<std::size_t>(oldPos)] == record && staysInPlace(oldPos)) {
        m_view.version = m_store->version();
        m_pos = oldPos;
        m_currentId = record->id;
    } else {
        // The old entry goes first, so that placeOf() works on a list without the changed record.
        if (oldPos >= 0 && oldPos < static_cast<int>(rows.size()))
            rows.erase(rows.begin() + oldPos);
        int newPos = -1;
        if (record && record->state != RowState::Deleted && passesFilter(*record)) {
            const std::size_t place = placeOf(record);
            newPos = static_cast<int>(place);
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(place), record);
        }
        m_view.version = m_store->version();
        const int size = static_cast<int>(rows.size());
        // When the record left the view, the cursor keeps its row number or falls back to the last
        // row. Deleting row 4 of rows 0 to 4 gives min(4, 3) = 3; deleting the only row gives -1
        // and m_currentId 0.
        if (newPos >= 0)
            m_pos = newPos;
        else
            m_pos = std::min(oldPos >= 0 ? oldPos : m_pos, size - 1);
        if (m_pos < 0 && size > 0)
            m_pos = 0;
        m_currentId = m_pos < 0 ? 0 : rows[static_cast<std::size_t>(m_pos)]->id;
    }
    m_store->notifyOthers(this);
}

// An edited record keeps its place when it still passes the filter and
// still sorts between its neighbours.
bool ClientDataSet::staysInPlace(int pos) const
{
    const auto& rows = m_view.rows;
    const Record* r = rows[static_cast<std::size_t>(pos)];
    if (r->state == RowState::Deleted || !passesFilter(*r))
        return false;
    if (m_sort.empty())
        return true;
    // Two comparisons are enough because the other rows are in order already. In 10, 20, 30,
    // changing 20 to 25 keeps the place, changing it to 35 fails against 30.
    const bool afterPrev = pos == 0 || lessInIndex(rows[static_cast<std::size_t>(pos - 1)], r);
    const bool beforeNext = pos + 1 == static_cast<int>(rows.size()) ||
                            lessInIndex(r, rows[static_cast<std::size_t>(pos + 1)]);
    return afterPrev && beforeNext;
}

// Does nothing when no edit is open, so undoLastChange() and others call it without asking. The
// store never saw the buffer, so dropping it is enough.
void ClientDataSet::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (beforeCancel)
        beforeCancel(*this);
    const bool inserting = m_state == DataSetState::Insert;
    m_state = DataSetState::Browse;
    m_buffer.clear();
    m_modified = false;
    if (inserting && m_posBeforeInsert >= 0)
        placeAt(m_posBeforeInsert);
    notify(DataSetChange::StateChanged, m_pos);
    if (afterCancel)
        afterCancel(*this);
}

void ClientDataSet::deleteRecord()
{
    requireActive();
    // The new record is not in the store yet, so there is nothing to remove.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    checkBrowseMode();
    Record* rec = current();
    if (!rec)
        throw DataSetError(QStringLiteral("Cannot perform this operation on an empty dataset"),
                           Kind::EmptyDataSet);
    if (beforeDelete)
        beforeDelete(*this);
    // Read again, with version and position, after the beforeDelete handler, which may have moved
    // the cursor.
    rec = current();
    const std::uint64_t before = m_store->version();
    const int oldPos = m_pos;
    m_store->remove(*rec);
    afterOwnChange(nullptr, oldPos, before);
    m_bof = false;
    m_eof = recordCount() == 0;
    notify(DataSetChange::Reset);
    if (afterDelete)
        afterDelete(*this);
}

// Values go to m_fields by position; surplus values are ignored, and fields without one keep what
// the new record started with.
void ClientDataSet::appendRecord(const std::vector<Value>& values)
{
    append();
    const std::size_t n = std::min(values.size(), m_fields.size());
    for (std::size_t i = 0; i < n; ++i)
        setCurrentValue(static_cast<int>(i), values[i]);
    post();
}

void ClientDataSet::insertRecord(const std::vector<Value>& values)
{
    insert();
    const std::size_t n = std::min(values.size(), m_fields.size());
    for (std::size_t i = 0; i < n; ++i)
        setCurrentValue(static_cast<int>(i), values[i]);
    post();
}

// Settles an open edit before an operation that cannot run beside one. It may post, so callers
// must expect validation errors.
void ClientDataSet::checkBrowseMode()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (m_modified)
        post();
    else
        cancel();
}

// ---- change log

bool ClientDataSet::logChanges() const
{
    return m_store ? m_store->logChanges : true;
}

void ClientDataSet::setLogChanges(bool log)
{
    requireActive();
    m_store->logChanges = log;
}

int ClientDataSet::changeCount() const
{
    return m_store && active() ? m_store->changeCount() : 0;
}

RowState ClientDataSet::updateStatus() const
{
    if (m_state == DataSetState::Insert)
        return RowState::Inserted;
    const Record* r = current();
    return r ? r->state : RowState::Unmodified;
}

// Open input is discarded, not posted, even when there turns out to be nothing to undo.
bool ClientDataSet::undoLastChange(bool followChange)
{
    requireActive();
    cancel();
    if (!m_store->hasUndo())
        return false;
    const Record* r = m_store->undoLastChange();
    if (followChange && r && r->state != RowState::Deleted)
        m_currentId = r->id;
    rebuildView();
    m_store->notifyOthers(this);
    notify(DataSetChange::Reset);
    return true;
}

void ClientDataSet::revertRecord()
{
    requireActive();
    cancel();
    if (Record* r = current()) {
        m_store->revert(*r);
        rebuildView();
        m_store->notifyOthers(this);
        notify(DataSetChange::Reset);
    }
}

void ClientDataSet::cancelUpdates()
{
    requireActive();
    cancel();
    m_store->cancelUpdates();
    rebuildView();
    m_store->notifyOthers(this);
    notify(DataSetChange::Reset);
}

void ClientDataSet::mergeChangeLog()
{
    requireActive();
    // Unlike the undo and revert methods above, merging keeps modified input by posting it first.
    checkBrowseMode();
    m_store->mergeChangeLog();
    rebuildView();
    m_store->notifyOthers(this);
    notify(DataSetChange::Reset);
}

} // namespace velta
