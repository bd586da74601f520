#pragma once

#include "controls/texto_data.h"
#include "controls_ui/calendario.h"

#include <functional>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

namespace velta {

// The calendar button at the right end of a date edit: after its own
// painting, while up, two one-pixel 3D frames inside it.
class TEvBtnDateEdit : public QToolButton
{
    Q_OBJECT
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent* evento) override;
};

// What the two date edits share: the text rules, the calendar button and
// its image, the keys that open the calendar and type the separator, and
// the refusal of an invalid date (a beep or OnDateError, the text selected,
// the focus kept; never a message box).
class TEvCustomDateEdit : public QLineEdit, public DonoCalendario
{
    Q_OBJECT
public:
    explicit TEvCustomDateEdit(QWidget* pai = nullptr);

    // Complete an invalid entry on exit instead of refusing it.
    bool AssumeDefault() const { return m_assumeDefault; }
    void setAssumeDefault(bool v) { m_assumeDefault = v; }
    bool AutoHideCalendar() const override { return m_autoHideCalendar; }
    void setAutoHideCalendar(bool v) { m_autoHideCalendar = v; }
    QChar BaseChar() const { return m_baseChar; }
    void setBaseChar(QChar c);
    bool Century() const { return m_regras.century; }
    void setCentury(bool century);
    int OverCentury() const { return m_regras.overCentury; }
    void setOverCentury(int pivo) { m_regras.overCentury = qBound(0, pivo, 99); }
    bool ShowButton() const { return m_showButton; }
    void setShowButton(bool v);
    bool EnabledBtn() const;
    void setEnabledBtn(bool v);
    QString HintBtn() const;
    void setHintBtn(const QString& dica);
    // The button's image: one to four square images side by side (normal,
    // disabled); a null pixmap gives back the built-in calendar image.
    void setGlyph(const QPixmap& imagem);
    const QPixmap& Glyph() const { return m_glyph; }
    int NumGlyphs() const;
    TEvBtnDateEdit* Button() const { return m_button; }

    // Fixes "today" for the text rules (tests); a null date: the clock.
    void setHoje(const QDate& hoje) { m_regras.hoje = hoje; }
    const RegrasData& Regras() const { return m_regras; }

    // Replaces the calendar when set.
    std::function<void(TEvCustomDateEdit&)> OnBtnClick;
    // Called instead of the beep when an invalid date is refused.
    std::function<void(TEvCustomDateEdit&)> OnDateError;

    virtual void ShowCalendar() = 0;
    void ButtonClick();
    void DateError();

    QWidget& JanelaDono() override { return *this; }

signals:
    // OnChange of the date text.
    void alterado();
    // OnExit: the edit was left with a date it accepted.
    void saiu();

protected:
    // The keys both edits treat alike: true when the key was taken.
    bool teclaDaData(QKeyEvent* evento);
    // Century or BaseChar changed: the edit shows its date again.
    virtual void regrasMudaram() = 0;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    static bool saidaDeVerdade(const QFocusEvent* evento);
    // The exit rule of both edits: a valid date is rewritten complete (when
    // asked), blanks or zeros stay, anything else is completed with
    // AssumeDefault or refused through DateError (false).
    bool CompletaNaSaida(bool reescreveValida);

    RegrasData m_regras;
    bool m_focado = false;
    // The edit took the focus from a click: the click selects all.
    bool m_selecionaNoClique = false;

private:
    void PlaceButton();
    void GlyphChanged();

    bool m_assumeDefault = true;
    bool m_autoHideCalendar = true;
    QChar m_baseChar = u'_';
    bool m_showButton = false;
    QPixmap m_glyph;
    TEvBtnDateEdit* m_button;
};

// The built-in image of the date edits' button: a small calendar, normal
// and disabled, 26 by 13 pixels.
QPixmap ImagemCalendario();

} // namespace velta
