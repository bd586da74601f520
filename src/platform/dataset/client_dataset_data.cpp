/*
 * Moves whole sets of rows into and out of a ClientDataSet and sends its changes to the provider.
 * Rows from a provider or a packet pass through a layout, which checks the incoming fields against
 * the declared ones and marks the values to convert; they fill a new RecordStore before the old
 * one is closed. In the other direction data() copies the records without calculated fields, while
 * applyUpdates builds a delta, settles the changes that were accepted and hands failures to
 * reconcile. Clones share one store, so applyUpdates also notifies the other cursors on it.
 */
#include "platform/dataset/client_dataset.h"
#include "platform/dataset/data_packet.h"
#include "platform/dataset/data_packet_xml.h"
#include "platform/dataset/field_convert.h"

#include <algorithm>

namespace velta {

namespace {

using Kind = DataSetError::Kind;

// Two types of the same family may stand for each other in makeLayout. Types not listed get a
// number from 10 up, clear of families 1 to 3, and so match nothing but themselves.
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

// The dataset's layout over incoming fields: they keep their places, the
// declared calculated fields follow them, and convert tells the incoming
// values that change type on the way.
struct ClientDataSet::Layout
{
    std::vector<FieldDef> fields;
    // Indexes from here on in fields are calculated fields. convert has this length too, not the
    // length of fields, so check an index against it before reading convert.
    std::size_t incoming = 0;
    std::vector<bool> convert;
};

// Incoming fields A and B with a declared B and a calculated C give A, the merged B, C. Undeclared
// incoming fields stay as they are; a declared field that is missing or of another family throws.
ClientDataSet::Layout ClientDataSet::makeLayout(const std::vector<FieldDef>& incoming) const
{
    Layout l;
    l.fields = incoming;
    l.incoming = incoming.size();
    l.convert.assign(incoming.size(), false);
    const QString prefix = m_name.isEmpty() ? QString() : m_name + QLatin1String(": ");
    for (const FieldDef& d : m_declared) {
        if (d.isCalculated()) {
            l.fields.push_back(d);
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
        // The declared definition wins, but the origin is still that of the source. The packet
        // type is taken over just when the field type is unchanged, since it describes the
        // incoming type.
        FieldDef merged = d;
        merged.origin = it->origin;
        if (it->type == d.type) {
            merged.packetType = it->packetType;
            merged.packetSubtype = it->packetSubtype;
        }
        l.fields[j] = merged;
        // A declared size of 0 asks for no conversion. A declared size of 20 over an incoming 50
        // does, even if the type is the same.
        l.convert[j] = it->type != d.type || (d.size > 0 && d.size != it->size);
    }
    return l;
}

RowValues ClientDataSet::mapRow(const Layout& layout, const std::vector<Value>& row)
{
    // Values beyond the incoming fields are cut off and a short row stays short: with 3 incoming
    // fields, a row of 5 gives 3 values and a row of 2 gives 2.
    std::vector<Value> out(std::min(row.size(), layout.incoming));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = layout.convert[i] ? fieldconv::toFieldValue(layout.fields[i], row[i]) : row[i];
    return RowValues(std::move(out));
}

RowValues ClientDataSet::mapRow(const Layout& layout, const RowValues& row)
{
    // With nothing to convert and no value past the incoming fields, the row can be passed on as
    // it is.
    if (std::none_of(layout.convert.begin(), layout.convert.end(), [](bool c) { return c; }) &&
        row.extent() <= layout.incoming)
        return row;
    std::vector<std::pair<std::size_t, Value>> set;
    row.forEach([&](std::size_t i, const Value& v) {
        if (i < layout.incoming)
            set.emplace_back(i,
                             layout.convert[i] ? fieldconv::toFieldValue(layout.fields[i], v) : v);
    });
    return RowValues::fromSet(set);
}

void ClientDataSet::fetchFromProvider()
{
    FetchResult fetched = m_provider->fetch(m_commandText, m_params);
    const Layout layout = makeLayout(fetched.fields);
    auto store = std::make_shared<RecordStore>(layout.fields);
    for (const auto& row : fetched.rows)
        store->load(mapRow(layout, row), RowState::Unmodified, {});
    // Closed this late so that a failed fetch, a missing field or a failed conversion throws while
    // the present data is still open.
    close();
    // These come from a packet loaded earlier and must not show up in data() for rows that were
    // fetched.
    m_packetParams.clear();
    m_lcid = 0;
    activate(std::move(store));
}

DataPacket ClientDataSet::data() const
{
    requireActive();
    DataPacket p;
    // The packet's place of each stored field; calculated fields have none.
    std::vector<int> place;
    const auto& fields = m_store->fields();
    for (const FieldDef& d : fields) {
        // Stored fields A, calculated B and C get the places 0, -1 and 1, so C's values move from
        // index 1 + 1 to index 1 in the packet.
        place.push_back(d.isCalculated() ? -1 : static_cast<int>(p.fields.size()));
        if (!d.isCalculated())
            p.fields.push_back(d);
    }
    const bool calculated = p.fields.size() != fields.size();
    const auto pick = [&](const RowValues& values) {
        if (!calculated)
            return values;
        std::vector<std::pair<std::size_t, Value>> set;
        values.forEach([&](std::size_t i, const Value& v) {
            if (i < place.size() && place[i] >= 0)
                set.emplace_back(static_cast<std::size_t>(place[i]), v);
        });
        return RowValues::fromSet(set);
    };
    p.rows.reserve(m_store->records().size());
    for (const auto& r : m_store->records()) {
        DataPacket::Row row;
        row.state = r->state;
        if (r->state == RowState::Deleted) {
            // A deleted row carries its original values in the values slot of the packet. setData
            // relies on this and loads them back as both current and original.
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
        RowValues original;
        if (row.state == RowState::Modified)
            original = mapRow(layout, row.original);
        if (row.state == RowState::Deleted) {
            // One mapped row serves as current and original values, the counterpart of what data()
            // writes for a deleted record.
            original = mapRow(layout, row.values);
            store->load(original, row.state, original);
            continue;
        }
        store->load(mapRow(layout, row.values), row.state, std::move(original));
    }
    // The new store is complete by now, so a packet that doesn't fit the declared fields has
    // thrown before the old data is closed.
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
    // All stored fields go into the delta, calculated ones included, so value indexes are the same
    // in the delta and in the store.
    delta.fields = m_store->fields();
    const std::size_t width = delta.fields.size();
    for (const Record* r : changed) {
        DeltaChange c;
        // The provider answers with indexes into the list of changes. This id leads from such an
        // index back to the record, which is looked up again after the call.
        c.bookmark = r->id;
        if (r->state == RowState::Inserted) {
            c.kind = UpdateKind::Insert;
            c.newValues = r->values.dense(width);
        } else if (r->state == RowState::Modified) {
            c.kind = UpdateKind::Modify;
            c.oldValues = r->original.dense(width);
            c.newValues = r->values.dense(width);
        } else {
            c.kind = UpdateKind::Delete;
            c.oldValues = r->original.dense(width);
        }
        delta.changes.push_back(std::move(c));
    }
    const ApplyResult result = m_provider->apply(delta, maxErrors);
    // One flag for each change, by its index in the delta. Flagged changes are neither given
    // returned values nor marked as applied.
    std::vector<bool> failed(delta.changes.size(), false);
    for (const ChangeFailure& f : result.failures)
        if (f.change < failed.size())
            failed[f.change] = true;
    // Without kept no change is marked as applied, though the failures still go to reconcile
    // below.
    if (result.kept) {
        // Returned values go in before markApplied, so that the record is settled with the values
        // the provider sent back.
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
        // After an abort the remaining failures are not shown to the handler, and their records
        // are left as they are.
        if (aborted || f.change >= delta.changes.size())
            break;
        if (Record* r = m_store->find(delta.changes[f.change].bookmark))
            reconcile(*r, f, delta.changes[f.change].kind, aborted);
    }
    rebuildView();
    m_store->notifyOthers(this);
    notify(DataSetChange::Reset);
    // Counts all reported failures, including those the handler has resolved and those skipped
    // after an abort.
    return static_cast<int>(result.failures.size());
}

void ClientDataSet::reconcile(Record& record, const ChangeFailure& failure, UpdateKind kind,
                              bool& aborted)
{
    const std::size_t width = m_store->fields().size();
    ReconcileError e;
    e.kind = kind;
    e.message = failure.message;
    e.codes = failure.codes;
    e.sqlCode = failure.sqlCode;
    // An inserted record has no original: its old values are all NULL.
    e.oldValues = record.original.dense(kind == UpdateKind::Insert ? 0 : width);
    if (kind != UpdateKind::Delete)
        e.newValues = record.values.dense(width);
    e.serverValues = failure.serverValues;
    // Puts the cursor on the failing record so that the handler can read it through the dataset. A
    // deleted record is in no view, so the cursor stays where it is. If the filter hides the
    // record, rebuildView picks another row.
    if (record.state != RowState::Deleted) {
        m_currentId = record.id;
        rebuildView();
    }
    // Without a handler the action is Skip, which leaves the change in the store as it is.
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
        // Values are read back from e after the handler has run. A list of the wrong length is
        // ignored, and a deletion has no new values to correct.
        if (kind != UpdateKind::Delete && e.newValues.size() == width) {
            std::vector<Value> corrected;
            for (std::size_t i = 0; i < e.newValues.size(); ++i)
                corrected.push_back(fieldconv::toFieldValue(m_store->fields()[i], e.newValues[i]));
            m_store->setValuesSilently(record, std::move(corrected));
        }
        break;
    case ReconcileAction::Merge:
        if (e.serverValues && kind != UpdateKind::Insert && e.serverValues->size() == width) {
            if (kind == UpdateKind::Modify) {
                std::vector<Value> merged = record.values.dense(width);
                // Fields the user left alone take the server's value, edited ones keep theirs.
                // Original (1, 2), current (1, 5) and server (3, 4) give (3, 5).
                for (std::size_t i = 0; i < merged.size(); ++i)
                    if (record.original[i] == record.values[i])
                        merged[i] = (*e.serverValues)[i];
                m_store->setValuesSilently(record, std::move(merged));
            }
            // Must follow the merge, which still compares against the old original. A failed
            // deletion gets just this step.
            m_store->setOriginal(record, *e.serverValues);
        }
        break;
    case ReconcileAction::Refresh:
        // The local change is undone first, and for an insertion that is all. Otherwise the
        // server's row replaces the values, or the store forgets the record if no full row came
        // with the failure.
        m_store->revert(record);
        if (kind == UpdateKind::Insert)
            break;
        if (e.serverValues && e.serverValues->size() == width)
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
    // Taken before close so that this cursor holds a share of the store throughout. No rows are
    // copied: both datasets work on the same records.
    const std::shared_ptr<RecordStore> store = source.m_store;
    close();
    // keepSettings takes precedence over reset. With neither set, the filter and index settings
    // are copied from the source; later changes to them stay separate.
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
