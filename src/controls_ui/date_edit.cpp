/*
 * Keeps m_data and the line edit's text in step. A change of the text, typed or set by code, runs
 * Change, which reads the date back from it and emits alterado unless m_settingMask is up;
 * ShowDate goes the other way and writes the date as text. Focus entry puts the mask on. Focus
 * exit completes or refuses the entry, takes the mask off when no date is left, and emits saiu.
 */
#include "controls_ui/date_edit.h"

#include "platform/widgets/controles.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace velta {

TEvDateEdit::TEvDateEdit(QWidget* pai) : TEvCustomDateEdit(pai)
{
    DefineTipoControle(*this, QStringLiteral("TEvDateEdit"));
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

QString TEvDateEdit::DateText() const
{
    return m_regras.FormataData(m_data);
}

void TEvDateEdit::setDateText(const QString& texto)
{
    m_data = m_regras.TextToDate(m_regras.NormalizeDateText(texto));
    ShowDate();
}

void TEvDateEdit::setDateValue(const QDate& data)
{
    m_data = data;
    ShowDate();
}

void TEvDateEdit::ShowDate()
{
    if (!m_data.isValid()) {
        // The mask goes first: with it still on, clear() would leave its blanks and separators in
        // the text.
        setInputMask(QString());
        clear();
        return;
    }
    setText(m_regras.FormataData(m_data));
    if (hasFocus())
        selectAll();
}

void TEvDateEdit::ApplyDateMask()
{
    // Read before clear(), which changes the text and so makes Change overwrite m_data.
    const QDate data = m_regras.TextToDate(m_regras.NormalizeDateText(text()));
    clear();
    setInputMask(m_regras.MascaraQt(BaseChar()));
    if (data.isValid())
        setText(m_regras.FormataData(data));
}

void TEvDateEdit::regrasMudaram()
{
    ApplyDateMask();
    ShowDate();
    update();
}

void TEvDateEdit::Change()
{
    m_data = m_regras.TextToDate(m_regras.NormalizeDateText(text()));
    if (!m_settingMask)
        emit alterado();
}

void TEvDateEdit::focusInEvent(QFocusEvent* evento)
{
    // Coming back from another window is no new entry.
    if (!saidaDeVerdade(evento) && m_focado) {
        QLineEdit::focusInEvent(evento);
        return;
    }
    m_settingMask = true;
    // After a refused exit m_focado is still true. Applying the mask again would then erase the
    // refused text, as only a valid date is put back.
    if (!m_focado)
        ApplyDateMask();
    QLineEdit::focusInEvent(evento);
    selectAll();
    m_selecionaNoClique = evento->reason() == Qt::MouseFocusReason;
    m_focado = true;
    m_settingMask = false;
}

void TEvDateEdit::focusOutEvent(QFocusEvent* evento)
{
    if (!saidaDeVerdade(evento)) {
        QLineEdit::focusOutEvent(evento);
        return;
    }
    if (!CompletaNaSaida(true)) {
        QLineEdit::focusOutEvent(evento);
        return;
    }
    m_focado = false;
    m_data = m_regras.TextToDate(m_regras.NormalizeDateText(text()));
    if (!m_data.isValid()) {
        // An edit without a date shows nothing, not the mask's blanks.
        m_settingMask = true;
        // m_settingMask is up, so removing the blanks is not reported as alterado.
        ShowDate();
        m_settingMask = false;
    }
    QLineEdit::focusOutEvent(evento);
    emit saiu();
}

void TEvDateEdit::keyPressEvent(QKeyEvent* evento)
{
    const int tecla = evento->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape) {
        // The form's default and cancel buttons see the key; nothing is typed.
        evento->ignore();
        return;
    }
    if (teclaDaData(evento))
        return;
    QLineEdit::keyPressEvent(evento);
}

void TEvDateEdit::ShowCalendar()
{
    TFrmDateEdCal::Instancia().Abre(*this);
}

void TEvDateEdit::DataEscolhida(const QDate& data)
{
    setDateValue(data);
    selectAll();
}

} // namespace velta
