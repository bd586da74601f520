#include "platform/dataset/client_dataset.h"

#include "platform/dataset/field_convert.h"
#include "platform/dataset/sql_text.h"

#include <algorithm>

namespace velta {

namespace {

using Kind = DataSetError::Kind;

const Value& nullValue()
{
    static const Value v;
    return v;
}

const std::vector<Value>& noValues()
{
    static const std::vector<Value> v;
    return v;
}

} // namespace

ClientDataSet::ClientDataSet(QString name) : m_name(std::move(name)) {}

ClientDataSet::~ClientDataSet()
{
    const std::vector<DataSetObserver*> observers = m_observers;
    m_observers.clear();
    for (DataSetObserver* o : observers)
        o->dataSetDestroyed(*this);
    detachStore();
}

// ---- structure

FieldDef& ClientDataSet::declareField(const FieldDef& def)
{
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
    m_fields.clear();
    for (std::size_t i = 0; i < m_store->fields().size(); ++i)
        m_fields.push_back(std::make_unique<Field>(*this, static_cast<int>(i)));
}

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
    calculateAll();
    ensureView();
    m_pos = m_view.rows.empty() ? -1 : 0;
    m_currentId = m_pos < 0 ? 0 : m_view.rows[0]->id;
    m_bof = true;
    m_eof = m_view.rows.empty();
    notify(DataSetChange::Reset);
}

void ClientDataSet::createDataSet()
{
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
    doBeforeOpen();
    if (!m_provider)
        throw DataSetError(QStringLiteral("Missing data provider or data packet"));
    fetchFromProvider();
    doAfterOpen();
}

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
    if (m_store->changeCount() > 0)
        throw DataSetError(QStringLiteral("Must apply updates before refreshing data"));
    // The same record is found again by its key; without one, by position.
    QStringList keyNames;
    std::vector<Value> keyValues;
    for (const FieldDef& d : m_store->fields()) {
        if (d.providerFlags.inKey) {
            keyNames << d.name;
            keyValues.push_back(fieldByName(d.name).value());
        }
    }
    const int keepPos = m_pos;
    fetchFromProvider();
    if (!keyNames.isEmpty() && !isEmpty() && locate(keyNames.join(QLatin1Char(';')), keyValues))
        return;
    placeAt(std::min(keepPos, recordCount() - 1));
    m_bof = m_pos <= 0;
    m_eof = recordCount() == 0;
}

void ClientDataSet::emptyDataSet()
{
    requireActive();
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
    m_commandText = sql;
    m_params.rebuild(sqltext::parameterNames(sql));
}

// ---- cursor

void ClientDataSet::ensureView() const
{
    if (m_store && m_view.version != m_store->version())
        rebuildView();
}

void ClientDataSet::rebuildView() const
{
    m_view.rows.clear();
    m_view.rows.reserve(static_cast<std::size_t>(m_store->liveCount()));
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
    m_pos = found >= 0 ? found : std::min(m_pos, size - 1);
    if (m_pos < 0 && size > 0)
        m_pos = 0;
    m_currentId = m_pos < 0 ? 0 : m_view.rows[static_cast<std::size_t>(m_pos)]->id;
}

int ClientDataSet::positionOf(const Record* record) const
{
    if (!record)
        return -1;
    const auto& rows = m_view.rows;
    auto it = m_sort.empty() ? std::lower_bound(rows.begin(), rows.end(), record,
                                                [](const Record* a, const Record* b) {
                                                    return a->ordinal < b->ordinal;
                                                })
                             : std::lower_bound(rows.begin(), rows.end(), record,
                                                [this](const Record* a, const Record* b) {
                                                    return lessInIndex(a, b);
                                                });
    if (it != rows.end() && *it == record)
        return static_cast<int>(it - rows.begin());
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
    const int old = m_pos;
    placeAt(std::clamp(recNo, 1, size) - 1);
    m_bof = m_eof = false;
    scrolled(old);
}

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

const std::vector<Value>& ClientDataSet::valuesAt(int row) const
{
    if (!active())
        return noValues();
    ensureView();
    if (row < 0 || row >= static_cast<int>(m_view.rows.size()))
        return noValues();
    return m_view.rows[static_cast<std::size_t>(row)]->values;
}

void ClientDataSet::moveTo(int row)
{
    setRecNo(row + 1);
}

// ---- values

const Value& ClientDataSet::currentValue(int index) const
{
    const std::size_t i = static_cast<std::size_t>(index);
    if (m_calcTarget)
        return (*m_calcTarget)[i];
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return m_buffer[i];
    const Record* r = current();
    return r ? r->values[i] : nullValue();
}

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
    if (!r->original.empty())
        return r->original[i];
    return r->values[i];
}

void ClientDataSet::setCurrentValue(int index, const Value& value)
{
    const FieldDef& def = defAt(index);
    const std::size_t i = static_cast<std::size_t>(index);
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
    calculate(m_buffer);
}

void ClientDataSet::calculate(std::vector<Value>& values)
{
    if (!onCalcFields || !m_store)
        return;
    const auto& fields = m_store->fields();
    if (std::none_of(fields.begin(), fields.end(),
                     [](const FieldDef& d) { return d.isCalculated(); }))
        return;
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
    for (const auto& r : m_store->records())
        calculate(r->values);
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
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_pendingReset) {
        m_pendingReset = false;
        notify(DataSetChange::Reset);
    }
}

void ClientDataSet::addObserver(DataSetObserver* observer)
{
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
    const std::vector<DataSetObserver*> observers = m_observers;
    for (DataSetObserver* o : observers)
        o->dataSetChanged(*this, change, row);
}

void ClientDataSet::storeChanged()
{
    notify(DataSetChange::Reset);
}

} // namespace velta
