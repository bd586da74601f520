#include "shell_ui/frm_pesquisa_empresa.h"

#include "platform/dataset/table_model.h"
#include "platform/db/connection.h"
#include "platform/widgets/resultado_modal.h"
#include "shell/app_exception.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QVBoxLayout>

namespace velta {

namespace {

// Alternate row colours of the suite's lookups; the record number counts
// from 1, so the first row is odd.
class CoresDasLinhas : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& indice, int papel) const override
    {
        if (papel == Qt::BackgroundRole)
            return (indice.row() + 1) % 2 == 1 ? QColor(218, 218, 197) : QColor(249, 249, 247);
        if (papel == Qt::ForegroundRole)
            return QColor(Qt::black);
        if (papel == Qt::TextAlignmentRole && titulo(indice.column()) == u"SAGRES")
            return int(Qt::AlignCenter);
        return QIdentityProxyModel::data(indice, papel);
    }

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        if (orientacao == Qt::Horizontal && papel == Qt::FontRole && titulo(secao) == u"SAGRES") {
            QFont fonte;
            fonte.setBold(true);
            fonte.setUnderline(true);
            return fonte;
        }
        if (orientacao == Qt::Horizontal && papel == Qt::TextAlignmentRole &&
            titulo(secao) == u"SAGRES")
            return int(Qt::AlignCenter);
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    }

private:
    QString titulo(int coluna) const
    {
        return QIdentityProxyModel::headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString();
    }
};

} // namespace

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(db::Connection& conexao, QWidget* parent,
                                         std::function<void()> conecta)
    : TForm(parent), dspLocEmpresa(conexao), cdsLocEmpresa(QStringLiteral("cdsLocEmpresa")),
      m_conexao(conexao), m_conecta(std::move(conecta))
{
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    resize(560, 420);
    dspLocEmpresa.setAllowCommandText(true);
    cdsLocEmpresa.setProvider(&dspLocEmpresa);

    dsLocEmpresa = new DataSetTableModel(cdsLocEmpresa, this);
    auto* cores = new CoresDasLinhas(this);
    cores->setSourceModel(dsLocEmpresa);

    gridpesquisa = new TDBGrid(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    DefineTag(*gridpesquisa, 99);
    gridpesquisa->setModel(cores);
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    gridpesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridpesquisa->verticalHeader()->hide();
    gridpesquisa->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { color: white; padding: 3px; border: 0px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4f6f9f, stop:1 #1f3f6f); }"));
    QPalette paleta = gridpesquisa->palette();
    paleta.setColor(QPalette::Highlight, QColor(255, 182, 108));
    paleta.setColor(QPalette::HighlightedText, Qt::black);
    gridpesquisa->setPalette(paleta);

    RzCheckBox1 = new QCheckBox(QStringLiteral("Mostrar Todas Entidades"), this);
    RzCheckBox1->setObjectName(QStringLiteral("RzCheckBox1"));
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("&Voltar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(RzCheckBox1);
    rodape->addStretch();
    rodape->addWidget(btnOk);
    rodape->addWidget(BitBtn1);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(gridpesquisa, 1);
    coluna->addLayout(rodape);

    connect(RzCheckBox1, &QCheckBox::toggled, this, &TFrmPesquisaEmpresa::RzCheckBox1Click);
    connect(gridpesquisa, &QAbstractItemView::doubleClicked, this,
            &TFrmPesquisaEmpresa::gridpesquisaDblClick);
    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(gridpesquisa->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmPesquisaEmpresa::linhaAtualMudou);
}

TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa()
{
    cdsLocEmpresa.close();
}

QString TFrmPesquisaEmpresa::sqlEntidadesContabeis()
{
    return QStringLiteral(
        "select EMPRESA, NOME, CODAUDESP from TABEMPRESA where tipo in (1,2) order by EMPRESA");
}

QString TFrmPesquisaEmpresa::sqlTodasEntidades()
{
    return QStringLiteral("select EMPRESA, NOME, CODAUDESP from TABEMPRESA order by EMPRESA");
}

void TFrmPesquisaEmpresa::abre(const QString& sql)
{
    if (m_conecta)
        m_conecta();
    else if (!m_conexao.isOpen())
        m_conexao.open();
    cdsLocEmpresa.close();
    cdsLocEmpresa.setCommandText(sql);
    cdsLocEmpresa.open();
    if (Field* codigo = cdsLocEmpresa.findField(QStringLiteral("CODAUDESP")))
        codigo->setDisplayLabel(QStringLiteral("SAGRES"));
    const int nome = cdsLocEmpresa.fieldNames().indexOf(QStringLiteral("NOME"));
    if (nome >= 0)
        gridpesquisa->setColumnWidth(nome, 346);
    if (!cdsLocEmpresa.isEmpty())
        gridpesquisa->selectRow(0);
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    if (evento->spontaneous())
        return;
    {
        const QSignalBlocker semAviso(RzCheckBox1);
        RzCheckBox1->setChecked(false);
    }
    ExecutaComTratador([this] { abre(sqlEntidadesContabeis()); });
}

void TFrmPesquisaEmpresa::RzCheckBox1Click()
{
    ExecutaComTratador(
        [this] { abre(RzCheckBox1->isChecked() ? sqlTodasEntidades() : sqlEntidadesContabeis()); });
}

void TFrmPesquisaEmpresa::gridpesquisaDblClick()
{
    btnOk->click();
}

void TFrmPesquisaEmpresa::linhaAtualMudou()
{
    const int linha = gridpesquisa->currentIndex().row();
    if (linha >= 0 && linha < cdsLocEmpresa.recordCount())
        cdsLocEmpresa.setRecNo(linha + 1);
}

} // namespace velta
