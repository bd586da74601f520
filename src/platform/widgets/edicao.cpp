/*
 * Switches a form between browsing and editing by walking its child widgets and enabling, greying
 * or clearing each according to its kind. TipoControle names the kind; a widget without one is
 * treated as a container and searched further. When the form sits in an MDI subwindow, the menus
 * and speed buttons of the registered main window are switched the opposite way, so its commands
 * are off while the document is edited. That second step needs DefineJanelaPrincipal to have been
 * called before.
 */
#include "platform/widgets/edicao.h"

#include "platform/widgets/controles.h"
#include "platform/widgets/form.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace velta {

namespace {

// Becomes null by itself when the window is destroyed, and the main window's commands are then
// left alone.
QPointer<QWidget> g_janelaPrincipal;

// The module's own kinds, found by class name anywhere in the widget's
// class chain so that a subclass keeps its kind.
const QStringList& tiposProprios()
{
    static const QStringList tipos = {
        QStringLiteral("TDBEdit"),       QStringLiteral("TDBMemo"),
        QStringLiteral("TRzDBComboBox"), QStringLiteral("TDBLookupComboBox"),
        QStringLiteral("TRadioGroup"),   QStringLiteral("TRzRadioGroup"),
        QStringLiteral("TBitBtn"),       QStringLiteral("TRzBitBtn"),
        QStringLiteral("TSpeedButton"),  QStringLiteral("TDBGrid"),
    };
    return tipos;
}

// Qt's meta-object reports the qualified name: "velta::TDBEdit" has its last "::" at 5, so the
// text from 7 on, "TDBEdit", is kept.
QString semNamespace(const char* nome)
{
    const QString texto = QString::fromLatin1(nome);
    const qsizetype fim = texto.lastIndexOf(QLatin1String("::"));
    return fim < 0 ? texto : texto.mid(fim + 2);
}

// Going back to white takes the application's colour for this widget class, not the one the
// control had before, so a Base colour set on a single control does not survive the switch.
void pinta(QWidget& controle, bool cinza)
{
    QPalette paleta = controle.palette();
    paleta.setColor(QPalette::Base, cinza ? CorDesabilitada()
                                          : QApplication::palette(&controle).color(QPalette::Base));
    controle.setPalette(paleta);
}

void limpa(QWidget& controle)
{
    if (auto* edit = qobject_cast<QLineEdit*>(&controle))
        edit->clear();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(&controle))
        memo->clear();
    else if (auto* texto = qobject_cast<QTextEdit*>(&controle))
        texto->clear();
}

// With limpar the text is cleared in both directions, on entering the edit as well as on leaving
// it, so values for such controls must be filled in after the switch.
void entrada(QWidget& controle, bool editavel, bool limpar)
{
    controle.setEnabled(editavel);
    pinta(controle, !editavel);
    if (limpar)
        limpa(controle);
}

bool nomeEm(const QWidget& controle, std::initializer_list<const char*> nomes, bool qualquerCaixa)
{
    for (const char* nome : nomes)
        if (controle.objectName().compare(
                QLatin1String(nome), qualquerCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
            return true;
    return false;
}

void botaoRz(QWidget& botao, bool edicao)
{
    const int tag = Tag(botao);
    const bool confirma = nomeEm(botao, {"BTNOK", "BTAUX", "BTNCANCEL"}, true);
    // A confirming button works only while editing; Tag 2 turns a button
    // round.
    bool habilitado = (confirma == edicao) != (tag == 2);
    if (tag == 66)
        habilitado = edicao;
    // Tag 3 adds the editing state to what the name rule gave: an ordinary button then works in
    // both modes. Tag 66 above replaces that rule, and the button works only while editing.
    if (edicao && tag == 3)
        habilitado = true;
    botao.setEnabled(habilitado);
}

void trata(QWidget& controle, const QString& tipo, bool edicao)
{
    const int tag = Tag(controle);
    if (tipo == u"TDBEdit" || tipo == u"TRzDBComboBox" || tipo == u"TDBMemo" ||
        tipo == u"TDBLookupComboBox" || tipo == u"TComboBox") {
        // Bound controls and combos keep their text; only their state and colour change.
        entrada(controle, edicao, false);
    } else if (tipo == u"TRadioGroup") {
        // A group with a tag other than 0 is enabled for editing but not disabled again on return
        // to browsing.
        if (edicao || tag == 0)
            controle.setEnabled(edicao);
    } else if (tipo == u"TRzRadioGroup") {
        if (edicao)
            controle.setEnabled(true);
    } else if (tipo == u"TMemo") {
        entrada(controle, edicao, true);
    } else if (tipo == u"TEvDateEdit" || tipo == u"TEvDBDateEdit") {
        if (tag != 99)
            entrada(controle, edicao, false);
    } else if (tipo == u"TMaskEdit") {
        // Tag 99 matters only on the way back to browsing, when the control keeps its text and
        // state; entering the edit still enables and clears it. Tag 1 does the same for plain
        // edits below.
        if (edicao || tag != 99)
            entrada(controle, edicao, true);
    } else if (tipo == u"TEdit") {
        if (edicao || tag != 1)
            entrada(controle, edicao, true);
    } else if (tipo == u"TCheckBox" || tipo == u"TSpeedButton") {
        controle.setEnabled(edicao);
    } else if (tipo == u"TDBGrid") {
        // The grid goes against the edits, so the current row cannot be changed through it during
        // an edit.
        controle.setEnabled(!edicao);
    } else if (tipo == u"TBitBtn") {
        // Comparing two truths covers both groups: BtnOk gives true and works while editing, any
        // other name gives false and works while browsing.
        controle.setEnabled(nomeEm(controle, {"BTNOK", "BTNCANCEL"}, true) == edicao);
    } else if (tipo == u"TButton") {
        // Unlike the picture buttons, the name must match in case: "btnOk" counts here as an
        // ordinary button and is enabled while browsing.
        controle.setEnabled(nomeEm(controle, {"btnOK", "btncancel"}, false) == edicao);
    } else if (tipo == u"TRzBitBtn") {
        botaoRz(controle, edicao);
    }
}

// Composite Qt controls keep inner edits and buttons of their own, which
// are not the form's controls.
bool temPartesInternas(const QWidget& w)
{
    // Without this stop, the line edit inside a spin box would be taken for a plain edit and
    // cleared.
    if (qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QTabBar*>(&w) ||
        qobject_cast<const QCalendarWidget*>(&w))
        return true;
    if (qobject_cast<const QAbstractScrollArea*>(&w) && !qobject_cast<const QScrollArea*>(&w))
        return true;
    return false;
}

void percorre(QObject& pai, bool edicao)
{
    for (QObject* filho : pai.children()) {
        auto* controle = qobject_cast<QWidget*>(filho);
        if (!controle) {
            continue;
        }
        // Dialogs and menus parented to the form are windows of their own and stay out of its
        // switch.
        if (controle->isWindow())
            continue;
        const QString tipo = TipoControle(*controle);
        if (!tipo.isEmpty()) {
            trata(*controle, tipo, edicao);
            // The children of a known kind are not visited; the buttons inside a radio group
            // follow the group through Qt's own enabling of children.
            continue;
        }
        if (temPartesInternas(*controle))
            continue;
        // The content hangs under the viewport, not directly under the area, so it is entered
        // through widget(), which also passes by the scroll bars.
        if (auto* area = qobject_cast<QScrollArea*>(controle)) {
            if (area->widget())
                percorre(*area->widget(), edicao);
            continue;
        }
        percorre(*controle, edicao);
    }
}

void acoesDoMenu(QMenu& menu, bool habilitadas)
{
    for (QAction* acao : menu.actions()) {
        acao->setEnabled(habilitadas);
        if (QMenu* sub = acao->menu())
            acoesDoMenu(*sub, habilitadas);
    }
}

// The main window's own parts: not those of the document windows it hosts
// nor of other windows parented to it, whose controls follow their own
// edit switch.
bool daJanelaPrincipal(const QObject& objeto, const QWidget& principal)
{
    for (const QObject* o = objeto.parent(); o && o != &principal; o = o->parent()) {
        if (qobject_cast<const QMdiSubWindow*>(o))
            return false;
        const auto* w = qobject_cast<const QWidget*>(o);
        // A QMenu is itself a window, so it is let through; otherwise submenus would be taken for
        // parts of another window.
        if (w && w->isWindow() && !qobject_cast<const QMenu*>(w))
            return false;
    }
    return true;
}

void comandosDaJanelaPrincipal(bool habilitados)
{
    QWidget* principal = g_janelaPrincipal.data();
    if (!principal)
        return;
    // findChildren searches at every depth and also returns the bars of hosted documents, hence
    // the test on each result.
    for (QMenuBar* barra : principal->findChildren<QMenuBar*>())
        if (daJanelaPrincipal(*barra, *principal))
            for (QAction* item : barra->actions())
                item->setEnabled(habilitados);
    for (QMenu* menu : principal->findChildren<QMenu*>()) {
        if (!daJanelaPrincipal(*menu, *principal))
            continue;
        menu->menuAction()->setEnabled(habilitados);
        acoesDoMenu(*menu, habilitados);
    }
    for (QToolButton* botao : principal->findChildren<QToolButton*>())
        if (daJanelaPrincipal(*botao, *principal) && TipoControle(*botao) == u"TSpeedButton")
            botao->setEnabled(habilitados);
}

bool ehDocumento(const QWidget& form)
{
    // QMdiArea wraps a document in a QMdiSubWindow, which becomes its direct parent; a form shown
    // on its own leaves the main window untouched.
    return qobject_cast<const QMdiSubWindow*>(form.parentWidget()) != nullptr;
}

void alterna(QWidget& form, bool edicao)
{
    percorre(form, edicao);
    if (ehDocumento(form))
        comandosDaJanelaPrincipal(!edicao);
}

} // namespace

QColor CorDesabilitada()
{
    return QColor(232, 232, 232);
}

void DefineJanelaPrincipal(QWidget* janela)
{
    g_janelaPrincipal = janela;
}

QWidget* JanelaPrincipal()
{
    return g_janelaPrincipal.data();
}

// The declared kind wins over the class, so a date edit built on QLineEdit is not taken for a
// plain or mask edit. The module's own classes come next, since the Qt casts further down would
// also accept them: a TDBEdit would pass as a "TEdit" and lose its text.
QString TipoControle(const QWidget& controle)
{
    const QString definido = TipoControleDefinido(controle);
    if (!definido.isEmpty())
        return definido;
    for (const QMetaObject* meta = controle.metaObject(); meta; meta = meta->superClass()) {
        const QString nome = semNamespace(meta->className());
        if (tiposProprios().contains(nome))
            return nome;
    }
    // The mask is read at each call, so setting or removing it changes how the next switch treats
    // the edit.
    if (auto* edit = qobject_cast<const QLineEdit*>(&controle))
        return edit->inputMask().isEmpty() ? QStringLiteral("TEdit") : QStringLiteral("TMaskEdit");
    if (qobject_cast<const QPlainTextEdit*>(&controle) || qobject_cast<const QTextEdit*>(&controle))
        return QStringLiteral("TMemo");
    if (qobject_cast<const QComboBox*>(&controle))
        return QStringLiteral("TComboBox");
    if (qobject_cast<const QCheckBox*>(&controle))
        return QStringLiteral("TCheckBox");
    if (qobject_cast<const QToolButton*>(&controle))
        return QStringLiteral("TSpeedButton");
    if (qobject_cast<const QTableView*>(&controle))
        return QStringLiteral("TDBGrid");
    if (qobject_cast<const QPushButton*>(&controle))
        return QStringLiteral("TButton");
    return {};
}

// For a document this also turns the main window's commands back on, so it has to follow each
// HabilitaEdicao, even when the edit is cancelled.
void DesabilitaEdicao(QWidget& form)
{
    alterna(form, false);
}

void HabilitaEdicao(QWidget& form)
{
    alterna(form, true);
}

} // namespace velta
