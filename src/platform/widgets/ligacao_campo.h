#pragma once

#include "platform/dataset/client_dataset.h"

#include <functional>
#include <QString>

namespace velta {

class Field;

// The link of a data-aware control to one field of a client dataset: it
// tells the control when the field's value (set by code or typed in another
// control) or the dataset's state changed, asks the dataset for edit state
// on the control's behalf, and before a post hands the control the chance
// to write a value the user typed (or to stop the post by throwing).
class FieldDataLink : public DataSetObserver
{
public:
    FieldDataLink() = default;
    ~FieldDataLink() override;
    FieldDataLink(const FieldDataLink&) = delete;
    FieldDataLink& operator=(const FieldDataLink&) = delete;

    ClientDataSet* dataSet() const { return m_ds; }
    void setDataSet(ClientDataSet* dataSet);
    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& nome);
    // Typing in the control puts a browsing dataset into edit state.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // The bound field of the open dataset; nullptr when there is none.
    Field* field() const;
    // The dataset is in edit or insert state and the field may be written.
    bool editing() const;
    // Asks for edit state (only with autoEdit); answers editing().
    bool edit();
    // The control holds a value typed since the field was last shown.
    void modified() { m_modified = true; }
    bool isModified() const { return m_modified; }
    // Shows the field's value again, forgetting what was typed.
    void reset();
    // Writes a typed value now (the control's onUpdateData).
    void updateRecord();

    std::function<void()> onDataChange;
    std::function<void()> onEditingChange;
    std::function<void()> onUpdateData;

private:
    void dataSetChanged(ClientDataSet& dataSet, DataSetChange change, int row) override;
    void fieldChanged(ClientDataSet& dataSet, int field) override;
    void dataSetDestroyed(ClientDataSet& dataSet) override;
    bool podeModificar() const;
    void dadosMudaram();
    void edicaoMudou();

    ClientDataSet* m_ds = nullptr;
    QString m_fieldName;
    bool m_autoEdit = true;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_editando = false;
};

} // namespace velta
