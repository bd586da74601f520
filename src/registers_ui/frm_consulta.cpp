/*
 * Shows a query dialog: a search text, a result grid and a choice that the caller reads from the
 * current record of DM.cds after the dialog is accepted. The query runs once on showing and again
 * on each request, so the caller must set the module's filtro and campo beforehand.
 * DimensionarGrid then spreads the columns over the grid, and does so again whenever the window is
 * resized.
 */
#include "registers_ui/frm_consulta.h"

#include "platform/dataset/table_model.h"
#include "registers_ui/apoio_relacoes.h"
#include "shell/app_exception.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace velta {

TfrmCosulta::TfrmCosulta(Tdm& dm, QWidget* parent) : ComModulo(dm), TForm(parent)
{
    setObjectName(QStringLiteral("frmCosulta"));
    setWindowTitle(QStringLiteral("Cosulta ..."));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    ED = new QLineEdit(this);
    ED->setObjectName(QStringLiteral("ED"));
    btnPesquisar = CriaBotao(QStringLiteral("Pesquisar"), "btnPesquisar", this);
    topo->addWidget(ED, 1);
    topo->addWidget(btnPesquisar);
    layout->addLayout(topo);
    DBGrid1 = CriaGrade(DM.cds, kCoresCadastro, this, QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SemLargurasPeloConteudo(*DBGrid1);
    layout->addWidget(DBGrid1, 1);
    btnOk = CriaBotao(QStringLiteral("&OK"), "btnOk", this);
    btnVoltar = CriaBotao(QStringLiteral("&Voltar"), "btnVoltar", this);
    layout->addLayout(RodapeBotoes({btnOk, btnVoltar}));
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(ED, &QLineEdit::returnPressed, this, [this] { Pesquisar(); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        // Rows count from 0 and records from 1, so a double click on row 0 selects record 1. The
        // dialog is accepted even when the row is out of range, and the current record then stays.
        if (DM.cds.active() && i.row() < DM.cds.recordCount())
            DM.cds.setRecNo(i.row() + 1);
        accept();
    });
    resize(640, 420);
}

void TfrmCosulta::Pesquisar()
{
    ExecutaComTratador([this] {
        // A failed query closes the dataset, so that an accepted dialog does not offer records of
        // an earlier search, and passes the exception on to ExecutaComTratador. The columns are
        // then not resized.
        try {
            DM.Pesquisa(ED->text());
        } catch (...) {
            DM.cds.close();
            throw;
        }
        DimensionarGrid(*DBGrid1, *this);
    });
}

void TfrmCosulta::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    Pesquisar();
}

void TfrmCosulta::resizeEvent(QResizeEvent* evento)
{
    TForm::resizeEvent(evento);
    // A resize can come before the first query; DimensionarGrid returns at once while the dataset
    // is closed.
    DimensionarGrid(*DBGrid1, *this);
}

// Works in two passes: the first gives each column the width of its title plus one letter and adds
// up the declared sizes of the text fields, the second shares out the width left over.
void DimensionarGrid(TDBGrid& grade, QWidget& form)
{
    auto* modelo = qobject_cast<DataSetTableModel*>(grade.model());
    if (!modelo || !modelo->dataSet() || !modelo->dataSet()->active())
        return;
    const QFontMetrics medida(grade.font());
    const int n = modelo->columnCount();
    // Also keeps the division by n further down from dividing by zero.
    if (n == 0)
        return;
    std::vector<int> tamanho(static_cast<std::size_t>(n), 0);
    int larguras = 0;
    int tamanhos = 0;
    for (int i = 0; i < n; ++i) {
        const int w = medida.horizontalAdvance(modelo->headerData(i, Qt::Horizontal).toString() +
                                               QStringLiteral("A"));
        grade.setColumnWidth(i, w);
        larguras += w;
        const int f = modelo->fieldIndex(i);
        const FieldDef& d = modelo->dataSet()->field(f).def();
        const bool texto = d.type == FieldType::String || d.type == FieldType::FixedChar;
        tamanho[static_cast<std::size_t>(i)] = texto ? d.size : 0;
        tamanhos += tamanho[static_cast<std::size_t>(i)];
    }
    if (grade.showGrid())
        larguras += n;
    if (grade.verticalHeader()->isVisible())
        larguras += 11;
    // Negative when the titles need more than the viewport has; the text columns then shrink by
    // their share.
    const int sobra = grade.viewport()->width() - larguras;
    const int seis = medida.horizontalAdvance(QStringLiteral("AAAAAA"));
    for (int i = 0; i < n; ++i) {
        // With 200 pixels left and text sizes 40 and 10, the columns gain 200 * 40 / 50 = 160 and
        // 40, and a number column, of size 0, gains nothing. Without text columns the title widths
        // are replaced by equal ones: a grid 660 wide, with seis at 60 and four columns, gives 150
        // each.
        if (tamanhos != 0)
            grade.setColumnWidth(i, grade.columnWidth(i) +
                                        sobra * tamanho[static_cast<std::size_t>(i)] / tamanhos);
        else
            grade.setColumnWidth(i, (grade.width() - seis) / n);
    }
    // The grid fills the window through its layout: the widening and the
    // centring only keep the columns clear of the window's edges.
    (void)form;
}

} // namespace velta
