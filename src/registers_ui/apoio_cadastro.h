#pragma once

#include "controls_ui/db_date_edit.h"
#include "platform/dataset/client_dataset.h"
#include "platform/dataset/table_model.h"
#include "platform/widgets/controles.h"
#include "platform/widgets/larguras_colunas.h"
#include "platform/widgets/ligacao_campo.h"
#include "registers/tela_cadastro.h"

#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QStyledItemDelegate>

class QComboBox;

namespace velta {

// Whether the dataset has a current record: a stored one, or the one being
// inserted (not counted among the records until posted).
bool TemRegistroAtual(const ClientDataSet& dataSet);

// Keeps a control and a field of a dataset in step, as the suite's
// data-aware edits and labels do: the control shows the field of the
// current record, again whenever the value changes (set by code, typed in
// another control), and what the user types in an edit goes into the field
// while the dataset is being edited. Date fields travel as dd/MM/yyyy.
class LigacaoCampo : public QObject
{
    Q_OBJECT
public:
    // An edit: shows the field and writes what is typed.
    LigacaoCampo(QLineEdit& edit, ClientDataSet& dataSet, const QString& campo);
    // A label: shows the field.
    LigacaoCampo(QLabel& rotulo, ClientDataSet& dataSet, const QString& campo);
    // Any other control: mostra shows the field (nullptr while there is
    // none: the dataset closed).
    LigacaoCampo(QObject& controle, ClientDataSet& dataSet, const QString& campo,
                 std::function<void(const Field*)> mostra);

    // The field's value as the edits and labels show it.
    static QString Texto(const Field* campo);

private:
    void grava(QLineEdit& edit, const QString& texto);

    FieldDataLink m_link;
    std::function<void(const Field*)> m_mostra;
    bool m_mostrando = false;
    // What the user types stays as typed: the field's own notice of the
    // value does not rewrite the edit under the cursor.
    bool m_gravando = false;
};

// The date editor of the register pages: the module's data-aware date edit
// with its calendar button, bound to a date field of the dataset (the typed
// date reaches the field on leaving the edit or on posting).
TEvDBDateEdit* CriaEditorData(QWidget* pai, const QString& nome, ClientDataSet& dataSet,
                              const QString& campo);
// The CPF editor: a masked edit under the module's CPF check. Leaving it
// with wrong check digits runs aoRecusar instead of the edit's own exit and
// keeps the focus there; a valid number, or none, leaves as usual.
QLineEdit* CriaEditorCpf(QWidget* pai, const QString& nome, std::function<void()> aoRecusar);

// A group of choices in one row whose "itemIndex" property the data modules
// read (the suite's radio group).
TRadioGroup* CriaGrupoOpcoes(const QString& titulo, const QStringList& opcoes, int padrao,
                             QWidget* pai, const QString& nome);

// The grid rule of the registers and pickers: alternate backgrounds by
// record number, the selected cell marked, black font.
class CoresDaGrade : public QStyledItemDelegate
{
public:
    CoresDaGrade(const CoresGrade& cores, QObject* pai);
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override;

private:
    CoresGrade m_cores;
};

// A grid over a dataset with those colours; a click moves the dataset to
// the row and then runs aoMover. Its columns take the width their titles
// and values ask for (of the first thousand rows or so), again whenever the
// rows are read again; the last one takes the room left, and when the
// window is too narrow for all the widest give way first, none below its
// title, so that every column stays in sight. Text does not wrap.
TDBGrid* CriaGrade(ClientDataSet& dataSet, const CoresGrade& cores, QWidget* pai,
                   const QString& nome, std::function<void()> aoMover = {});

// A column of a grid: its field and title (empty: the field's display
// label).
using ColunaGrade = DataSetTableModel::Column;
// The columns a grid of CriaGrade shows, in order, whatever the dataset's
// order and however often it is read again.
void DefineColunas(TDBGrid& grade, std::vector<ColunaGrade> colunas);

// The keys of the register pages: on the data-entry edits and combos of
// the form (not the search edits, Tag 1 or 99) Enter and Down go to the
// next control in tab order and Up to the previous one; the Enter itself
// is swallowed. Installed once the form's controls exist.
void NavegacaoPorTeclas(QWidget& form);

// The data module of a form, made before the form's own base so that the
// controls the base builds can be bound to the module's datasets. A form
// with it first carries no Q_OBJECT of its own (moc wants the QObject base
// first); it has no signals or slots of its own either.
template <class M> struct ComModulo
{
    template <class... A> explicit ComModulo(A&&... a) : DM(std::forward<A>(a)...) {}
    M DM;
};

} // namespace velta
