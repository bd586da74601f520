/*
 * Lets the user relate local codes to SAGRES codes in three editable grids, each bound to a
 * dataset of the form's module. The forms handle layout, keys and the position in the grid, while
 * loading and saving are left to the module, called from showEvent and the buttons. Where a picker
 * exists, the dataset is first moved to the grid's row, the list runs modally, and the chosen code
 * is passed to the module, which acts on that row. Any new action on the current row needs the
 * same synchronisation first.
 */
#include "registers_ui/frm_relacoes.h"

#include "platform/dataset/field.h"
#include "platform/dataset/table_model.h"
#include "platform/widgets/form_base.h"
#include "platform/widgets/fundo.h"
#include "registers_ui/frm_lista.h"
#include "shell/caminhos.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace velta {

namespace {

QHBoxLayout* rodapeDeTeclas(QWidget* pai, const QString& primeira)
{
    // The layout has no parent until the caller adds it to another one, while the labels belong to
    // pai from the start.
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(primeira, pai));
    linha->addStretch(1);
    linha->addWidget(new QLabel(QStringLiteral("Setas de Direção = Navegação"), pai));
    return linha;
}

// The current row of a grid's dataset follows the grid's current cell.
void segueGrade(TDBGrid& grade, ClientDataSet& cds)
{
    // Grid rows count from 0 and records from 1, so row 4 becomes record 5. With no current cell,
    // a closed dataset or a row past the last record, the dataset stays where it is.
    if (grade.currentIndex().isValid() && cds.active() &&
        grade.currentIndex().row() < cds.recordCount())
        cds.setRecNo(grade.currentIndex().row() + 1);
}

} // namespace

TFSagresUnidade::TFSagresUnidade(Tdm& dm, QWidget* parent) : ComModulo(dm), TForm(parent)
{
    setObjectName(QStringLiteral("FSagresUnidade"));
    setWindowTitle(QStringLiteral("Relacionamento das Unidades Orçamentárias (KOVA - SAGRES)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new PainelTitulo(
        QStringLiteral("  Relacionamento das Unidades Orçamentárias [Númeração Livre]"), this));
    DBGrid1 = CriaGradeEditavel(DM.cdsUnidade, this, QStringLiteral("DBGrid1"), QString());
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(
        new QLabel(QStringLiteral("Preencha a Coluna \"Código SAGRES\" com até 5 digitos"), this));
    btnOk = CriaBotao(QStringLiteral("&OK"), "btnOk", this);
    btnVoltar = CriaBotao(QStringLiteral("&Voltar"), "btnVoltar", this);
    layout->addLayout(RodapeBotoes({btnOk, btnVoltar}));
    // OK hands the work to the module and does not close the form here; Voltar is what rejects it.
    connect(btnOk, &QPushButton::clicked, this, [this] { DM._Ok(); });
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 460);
}

void TFSagresUnidade::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    // This runs at each show event, not once per form, so _Show must stand being called again on
    // the same module.
    DM._Show();
}

TFrmRelacionarFonte::TFrmRelacionarFonte(Tdm& dm, QWidget* parent)
    : ComModulo(dm, RetornaCaminho(QStringLiteral("TD"))), TForm(parent)
{
    setObjectName(QStringLiteral("FrmRelacionarFonte"));
    setWindowTitle(
        QStringLiteral("Relacionamento dos Vinculos de Aplicação com a Tabelas do SAGRES"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new PainelTitulo(QStringLiteral("   Relação de Vinculos de Aplicação"), this));
    // The last argument is the test that marks a cell as missing its code. It gets just the cell's
    // value, which is enough here because the answer does not depend on other fields of the row.
    DBGrid1 = CriaGradeEditavel(DM.cdsFonte, this, QStringLiteral("DBGrid1"),
                                QStringLiteral("VINCODIGO_TCE"),
                                [this](const Value& v) { return DM.CodigoAusente(v); });
    DefineColunas(*DBGrid1, {{QStringLiteral("VINCODIGO_TCE")},
                             {QStringLiteral("CODIGO")},
                             {QStringLiteral("DESCRICAO")}});
    layout->addWidget(DBGrid1, 1);
    auto* painel = new QHBoxLayout;
    painel->addWidget(new QLabel(QStringLiteral("TCE-PI: "), this));
    lblDescricao = new QLabel(this);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    painel->addWidget(lblDescricao, 1);
    layout->addLayout(painel);
    layout->addLayout(rodapeDeTeclas(this, QStringLiteral("F2 - para Localizar Vinculo")));
    btnSalvar = CriaBotao(QStringLiteral("&Salvar"), "btnSalvar", this);
    btnVoltar = CriaBotao(QStringLiteral("&Voltar"), "btnVoltar", this);
    layout->addLayout(RodapeBotoes({btnSalvar, btnVoltar}));
    connect(btnSalvar, &QPushButton::clicked, this, [this] { DM._Salvar(); });
    connect(btnVoltar, &QPushButton::clicked, this, &TFrmRelacionarFonte::reject);
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { mostraDescricao(); });
    AoTeclar(*DBGrid1, Qt::Key_F2, [this] { Escolhe(); });
    // By the time a key is released the grid has already moved its current cell, so the dataset
    // can be brought to the new row before the description is read. Reversing these two calls
    // would describe the row just left.
    AoSoltarTecla(*DBGrid1, [this] {
        segueGrade(*DBGrid1, DM.cdsFonte);
        mostraDescricao();
    });
    resize(720, 460);
}

void TFrmRelacionarFonte::mostraDescricao()
{
    // When the module returns no description at all, the label keeps its previous text; an empty
    // description, by contrast, clears it.
    if (const std::optional<QString> descricao = DM.DescricaoDoCodigo())
        lblDescricao->setText(*descricao);
    repaint();
}

void TFrmRelacionarFonte::Escolhe()
{
    // The status text below and the module's CodigoEscolhido work on the dataset's current row, so
    // it has to match the grid before anything is read. Without rows there is nothing to relate
    // and no list is opened.
    segueGrade(*DBGrid1, DM.cdsFonte);
    if (!DM.cdsFonte.active() || DM.cdsFonte.isEmpty())
        return;
    // The list is a child of this form and could be destroyed while its modal loop runs. QPointer
    // then turns null, which the test after the call checks, and deleting null does nothing.
    QPointer<TFLista> lista = new TFLista(this);
    lista->pNome->setText(QStringLiteral("01 - Relação de Vinculos de Aplicação"));
    // The list's key and texts are set before the modal call, because that call returns only after
    // the list has closed.
    lista->DM.LISTA = QStringLiteral("01");
    lista->lblStatus->setText(DM.cdsFonte.fieldByName(QStringLiteral("CODIGO")).asString() +
                              QStringLiteral(" - ") +
                              DM.cdsFonte.fieldByName(QStringLiteral("DESCRICAO")).asString());
    // The value 1 is QDialog::Accepted. The tests run from left to right: accepted, list still
    // alive, something chosen; a later one relies on those before it. The code is read before the
    // list, which owns its module, is deleted.
    if (MostraModalComFundo(*lista) == 1 && lista && lista->DM.TemEscolha())
        DM.CodigoEscolhido(lista->DM.CodigoEscolhido());
    delete lista.data();
    mostraDescricao();
}

void TFrmRelacionarFonte::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    DM._Show();
    mostraDescricao();
}

void TFrmRelacionarFonte::reject()
{
    // The module's _Voltar runs before the dialog closes. Overriding reject, instead of handling
    // just the button, also covers Esc, which QDialog turns into a reject.
    DM._Voltar();
    TForm::reject();
}

TFrmRelacionarCATEC::TFrmRelacionarCATEC(Tdm& dm, QWidget* parent)
    : ComModulo(dm, RetornaCaminho(QStringLiteral("TD"))), TForm(parent)
{
    setObjectName(QStringLiteral("FrmRelacionarCATEC"));
    setWindowTitle(QStringLiteral("Relacionamento das Categorias Econômicas - SAGRES"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new PainelTitulo(QStringLiteral("   Relação de Categorias Econômicas Utilizadas"), this));
    DBGrid1 = CriaGradeEditavel(DM.cdsCATEC, this, QStringLiteral("DBGrid1"),
                                QStringLiteral("COD_TCE"), {});
    // The mark needs the row's element: set over the grid's delegate.
    auto* modelo = qobject_cast<DataSetTableModel*>(DBGrid1->model());
    // The view does not take ownership of a delegate, so the grid is also passed as its parent and
    // deletes it.
    DBGrid1->setItemDelegate(new CoresComFalta(
        kCoresCadastro,
        [this, modelo](const QModelIndex& i) {
            ClientDataSet& d = DM.cdsCATEC;
            // Painting can ask for a row the dataset no longer has, so the row is checked before
            // its values are read.
            if (!modelo || !d.active() || i.row() >= d.recordCount())
                return false;
            // A column's position in the grid need not be the field's position in the dataset,
            // hence the translation; a negative result means no field, and so no mark.
            const int f = modelo->fieldIndex(i.column());
            if (f < 0 || d.field(f).fieldName() != QLatin1String("COD_TCE"))
                return false;
            const int elemento = d.fieldByName(QStringLiteral("ELEMENTO")).index();
            // Both values are taken by row number, because painting covers many rows and must not
            // move the current record. This index counts from 0, unlike setRecNo: grid row 4 is
            // read here as 4 but selected as record 5.
            return DM.CodigoAusente(d.valueAt(i.row(), elemento).toString(),
                                    d.valueAt(i.row(), f).toString());
        },
        DBGrid1));
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(
        rodapeDeTeclas(this, QStringLiteral("F2 (Duplo Clique)- para Localizar TCE")));
    btnSalvar = CriaBotao(QStringLiteral("&Salvar"), "btnSalvar", this);
    btnCancelar = CriaBotao(QStringLiteral("Cancelar"), "btnCancelar", this);
    layout->addLayout(RodapeBotoes({btnSalvar, btnCancelar}));
    auto* limpar = new QAction(QStringLiteral("Limpar Categoria TCE"), DBGrid1);
    limpar->setObjectName(QStringLiteral("LimparCategoriaTCE"));
    // With this policy Qt builds the context menu from the grid's own actions, so the action must
    // be added to the grid and not to the form.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid1->addAction(limpar);
    connect(limpar, &QAction::triggered, this, [this] {
        // The clearing applies to the module's current record, so the dataset is moved to the
        // grid's row first.
        segueGrade(*DBGrid1, DM.cdsCATEC);
        DM._LimparCategoriaTCE();
    });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { DM._Ok(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Escolhe(); });
    AoTeclar(*DBGrid1, Qt::Key_F2, [this] { Escolhe(); });
    resize(900, 500);
}

void TFrmRelacionarCATEC::Escolhe()
{
    // The fields read below and the later call to Escolhido refer to the dataset's current record,
    // which must be the row the user is on.
    segueGrade(*DBGrid1, DM.cdsCATEC);
    ClientDataSet& d = DM.cdsCATEC;
    if (!d.active() || d.isEmpty())
        return;
    const auto campo = [&d](const char* nome) {
        return d.fieldByName(QLatin1String(nome)).asString();
    };
    QPointer<TFListaCATEC> lista = new TFListaCATEC(this);
    lista->pNome->setText(QStringLiteral(" Relação de Categorias Econômicas"));
    // ELEMENTO and DESDOBRO of the current row are handed to the list's module before the list
    // opens.
    lista->DM.ELEMENTO = campo("ELEMENTO");
    lista->DM.DESDOBRO = campo("DESDOBRO");
    lista->lblStatus->setText(campo("CATEC") + QStringLiteral(" - ELEMENTO (") + campo("ELEMENTO") +
                              QStringLiteral(")  ") + campo("NOME"));
    // Accepting a closed or empty list changes nothing. Otherwise code and description are both
    // trimmed, so padding from the list does not reach the module.
    if (MostraModalComFundo(*lista) == 1 && lista && lista->DM.cdsDados.active() &&
        !lista->DM.cdsDados.isEmpty())
        DM.Escolhido(
            lista->DM.cdsDados.fieldByName(QStringLiteral("SUB")).asString().trimmed(),
            lista->DM.cdsDados.fieldByName(QStringLiteral("DESCRICAO")).asString().trimmed());
    delete lista.data();
}

void TFrmRelacionarCATEC::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    DM._Show();
    // The mask takes nine digits in groups of 1, 1, 2, 2 and 3, with underscores at positions not
    // yet filled: typing 339030001 shows 3.3.90.30.001.
    DefineMascara(*DBGrid1, QStringLiteral("COD_TCE"), QStringLiteral("9.9.99.99.999;_"));
}

} // namespace velta
