#pragma once

#include "controls_ui/date_edit_base.h"
#include "platform/widgets/ligacao_campo.h"

namespace velta {

class ClientDataSet;
class Field;

// The date edit bound to a date field of a dataset: the text rules, button
// and calendar of TEvDateEdit over the field's value. Leaving the edit or
// posting the record writes the text to the field: blanks or zeros write
// NULL, a date that is not valid is completed (AssumeDefault) or refused
// (DateError, and a post stops without a message).
class TEvDBDateEdit : public TEvCustomDateEdit
{
    Q_OBJECT
public:
    explicit TEvDBDateEdit(QWidget* pai = nullptr);

    ClientDataSet* DataSource() const { return m_link.dataSet(); }
    void setDataSource(ClientDataSet* dataSet);
    const QString& DataField() const { return m_link.fieldName(); }
    void setDataField(const QString& campo);
    bool ReadOnly() const { return m_link.readOnly(); }
    void setReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }
    // Typing puts a browsing dataset into edit state.
    void setAutoEdit(bool autoEdit) { m_link.setAutoEdit(autoEdit); }
    Field* field() const { return m_link.field(); }

    // The date of the edit's text, not of the field.
    QDate DateValue() const;
    bool DateEmpty() const { return !DateValue().isValid(); }

    void ShowCalendar() override;
    QDate DataDono() const override { return DateValue(); }
    void DataEscolhida(const QDate& data) override;

protected:
    void regrasMudaram() override { DataChange(); }
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void DataChange();
    void EditingChange();
    void UpdateData();
    void SetFocused(bool focado);
    void Reset();

    FieldDataLink m_link;
    bool m_mostrando = false;
};

} // namespace velta
