#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace velta {

// The `Tag` of a control: a whole number that some shared routines read
// (99 keeps a control out of the focus colour, the flat look and the edit
// switch of date and mask edits; 1, 2, 3 and 66 change the edit switch of
// edits and buttons). Kept as the dynamic property "Tag"; 0 when unset.
int Tag(const QObject& objeto);
void DefineTag(QObject& objeto, int tag);

// The kind under which a control of a library above this one (the date
// edits "TEvDateEdit" and "TEvDBDateEdit") wants the edit switch to treat
// it; kept as the dynamic property "TipoControle".
void DefineTipoControle(QObject& controle, const QString& tipo);
QString TipoControleDefinido(const QObject& controle);

// Control kinds that the edit switch tells apart from the plain Qt
// controls. A plain QLineEdit is a plain edit (a mask edit when it has an
// input mask), QPlainTextEdit and QTextEdit plain memos, QComboBox a plain
// combo, QCheckBox a check box, QToolButton a speed button, QTableView a
// data grid and QPushButton a plain button.

// An edit bound to a dataset field.
class TDBEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// A memo bound to a dataset field.
class TDBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
};

// A combo box bound to a dataset field.
class TRzDBComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
};

// A combo box that shows a lookup dataset's field and writes its key.
class TDBLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
};

// A group of radio buttons, the choice kept by the group.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;
};

// The same group in the flat look; the browse switch leaves it alone.
class TRzRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;
};

// A button with a picture, named after its role (BtnOk, BtnCancel).
class TBitBtn : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

// The same button in the flat look, whose switch also reads its Tag.
class TRzBitBtn : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

// A flat button of a tool bar or of the group bar.
class TSpeedButton : public QToolButton
{
    Q_OBJECT
public:
    using QToolButton::QToolButton;
};

// A grid over a dataset.
class TDBGrid : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
};

} // namespace velta
