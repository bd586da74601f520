/*
 * Shows a dataset to Qt views as a table by keeping a small snapshot: m_columns maps each shown
 * column to a field index and m_rows holds the row count, both refreshed in reset. Cell texts and
 * titles are read from the dataset through that map when a view asks. Changes come in through
 * dataSetChanged, which reports one row or resets the whole model. Edits go out through setData; a
 * reset that arrives meanwhile is only noted in m_resetPending and settled after the post.
 */
#include "platform/dataset/table_model.h"

#include "platform/dataset/field.h"
#include "platform/dataset/field_convert.h"

#include <QTimer>

namespace velta {

namespace {

// The kinds listed keep their type, with integers widened to 64 bits; anything else is passed on
// as text, for the field to accept or refuse.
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
    // No view can be attached during construction, so the snapshot is filled without the reset
    // signals.
    m_columns = shownFields();
    m_rows = recordCount();
    m_ds->addObserver(this);
}

DataSetTableModel::~DataSetTableModel()
{
    if (m_ds)
        m_ds->removeObserver(this);
}

void DataSetTableModel::dataSetDestroyed(ClientDataSet&)
{
    // The pointer is cleared before reset, which then finds no dataset and leaves the model with
    // no rows and no columns.
    m_ds = nullptr;
    reset();
}

void DataSetTableModel::setColumns(std::vector<Column> columns)
{
    m_listed = std::move(columns);
    reset();
}

std::vector<int> DataSetTableModel::shownFields() const
{
    std::vector<int> fields;
    if (!m_ds || !m_ds->active())
        return fields;
    if (m_listed.empty()) {
        for (int i = 0; i < m_ds->fieldCount(); ++i)
            if (m_ds->field(i).visible())
                fields.push_back(i);
        return fields;
    }
    // Listed columns follow the caller's order and do not depend on visible(); a name without a
    // field is skipped, so later columns move one place to the left.
    for (const Column& c : m_listed)
        if (const Field* f = m_ds->findField(c.field))
            fields.push_back(f->index());
    return fields;
}

void DataSetTableModel::reset()
{
    // Both counts change between the two calls because views drop their old indexes at the start
    // and ask for the new sizes at the end.
    beginResetModel();
    m_columns = shownFields();
    m_rows = recordCount();
    endResetModel();
}

// With four fields of which field 1 is hidden, m_columns is {0, 2, 3}: column 1 gives field 2 and
// column 3 gives -1. An invalid index has column -1 and also ends at -1.
int DataSetTableModel::fieldIndex(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return -1;
    return m_columns[static_cast<std::size_t>(column)];
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children. The stored count is
    // returned, not the dataset's current one, so the view's row count changes only along with a
    // reset.
    return parent.isValid() ? 0 : m_rows;
}

int DataSetTableModel::recordCount() const
{
    return m_ds && m_ds->active() ? m_ds->recordCount() : 0;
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
    // The marker is for display only; an editor gets an empty variant, so it does not start out
    // with the marker as its text.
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
    if (!m_ds || f < 0)
        return {};
    const QString& name = m_ds->field(f).fieldName();
    // A title given by the grid wins over the field's display label; an empty title falls through
    // to the label.
    for (const Column& c : m_listed)
        if (!c.title.isEmpty() && c.field.compare(name, Qt::CaseInsensitive) == 0)
            return c.title;
    return m_ds->field(f).displayLabel();
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const int f = fieldIndex(index.column());
    // An index of 0 or more implies a dataset here, since reset leaves m_columns empty without
    // one.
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
    // The view's editor is still open and closes after this returns: a
    // reset now would take it from the view under its feet.
    m_settingData = true;
    bool ok = true;
    try {
        m_ds->moveTo(index.row());
        m_ds->edit();
        m_ds->field(f).setValue(fromVariant(value));
        m_ds->post();
    } catch (const DataSetError& e) {
        // A refused value, or a failure of the move, the edit or the post, abandons the edit and
        // leaves its message in m_lastError.
        m_ds->cancel();
        m_lastError = e.message();
        ok = false;
    }
    m_settingData = false;
    if (m_resetPending) {
        m_resetPending = false;
        // The same rows and columns: the values are told; anything else is
        // read again once the editor is gone.
        if (recordCount() == m_rows && shownFields() == m_columns) {
            // With 10 rows and 4 columns the range runs from (0, 0) to (9, 3); without rows or
            // columns there is no last cell to name. The parameter hides the index method, hence
            // this->.
            if (m_rows > 0 && !m_columns.empty())
                emit dataChanged(this->index(0, 0),
                                 this->index(m_rows - 1, static_cast<int>(m_columns.size()) - 1));
        } else {
            // A zero timer runs on the next pass of the event loop, after the view has returned
            // from setData; with this as its context it is dropped if the model is destroyed
            // first.
            QTimer::singleShot(0, this, [this] { reset(); });
        }
    }
    return ok;
}

void DataSetTableModel::dataSetChanged(ClientDataSet&, DataSetChange change, int row)
{
    switch (change) {
    case DataSetChange::RecordChanged:
        // A known row is reported even during setData, as dataChanged leaves the open editor in
        // place. A negative row, or a model without columns, falls through to the reset.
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
    if (m_settingData) {
        m_resetPending = true;
        return;
    }
    reset();
}

} // namespace velta
