#include "platform/dataset/client_dataset.h"
#include "platform/dataset/data_packet.h"
#include "platform/dataset/data_packet_xml.h"
#include "platform/dataset/field_convert.h"

#include <algorithm>

namespace velta {

namespace {

using Kind = DataSetError::Kind;

int family(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Currency:
    case FieldType::Double:
        return 1;
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo:
        return 2;
    case FieldType::Date:
    case FieldType::DateTime:
        return 3;
    default:
        return 10 + static_cast<int>(t);
    }
}

} // namespace

// Where each field of the dataset's layout takes its value from in an
// incoming row, and whether that value changes type on the way.
struct ClientDataSet::Layout
{
    std::vector<FieldDef> fields;
    std::vector<int> source; // incoming index, -1 for a calculated field
    std::vector<bool> convert;
};

ClientDataSet::Layout ClientDataSet::makeLayout(const std::vector<FieldDef>& incoming) const
{
    Layout l;
    l.fields = incoming;
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        l.source.push_back(static_cast<int>(i));
        l.convert.push_back(false);
    }
    const QString prefix = m_name.isEmpty() ? QString() : m_name + QLatin1String(": ");
    for (const FieldDef& d : m_declared) {
        if (d.isCalculated()) {
            l.fields.push_back(d);
            l.source.push_back(-1);
            l.convert.push_back(false);
            continue;
        }
        const auto it = std::find_if(incoming.begin(), incoming.end(), [&](const FieldDef& f) {
            return f.name.compare(d.name, Qt::CaseInsensitive) == 0;
        });
        if (it == incoming.end())
            throw DataSetError(prefix + QStringLiteral("Field '%1' not found").arg(d.name),
                               Kind::FieldNotFound);
        if (family(it->type) != family(d.type))
            throw DataSetError(
                prefix + QStringLiteral("Field '%1' is not of the expected type").arg(d.name),
                Kind::InvalidValue);
        const std::size_t j = static_cast<std::size_t>(it - incoming.begin());
        FieldDef merged = d;
        merged.origin = it->origin;
        if (it->type == d.type) {
            merged.packetType = it->packetType;
            merged.packetSubtype = it->packetSubtype;
        }
        l.fields[j] = merged;
        l.convert[j] = it->type != d.type || (d.size > 0 && d.size != it->size);
    }
    return l;
}

std::vector<Value> ClientDataSet::mapRow(const Layout& layout, const std::vector<Value>& row)
{
    std::vector<Value> out(layout.fields.size());
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const int s = layout.source[i];
        if (s < 0 || static_cast<std::size_t>(s) >= row.size())
            continue;
        const Value& v = row[static_cast<std::size_t>(s)];
        out[i] = layout.convert[i] ? fieldconv::toFieldValue(layout.fields[i], v) : v;
    }
    return out;
}

void ClientDataSet::fetchFromProvider()
{
    FetchResult fetched = m_provider->fetch(m_commandText, m_params);
    const Layout layout = makeLayout(fetched.fields);
    auto store = std::make_shared<RecordStore>(layout.fields);
    for (const auto& row : fetched.rows)
        store->load(mapRow(layout, row), RowState::Unmodified, {});
    close();
    m_packetParams.clear();
    m_lcid = 0;
    activate(std::move(store));
}

DataPacket ClientDataSet::data() const
{
    requireActive();
    DataPacket p;
    std::vector<std::size_t> stored;
    const auto& fields = m_store->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].isCalculated())
            continue;
        stored.push_back(i);
        p.fields.push_back(fields[i]);
    }
    const auto pick = [&](const std::vector<Value>& values) {
        std::vector<Value> out;
        out.reserve(stored.size());
        for (std::size_t i : stored)
            out.push_back(i < values.size() ? values[i] : Value());
        return out;
    };
    p.rows.reserve(m_store->records().size());
    for (const auto& r : m_store->records()) {
        DataPacket::Row row;
        row.state = r->state;
        if (r->state == RowState::Deleted) {
            row.values = pick(r->original);
        } else {
            row.values = pick(r->values);
            if (r->state == RowState::Modified)
                row.original = pick(r->original);
        }
        p.rows.push_back(std::move(row));
    }
    p.params = m_packetParams;
    p.lcid = m_lcid;
    return p;
}

void ClientDataSet::setData(const DataPacket& packet)
{
    doBeforeOpen();
    const Layout layout = makeLayout(packet.fields);
    auto store = std::make_shared<RecordStore>(layout.fields);
    for (const auto& row : packet.rows) {
        std::vector<Value> original;
        if (row.state == RowState::Modified)
            original = mapRow(layout, row.original);
        if (row.state == RowState::Deleted) {
            original = mapRow(layout, row.values);
            store->load(original, row.state, original);
            continue;
        }
        store->load(mapRow(layout, row.values), row.state, std::move(original));
    }
    close();
    m_packetParams = packet.params;
    m_lcid = packet.lcid;
    activate(std::move(store));
    doAfterOpen();
}

QByteArray ClientDataSet::saveToBytes()
{
    checkBrowseMode();
    return datapacket::toXml(data());
}

void ClientDataSet::loadFromBytes(const QByteArray& bytes, const QString& sourceName)
{
    setData(datapacket::fromXml(bytes, sourceName));
}

void ClientDataSet::saveToFile(const QString& path)
{
    checkBrowseMode();
    datapacket::saveFile(path, data());
}

void ClientDataSet::loadFromFile(const QString& path)
{
    setData(datapacket::loadFile(path));
}

// ---- provider updates

int ClientDataSet::applyUpdates(int maxErrors)
{
    requireActive();
    checkBrowseMode();
    if (!m_provider)
        throw DataSetError(QStringLiteral("Missing data provider or data packet"));
    const std::vector<Record*> changed = m_store->changes();
    if (changed.empty())
        return 0;
    Delta delta;
    delta.fields = m_store->fields();
    for (const Record* r : changed) {
        DeltaChange c;
        c.bookmark = r->id;
        if (r->state == RowState::Inserted) {
            c.kind = UpdateKind::Insert;
            c.newValues = r->values;
        } else if (r->state == RowState::Modified) {
            c.kind = UpdateKind::Modify;
            c.oldValues = r->original;
            c.newValues = r->values;
        } else {
            c.kind = UpdateKind::Delete;
            c.oldValues = r->original;
        }
        delta.changes.push_back(std::move(c));
    }
    const ApplyResult result = m_provider->apply(delta, maxErrors);
    std::vector<bool> failed(delta.changes.size(), false);
    for (const ChangeFailure& f : result.failures)
        if (f.change < failed.size())
            failed[f.change] = true;
    if (result.kept) {
        for (const auto& [i, values] : result.returned)
            if (i < failed.size() && !failed[i])
                if (Record* r = m_store->find(delta.changes[i].bookmark))
                    m_store->setValuesSilently(*r, values);
        for (std::size_t i = 0; i < delta.changes.size(); ++i)
            if (!failed[i])
                if (Record* r = m_store->find(delta.changes[i].bookmark))
                    m_store->markApplied(*r);
    }
    bool aborted = false;
    for (const ChangeFailure& f : result.failures) {
        if (aborted || f.change >= delta.changes.size())
            break;
        if (Record* r = m_store->find(delta.changes[f.change].bookmark))
            reconcile(*r, f, delta.changes[f.change].kind, aborted);
    }
    rebuildView();
    m_store->notifyOthers(this);
    notify(DataSetChange::Reset);
    return static_cast<int>(result.failures.size());
}

void ClientDataSet::reconcile(Record& record, const ChangeFailure& failure, UpdateKind kind,
                              bool& aborted)
{
    ReconcileError e;
    e.kind = kind;
    e.message = failure.message;
    e.codes = failure.codes;
    e.sqlCode = failure.sqlCode;
    e.oldValues = record.original;
    if (kind != UpdateKind::Delete)
        e.newValues = record.values;
    e.serverValues = failure.serverValues;
    if (record.state != RowState::Deleted) {
        m_currentId = record.id;
        rebuildView();
    }
    const ReconcileAction action =
        onReconcileError ? onReconcileError(*this, e) : ReconcileAction::Skip;
    switch (action) {
    case ReconcileAction::Skip:
        break;
    case ReconcileAction::Abort:
        aborted = true;
        break;
    case ReconcileAction::Cancel:
        m_store->revert(record);
        break;
    case ReconcileAction::Correct:
        if (kind != UpdateKind::Delete && e.newValues.size() == record.values.size()) {
            std::vector<Value> corrected;
            for (std::size_t i = 0; i < e.newValues.size(); ++i)
                corrected.push_back(fieldconv::toFieldValue(m_store->fields()[i], e.newValues[i]));
            m_store->setValuesSilently(record, std::move(corrected));
        }
        break;
    case ReconcileAction::Merge:
        if (e.serverValues && kind != UpdateKind::Insert &&
            e.serverValues->size() == record.values.size()) {
            if (kind == UpdateKind::Modify) {
                std::vector<Value> merged = record.values;
                for (std::size_t i = 0; i < merged.size(); ++i)
                    if (record.original[i] == record.values[i])
                        merged[i] = (*e.serverValues)[i];
                m_store->setValuesSilently(record, std::move(merged));
            }
            m_store->setOriginal(record, *e.serverValues);
        }
        break;
    case ReconcileAction::Refresh:
        m_store->revert(record);
        if (kind == UpdateKind::Insert)
            break;
        if (e.serverValues && e.serverValues->size() == record.values.size())
            m_store->setValuesSilently(record, *e.serverValues);
        else
            m_store->forget(record);
        break;
    }
}

// ---- clones

void ClientDataSet::cloneCursor(ClientDataSet& source, bool reset, bool keepSettings)
{
    source.requireActive();
    if (&source == this)
        return;
    const std::shared_ptr<RecordStore> store = source.m_store;
    close();
    if (!keepSettings) {
        if (reset) {
            m_filterText.clear();
            m_filtered = false;
            m_filterOptions = {};
            m_indexFieldNames.clear();
            m_indexName.clear();
            m_indexDefs.clear();
        } else {
            m_filterText = source.m_filterText;
            m_filtered = source.m_filtered;
            m_filterOptions = source.m_filterOptions;
            m_indexFieldNames = source.m_indexFieldNames;
            m_indexName = source.m_indexName;
            m_indexDefs = source.m_indexDefs;
        }
    }
    m_packetParams = source.m_packetParams;
    m_lcid = source.m_lcid;
    activate(store);
}

} // namespace velta
