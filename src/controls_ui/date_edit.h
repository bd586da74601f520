#pragma once

#include "controls_ui/date_edit_base.h"

namespace velta {

// The module's date entry field: one date in day, month, year order,
// typed partially or with a two-digit year and completed on exit, with an
// optional button that opens the month calendar. An edit with no date
// shows nothing and holds the empty date.
class TEvDateEdit : public TEvCustomDateEdit
{
    Q_OBJECT
public:
    explicit TEvDateEdit(QWidget* pai = nullptr);

    // The date formatted by the display format, or the empty text.
    QString DateText() const;
    void setDateText(const QString& texto);
    QDate DateValue() const { return m_data; }
    // Unchecked: any date, the empty date included.
    void setDateValue(const QDate& data);
    bool DateEmpty() const { return !m_data.isValid(); }

    void ShowCalendar() override;
    QDate DataDono() const override { return m_data; }
    void DataEscolhida(const QDate& data) override;

protected:
    void regrasMudaram() override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void ShowDate();
    void ApplyDateMask();
    void Change();

    QDate m_data;
    // While the mask is applied on entry: no OnChange.
    bool m_settingMask = false;
};

} // namespace velta
