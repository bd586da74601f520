/*
 * Opens and closes an in-memory dataset, gives its fields their values and tells observers what
 * changed. The records live in a RecordStore that clones can share, while the fields, view, cursor
 * and edit buffer belong to each dataset. activate() ties a store to the dataset: it builds the
 * fields, compiles filter and order, computes calculated fields and places the cursor. Field reads
 * and writes pass through currentValue() and setCurrentValue(), which choose between the
 * calculation target, the edit buffer and the stored record. Notifications are held back while
 * controls are disabled and end in a single Reset.
 */
#include "platform/dataset/client_dataset.h"

#include "platform/dataset/field_convert.h"
#include "platform/dataset/sql_text.h"

#include <algorithm>

namespace velta {

namespace {

using Kind = DataSetError::Kind;

// currentValue() answers by reference, so the NULL it gives when there is no record has to outlive
// the call.
const Value& nullValue()
{
    static const Value v;
    return v;
}

} // namespace

ClientDataSet::ClientDataSet(QString name) : m_name(std::move(name)) {}

ClientDataSet::~ClientDataSet()
{
    // Works on a copy with the member already emptied, so an observer may call removeObserver()
    // from dataSetDestroyed() without disturbing the loop. The close events do not run here.
    const std::vector<DataSetObserver*> observers = m_observers;
    m_observers.clear();
    for (DataSetObserver* o : observers)
        o->dataSetDestroyed(*this);
    detachStore();
}

// ---- structure

FieldDef& ClientDataSet::declareField(const FieldDef& def)
{
    // The reference points into a vector: finish changing the definition before declaring the next
    // field, which may move it.
    m_declared.push_back(def);
    return m_declared.back();
}

FieldDef& ClientDataSet::declareField(const QString& name, FieldType type, int size, bool required)
{
    return declareField(FieldDef(name, type, size, required));
}

void ClientDataSet::clearDeclaredFields()
{
    m_declared.clear();
}

const std::vector<FieldDef>& ClientDataSet::fieldDefs() const
{
    if (active() && m_store)
        return m_store->fields();
    return m_declared;
}

const FieldDef& ClientDataSet::defAt(int index) const
{
    return m_store->fields()[static_cast<std::size_t>(index)];
}

Field& ClientDataSet::field(int index)
{
    return *m_fields.at(static_cast<std::size_t>(index));
}

const Field& ClientDataSet::field(int index) const
{
    return *m_fields.at(static_cast<std::size_t>(index));
}

Field* ClientDataSet::findField(const QString& name)
{
    if (!m_store || m_fields.empty())
        return nullptr;
    // An index in the store is also the index in m_fields, because rebuildFields() makes one Field
    // per store field in the same order.
    const int i = m_store->indexOf(name);
    return i < 0 ? nullptr : m_fields[static_cast<std::size_t>(i)].get();
}

const Field* ClientDataSet::findField(const QString& name) const
{
    return const_cast<ClientDataSet*>(this)->findField(name);
}

Field& ClientDataSet::fieldByName(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    const QString prefix = m_name.isEmpty() ? QString() : m_name + QLatin1String(": ");
    throw DataSetError(prefix + QStringLiteral("Field '%1' not found").arg(name),
                       Kind::FieldNotFound);
}

const Field& ClientDataSet::fieldByName(const QString& name) const
{
    return const_cast<ClientDataSet*>(this)->fieldByName(name);
}

QStringList ClientDataSet::fieldNames() const
{
    QStringList out;
    for (const FieldDef& d : fieldDefs())
        out << d.name;
    return out;
}

// ---- life

void ClientDataSet::requireActive() const
{
    if (!active())
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"),
                           Kind::Closed);
}

// Not a plain check: a pending edit or insert is posted first, even from a const caller, so hooks
// may run and the post may throw.
void ClientDataSet::requireBrowse() const
{
    requireActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        const_cast<ClientDataSet*>(this)->checkBrowseMode();
}

void ClientDataSet::attachStore(std::shared_ptr<RecordStore> store)
{
    detachStore();
    m_store = std::move(store);
    m_store->attach(this);
}

void ClientDataSet::detachStore()
{
    if (m_store)
        m_store->detach(this);
    m_store.reset();
}

void ClientDataSet::rebuildFields()
{
    // Destroys the old Field objects, so pointers and references to them taken earlier no longer
    // hold.
    m_fields.clear();
    for (std::size_t i = 0; i < m_store->fields().size(); ++i)
        m_fields.push_back(std::make_unique<Field>(*this, static_cast<int>(i)));
}

// Switches to a new store, which must not be null. Filter and index are resolved against the new
// layout before state and cursor change; if either throws, the previous store and its fields are
// put back and the error goes on to the caller.
void ClientDataSet::activate(std::shared_ptr<RecordStore> store)
{
    const auto previous = m_store;
    attachStore(std::move(store));
    rebuildFields();
    try {
        compileFilter();
        if (!m_indexName.isEmpty()) {
            setIndexName(m_indexName);
        } else {
            setActiveIndex(IndexDef::splitFields(m_indexFieldNames), nullptr);
        }
    } catch (...) {
        detachStore();
        m_fields.clear();
        if (previous) {
            attachStore(previous);
            rebuildFields();
        }
        throw;
    }
    m_state = DataSetState::Browse;
    m_modified = false;
    m_view.version = 0;
    m_sorted = View{};
    m_currentId = 0;
    m_pos = -1;
    // Fills the calculated fields before the view is built, so the records already carry them by
    // then. It needs the Browse state set above, which calculate() saves and restores.
    calculateAll();
    ensureView();
    // Starts on the first row. An empty view has position -1, bookmark 0, and both bof and eof
    // true.
    m_pos = m_view.rows.empty() ? -1 : 0;
    m_currentId = m_pos < 0 ? 0 : m_view.rows[0]->id;
    m_bof = true;
    m_eof = m_view.rows.empty();
    notify(DataSetChange::Reset);
}

void ClientDataSet::createDataSet()
{
    // Tested before close(), so a call without declared fields leaves an open dataset as it is.
    if (m_declared.empty())
        throw DataSetError(QStringLiteral("Missing data provider or data packet"));
    close();
    doBeforeOpen();
    activate(std::make_shared<RecordStore>(m_declared));
    doAfterOpen();
}

void ClientDataSet::open()
{
    if (active())
        return;
    // Runs before the provider is tested, so a beforeOpen hook can still set one.
    doBeforeOpen();
    if (!m_provider)
        throw DataSetError(QStringLiteral("Missing data provider or data packet"));
    fetchFromProvider();
    doAfterOpen();
}

// Drops an unposted edit together with its buffer; beforeClose is the last point where the records
// can be read. Filter text, index names, declared fields and command text stay, and activate()
// resolves filter and order again from them at the next opening.
void ClientDataSet::close()
{
    if (!active())
        return;
    if (beforeClose)
        beforeClose(*this);
    m_state = DataSetState::Inactive;
    m_buffer.clear();
    detachStore();
    m_fields.clear();
    m_view = View{};
    m_sorted = View{};
    m_pos = -1;
    m_currentId = 0;
    m_sort.clear();
    m_filterExpr = FilterExpression();
    notify(DataSetChange::Reset);
    if (afterClose)
        afterClose(*this);
}

void ClientDataSet::refresh()
{
    requireBrowse();
    // Counted after requireBrowse(), since posting a pending edit can itself add a change to the
    // log.
    if (m_store->changeCount() > 0)
        throw DataSetError(QStringLiteral("Must apply updates before refreshing data"));
    // The same record is found again by its key; without one, by position.
    QStringList keyNames;
    std::vector<Value> keyValues;
    for (const FieldDef& d : m_store->fields()) {
        if (d.providerFlags.inKey) {
            keyNames << d.name;
            // Copies the values now, because the fetch below replaces the rows they come from.
            keyValues.push_back(fieldByName(d.name).value());
        }
    }
    const int keepPos = m_pos;
    fetchFromProvider();
    if (!keyNames.isEmpty() && !isEmpty() && locate(keyNames.join(QLatin1Char(';')), keyValues))
        return;
    // Also the way out when the key is no longer found. From position 7 with 5 rows left, min(7,
    // 4) gives the last row; with no rows it gives -1.
    placeAt(std::min(keepPos, recordCount() - 1));
    m_bof = m_pos <= 0;
    m_eof = recordCount() == 0;
}

void ClientDataSet::emptyDataSet()
{
    requireActive();
    // Gives up a pending edit first, so that none is left pointing at a removed record.
    cancel();
    m_store->clear();
    m_view.version = 0;
    ensureView();
    m_eof = m_bof = true;
    m_store->notifyOthers(this);
    notify(DataSetChange::Reset);
}

void ClientDataSet::setCommandText(const QString& sql)
{
    // Changes only the text and the parameter list; rows already loaded stay until the next fetch.
    m_commandText = sql;
    m_params.rebuild(sqltext::parameterNames(sql));
}

// ---- values

const Value& ClientDataSet::currentValue(int index) const
{
    // The order of the tests matters: a running calculation comes first, then a record being
    // judged by the filter, then the edit buffer, and last the stored record.
    const std::size_t i = static_cast<std::size_t>(index);
    if (m_calcTarget)
        return (*m_calcTarget)[i];
    if (m_filterTarget)
        return (*m_filterTarget)[i];
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return m_buffer[i];
    const Record* r = current();
    return r ? r->values[i] : nullValue();
}

// Answers the value from before the logged changes. If a field was 10, was posted as 12 and is now
// being edited to 15, the record is Modified and the answer is 10. An insert has no earlier record
// and gives NULL.
Value ClientDataSet::oldValueOf(int index) const
{
    const Record* r = nullptr;
    if (m_state == DataSetState::Edit)
        r = m_store->find(m_editingId);
    else if (m_state == DataSetState::Browse)
        r = current();
    if (!r)
        return {};
    const std::size_t i = static_cast<std::size_t>(index);
    if (r->state == RowState::Modified || r->state == RowState::Deleted)
        return r->original[i];
    return r->values[i];
}

void ClientDataSet::setCurrentValue(int index, const Value& value)
{
    const FieldDef& def = defAt(index);
    const std::size_t i = static_cast<std::size_t>(index);
    // While onCalcFields runs, only calculated fields may be set. The write goes straight to the
    // target, without marking the record modified or telling observers.
    if (m_calcTarget) {
        if (!def.isCalculated())
            throw DataSetError(QStringLiteral("Field '%1' cannot be modified").arg(def.name),
                               Kind::ReadOnlyField);
        (*m_calcTarget)[i] = fieldconv::toFieldValue(def, value);
        return;
    }
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw DataSetError(QStringLiteral("Dataset not in edit or insert mode"), Kind::NotEditing);
    if (def.readOnly || def.isCalculated())
        throw DataSetError(QStringLiteral("Field '%1' cannot be modified").arg(def.name),
                           Kind::ReadOnlyField);
    m_buffer[i] = fieldconv::toFieldValue(def, value);
    m_modified = true;
    // Recomputed before the notifications, so observers read the new value and its calculated
    // results together.
    calculate(m_buffer);
    notifyField(index);
    // Which calculated fields depend on this one is not known, so each of them is announced.
    if (onCalcFields) {
        const auto& fields = m_store->fields();
        for (std::size_t c = 0; c < fields.size(); ++c)
            if (fields[c].isCalculated())
                notifyField(static_cast<int>(c));
    }
}

void ClientDataSet::calculate(std::vector<Value>& values)
{
    if (!onCalcFields || !m_store)
        return;
    const auto& fields = m_store->fields();
    if (std::none_of(fields.begin(), fields.end(),
                     [](const FieldDef& d) { return d.isCalculated(); }))
        return;
    // The hook uses the ordinary field accessors; the target and the CalcFields state redirect
    // them to values. Both are put back on an exception too, or later reads would go on using the
    // target.
    const DataSetState saved = m_state;
    m_calcTarget = &values;
    m_state = DataSetState::CalcFields;
    try {
        onCalcFields(*this);
    } catch (...) {
        m_calcTarget = nullptr;
        m_state = saved;
        throw;
    }
    m_calcTarget = nullptr;
    m_state = saved;
}

void ClientDataSet::calculateAll()
{
    const auto& fields = m_store->fields();
    if (!onCalcFields || std::none_of(fields.begin(), fields.end(),
                                      [](const FieldDef& d) { return d.isCalculated(); }))
        return;
    for (const auto& r : m_store->records()) {
        // The hook works on a copy, so if it throws, this record keeps its stored values.
        std::vector<Value> values = r->values.dense(fields.size());
        calculate(values);
        r->values = std::move(values);
    }
}

// ---- events

void ClientDataSet::doBeforeOpen()
{
    if (beforeOpen)
        beforeOpen(*this);
}

void ClientDataSet::doAfterOpen()
{
    if (afterOpen)
        afterOpen(*this);
}

void ClientDataSet::doOnNewRecord()
{
    if (onNewRecord)
        onNewRecord(*this);
}

void ClientDataSet::doBeforePost()
{
    if (beforePost)
        beforePost(*this);
}

// ---- views

void ClientDataSet::disableControls()
{
    ++m_disableCount;
}

void ClientDataSet::enableControls()
{
    // Calls nest, and an enableControls() without a matching disable is ignored, so the count
    // stays at zero or above.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingReset) {
        m_pendingReset = false;
        notify(DataSetChange::Reset);
    }
}

void ClientDataSet::addObserver(DataSetObserver* observer)
{
    // Registering twice has no effect, so an observer is called once per change. The pointer is
    // not owned.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void ClientDataSet::removeObserver(DataSetObserver* observer)
{
    std::erase(m_observers, observer);
}

void ClientDataSet::notify(DataSetChange change, int row)
{
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    // Iterates over a copy, because an observer may add or remove observers during the call.
    const std::vector<DataSetObserver*> observers = m_observers;
    for (DataSetObserver* o : observers)
        o->dataSetChanged(*this, change, row);
}

void ClientDataSet::notifyField(int field)
{
    // A held-back field change also becomes the general Reset, without recording which field it
    // was.
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    const std::vector<DataSetObserver*> observers = m_observers;
    for (DataSetObserver* o : observers)
        o->fieldChanged(*this, field);
}

void ClientDataSet::storeChanged()
{
    // Passes no row, so observers read everything again instead of updating one record.
    notify(DataSetChange::Reset);
}

} // namespace velta
