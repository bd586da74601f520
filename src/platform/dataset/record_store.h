#pragma once

#include "platform/core/value.h"
#include "platform/dataset/field_def.h"
#include "platform/dataset/row_values.h"

#include <cstdint>
#include <memory>
#include <QHash>
#include <QString>
#include <QStringView>
#include <vector>

namespace velta {

class ClientDataSet;

// Where a record stands in the change log since the last merge.
enum class RowState { Unmodified, Inserted, Modified, Deleted };

struct Record
{
    std::uint64_t id = 0;     // the bookmark: unique for the life of the store
    std::int64_t ordinal = 0; // natural order of the records
    RowValues values;         // current values
    RowValues original;       // values at the last merge, of a modified or deleted record
    RowState state = RowState::Unmodified;
    std::uint64_t changeSeq = 0; // when the record entered the change log
};

// The data one client dataset and its clones share: the field layout, the
// records in natural order (deleted ones stay, flagged, until the change
// log is merged), the undo list of the change log and a version number
// that every change moves on, so that each cursor knows when its view of
// the records is stale.
class RecordStore
{
public:
    explicit RecordStore(std::vector<FieldDef> fields = {});

    const std::vector<FieldDef>& fields() const { return m_fields; }
    std::vector<FieldDef>& fields() { return m_fields; }
    // Letter case ignored; -1 when absent.
    int indexOf(const QString& name) const;
    void fieldsChanged();

    const std::vector<std::shared_ptr<Record>>& records() const { return m_records; }
    Record* find(std::uint64_t id) const;
    std::uint64_t version() const { return m_version; }
    int liveCount() const { return m_live; }

    bool logChanges = true;

    // Inserts before `before` (nullptr: at the end).
    Record& insert(RowValues values, const Record* before);
    void modify(Record& record, RowValues values);
    void remove(Record& record);
    // Loads records as they stand in a packet, change-log state included.
    Record& load(RowValues values, RowState state, RowValues original);
    void clear();

    int changeCount() const;
    bool hasUndo() const { return !m_undo.empty(); }
    // The record the undone change was about (nullptr when it is gone).
    Record* undoLastChange();
    void revert(Record& record);
    void cancelUpdates();
    void mergeChangeLog();
    // A change applied to the database: the record leaves the change log.
    void markApplied(Record& record);
    // Values written without entering the change log (keys the database
    // assigned, a refresh from the server).
    void setValuesSilently(Record& record, RowValues values);
    void setOriginal(Record& record, RowValues original);
    // Drops a record without a trace in the change log (it is gone from
    // the database).
    void forget(Record& record);
    // The changed records in the order they entered the change log.
    std::vector<Record*> changes() const;

    void attach(ClientDataSet* cursor);
    void detach(ClientDataSet* cursor);
    // Tells every other cursor on this store that the records changed.
    void notifyOthers(ClientDataSet* origin);

private:
    struct UndoEntry
    {
        enum class Op { Insert, Modify, Delete } op;
        std::shared_ptr<Record> record;
        RowValues values;
        RowValues original;
        RowState state;
        std::uint64_t changeSeq;
    };

    // Versions, like bookmarks, are unique in the program: a cursor moved to
    // another store never takes its old view for a current one.
    void touch();
    void setState(Record& record, RowState state);
    std::size_t positionOf(const Record& record) const;
    void erase(const Record& record);
    void assignOrdinal(std::size_t position);
    void pushUndo(UndoEntry::Op op, const std::shared_ptr<Record>& record);

    std::vector<FieldDef> m_fields;
    QHash<QString, int> m_fieldIndex;
    std::vector<std::shared_ptr<Record>> m_records;
    QHash<std::uint64_t, Record*> m_byId;
    std::vector<UndoEntry> m_undo;
    std::vector<ClientDataSet*> m_cursors;
    std::uint64_t m_version = 0;
    std::uint64_t m_nextSeq = 1;
    int m_live = 0;
    int m_changed = 0;
};

} // namespace velta
