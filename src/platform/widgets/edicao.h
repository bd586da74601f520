#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace velta {

// The colour of an entry control that cannot be edited (232, 232, 232).
QColor CorDesabilitada();

// The main window, whose menu items and speed buttons the edit switch of a
// document window turns off while a record is being edited. The main window
// registers itself; nullptr when there is none (tests, tools).
void DefineJanelaPrincipal(QWidget* janela);
QWidget* JanelaPrincipal();

// The kind of control the edit switch sees in a widget: the class name of
// the module's own kinds ("TDBEdit", "TRzBitBtn"...), the kind a control
// declares for itself (the date edits "TEvDateEdit" and "TEvDBDateEdit",
// see DefineTipoControle), or the plain kind a Qt control
// stands for ("TEdit", "TMaskEdit", "TMemo", "TComboBox", "TCheckBox",
// "TSpeedButton", "TDBGrid", "TButton"); empty for any other widget.
QString TipoControle(const QWidget& controle);

// A data-entry form in browse mode: after saving, cancelling or deleting a
// record and when it is shown. Entry controls are disabled and grey, the
// grid is enabled, the buttons that confirm or cancel an edit are disabled
// and the others enabled (Tags and names as the suite's forms use them).
// A document window inside the main window also turns the main window's
// menu items and speed buttons back on.
void DesabilitaEdicao(QWidget& form);
// The same form in edit mode, for inserting or changing a record: the
// opposite, with the main window's commands off.
void HabilitaEdicao(QWidget& form);

} // namespace velta
