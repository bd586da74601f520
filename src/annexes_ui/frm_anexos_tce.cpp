#include "annexes_ui/frm_anexos_tce.h"

#include "annexes/filtros_anexos.h"
#include "shell/app_exception.h"
#include "shell/mensagens.h"
#include "shell_ui/frm_open_diretorio.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace velta {

QPointer<TfrmAnexosTCE> frmAnexosTCE;

namespace {

// Entries up to this one get their check mark once they have run.
constexpr int kUltimaMarcada = 16;
constexpr int kIcone = 16;
constexpr int kEntreIcones = 2;
constexpr int kExecutada = Qt::UserRole + 1;

// An entry's picture: the place of its check mark, kept on every entry so
// that the mark never moves the text, and then the entry's icon.
QIcon figuraDaEntrada(const QIcon& icone, bool executada)
{
    QPixmap figura(2 * kIcone + kEntreIcones, kIcone);
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    if (executada) {
        QPen traco(QColor(0x1E, 0x8C, 0x3C), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(traco);
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    }
    p.drawPixmap(kIcone + kEntreIcones, 0, icone.pixmap(kIcone, kIcone));
    p.end();
    return QIcon(figura);
}

QComboBox* lista(QWidget* pai, const QString& nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setEditable(false);
    return c;
}

QGroupBox* grupo(const QString& titulo, QWidget* conteudo)
{
    auto* g = new QGroupBox(titulo);
    auto* l = new QVBoxLayout(g);
    l->addWidget(conteudo);
    return g;
}

} // namespace

TfrmAnexosTCE::TfrmAnexosTCE(Tdm& dm, QWidget* parent, const std::vector<EntradaAnexo>* entradas)
    : TFormDocumento(parent), m_dm(dm), m_entradas(entradas ? *entradas : EntradasAnexos())
{
    setObjectName(QStringLiteral("frmAnexosTCE"));
    setWindowTitle(QStringLiteral("Impressão de Anexos"));
    setAttribute(Qt::WA_DeleteOnClose);
    for (const EntradaAnexo& e : m_entradas)
        if (!e.acao)
            throw std::logic_error("entrada do menu de anexos sem ação: " + e.anexo.toStdString());
    montaTela();
    frmAnexosTCE = this;
}

TfrmAnexosTCE::~TfrmAnexosTCE()
{
    if (frmAnexosTCE == this)
        frmAnexosTCE = nullptr;
}

void TfrmAnexosTCE::montaTela()
{
    cboEnt = lista(this, QStringLiteral("cboEnt"));
    cboSec = lista(this, QStringLiteral("cboSec"));
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(grupo(QStringLiteral(" Selecione a Entidade(Opcional) "), cboEnt), 1);
    filtros->addWidget(grupo(QStringLiteral(" Selecione a Secretaria(Opcional) "), cboSec), 1);

    lstMunicipais = new QTreeWidget(this);
    lstMunicipais->setObjectName(QStringLiteral("lstMunicipais"));
    lstMunicipais->setRootIsDecorated(false);
    lstMunicipais->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstMunicipais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstMunicipais->setHeaderLabels({QStringLiteral("ANEXOS"), QStringLiteral("DEMONSTRATIVOS")});
    lstMunicipais->header()->resizeSection(0, 200);
    lstMunicipais->header()->resizeSection(1, 500);
    m_icone = style()->standardIcon(QStyle::SP_FileIcon);
    lstMunicipais->setIconSize(QSize(2 * kIcone + kEntreIcones, kIcone));
    for (const EntradaAnexo& e : m_entradas) {
        auto* item = new QTreeWidgetItem(lstMunicipais, {e.anexo, e.demonstrativo});
        item->setIcon(0, figuraDaEntrada(m_icone, false));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addWidget(lstMunicipais, 1);

    connect(cboEnt, &QComboBox::activated, this,
            [this] { ExecutaComTratador([this] { cboEntChange(); }); });
    connect(cboSec, &QComboBox::activated, this,
            [this] { ExecutaComTratador([this] { cboSecChange(); }); });
    connect(lstMunicipais, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const int indice = lstMunicipais->indexOfTopLevelItem(item);
        ExecutaComTratador([this, indice] { lstMunicipaisClick(indice); });
    });

    // The options panel of the entries that ask for the kind of output.
    PnOpcao = new QFrame(this);
    PnOpcao->setObjectName(QStringLiteral("PnOpcao"));
    PnOpcao->setFrameShape(QFrame::Panel);
    PnOpcao->setAutoFillBackground(true);
    auto* painel = new QVBoxLayout(PnOpcao);
    auto* titulo = new QLabel(QStringLiteral("Opções de Exibição:"));
    titulo->setStyleSheet(QStringLiteral("font-weight: bold"));
    painel->addWidget(titulo);
    auto* opcoes = new QGroupBox;
    opcoes->setObjectName(QStringLiteral("RgOpcoes"));
    auto* lo = new QVBoxLayout(opcoes);
    RgOpcoes = new QButtonGroup(this);
    rbPdf = new QRadioButton(QStringLiteral("Relatório - PDF"));
    rbExcel = new QRadioButton(QStringLiteral("Planilha - EXCEL XLSX"));
    rbAmbos = new QRadioButton(QStringLiteral("Ambos"));
    int id = 0;
    for (QRadioButton* b : {rbPdf, rbExcel, rbAmbos}) {
        RgOpcoes->addButton(b, id++);
        lo->addWidget(b);
    }
    painel->addWidget(opcoes);
    PnLocal = new QFrame;
    PnLocal->setObjectName(QStringLiteral("PnLocal"));
    auto* ll = new QVBoxLayout(PnLocal);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(new QLabel(QStringLiteral("Local onde o arquivo sera salvo:")));
    auto* pasta = new QHBoxLayout;
    EdLocal = new QLineEdit;
    EdLocal->setObjectName(QStringLiteral("EdLocal"));
    EdLocal->setEnabled(false);
    BtnLocal = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QString());
    BtnLocal->setObjectName(QStringLiteral("BtnLocal"));
    pasta->addWidget(EdLocal, 1);
    pasta->addWidget(BtnLocal);
    ll->addLayout(pasta);
    painel->addWidget(PnLocal);
    auto* botoes = new QHBoxLayout;
    BtnImprimir = new QPushButton(QStringLiteral("Confirmar"));
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    btncancel = new QPushButton(QStringLiteral("Cancelar"));
    btncancel->setObjectName(QStringLiteral("btncancel"));
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(btncancel);
    painel->addLayout(botoes);
    PnOpcao->setFixedWidth(360);
    PnOpcao->hide();

    connect(RgOpcoes, &QButtonGroup::idClicked, this,
            [this] { ExecutaComTratador([this] { RgOpcoesClick(); }); });
    connect(BtnLocal, &QPushButton::clicked, this,
            [this] { ExecutaComTratador([this] { BtnLocalClick(); }); });
    connect(BtnImprimir, &QPushButton::clicked, this,
            [this] { ExecutaComTratador([this] { BtnImprimirClick(); }); });
    connect(btncancel, &QPushButton::clicked, this,
            [this] { ExecutaComTratador([this] { btncancelClick(); }); });
}

void TfrmAnexosTCE::showEvent(QShowEvent* evento)
{
    TFormDocumento::showEvent(evento);
    if (m_mostrada)
        return;
    m_mostrada = true;
    ExecutaComTratador([this] { FormShow(); });
}

void TfrmAnexosTCE::FormShow()
{
    cboEnt->clear();
    cboEnt->addItems(ItensEntidadesAnexo(m_dm));
    cboEnt->setCurrentIndex(0);
    CodEmp = QStringLiteral("00");
    cboSec->clear();
    cboSec->addItems(ItensUnidadesAnexo(m_dm));
    cboSec->setCurrentIndex(0);
    CodSec = QStringLiteral("000000");
    FiltraAssinantesAnexo(m_dm, CodEmp);
    RgOpcoesClick();
}

void TfrmAnexosTCE::cboEntChange()
{
    CodEmp = CodigoEntidadeDoItem(cboEnt->currentText());
    FiltraAssinantesAnexo(m_dm, CodEmp);
}

void TfrmAnexosTCE::cboSecChange()
{
    CodSec = CodigoUnidadeDoItem(cboSec->currentText());
}

void TfrmAnexosTCE::lstMunicipaisClick(int indice)
{
    ExecucaoAnexo e(m_dm, this);
    e.Indice = indice;
    if (indice >= 0 && indice < static_cast<int>(m_entradas.size()))
        executa(indice, e);
    if (indice >= 0 && indice <= kUltimaMarcada && indice < lstMunicipais->topLevelItemCount()) {
        QTreeWidgetItem* item = lstMunicipais->topLevelItem(indice);
        item->setData(0, kExecutada, true);
        item->setIcon(0, figuraDaEntrada(m_icone, true));
    }
}

bool TfrmAnexosTCE::EntradaExecutada(int indice) const
{
    const QTreeWidgetItem* item = lstMunicipais->topLevelItem(indice);
    return item && item->data(0, kExecutada).toBool();
}

void TfrmAnexosTCE::executa(int indice, ExecucaoAnexo& e)
{
    const EntradaAnexo& entrada = m_entradas[static_cast<std::size_t>(indice)];
    e.Ano = ExercicioDoCliente(m_dm);
    if (entrada.anoMinimo > 0 && e.Ano.toInt() < entrada.anoMinimo)
        return;
    e.Entidade = CodigoEntidadeDoItem(cboEnt->currentText());
    e.Secretaria = CodigoUnidadeDoItem(cboSec->currentText());
    if (e.Entidade.isEmpty())
        e.Entidade = QStringLiteral("00");
    if (e.Secretaria.isEmpty())
        e.Secretaria = QStringLiteral("000000");
    if (entrada.painelOpcoes) {
        m_painelDe = indice;
        PnOpcao->show();
        PnOpcao->raise();
        centraPainel();
        return;
    }
    entrada.acao(e);
}

void TfrmAnexosTCE::centraPainel()
{
    PnOpcao->adjustSize();
    PnOpcao->move(width() / 2 - PnOpcao->width() / 2, height() / 2 - PnOpcao->height() / 2);
}

void TfrmAnexosTCE::resizeEvent(QResizeEvent* evento)
{
    TFormDocumento::resizeEvent(evento);
    if (PnOpcao->isVisible())
        centraPainel();
}

void TfrmAnexosTCE::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape && PnOpcao->isVisible()) {
        btncancelClick();
        return;
    }
    TFormDocumento::keyPressEvent(evento);
}

void TfrmAnexosTCE::RgOpcoesClick()
{
    const bool pasta = rbExcel->isChecked() || rbAmbos->isChecked();
    PnLocal->setVisible(pasta);
    EdLocal->setVisible(pasta);
    BtnLocal->setVisible(pasta);
    if (PnOpcao->isVisible())
        centraPainel();
}

void TfrmAnexosTCE::BtnLocalClick()
{
    const QString pasta = EscolhePasta(this, EdLocal->text());
    if (!pasta.isEmpty())
        EdLocal->setText(pasta);
}

void TfrmAnexosTCE::BtnImprimirClick()
{
    if (!rbPdf->isChecked() && EdLocal->text().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Informe o local onde o arquivo sera salvo!"),
                 TipoMensagem::Informacao);
        return;
    }
    const int indice = m_painelDe;
    if (indice < 0 || indice >= static_cast<int>(m_entradas.size()))
        return;
    ExecucaoAnexo e(m_dm, this);
    e.Indice = indice;
    e.Ano = ExercicioDoCliente(m_dm);
    e.Entidade = CodigoEntidadeDoItem(cboEnt->currentText());
    e.Secretaria = CodigoUnidadeDoItem(cboSec->currentText());
    e.Pdf = !rbExcel->isChecked();
    e.Excel = !rbPdf->isChecked();
    e.Pasta = EdLocal->text();
    EdLocal->clear();
    PnOpcao->hide();
    e.Aguarde(QStringLiteral("Aguarde! Gerando relatório..."));
    m_entradas[static_cast<std::size_t>(indice)].acao(e);
}

void TfrmAnexosTCE::btncancelClick()
{
    EdLocal->clear();
    PnOpcao->hide();
}

} // namespace velta
