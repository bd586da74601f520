/*
 * Gives the date edits their button, keys and exit rule, and leaves the date itself to the derived
 * class. A click on the button, or the letter c, goes through ButtonClick to OnBtnClick or else to
 * the derived ShowCalendar. On exit the derived edit calls CompletaNaSaida, which may complete the
 * text or call DateError; a false result means that the entry was refused and the edit must still
 * count as focused. A new BaseChar or Century ends in regrasMudaram, where the derived edit shows
 * its date again.
 */
#include "controls_ui/date_edit_base.h"

#include <QApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace velta {

namespace {

void desenhaCalendario(QPainter& p, int x, bool habilitado)
{
    const QColor tinta = habilitado ? QColor(0x40, 0x40, 0x40) : QColor(0xA0, 0xA0, 0xA0);
    p.fillRect(x + 1, 2, 11, 10, Qt::white);
    p.fillRect(x + 1, 2, 11, 3, habilitado ? QColor(0xC0, 0x30, 0x30) : QColor(0xB0, 0xB0, 0xB0));
    p.setPen(tinta);
    // drawRect paints one pixel beyond the given size, so 10 by 9 frames the 11 by 10 area filled
    // above.
    p.drawRect(x + 1, 2, 10, 9);
    for (int linha = 6; linha <= 10; linha += 2)
        for (int coluna = 3; coluna <= 10; coluna += 2)
            p.drawPoint(x + coluna, linha);
}

} // namespace

QPixmap ImagemCalendario()
{
    // Two 13-pixel cells side by side, which NumGlyphs counts as 26 / 13 = 2.
    QImage imagem(26, 13, QImage::Format_ARGB32);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    desenhaCalendario(p, 0, true);
    desenhaCalendario(p, 13, false);
    p.end();
    return QPixmap::fromImage(imagem);
}

void TEvBtnDateEdit::paintEvent(QPaintEvent* evento)
{
    QToolButton::paintEvent(evento);
    if (isDown())
        return;
    QPainter p(this);
    const QPalette& c = palette();
    const QRect r = rect();
    p.setPen(c.color(QPalette::Button));
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(c.color(QPalette::Shadow));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    const QRect dentro = r.adjusted(1, 1, -1, -1);
    p.setPen(c.color(QPalette::Light));
    p.drawLine(dentro.topLeft(), dentro.topRight());
    p.drawLine(dentro.topLeft(), dentro.bottomLeft());
    p.setPen(c.color(QPalette::Dark));
    p.drawLine(dentro.bottomLeft(), dentro.bottomRight());
    p.drawLine(dentro.topRight(), dentro.bottomRight());
}

TEvCustomDateEdit::TEvCustomDateEdit(QWidget* pai)
    : QLineEdit(pai), m_button(new TEvBtnDateEdit(this))
{
    // The button takes no focus, so a click on it leaves the focus in the edit and does not start
    // the exit rule.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setObjectName(QStringLiteral("FButton"));
    connect(m_button, &QToolButton::clicked, this, [this] { ButtonClick(); });
    setGlyph(QPixmap());
    PlaceButton();
}

void TEvCustomDateEdit::setBaseChar(QChar c)
{
    if (c == m_baseChar || c.isNull())
        return;
    m_baseChar = c;
    regrasMudaram();
}

void TEvCustomDateEdit::setCentury(bool century)
{
    if (century == m_regras.century)
        return;
    m_regras.century = century;
    regrasMudaram();
}

void TEvCustomDateEdit::setShowButton(bool v)
{
    m_showButton = v;
    PlaceButton();
    update();
}

bool TEvCustomDateEdit::EnabledBtn() const
{
    return m_button->isEnabled();
}

void TEvCustomDateEdit::setEnabledBtn(bool v)
{
    m_button->setEnabled(v);
}

QString TEvCustomDateEdit::HintBtn() const
{
    return m_button->toolTip();
}

void TEvCustomDateEdit::setHintBtn(const QString& dica)
{
    m_button->setToolTip(dica);
}

void TEvCustomDateEdit::setGlyph(const QPixmap& imagem)
{
    m_glyph = imagem.isNull() ? ImagemCalendario() : imagem;
    GlyphChanged();
}

int TEvCustomDateEdit::NumGlyphs() const
{
    const int w = m_glyph.width();
    const int h = m_glyph.height();
    // Only whole squares, up to four, count as a strip: 52 by 13 gives 4, while 65 by 13 or 20 by
    // 13 is taken as one image. The test of h comes before w % h, which would divide by zero.
    if (m_glyph.isNull() || h == 0 || w % h != 0 || w / h > 4)
        return 1;
    return w / h;
}

void TEvCustomDateEdit::GlyphChanged()
{
    const int lado = m_glyph.height();
    QIcon icone;
    icone.addPixmap(m_glyph.copy(0, 0, NumGlyphs() > 1 ? lado : m_glyph.width(), lado));
    // Without a second image the icon gets no disabled pixmap, and Qt derives a greyed one from
    // the first.
    if (NumGlyphs() > 1)
        icone.addPixmap(m_glyph.copy(lado, 0, lado, lado), QIcon::Disabled);
    m_button->setIcon(icone);
    m_button->setIconSize(QSize(NumGlyphs() > 1 ? lado : m_glyph.width(), lado));
}

void TEvCustomDateEdit::PlaceButton()
{
    const int h = height();
    const int w = width();
    if (m_showButton) {
        // A square as high as the edit, at its right end: in an edit of 100 by 21 it starts at 79,
        // and a right margin of 20 keeps the text off it.
        m_button->setGeometry(w - h, 0, h, h);
        m_button->show();
        setTextMargins(0, 0, h - 1, 0);
    } else {
        m_button->setGeometry(0, 0, 0, 0);
        m_button->hide();
        setTextMargins(0, 0, 0, 0);
    }
}

void TEvCustomDateEdit::resizeEvent(QResizeEvent* evento)
{
    QLineEdit::resizeEvent(evento);
    PlaceButton();
}

void TEvCustomDateEdit::mousePressEvent(QMouseEvent* evento)
{
    QLineEdit::mousePressEvent(evento);
    // QLineEdit's own handling of the press places the cursor and drops the selection made on
    // focus entry, so it is made again here. One click uses up the flag; the next ones place the
    // cursor as usual.
    if (m_selecionaNoClique) {
        m_selecionaNoClique = false;
        selectAll();
    }
}

void TEvCustomDateEdit::ButtonClick()
{
    if (OnBtnClick)
        OnBtnClick(*this);
    else
        ShowCalendar();
}

void TEvCustomDateEdit::DateError()
{
    if (OnDateError)
        OnDateError(*this);
    else
        QApplication::beep();
    selectAll();
    // Taken back once the focus change under way is over.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

bool TEvCustomDateEdit::saidaDeVerdade(const QFocusEvent* evento)
{
    // Another window taking the activation (the calendar, a message) or a
    // popup is not the edit being left.
    return evento->reason() != Qt::ActiveWindowFocusReason &&
           evento->reason() != Qt::PopupFocusReason;
}

bool TEvCustomDateEdit::CompletaNaSaida(bool reescreveValida)
{
    const QString T = m_regras.NormalizeDateText(text());
    const bool valida = m_regras.IsValidDateText(T);
    if (valida || IsZeroDateText(T)) {
        if (valida && reescreveValida)
            setText(m_regras.CompleteDateText(T));
        return true;
    }
    if (!m_assumeDefault) {
        DateError();
        return false;
    }
    setText(m_regras.CompleteDateText(T));
    return true;
}

bool TEvCustomDateEdit::teclaDaData(QKeyEvent* evento)
{
    const QString texto = evento->text();
    // Only the enabled state counts, so the key also works while the button is hidden. With the
    // button disabled the letter goes back to the caller as an ordinary key.
    if ((texto == u"c" || texto == u"C") && EnabledBtn()) {
        ButtonClick();
        return true;
    }
    if (texto == u".") {
        // Sent straight to QLineEdit, so that the made-up key does not pass through the derived
        // keyPressEvent again.
        QKeyEvent separador(QEvent::KeyPress, Qt::Key_Slash, evento->modifiers(),
                            QString(m_regras.separador));
        QLineEdit::keyPressEvent(&separador);
        return true;
    }
    return false;
}

} // namespace velta
