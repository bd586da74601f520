#pragma once

#include <QColor>
#include <QPixmap>
#include <QProxyStyle>
#include <QRect>
#include <QString>
#include <QStyleOptionHeader>
#include <QStyleOptionTab>

class QPainter;

namespace velta {

// The palette of the flat look: thirty named colours, program-wide.
// CorXP("clEditBorder") reads one; ChangeColor sets one by its exact name
// and ignores a name that is not in the palette.
QColor CorXP(const QString& nome);
void ChangeColor(const QString& nome, const QColor& cor);
// Every colour back to its default.
void RestauraCoresXP();
// The names in the palette's order.
QStringList NomesCoresXP();
// A colour given as the $BBGGRR number of the suite's palettes.
QColor CorBGR(unsigned valor);

// The two-pixel inner frames: outer top-left, inner top-left, outer
// bottom-right, inner bottom-right.
struct MolduraXP
{
    QColor c[4];
};
MolduraXP MolduraFocus();
MolduraXP MolduraHot();
MolduraXP MolduraRaised();
MolduraXP MolduraBox();
MolduraXP MolduraTab();

// Drawing primitives of the painters.
// Per channel a + (b - a) * p / 100, truncated toward zero.
QColor Mix(const QColor& a, const QColor& b, int p);
// 1 vertical (top = inicio), 3 horizontal (left = inicio), 2 diagonal.
void Gradient(QPainter& p, const QRect& r, int tipo, const QColor& inicio, const QColor& fim);
void Frame(QPainter& p, const QRect& r, const MolduraXP& m);
void RoundedCorners(QPainter& p, const QRect& r, const QColor& a, const QColor& b);
void CheckMark(QPainter& p, int x, int y, const QColor& cor);
// direcao 0 down, 1 up, 2 right, 3 left.
void Arrow(QPainter& p, const QRect& r, int direcao, int tamanho, const QColor& cor);
void ArrowButton(QPainter& p, const QRect& r, bool habilitado, bool hot, bool pressionado,
                 int direcao, int tamanho);

// Lays a picture and a caption out as a bit button does: the picture left
// of, right of, above or below the caption, spacing pixels apart (none
// when either is missing), the pair centred in the rectangle and moved one
// pixel right and down when pushed; the caption on one line, centred, kept
// 3 pixels from either edge, with an end ellipsis. mnemonico is
// Qt::TextShowMnemonic or Qt::TextHideMnemonic.
enum class LayoutGlifo { Esquerda, Direita, Acima, Abaixo };
void GlyphAndText(QPainter& p, const QRect& r, const QPixmap& glifo, LayoutGlifo layout, int espaco,
                  const QString& texto, bool apertado, const QColor& corTexto, int mnemonico);

// The flat look: one proxy style over Fusion that, after a control's own
// drawing, paints the flat borders, faces, boxes, arrows, tabs, headers and
// menu items with the palette above. A control whose Tag equals a non-zero
// SkipTag keeps the platform look, and so does everything inside it.
class TEvXPStyle : public QProxyStyle
{
    Q_OBJECT
public:
    TEvXPStyle();

    bool Active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    int SkipTag() const { return m_skipTag; }
    void setSkipTag(int tag) { m_skipTag = tag; }

    // Whether a widget is left to the platform look.
    bool Pulado(const QWidget* w) const;

    void polish(QWidget* w) override;
    using QProxyStyle::polish;
    void unpolish(QWidget* w) override;
    using QProxyStyle::unpolish;
    int pixelMetric(PixelMetric m, const QStyleOption* opt = nullptr,
                    const QWidget* w = nullptr) const override;
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w = nullptr) const override;
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p,
                     const QWidget* w = nullptr) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w = nullptr) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption* opt, const QSize& tamanho,
                           const QWidget* w = nullptr) const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void bordaEdit(QPainter& p, const QRect& r, const QColor& fundo) const;
    void botao(QPainter& p, const QStyleOption& opt, const QWidget* w) const;
    void botaoRapido(QPainter& p, const QStyleOption& opt, const QWidget* w) const;
    void caixaMarcacao(QPainter& p, const QStyleOption& opt) const;
    void botaoRadio(QPainter& p, const QStyleOption& opt) const;
    void aba(QPainter& p, const QStyleOption& opt) const;
    void legendaAba(QPainter& p, const QStyleOptionTab& aba, const QWidget* w) const;
    void colunaIndicadora(QPainter& p, const QStyleOptionHeader& opt, bool atual) const;
    void itemMenu(QPainter& p, const QStyleOption& opt, const QWidget* w) const;
    void itemBarraMenu(QPainter& p, const QStyleOption& opt) const;

    bool m_active = true;
    int m_skipTag = 0;
};

} // namespace velta
