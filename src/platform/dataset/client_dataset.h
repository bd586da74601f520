#pragma once

#include "platform/core/value.h"
#include "platform/dataset/data_provider.h"
#include "platform/dataset/dataset_error.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_def.h"
#include "platform/dataset/filter_expression.h"
#include "platform/dataset/index_def.h"
#include "platform/dataset/params.h"
#include "platform/dataset/record_store.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace velta {

struct DataPacket;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };

using Bookmark = std::uint64_t; // 0: no record

struct LocateOptions
{
    bool caseInsensitive = false;
    // The values are prefixes of the text fields' values.
    bool partialKey = false;
};

// What a reconcile handler decides for a change the provider refused.
enum class ReconcileAction {
    Skip,    // keep the change in the log, go on with the next failure
    Abort,   // keep this and every further failed change, stop asking
    Merge,   // take the server's record as the new original, keep the change
    Correct, // keep the change with the values the handler put in newValues
    Cancel,  // drop the change: the record goes back to its original values
    Refresh, // drop the change and take the record as the server has it now
};

struct ReconcileError
{
    UpdateKind kind = UpdateKind::Modify;
    QString message;
    std::vector<std::intptr_t> codes;
    int sqlCode = 0;
    std::vector<Value> oldValues;
    // The handler may change these and answer Correct.
    std::vector<Value> newValues;
    std::optional<std::vector<Value>> serverValues;
};

// What the cursor tells the views bound to it.
enum class DataSetChange {
    Reset,         // layout, records or order changed: read everything again
    RecordChanged, // the record at `row` has new values
    Scrolled,      // the current record moved
    StateChanged,  // browse, edit, insert
    // Before a post: a view that holds an edited value writes it to the
    // record now, or throws to stop the post.
    UpdateRecord,
};

class DataSetObserver
{
public:
    virtual ~DataSetObserver() = default;
    virtual void dataSetChanged(ClientDataSet& dataSet, DataSetChange change, int row) = 0;
    // A field of the record being edited or inserted took a value, set by
    // code or typed in a control (a calculated field recomputed with it
    // counts as well): every control bound to it shows it again.
    virtual void fieldChanged(ClientDataSet& dataSet, int field)
    {
        (void)dataSet;
        (void)field;
    }
    // The dataset is going away: the observer must not touch it again.
    virtual void dataSetDestroyed(ClientDataSet& dataSet) { (void)dataSet; }
};

// The suite's client dataset: an in-memory table with a cursor, a change
// log, a filter, local indexes and clones that share its records. It is
// filled by a provider (setProvider, setCommandText, open), from a data
// packet (loadFromFile, setData), or created empty from declared fields
// (declareField, createDataSet). Not thread-safe.
class ClientDataSet
{
public:
    explicit ClientDataSet(QString name = {});
    virtual ~ClientDataSet();
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // ---- structure
    // Fields declared before the dataset opens: the layout of
    // createDataSet(), and for a provider or a packet the fields that must
    // be there (settings kept, calculated fields added).
    FieldDef& declareField(const FieldDef& def);
    FieldDef& declareField(const QString& name, FieldType type, int size = 0,
                           bool required = false);
    const std::vector<FieldDef>& declaredFields() const { return m_declared; }
    void clearDeclaredFields();
    // The active layout, or the declared one while closed.
    const std::vector<FieldDef>& fieldDefs() const;
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field& field(int index);
    const Field& field(int index) const;
    Field* findField(const QString& name);
    const Field* findField(const QString& name) const;
    // Throws the platform's "<name>: Field 'X' not found".
    Field& fieldByName(const QString& name);
    const Field& fieldByName(const QString& name) const;
    QStringList fieldNames() const;

    // ---- life
    DataSetState state() const { return m_state; }
    bool active() const { return m_state != DataSetState::Inactive; }
    void createDataSet();
    void open();
    void close();
    // Reads the provider's rows again, keeping the position where it can;
    // pending changes must be applied or cancelled first.
    void refresh();
    // Removes every record (the change log goes with them).
    void emptyDataSet();

    void setProvider(DataProvider* provider) { m_provider = provider; }
    DataProvider* provider() const { return m_provider; }
    const QString& commandText() const { return m_commandText; }
    // Re-reads the parameter names of the text (":NAME" and '?').
    void setCommandText(const QString& sql);
    Params& params() { return m_params; }
    const Params& params() const { return m_params; }
    Param& paramByName(const QString& name) { return m_params.byName(name); }

    // ---- cursor
    bool isEmpty() const;
    int recordCount() const;
    // 1-based position in the cursor's order; 0 when empty.
    int recNo() const;
    void setRecNo(int recNo);
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const;
    bool bof() const;

    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    // Throws DataSetError "Record not found" when the record is gone or
    // outside the filter.
    void gotoBookmark(Bookmark bookmark);

    // Fields separated by ';'. Moves to the first record that matches and
    // answers true, or stays and answers false.
    bool locate(const QString& fields, const std::vector<Value>& values,
                const LocateOptions& options = {});
    bool locate(const QString& fields, const Value& value, const LocateOptions& options = {})
    {
        return locate(fields, std::vector<Value>{value}, options);
    }
    // The result fields' values (one Value per field, in order) of the first
    // record that matches, without moving; empty when none matches.
    std::vector<Value> lookup(const QString& keyFields, const std::vector<Value>& keyValues,
                              const QString& resultFields) const;
    // On the active index: the first record whose leading index fields
    // equal the values (findKey), or the first not below them (findNearest).
    bool findKey(const std::vector<Value>& values);
    void findNearest(const std::vector<Value>& values);

    // ---- editing
    void edit();
    void append();
    void insert();
    void post();
    void cancel();
    void deleteRecord();
    void appendRecord(const std::vector<Value>& values);
    void insertRecord(const std::vector<Value>& values);
    // Posts a pending edit or insert.
    void checkBrowseMode();
    bool modified() const { return m_modified; }

    // ---- change log
    bool logChanges() const;
    void setLogChanges(bool log);
    int changeCount() const;
    RowState updateStatus() const;
    // Undoes the last change of the log; with followChange the cursor goes
    // to the record it was about.
    bool undoLastChange(bool followChange);
    void revertRecord();
    void cancelUpdates();
    void mergeChangeLog();
    // Sends the change log to the provider; answers the number of failures.
    // Applied changes leave the log; each failure goes to
    // onReconcileError, whose answer decides what stays.
    int applyUpdates(int maxErrors);

    // ---- filter and order
    const QString& filter() const { return m_filterText; }
    // Compiled at once: a filter that cannot be read throws here.
    void setFilter(const QString& filter);
    bool filtered() const { return m_filtered; }
    void setFiltered(bool filtered);
    const FilterOptions& filterOptions() const { return m_filterOptions; }
    void setFilterOptions(const FilterOptions& options);

    const QString& indexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString& fields);
    const std::vector<IndexDef>& indexDefs() const { return m_indexDefs; }
    void addIndex(const IndexDef& index);
    void addIndex(const QString& name, const QString& fields, bool descending = false,
                  bool caseInsensitive = false);
    void deleteIndex(const QString& name);
    void clearIndexes();
    const QString& indexName() const { return m_indexName; }
    void setIndexName(const QString& name);
    // The fields of the index in use (from indexName or indexFieldNames).
    QStringList activeIndexFields() const;

    // ---- clones: share the records, keep their own position, filter and
    // order. Both flags false: the clone starts with the source's filter
    // and order; reset: with none; keepSettings: with its own.
    void cloneCursor(ClientDataSet& source, bool reset = false, bool keepSettings = false);

    // ---- data packets
    // The stored fields and records with the change log; a pending edit is
    // not part of it (the save routines post it first).
    DataPacket data() const;
    // Replaces layout and records, opening the dataset; the declared fields
    // must all be there. Built aside and swapped in only when complete: on
    // an error the dataset stays as it was.
    void setData(const DataPacket& packet);
    // The XML data packet (see data_packet_xml.h).
    QByteArray saveToBytes();
    // sourceName names the packet in error messages (a file, a document).
    void loadFromBytes(const QByteArray& bytes, const QString& sourceName = {});
    // Written to a temporary file and renamed over the old one: a failed
    // save leaves the previous file in place.
    void saveToFile(const QString& path);
    void loadFromFile(const QString& path);

    // ---- views
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }
    void addObserver(DataSetObserver* observer);
    void removeObserver(DataSetObserver* observer);
    // A field's value in the record at a position of the cursor's order
    // (0-based), without moving; for views. NULL outside the records.
    const Value& valueAt(int row, int field) const;
    // Makes the record at a position current.
    void moveTo(int row);

    // ---- events (run after the dataset's own handling)
    using Hook = std::function<void(ClientDataSet&)>;
    Hook beforeOpen, afterOpen, beforeClose, afterClose;
    Hook beforeInsert, afterInsert, onNewRecord;
    Hook beforeEdit, afterEdit, beforePost, afterPost, beforeCancel, afterCancel;
    Hook beforeDelete, afterDelete, beforeScroll, afterScroll;
    Hook onCalcFields;
    std::function<bool(ClientDataSet&)> onFilterRecord;
    // Told of an error of post before it leaves post().
    std::function<void(ClientDataSet&, const DataSetError&)> onPostError;
    std::function<ReconcileAction(ClientDataSet&, ReconcileError&)> onReconcileError;

protected:
    // Hook points for subclasses: each runs the event above; an override
    // calls the base first to keep the order "platform, then interposer".
    virtual void doBeforeOpen();
    virtual void doAfterOpen();
    virtual void doOnNewRecord();
    virtual void doBeforePost();

private:
    friend class Field;
    friend class RecordStore;

    struct View
    {
        std::vector<Record*> rows;
        std::uint64_t version = 0;
    };

    const FieldDef& defAt(int index) const;
    const Value& currentValue(int index) const;
    void setCurrentValue(int index, const Value& value);
    Value oldValueOf(int index) const;

    void requireActive() const;
    void requireBrowse() const;
    void attachStore(std::shared_ptr<RecordStore> store);
    void detachStore();
    void rebuildFields();
    void activate(std::shared_ptr<RecordStore> store);
    void compileFilter();
    void rebuildView() const;
    void ensureView() const;
    bool passesFilter(const Record& record) const;
    bool lessInIndex(const Record* a, const Record* b) const;
    int compareInIndex(const Record& a, const Record& b) const;
    int positionOf(const Record* record) const;
    // Where the record stands or would stand in the view's order.
    std::size_t placeOf(const Record* record) const;
    Record* current() const;
    void placeAt(int pos);
    void scrolled(int oldPos);
    void beginEditing(bool append);
    void calculate(std::vector<Value>& values);
    void calculateAll();
    void checkRequired() const;
    void checkUnique(const std::vector<Value>& values, const Record* self) const;
    void afterOwnChange(Record* record, int oldPos, std::uint64_t versionBefore);
    bool staysInPlace(int pos) const;
    void storeChanged();
    void notify(DataSetChange change, int row = -1);
    void notifyField(int field);
    std::vector<int> resolveFields(const QString& fields) const;
    std::vector<Value> searchValues(const std::vector<int>& fields,
                                    const std::vector<Value>& values) const;
    bool matchesLocate(const Record& record, const std::vector<int>& fields,
                       const std::vector<Value>& values, const LocateOptions& options) const;
    void reconcile(Record& record, const ChangeFailure& failure, UpdateKind kind, bool& aborted);
    void fetchFromProvider();
    struct Layout;
    Layout makeLayout(const std::vector<FieldDef>& incoming) const;
    static RowValues mapRow(const Layout& layout, const std::vector<Value>& row);
    static RowValues mapRow(const Layout& layout, const RowValues& row);
    void setActiveIndex(const QStringList& fields, const IndexDef* def);

    QString m_name;
    std::vector<FieldDef> m_declared;
    std::shared_ptr<RecordStore> m_store;
    std::vector<std::unique_ptr<Field>> m_fields;
    DataSetState m_state = DataSetState::Inactive;

    DataProvider* m_provider = nullptr;
    QString m_commandText;
    Params m_params;

    mutable View m_view;
    mutable View m_sorted;  // every live record in index order, no filter
    mutable int m_pos = -1; // index into the view; -1 when empty
    mutable Bookmark m_currentId = 0;
    bool m_eof = true;
    bool m_bof = true;

    std::vector<Value> m_buffer;   // the record being edited or inserted
    Bookmark m_editingId = 0;      // the record in edit
    Bookmark m_insertBeforeId = 0; // insert: before this record; append: 0
    int m_posBeforeInsert = -1;
    bool m_modified = false;
    // The values the fields read and write while calculated fields are
    // computed, and those they read while onFilterRecord judges a record.
    std::vector<Value>* m_calcTarget = nullptr;
    const RowValues* m_filterTarget = nullptr;

    QString m_filterText;
    bool m_filtered = false;
    FilterOptions m_filterOptions;
    FilterExpression m_filterExpr;

    QString m_indexFieldNames;
    QString m_indexName;
    std::vector<IndexDef> m_indexDefs;
    // The order in use: field positions, descending and case flags.
    struct SortKey
    {
        int field;
        bool descending;
        bool caseInsensitive;
    };
    std::vector<SortKey> m_sort;

    std::vector<std::pair<QString, QString>> m_packetParams;
    int m_lcid = 0;

    int m_disableCount = 0;
    bool m_pendingReset = false;
    std::vector<DataSetObserver*> m_observers;
};

} // namespace velta
