#pragma once

#include "platform/dataset/client_dataset.h"

#include <QAbstractTableModel>
#include <vector>

namespace velta {

// A grid's view of a client dataset: one row per record in the cursor's
// order (filter and index applied), one column per visible field, titled
// with its display label, or the columns a grid lists, in its order. It
// follows the dataset through the observer interface; while the dataset's
// controls are disabled it waits and reads everything again when they are
// enabled. Editing a cell edits and posts the record; a value the field
// refuses leaves the record unchanged. What the post sets off (a save, the
// dataset read again) reaches the view once the cell's editor is done with.
class DataSetTableModel : public QAbstractTableModel, private DataSetObserver
{
    Q_OBJECT
public:
    explicit DataSetTableModel(ClientDataSet& dataSet, QObject* parent = nullptr);
    ~DataSetTableModel() override;

    // nullptr once the dataset is gone.
    ClientDataSet* dataSet() const { return m_ds; }
    // A column a grid lists: its field and title (empty: the field's
    // display label).
    struct Column
    {
        Column(QString f, QString t = {}) : field(std::move(f)), title(std::move(t)) {}
        QString field;
        QString title;
    };
    // The columns shown, in order, kept while the dataset is closed and
    // opened again; a field the dataset lacks is left out. Empty: every
    // visible field.
    void setColumns(std::vector<Column> columns);

    // The dataset's field shown in a column, -1 when none.
    int fieldIndex(int column) const;
    void setEditable(bool editable) { m_editable = editable; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The last error of setData, for the screen to show.
    const QString& lastError() const { return m_lastError; }

private:
    void dataSetChanged(ClientDataSet& dataSet, DataSetChange change, int row) override;
    void dataSetDestroyed(ClientDataSet& dataSet) override;
    std::vector<int> shownFields() const;
    int recordCount() const;
    void reset();

    ClientDataSet* m_ds;
    std::vector<Column> m_listed;
    std::vector<int> m_columns;
    // The rows the view was last told of.
    int m_rows = 0;
    bool m_editable = false;
    // Inside setData: a reset waits until the editor has closed.
    bool m_settingData = false;
    bool m_resetPending = false;
    QString m_lastError;
};

} // namespace velta
