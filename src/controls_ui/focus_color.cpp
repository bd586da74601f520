/*
 * Highlights the focused control by changing its Base colour, its font or both, and puts them back
 * when the focus moves. The focusChanged signal, and the setters here through Reaplica, end in
 * ActiveControlChanged, which restores the previous control, decides whether the new one
 * qualifies, saves its look in the shared Destaque and then changes it. That record holds one
 * control for all instances, so one instance can restore what another highlighted.
 */
#include "controls_ui/focus_color.h"

#include "platform/widgets/controles.h"
#include "platform/widgets/form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTreeView>

namespace velta {

namespace {

// Shared by every instance, as the highlight is program-wide.
struct Destaque
{
    // Becomes null by itself when the control is destroyed, so restaura does not touch a dead
    // widget.
    QPointer<QWidget> controle;
    QColor cor;
    QFont fonte;
};

Destaque& destaque()
{
    static Destaque d;
    return d;
}

void restaura()
{
    Destaque& d = destaque();
    if (QWidget* c = d.controle.data()) {
        QPalette p = c->palette();
        p.setColor(QPalette::Base, d.cor);
        c->setPalette(p);
        c->setFont(d.fonte);
        c->update();
    }
    d.controle = nullptr;
}

} // namespace

TEvFocusColor::TEvFocusColor(QObject* dono)
    : QObject(dono), m_color(QApplication::palette().color(QPalette::ToolTipBase)),
      m_controls(TEvFocusControl::fcEdit | TEvFocusControl::fcMemo | TEvFocusControl::fcComboBox |
                 TEvFocusControl::fcListBox | TEvFocusControl::fcRichEdit)
{
    if (auto* form = qobject_cast<QWidget*>(dono))
        m_font = form->font();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* novo) { ActiveControlChanged(novo); });
}

TEvFocusColor::~TEvFocusColor()
{
    destaque().controle = nullptr;
}

QWidget* TEvFocusColor::Destacado()
{
    return destaque().controle.data();
}

QColor TEvFocusColor::clMoneyGreen()
{
    return QColor(192, 220, 192);
}

void TEvFocusColor::setChangeColor(bool v)
{
    if (v == m_changeColor)
        return;
    m_changeColor = v;
    Reaplica();
}

void TEvFocusColor::setChangeFont(bool v)
{
    if (v == m_changeFont)
        return;
    m_changeFont = v;
    Reaplica();
}

void TEvFocusColor::setColor(const QColor& cor)
{
    if (cor == m_color)
        return;
    m_color = cor;
    Reaplica();
}

void TEvFocusColor::setFont(const QFont& fonte)
{
    m_font = fonte;
    Reaplica();
}

void TEvFocusColor::setSpecialControls(const QStringList& nomes)
{
    m_specialControls = nomes;
    Reaplica();
}

void TEvFocusColor::Reaplica()
{
    // Acts as if the focus had just arrived, so that a new setting shows at once; with no focused
    // widget it only restores.
    ActiveControlChanged(QApplication::focusWidget());
}

// The first class that fits decides. A TEvDateEdit, being a QLineEdit, follows fcEdit, and with
// that flag off it is refused even if m_specialControls names it. The names are looked up only for
// controls of none of these classes.
bool TEvFocusColor::Qualifica(const QWidget& c) const
{
    if (qobject_cast<const QTextEdit*>(&c))
        return m_controls.testFlag(TEvFocusControl::fcRichEdit);
    if (qobject_cast<const QPlainTextEdit*>(&c))
        return m_controls.testFlag(TEvFocusControl::fcMemo);
    if (qobject_cast<const QLineEdit*>(&c))
        return m_controls.testFlag(TEvFocusControl::fcEdit);
    if (qobject_cast<const QComboBox*>(&c))
        return m_controls.testFlag(TEvFocusControl::fcComboBox);
    if (qobject_cast<const QTreeView*>(&c))
        return m_controls.testFlag(TEvFocusControl::fcTreeView);
    if (const auto* lista = qobject_cast<const QListView*>(&c))
        return m_controls.testFlag(lista->viewMode() == QListView::IconMode
                                       ? TEvFocusControl::fcListView
                                       : TEvFocusControl::fcListBox);
    return m_specialControls.contains(NomeClasse(c), Qt::CaseInsensitive);
}

void TEvFocusColor::ActiveControlChanged(QWidget* novo)
{
    // Restoring first matters when the same control comes again, as from Reaplica: otherwise the
    // highlight colour would be saved as the control's own.
    restaura();
    if (!novo || !Qualifica(*novo) || (!m_changeColor && !m_changeFont))
        return;
    // A zero m_skipTag excludes nothing. With 5, a control whose tag is 5 keeps its look and
    // OnChangeControl is not called for it.
    bool muda = m_skipTag == 0 || Tag(*novo) != m_skipTag;
    if (muda && OnChangeControl)
        OnChangeControl(*this, *novo, muda);
    if (!muda)
        return;
    Destaque& d = destaque();
    d.controle = novo;
    // Saved before the changes below, as restaura has no other source for the old look.
    d.cor = novo->palette().color(QPalette::Base);
    d.fonte = novo->font();
    if (m_changeColor) {
        QPalette p = novo->palette();
        p.setColor(QPalette::Base, m_color);
        novo->setPalette(p);
    }
    if (m_changeFont)
        novo->setFont(m_font);
    novo->update();
}

} // namespace velta
