#include "platform/dataset/table_model.h"

#include "platform/dataset/field_convert.h"

namespace velta {

namespace {

Value fromVariant(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return Value(v.toLongLong());
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QTime:
        return v.toTime();
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QByteArray:
        return v.toByteArray();
    default:
        return v.toString();
    }
}

} // namespace

DataSetTableModel::DataSetTableModel(ClientDataSet& dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_ds(&dataSet)
{
    rebuildColumns();
    m_ds->addObserver(this);
}

DataSetTableModel::~DataSetTableModel()
{
    if (m_ds)
        m_ds->removeObserver(this);
}

void DataSetTableModel::dataSetDestroyed(ClientDataSet&)
{
    beginResetModel();
    m_ds = nullptr;
    m_columns.clear();
    endResetModel();
}

void DataSetTableModel::rebuildColumns()
{
    m_columns.clear();
    if (!m_ds || !m_ds->active())
        return;
    for (int i = 0; i < m_ds->fieldCount(); ++i)
        if (m_ds->field(i).visible())
            m_columns.push_back(i);
}

int DataSetTableModel::fieldIndex(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return -1;
    return m_columns[static_cast<std::size_t>(column)];
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_ds ? 0 : m_ds->recordCount();
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const
{
    const int f = fieldIndex(index.column());
    if (!m_ds || f < 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const FieldDef& d = m_ds->fieldDefs()[static_cast<std::size_t>(f)];
    const Value& v = m_ds->valueAt(index.row(), f);
    if (d.type == FieldType::Blob)
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("(BLOB)")) : QVariant();
    return fieldconv::displayText(d, v);
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const int f = fieldIndex(section);
    return !m_ds || f < 0 ? QVariant() : QVariant(m_ds->field(f).displayLabel());
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const int f = fieldIndex(index.column());
    if (m_editable && f >= 0 && !m_ds->field(f).readOnly() && !m_ds->field(f).isCalculated())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int f = fieldIndex(index.column());
    if (!m_ds || role != Qt::EditRole || f < 0 || !m_editable)
        return false;
    m_lastError.clear();
    try {
        m_ds->moveTo(index.row());
        m_ds->edit();
        m_ds->field(f).setValue(fromVariant(value));
        m_ds->post();
        return true;
    } catch (const DataSetError& e) {
        m_ds->cancel();
        m_lastError = e.message();
        return false;
    }
}

void DataSetTableModel::dataSetChanged(ClientDataSet&, DataSetChange change, int row)
{
    switch (change) {
    case DataSetChange::RecordChanged:
        if (row >= 0 && !m_columns.empty()) {
            emit dataChanged(index(row, 0), index(row, static_cast<int>(m_columns.size()) - 1));
            return;
        }
        break;
    case DataSetChange::Scrolled:
    case DataSetChange::StateChanged:
    case DataSetChange::UpdateRecord:
        return;
    case DataSetChange::Reset:
        break;
    }
    beginResetModel();
    rebuildColumns();
    endResetModel();
}

} // namespace velta
