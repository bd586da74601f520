/*
 * Paints a caption beside a box and leaves the click and the checked flag to QAbstractButton. Each
 * paint asks EstadoDesenhado for a state number, uses it to pick one of the three image indexes,
 * and draws that image, or a 13-pixel box in the colours of coresDoEstado when the index is not
 * valid. The setters store a value and ask for a repaint. A new image list or font also goes
 * through AdjustHeight, which may enlarge the control.
 */
#include "controls_ui/check_box.h"

#include <cmath>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace velta {

namespace {

struct CoresEstado
{
    QColor fundo;
    QColor marca;
};

// paintEvent draws the tick in every state, so the default case hides it by giving the mark the
// colour of the background. State 2 shows a grey tick, state 0 a white one on green.
CoresEstado coresDoEstado(int estado, const QPalette& p)
{
    switch (estado) {
    case 0:
        return {QColor(0x00, 0x80, 0x00), Qt::white};
    case 2:
        return {p.color(QPalette::Button), QColor(0x80, 0x80, 0x80)};
    default:
        return {p.color(QPalette::Button), p.color(QPalette::Button)};
    }
}

} // namespace

TEvCheckBox::TEvCheckBox(QWidget* pai) : QAbstractButton(pai)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(120, 17);
}

void TEvCheckBox::setAlignment(Qt::Alignment lado)
{
    const bool direita = !(lado & Qt::AlignLeft);
    if (direita == m_captionADireita)
        return;
    m_captionADireita = direita;
    update();
}

int TEvCheckBox::indiceValido(int i) const
{
    return i >= 0 && i < m_glyphs.size() ? i : -1;
}

void TEvCheckBox::setGlyphs(const QList<QPixmap>& imagens)
{
    m_glyphs = imagens;
    const bool com = !m_glyphs.isEmpty();
    // The indexes are not checked against the list here, since paintEvent passes them through
    // indiceValido. With two images, index 2 is out of range and the pressed state falls back to
    // the built-in box.
    m_indexChecked = com ? 0 : -1;
    m_indexUnchecked = com ? 1 : -1;
    m_indexTranslate = com ? 2 : -1;
    AdjustHeight();
    update();
}

void TEvCheckBox::setIndexChecked(int i)
{
    m_indexChecked = indiceValido(i);
    update();
}

void TEvCheckBox::setIndexUnchecked(int i)
{
    m_indexUnchecked = indiceValido(i);
    update();
}

void TEvCheckBox::setIndexTranslate(int i)
{
    m_indexTranslate = indiceValido(i);
    update();
}

void TEvCheckBox::setShowTranslate(bool v)
{
    m_showTranslate = v;
    update();
}

int TEvCheckBox::EstadoDesenhado() const
{
    if (isDown() && m_showTranslate)
        return 2;
    return isChecked() ? 0 : 1;
}

// The height must hold both the font and the first image: a 16-pixel font and a 20-pixel image
// raise a 17-pixel control to 20. The minimum height rises as well, so that a layout cannot
// squeeze the control below it.
void TEvCheckBox::AdjustHeight()
{
    int h = QFontMetrics(font()).height();
    if (!m_glyphs.isEmpty())
        h = qMax(h, m_glyphs.first().height());
    // The control grows, never shrinks.
    if (height() < h)
        resize(width(), h);
    setMinimumHeight(qMax(minimumHeight(), h));
}

QSize TEvCheckBox::sizeHint() const
{
    const int w = m_glyphs.isEmpty() ? 13 : m_glyphs.first().width();
    // Box, gap, caption and 4 spare pixels: 13 + 3 + 130 + 4 gives 150, while a 60-pixel caption
    // gives 80 and is raised to 120.
    return {qMax(120, w + 3 + fontMetrics().horizontalAdvance(text()) + 4), qMax(17, height())};
}

void TEvCheckBox::changeEvent(QEvent* evento)
{
    QAbstractButton::changeEvent(evento);
    if (evento->type() == QEvent::FontChange)
        AdjustHeight();
    update();
}

void TEvCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const int larguraCaixa = m_glyphs.isEmpty() ? 13 : m_glyphs.first().width();
    // right() is the last pixel inside the rectangle, hence the + 1: in a control 120 wide the
    // 13-pixel box starts at 119 - 13 + 1 = 107, and the text area ends at 103, which leaves the
    // gap of 3.
    const QRect areaCaixa =
        m_captionADireita ? QRect(r.left(), r.top(), larguraCaixa, r.height())
                          : QRect(r.right() - larguraCaixa + 1, r.top(), larguraCaixa, r.height());
    const QRect areaTexto = m_captionADireita ? r.adjusted(larguraCaixa + 3, 0, 0, 0)
                                              : r.adjusted(3, 0, -(larguraCaixa + 3), 0);
    // The control takes its parent's colour: it fills its area only when
    // given a background of its own.
    if (autoFillBackground())
        p.fillRect(r, palette().color(QPalette::Window));

    const int estado = EstadoDesenhado();
    const int indices[] = {m_indexChecked, m_indexUnchecked, m_indexTranslate};
    const int indice = indiceValido(indices[estado]);
    if (indice >= 0) {
        const QPixmap& imagem = m_glyphs[indice];
        QRect alvo(QPoint(), imagem.size());
        alvo.moveCenter(areaCaixa.center());
        p.drawPixmap(alvo.topLeft(), imagem);
    } else {
        // In the default rounding mode nearbyint takes halves to the even number: a height of 17
        // gives 2.5 and so 2, a height of 19 gives 3.5 and so 4.
        const auto centra = [](int area) {
            return static_cast<int>(std::nearbyint((area - 13) / 2.0 + 0.5));
        };
        const int x = areaCaixa.left() + centra(areaCaixa.width());
        const int y = areaCaixa.top() + centra(areaCaixa.height());
        const QRect caixa(x, y, 13, 13);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(caixa.topLeft(), caixa.topRight());
        p.drawLine(caixa.topLeft(), caixa.bottomLeft());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(caixa.bottomLeft(), caixa.bottomRight());
        p.drawLine(caixa.topRight(), caixa.bottomRight());
        const CoresEstado cores = coresDoEstado(estado, palette());
        const QRect dentro = caixa.adjusted(1, 1, -1, -1);
        p.fillRect(dentro, cores.fundo);
        p.setPen(cores.marca);
        // Three copies of one line, each a pixel lower, make the tick three pixels thick.
        for (int i = 1; i <= 3; ++i) {
            const QPoint pontos[] = {{dentro.left() + 2, dentro.top() + i + 3},
                                     {dentro.left() + 4, dentro.top() + i + 5},
                                     {dentro.left() + 9, dentro.top() + i}};
            p.drawPolyline(pontos, 3);
        }
    }

    const int alinhamento =
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (isEnabled()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(areaTexto, alinhamento, text());
    } else {
        // The light copy, one pixel down and right, goes first so that the dimmed caption covers
        // it and looks embossed.
        p.setPen(palette().color(QPalette::Light));
        p.drawText(areaTexto.translated(1, 1), alinhamento, text());
        p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(areaTexto, alinhamento, text());
    }
    if (hasFocus()) {
        const QFontMetrics fm(font());
        QString semE = text();
        // The mnemonic's ampersand is not drawn, so it must not widen the focus frame.
        semE.remove(u'&');
        QRect foco(areaTexto.left(), (r.height() - fm.height()) / 2, fm.horizontalAdvance(semE),
                   fm.height());
        QStyleOptionFocusRect opcao;
        opcao.initFrom(this);
        opcao.rect = foco.adjusted(-2, -1, 2, 1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opcao, &p, this);
    }
}

} // namespace velta
