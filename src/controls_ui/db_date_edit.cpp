/*
 * Carries a date between a dataset field and the text through m_link, whose callbacks drive both
 * directions. DataChange writes the field to the text with m_mostrando up, so that only changes
 * made elsewhere are reported to the link as modified; UpdateData parses the text and writes it to
 * the field. Focus entry and exit go through SetFocused, which resets the link. An exit first
 * completes the text and calls updateRecord, and m_focado goes down only after both have
 * succeeded.
 */
#include "controls_ui/db_date_edit.h"

#include "platform/dataset/field.h"
#include "platform/widgets/controles.h"
#include "shell/erros.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace velta {

TEvDBDateEdit::TEvDBDateEdit(QWidget* pai) : TEvCustomDateEdit(pai)
{
    DefineTipoControle(*this, QStringLiteral("TEvDBDateEdit"));
    // Called on QLineEdit by name, since this class's own setReadOnly sets the link's flag
    // instead. The text stays locked until EditingChange finds the link editing.
    QLineEdit::setReadOnly(true);
    m_link.onDataChange = [this] { DataChange(); };
    m_link.onEditingChange = [this] { EditingChange(); };
    m_link.onUpdateData = [this] { UpdateData(); };
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_mostrando)
            m_link.modified();
        emit alterado();
    });
    DataChange();
}

void TEvDBDateEdit::setDataSource(ClientDataSet* dataSet)
{
    m_link.setDataSet(dataSet);
}

void TEvDBDateEdit::setDataField(const QString& campo)
{
    m_link.setFieldName(campo);
}

QDate TEvDBDateEdit::DateValue() const
{
    return m_regras.TextToDate(m_regras.NormalizeDateText(text()));
}

void TEvDBDateEdit::DataChange()
{
    m_mostrando = true;
    if (const Field* f = m_link.field()) {
        const QString texto = f->isNull() ? QString() : m_regras.FormataData(f->asDate());
        // Unfocused and without a date, the edit shows nothing rather than
        // the mask's blanks.
        if (m_focado || !texto.isEmpty())
            setInputMask(m_regras.MascaraQt(BaseChar()));
        else
            setInputMask(QString());
        setText(texto);
    } else {
        setInputMask(QString());
        clear();
    }
    m_mostrando = false;
    // The button works only over a bound field.
    setEnabledBtn(m_link.field() != nullptr);
    // While editing, the selection is left alone, so that the next key does not replace what was
    // typed.
    if (hasFocus() && !m_link.editing())
        selectAll();
}

void TEvDBDateEdit::EditingChange()
{
    QLineEdit::setReadOnly(!m_link.editing());
}

void TEvDBDateEdit::UpdateData()
{
    Field* f = m_link.field();
    if (!f || !m_link.editing())
        return;
    const QString T = m_regras.NormalizeDateText(text());
    // Tested first, so that blanks become NULL even with AssumeDefault instead of being completed
    // to a date.
    if (IsZeroDateText(T)) {
        f->clear();
    } else if (m_regras.IsValidDateText(T) || AssumeDefault()) {
        f->setValue(m_regras.TextToDate(m_regras.CompleteDateText(T)));
    } else {
        DateError();
        throw AbortoSemMensagem();
    }
}

void TEvDBDateEdit::SetFocused(bool focado)
{
    // The early return matters after a refused exit: m_focado is still true, so the focus coming
    // back does not reset the link and the refused text stays.
    if (focado == m_focado)
        return;
    // Set before Reset, as DataChange reads it to choose between the mask and an empty edit.
    m_focado = focado;
    Reset();
}

void TEvDBDateEdit::Reset()
{
    m_link.reset();
    selectAll();
}

void TEvDBDateEdit::focusInEvent(QFocusEvent* evento)
{
    SetFocused(true);
    QLineEdit::focusInEvent(evento);
    selectAll();
    m_selecionaNoClique = evento->reason() == Qt::MouseFocusReason;
}

void TEvDBDateEdit::focusOutEvent(QFocusEvent* evento)
{
    if (!saidaDeVerdade(evento)) {
        QLineEdit::focusOutEvent(evento);
        return;
    }
    // Only a typed text is rewritten: the edit of a record merely passed
    // through must not mark it changed.
    if (!CompletaNaSaida(m_link.isModified())) {
        QLineEdit::focusOutEvent(evento);
        return;
    }
    try {
        // The text is written before SetFocused(false), which resets the link.
        m_link.updateRecord();
    } catch (...) {
        selectAll();
        // The focus comes back once the focus change under way is over.
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
        QLineEdit::focusOutEvent(evento);
        throw;
    }
    SetFocused(false);
    QLineEdit::focusOutEvent(evento);
    emit saiu();
}

void TEvDBDateEdit::keyPressEvent(QKeyEvent* evento)
{
    const int tecla = evento->key();
    if (tecla == Qt::Key_Escape) {
        Reset();
        evento->ignore();
        return;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        evento->ignore();
        return;
    }
    if (teclaDaData(evento))
        return;
    // Edit state is asked before the key reaches the edit, so that the
    // first key typed on a browsing record is not lost.
    const QString texto = evento->text();
    // These are the keys that can change the text. Letters and arrows are left out, so they do not
    // put a browsing record into edit state.
    const bool muda = tecla == Qt::Key_Backspace || tecla == Qt::Key_Delete ||
                      evento->matches(QKeySequence::Paste) || evento->matches(QKeySequence::Cut) ||
                      (tecla == Qt::Key_Insert && evento->modifiers() & Qt::ShiftModifier) ||
                      (!texto.isEmpty() && (texto[0].isDigit() || texto[0] == m_regras.separador));
    if (muda)
        m_link.edit();
    QLineEdit::keyPressEvent(evento);
}

void TEvDBDateEdit::ShowCalendar()
{
    const ClientDataSet* ds = m_link.dataSet();
    if (!ds || !(m_link.autoEdit() || m_link.editing()))
        return;
    TFrmDBDateEdCal::Instancia().Abre(*this);
}

void TEvDBDateEdit::DataEscolhida(const QDate& data)
{
    m_link.edit();
    // The focus comes before the text: gaining it may reset the link, which could drop a date
    // already put in the edit.
    setFocus();
    setText(m_regras.FormataData(data));
    selectAll();
}

} // namespace velta
