#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPixmap>

namespace velta {

// An owner-drawn check box: its box comes from a list of images (checked,
// unchecked, pressed) or, without one, is drawn built in: a sunken
// 13-pixel square, green with a white tick when checked. A click toggles
// it and fires clicked() once; writing Checked fires nothing.
class TEvCheckBox : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TEvCheckBox(QWidget* pai = nullptr);

    // The caption on the right of the box (default) or on its left.
    bool AlinhadoADireita() const { return m_captionADireita; }
    void setAlignment(Qt::Alignment lado);
    bool Checked() const { return isChecked(); }
    void setCheckedSemEvento(bool v) { setChecked(v); }

    // The images; assigning a list sets the indexes to 0, 1 and 2, none to
    // -1. The control grows to the images' height.
    const QList<QPixmap>& Glyphs() const { return m_glyphs; }
    void setGlyphs(const QList<QPixmap>& imagens);
    int IndexChecked() const { return m_indexChecked; }
    void setIndexChecked(int i);
    int IndexUnchecked() const { return m_indexUnchecked; }
    void setIndexUnchecked(int i);
    int IndexTranslate() const { return m_indexTranslate; }
    void setIndexTranslate(int i);
    // Shows the pressed state while the button or the space bar is held.
    bool ShowTranslate() const { return m_showTranslate; }
    void setShowTranslate(bool v);

    // The state drawn: 0 checked, 1 unchecked, 2 pressed.
    int EstadoDesenhado() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    int indiceValido(int i) const;
    void AdjustHeight();

    bool m_captionADireita = true;
    QList<QPixmap> m_glyphs;
    int m_indexChecked = -1;
    int m_indexUnchecked = -1;
    int m_indexTranslate = -1;
    bool m_showTranslate = true;
};

} // namespace velta
