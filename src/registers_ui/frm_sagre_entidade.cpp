/*
 * Relates accounting entities to unit codes in an editable grid, and keeps the path of the
 * collector program in a small second form. In the grid a delegate draws a button inside the unit
 * cells and reports clicks on it; the form then moves the dataset to that row, runs the unit
 * picker and passes the chosen code, or nothing, to the module. The path form holds no state
 * beyond its edit: the stored path is read at each showing and written by Salvar.
 */
#include "registers_ui/frm_sagre_entidade.h"

#include "platform/dataset/table_model.h"
#include "platform/widgets/form_base.h"
#include "platform/widgets/fundo.h"
#include "registers/caminho_coletor.h"
#include "registers_ui/frm_pesquisas.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace velta {

namespace {

// The grid's colours, and in the cells of the column of that title an
// ellipsis button at the right end, which opens the unit picker for the row.
class CelulaComReticencias : public CoresDaGrade
{
public:
    // The column is recognised by its displayed title, not by its field name, so the text given
    // here must equal the heading exactly. After a change of heading the button would silently
    // disappear.
    CelulaComReticencias(const QString& coluna, std::function<void(const QModelIndex&)> aoClicar,
                         QObject* pai)
        : CoresDaGrade(kCoresCadastro, pai), m_coluna(coluna), m_aoClicar(std::move(aoClicar))
    {
    }

    bool temBotao(const QModelIndex& indice) const
    {
        return indice.isValid() &&
               indice.model()->headerData(indice.column(), Qt::Horizontal).toString() == m_coluna;
    }

    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        // The base fills the option first and would otherwise overwrite the alignment. Right
        // alignment makes the code end next to the button.
        CoresDaGrade::initStyleOption(opcao, indice);
        if (temBotao(indice))
            opcao->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QSize tamanho = CoresDaGrade::sizeHint(opcao, indice);
        // The extra width keeps a column sized to its contents from hiding part of the code behind
        // the button.
        if (temBotao(indice))
            tamanho.rwidth() += kLarguraBotao;
        return tamanho;
    }

    static QRect areaDoBotao(const QRect& celula)
    {
        // QRect::right() is left + width - 1, hence the + 1: a cell at x = 100 and 80 wide ends at
        // 179, and its button covers 160 to 179. A cell narrower than the button, say 12, is
        // filled by it completely. One pixel is left free above and below.
        const int largura = std::min(kLarguraBotao, celula.width());
        return {celula.right() - largura + 1, celula.top() + 1, largura, celula.height() - 2};
    }

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
               const QModelIndex& indice) const override
    {
        if (!temBotao(indice)) {
            CoresDaGrade::paint(pintor, opcao, indice);
            return;
        }
        // The option is const, so the text is painted from a copy whose rectangle stops just
        // before the button, at 159 in a cell from 100 to 179. The base can then paint colours and
        // text without knowing about the button.
        QStyleOptionViewItem texto = opcao;
        texto.rect.setRight(areaDoBotao(opcao.rect).left() - 1);
        CoresDaGrade::paint(pintor, texto, indice);
        // The button is only drawn by the style, not created as a widget, so its clicks have to be
        // recognised in editorEvent.
        QStyleOptionButton botao;
        botao.rect = areaDoBotao(opcao.rect);
        botao.text = QStringLiteral("...");
        botao.state = QStyle::State_Enabled | QStyle::State_Raised;
        // The option may come without a widget; the application's style is used then.
        const QWidget* grade = opcao.widget;
        (grade ? grade->style() : QApplication::style())
            ->drawControl(QStyle::CE_PushButton, &botao, pintor, grade);
    }

    bool editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcao,
                     const QModelIndex& indice) override
    {
        if (temBotao(indice) && evento->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(evento);
            // The hit test uses the same rectangle as paint, so the two must keep sharing
            // areaDoBotao. Returning true ends the handling of this release; other events and
            // clicks beside the button go on to the base.
            if (mouse->button() == Qt::LeftButton &&
                areaDoBotao(opcao.rect).contains(mouse->position().toPoint())) {
                m_aoClicar(indice);
                return true;
            }
        }
        return CoresDaGrade::editorEvent(evento, modelo, opcao, indice);
    }

private:
    static constexpr int kLarguraBotao = 20;
    QString m_coluna;
    std::function<void(const QModelIndex&)> m_aoClicar;
};

} // namespace

TFSagreEntidade::TFSagreEntidade(Tdm& dm, QWidget* parent) : ComModulo(dm), TForm(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FSagreEntidade"));
    setWindowTitle(QStringLiteral("Relacionamento das Entidades Contábeis (KOVA - SAGRES)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new PainelTitulo(QStringLiteral("  Relacionamento do Códigos da Entidade com os Códigos "
                                        "SAGRES"),
                         this));
    DbGrid1 = CriaGrade(DM.cdsEntidade, kCoresCadastro, this, QStringLiteral("DbGrid1"));
    if (auto* modelo = qobject_cast<DataSetTableModel*>(DbGrid1->model()))
        modelo->setEditable(true);
    // Editing starts with a double click, the edit key or simply by typing, so codes can be
    // entered without the picker.
    DbGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    layout->addWidget(DbGrid1, 1);
    DbGrid1->setItemDelegate(new CelulaComReticencias(
        QStringLiteral("Cod. Unidade"),
        [this](const QModelIndex& celula) {
            // escolheUnidade takes the row from the current cell, so the clicked cell is made
            // current first; otherwise the unit could go to another entity.
            DbGrid1->setCurrentIndex(celula);
            escolheUnidade();
        },
        DbGrid1));
    auto* pe = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("&Voltar"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    pe->addStretch(1);
    pe->addWidget(BtnOk);
    pe->addWidget(BtnCancel);
    layout->addLayout(pe);
    // The module gets plain pointers to these widgets, so this must come after their creation and
    // before showEvent calls _Show.
    DM.Tela = {DbGrid1, BtnOk, BtnCancel};
    connect(BtnOk, &QPushButton::clicked, this, [this] { DM._Ok(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 420);
}

void TFSagreEntidade::escolheUnidade()
{
    // Grid rows start at 0 and records at 1, so the third row, index 2, selects record 3.
    if (DbGrid1->currentIndex().isValid())
        DM.cdsEntidade.setRecNo(DbGrid1->currentIndex().row() + 1);
    // The picker lives on the stack and its Query1 belongs to its own module, so the code is read
    // before the function ends.
    TFrmPesqUnidadeOrc picker(m_dm, this);
    if (picker.exec() == QDialog::Accepted && picker.Query1.active() && !picker.Query1.isEmpty())
        DM.UnidadeEscolhida(picker.Query1.fieldByName(QStringLiteral("UNIDADE")).asString());
    else
        DM.UnidadeEscolhida(std::nullopt);
}

void TFSagreEntidade::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    DM._Show();
}

TfrmCaminhoNotas::TfrmCaminhoNotas(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("frmCaminhoNotas"));
    setWindowTitle(QStringLiteral("Coletor do SAGRES"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new PainelTitulo(QStringLiteral("  Selecione o Programa do Coletor do Sagres"), this));
    auto* grupo = new QGroupBox(QStringLiteral(" Selecione o  Arquivos: "), this);
    auto* linha = new QHBoxLayout(grupo);
    EdCaminho = new QLineEdit(grupo);
    EdCaminho->setObjectName(QStringLiteral("EdCaminho"));
    BtnProcurar = new QPushButton(QStringLiteral("..."), grupo);
    BtnProcurar->setObjectName(QStringLiteral("BtnProcurar"));
    linha->addWidget(EdCaminho, 1);
    linha->addWidget(BtnProcurar);
    layout->addWidget(grupo);
    BtnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    BtnSalvar->setObjectName(QStringLiteral("BtnSalvar"));
    layout->addWidget(BtnSalvar, 0, Qt::AlignRight);
    connect(BtnProcurar, &QPushButton::clicked, this, [this] {
        const QString arquivo =
            QFileDialog::getOpenFileName(this, windowTitle(), EdCaminho->text(), FiltroColetor());
        // Cancelling the file dialog gives an empty string, and the path in the edit is then kept.
        // A chosen file merely fills the edit; nothing is stored before Salvar.
        if (!arquivo.isEmpty())
            EdCaminho->setText(arquivo);
    });
    connect(BtnSalvar, &QPushButton::clicked, this,
            [this] { GravaCaminhoColetor(EdCaminho->text()); });
    resize(560, 160);
}

void TfrmCaminhoNotas::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    // The stored path is read again at each showing, which replaces text typed earlier and not
    // saved.
    EdCaminho->setText(LeCaminhoColetor());
}

} // namespace velta
