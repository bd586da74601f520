#pragma once

#include <functional>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>

class QWidget;

namespace velta {

// The kinds of control the focus colour highlights.
enum class TEvFocusControl {
    fcEdit = 0x01,
    fcMemo = 0x02,
    fcComboBox = 0x04,
    fcListBox = 0x08,
    fcRichEdit = 0x10,
    fcTreeView = 0x20,
    fcListView = 0x40,
};
Q_DECLARE_FLAGS(TEvFocusControls, TEvFocusControl)
Q_DECLARE_OPERATORS_FOR_FLAGS(TEvFocusControls)

// Highlights the control that holds the keyboard focus anywhere in the
// program: the newly focused entry control takes the highlight colour (and
// optionally font) and the one highlighted before gets its own back. At
// most one control is highlighted at a time, program-wide; a control that
// goes away while highlighted is only forgotten.
class TEvFocusColor : public QObject
{
    Q_OBJECT
public:
    explicit TEvFocusColor(QObject* dono = nullptr);
    ~TEvFocusColor() override;

    bool ChangeColor() const { return m_changeColor; }
    void setChangeColor(bool v);
    bool ChangeFont() const { return m_changeFont; }
    void setChangeFont(bool v);
    // clInfoBk by default; the main window's is clMoneyGreen.
    const QColor& Color() const { return m_color; }
    void setColor(const QColor& cor);
    TEvFocusControls Controls() const { return m_controls; }
    void setControls(TEvFocusControls c) { m_controls = c; }
    const QFont& Font() const { return m_font; }
    void setFont(const QFont& fonte);
    // A control whose Tag equals a non-zero SkipTag is left alone.
    int SkipTag() const { return m_skipTag; }
    void setSkipTag(int tag) { m_skipTag = tag; }
    // Class names (any letter case) of other controls to highlight.
    const QStringList& SpecialControls() const { return m_specialControls; }
    void setSpecialControls(const QStringList& nomes);

    // Asked before a control is highlighted; setting the flag to false
    // keeps that control as it is.
    std::function<void(TEvFocusColor&, QWidget& novo, bool& muda)> OnChangeControl;

    // The control highlighted now, program-wide; nullptr when none.
    static QWidget* Destacado();

    // The money green of the main window's instance (192, 220, 192).
    static QColor clMoneyGreen();

private:
    void ActiveControlChanged(QWidget* novo);
    bool Qualifica(const QWidget& controle) const;
    void Reaplica();

    bool m_changeColor = true;
    bool m_changeFont = true;
    QColor m_color;
    TEvFocusControls m_controls;
    QFont m_font;
    int m_skipTag = 0;
    QStringList m_specialControls;
};

} // namespace velta
