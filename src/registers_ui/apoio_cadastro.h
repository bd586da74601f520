#pragma once

#include "controls_ui/db_date_edit.h"
#include "platform/dataset/client_dataset.h"
#include "platform/widgets/controles.h"
#include "registers/tela_cadastro.h"

#include <functional>
#include <QLineEdit>
#include <QStringList>
#include <QStyledItemDelegate>

class QComboBox;

namespace velta {

// Whether the dataset has a current record: a stored one, or the one being
// inserted (not counted among the records until posted).
bool TemRegistroAtual(const ClientDataSet& dataSet);

// Keeps an edit and a field of a dataset in step, as the suite's data-aware
// edits do: the edit shows the field of the current record and what the
// user types goes into the field while the dataset is being edited. Date
// fields travel as dd/MM/yyyy.
class LigacaoCampo : public QObject, private DataSetObserver
{
    Q_OBJECT
public:
    LigacaoCampo(QLineEdit& edit, ClientDataSet& dataSet, QString campo);
    ~LigacaoCampo() override;
    void mostra();

private:
    void dataSetChanged(ClientDataSet& dataSet, DataSetChange change, int row) override;
    void dataSetDestroyed(ClientDataSet& dataSet) override;
    void grava(const QString& texto);

    QLineEdit& m_edit;
    ClientDataSet* m_ds;
    QString m_campo;
    bool m_mostrando = false;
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
// the row and then runs aoMover.
TDBGrid* CriaGrade(ClientDataSet& dataSet, const CoresGrade& cores, QWidget* pai,
                   const QString& nome, std::function<void()> aoMover = {});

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
