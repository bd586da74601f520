#include "sagres_ui/frm_gera_arquivo_xml.h"

#include "platform/dataset/table_model.h"
#include "platform/db/error.h"
#include "platform/ini/ini_file.h"
#include "platform/report/engine.h"
#include "platform/report_ui/preview.h"
#include "platform/widgets/form.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres_ui/dialogos_gerador.h"
#include "shell/erros.h"
#include "shell/formatacao.h"
#include "shell/suite.h"
#include "shell/utilitarios.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velta {

namespace {

// The four state images of the status list, in their index order.
QIcon iconeStatus(int imagem)
{
    static const QColor cores[] = {QColor(200, 40, 40), QColor(40, 150, 60), QColor(230, 160, 0),
                                   QColor(150, 150, 150)};
    QPixmap figura(14, 14);
    figura.fill(Qt::transparent);
    QPainter pintor(&figura);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(cores[qBound(0, imagem, 3)]);
    pintor.setPen(Qt::NoPen);
    pintor.drawEllipse(1, 1, 12, 12);
    return QIcon(figura);
}

// Zebra rows by record number and one colour for the selected row.
class DelegadoErros : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
               const QModelIndex& indice) const override
    {
        QStyleOptionViewItem o(opcao);
        const bool selecionada = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        const bool impar = (indice.row() + 1) % 2 == 1;
        const QColor fundo = selecionada ? QColor(255, 184, 149)
                             : impar     ? QColor(226, 241, 241)
                                         : QColor(184, 220, 220);
        pintor->fillRect(o.rect, fundo);
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        o.palette.setColor(QPalette::Text, Qt::black);
        QStyledItemDelegate::paint(pintor, o, indice);
    }
};

// The error grid's own columns, whatever fields the log is loaded with:
// the field shown, its title, its width and whether it is centred, in this
// order. The log's other fields stay hidden.
struct ColunaErro
{
    QLatin1StringView campo;
    const char* titulo;
    int largura;
    bool centrada;
};

constexpr ColunaErro kColunasErro[] = {
    {QLatin1StringView("STATUS"), "...", 20, true},
    {QLatin1StringView("SEQ"), "SEQ", 23, true},
    {QLatin1StringView("TIPO"), "TIPO", 163, false},
    {QLatin1StringView("ID"), "CHAVE", 84, false},
    {QLatin1StringView("ERRO"), "ERRO", 294, false},
    {QLatin1StringView("RESUMO_SOULUCAO"), "SOLUÇÃO", 195, false},
};

// The rows the error pane shows at the least when it opens; its titles take
// up to two rows' height more.
constexpr int kLinhasPainelErros = 5;

// The log's fields under the grid's titles.
class ColunasErros : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The grid's column of a column of the log, nullptr when it has none.
    const ColunaErro* coluna(int secao) const
    {
        const auto* log = static_cast<const DataSetTableModel*>(sourceModel());
        const int campo = log && log->dataSet() ? log->fieldIndex(secao) : -1;
        if (campo < 0)
            return nullptr;
        const QString& nome = log->dataSet()->field(campo).fieldName();
        for (const ColunaErro& c : kColunasErro)
            if (nome == c.campo)
                return &c;
        return nullptr;
    }

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole)
            if (const ColunaErro* c = coluna(secao))
                return QString::fromUtf8(c->titulo);
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    }

    QVariant data(const QModelIndex& indice, int papel) const override
    {
        if (papel == Qt::TextAlignmentRole) {
            const ColunaErro* c = coluna(indice.column());
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (c && c->centrada ? Qt::AlignHCenter : Qt::AlignLeft));
        }
        return QIdentityProxyModel::data(indice, papel);
    }
};

QString textoDoErro(const std::exception& erro)
{
    if (const auto* e = dynamic_cast<const Erro*>(&erro))
        return e->mensagem();
    if (const auto* e = dynamic_cast<const db::Error*>(&erro))
        return e->context().isEmpty() ? e->message() : e->context() + u'\n' + e->message();
    return QString::fromUtf8(erro.what());
}

QGroupBox* grupo(const QString& titulo, QWidget* pai)
{
    auto* caixa = new QGroupBox(titulo, pai);
    return caixa;
}

} // namespace

TfrmGeraArquivoXML::TfrmGeraArquivoXML(std::unique_ptr<TdmGeraArquivoXML> dm,
                                       const ContextoGerador& contexto, QWidget* Owner,
                                       IDialogosGerador* dialogos)
    : QWidget(Owner, Qt::Window), m_dm(std::move(dm)), m_contexto(contexto), m_dialogos(dialogos)
{
    if (!m_dialogos) {
        m_dialogosPadrao = std::make_unique<DialogosPadrao>();
        m_dialogos = m_dialogosPadrao.get();
    }
    // The year's window goes by the year's name in the logs and page views.
    setProperty(kPropriedadeNomeClasse,
                QStringLiteral("TfrmGeraArquivoXML%1").arg(m_dm->Perfil().ano));
    FormCreate();
}

TfrmGeraArquivoXML::~TfrmGeraArquivoXML()
{
    m_dm->DefineTela(nullptr);
    delete m_modeloErros;
}

TfrmGeraArquivoXML::TfrmGeraArquivoXML(const PerfilGerador& perfil, const ContextoGerador& contexto,
                                       QWidget* Owner, IDialogosGerador* dialogos)
    : TfrmGeraArquivoXML(std::make_unique<TdmGeraArquivoXML>(contexto, perfil), contexto, Owner,
                         dialogos)
{
}

TfrmGeraArquivoXML::TfrmGeraArquivoXML(const ContextoGerador& contexto, QWidget* Owner,
                                       IDialogosGerador* dialogos)
    : TfrmGeraArquivoXML(std::make_unique<TdmGeraArquivoXML>(contexto), contexto, Owner, dialogos)
{
}

void TfrmGeraArquivoXML::FormCreate()
{
    setObjectName(QStringLiteral("frmGeraArquivoXML"));
    setWindowTitle(m_dm->Perfil().tituloJanela);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(814, 636);
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(6, 6, 6, 6);

    auto* titulo = new QWidget(this);
    titulo->setObjectName(QStringLiteral("painelTitulo"));
    titulo->setAttribute(Qt::WA_StyledBackground);
    titulo->setStyleSheet(
        QStringLiteral("#painelTitulo { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                       " stop:0 #0b3d6b, stop:1 #4f8cc9); }"
                       "QLabel { color: white; background: transparent; }"));
    auto* linhaTitulo = new QHBoxLayout(titulo);
    pTitulo = new QLabel(QStringLiteral("S A G R E S  -  2 0 2 3"), titulo);
    pTitulo->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    RzLabel1 = new QLabel(titulo);
    RzLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linhaTitulo->addWidget(pTitulo, 1);
    linhaTitulo->addWidget(RzLabel1);
    principal->addWidget(titulo);

    auto* parametros = new QGridLayout();
    auto* referencia = grupo(QStringLiteral(" Selecione a Referência "), this);
    auto* lr = new QHBoxLayout(referencia);
    cboMesSAGRES = new QComboBox(referencia);
    cboMesSAGRES->setEditable(true);
    // Text typed and confirmed with Enter would become a new item, which
    // passes the month check and names the files' month with whatever was
    // typed.
    cboMesSAGRES->setInsertPolicy(QComboBox::NoInsert);
    cboMesSAGRES->setMaxVisibleItems(15);
    cboMesSAGRES->addItems(MesesSagres());
    cboMesSAGRES->setCurrentIndex(-1);
    cboMesSAGRES->setEditText(QStringLiteral(" <Escolha o Mês>"));
    lr->addWidget(cboMesSAGRES);
    parametros->addWidget(referencia, 0, 0);

    auto* salvo = grupo(QStringLiteral(" Salvo Arquivos em: "), this);
    auto* ls = new QHBoxLayout(salvo);
    edCaminho = new QLineEdit(salvo);
    btnAbrir = new QToolButton(salvo);
    btnAbrir->setText(QStringLiteral("..."));
    ls->addWidget(edCaminho);
    ls->addWidget(btnAbrir);
    parametros->addWidget(salvo, 0, 1);

    auto* entidade = grupo(QStringLiteral(" Entidade Contábil: "), this);
    auto* le = new QGridLayout(entidade);
    edEmpresa = new QLineEdit(entidade);
    edEmpresa->setMaximumWidth(70);
    btnEntidade = new QToolButton(entidade);
    btnEntidade->setText(QStringLiteral("..."));
    lblNome = new QLabel(entidade);
    lblNome->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    edUnidade = new QLineEdit(entidade);
    edUnidade->setMaximumWidth(90);
    le->addWidget(edEmpresa, 0, 0);
    le->addWidget(btnEntidade, 0, 1);
    le->addWidget(lblNome, 0, 2);
    // The unit beside the name, so that the lists below keep the height.
    le->addWidget(new QLabel(QStringLiteral("Unidade Gestora: "), entidade), 0, 3);
    le->addWidget(edUnidade, 0, 4);
    le->setColumnStretch(2, 1);
    parametros->addWidget(entidade, 1, 0, 1, 2);

    auto* opcoes = grupo(QStringLiteral(" Opções da Exportação: "), this);
    auto* lo = new QGridLayout(opcoes);
    const auto cpf = [&](QWidget* pai) {
        auto* edicao = new QLineEdit(pai);
        edicao->setInputMask(QStringLiteral("000.000.000-00;_"));
        edicao->setMaxLength(14);
        edicao->setMaximumWidth(120);
        return edicao;
    };
    edContador = cpf(opcoes);
    edGestor = cpf(opcoes);
    chConsolidado = new QCheckBox(QStringLiteral("Exportar Dados Consolidados"), opcoes);
    chConsolidado->setChecked(true);
    chValidar = new QCheckBox(QStringLiteral("Exportar Apenas Registros Válidos"), opcoes);
    chValidar->hide();
    lo->addWidget(new QLabel(QStringLiteral("CPF do Contador:"), opcoes), 0, 0);
    lo->addWidget(edContador, 0, 1);
    lo->addWidget(new QLabel(QStringLiteral("CPF do Gestor"), opcoes), 0, 2);
    lo->addWidget(edGestor, 0, 3);
    lo->addWidget(chConsolidado, 0, 4);
    lo->setColumnStretch(5, 1);
    parametros->addWidget(opcoes, 2, 0, 1, 2);
    principal->addLayout(parametros);

    lblStatus = new QLabel(QStringLiteral("..."), this);
    lblStatus->setStyleSheet(QStringLiteral("font-weight: bold;"));
    principal->addWidget(lblStatus);

    RzSplitter1 = new QSplitter(Qt::Vertical, this);
    auto* superior = new QWidget(RzSplitter1);
    auto* lsup = new QVBoxLayout(superior);
    lsup->setContentsMargins(0, 0, 0, 0);
    lstStatus = new QTreeWidget(superior);
    lstStatus->setRootIsDecorated(false);
    lstStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstStatus->setHeaderLabels({QStringLiteral("Nome do Elemento"), QStringLiteral("Registros"),
                                QStringLiteral("Arquivo")});
    lstStatus->setColumnWidth(0, 300);
    lstStatus->setColumnWidth(1, 100);
    lstStatus->setColumnWidth(2, 220);
    MemoCache = new QPlainTextEdit(superior);
    MemoCache->hide();
    lsup->addWidget(lstStatus, 1);
    lsup->addWidget(MemoCache);
    auto* legenda = new QHBoxLayout();
    const QString textos[] = {
        QStringLiteral("Dados incorretos no arquivo"), QStringLiteral("Gerado com Sucesso"),
        QStringLiteral("Sendo Preenchido"), QStringLiteral("Nenhuma Informação Encontrada")};
    for (int imagem : {1, 0, 2, 3}) {
        auto* figura = new QLabel(superior);
        figura->setPixmap(iconeStatus(imagem).pixmap(14, 14));
        legenda->addWidget(figura);
        legenda->addWidget(new QLabel(textos[imagem], superior));
        legenda->addSpacing(12);
    }
    legenda->addStretch(1);
    lsup->addLayout(legenda);
    auto* inferior = new QWidget(RzSplitter1);
    auto* linf = new QVBoxLayout(inferior);
    linf->setContentsMargins(0, 0, 0, 0);
    auto* cabecalhoErros =
        new QLabel(QStringLiteral("Loq de Erros - Arquivos Exportados"), inferior);
    cabecalhoErros->setStyleSheet(QStringLiteral(
        "color: white; font-weight: bold; padding: 2px;"
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #006b6b, stop:1 #3fa7a7);"));
    DBGridErro = new QTableView(inferior);
    DBGridErro->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridErro->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridErro->setItemDelegate(new DelegadoErros(DBGridErro));
    linf->addWidget(cabecalhoErros);
    linf->addWidget(DBGridErro, 1);
    // The status list gives way to any proportion the user or PNLERRO asks
    // for; the error pane is closed or shows several rows.
    DBGridErro->verticalHeader()->setDefaultSectionSize(DBGridErro->fontMetrics().height() + 4);
    DBGridErro->verticalHeader()->hide();
    superior->setMinimumHeight(1);
    inferior->setMinimumHeight(
        cabecalhoErros->sizeHint().height() + linf->spacing() + 2 * DBGridErro->frameWidth() +
        (kLinhasPainelErros + 2) * DBGridErro->verticalHeader()->defaultSectionSize());
    RzSplitter1->setChildrenCollapsible(true);
    principal->addWidget(RzSplitter1, 1);

    GParte = new QProgressBar(this);
    GTodos = new QProgressBar(this);
    principal->addWidget(GParte);
    principal->addWidget(GTodos);

    auto* botoes = new QHBoxLayout();
    spHelp = new QToolButton(this);
    spHelp->setText(QStringLiteral("?"));
    spHelp->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    spHelp->setAutoRaise(true);
    spHelp->hide();
    btnGeraArq = new QPushButton(QStringLiteral("Gerar Arquivos"), this);
    btnVisualizar = new QPushButton(QStringLiteral("Imprimir Erros"), this);
    BitParar = new QPushButton(QStringLiteral("Cancelar"), this);
    botoes->addWidget(spHelp);
    botoes->addStretch(1);
    botoes->addWidget(btnGeraArq);
    botoes->addWidget(btnVisualizar);
    botoes->addWidget(BitParar);
    principal->addLayout(botoes);

    // The controls answer to their names, as the window's record of
    // references calls them.
    const std::pair<QWidget*, const char*> nomes[] = {{pTitulo, "pTitulo"},
                                                      {RzLabel1, "RzLabel1"},
                                                      {cboMesSAGRES, "cboMesSAGRES"},
                                                      {edCaminho, "edCaminho"},
                                                      {btnAbrir, "btnAbrir"},
                                                      {edEmpresa, "edEmpresa"},
                                                      {btnEntidade, "btnEntidade"},
                                                      {lblNome, "lblNome"},
                                                      {edUnidade, "edUnidade"},
                                                      {edContador, "edContador"},
                                                      {edGestor, "edGestor"},
                                                      {chConsolidado, "chConsolidado"},
                                                      {chValidar, "chValidar"},
                                                      {lblStatus, "lblStatus"},
                                                      {RzSplitter1, "RzSplitter1"},
                                                      {lstStatus, "lstStatus"},
                                                      {MemoCache, "MemoCache"},
                                                      {DBGridErro, "DBGridErro"},
                                                      {GParte, "GParte"},
                                                      {GTodos, "GTodos"},
                                                      {btnGeraArq, "btnGeraArq"},
                                                      {btnVisualizar, "btnVisualizar"},
                                                      {BitParar, "BitParar"},
                                                      {spHelp, "spHelp"}};
    for (const auto& [controle, nome] : nomes)
        controle->setObjectName(QString::fromLatin1(nome));

    connect(btnAbrir, &QToolButton::clicked, this,
            [this] { protegido([this] { btnAbrirClick(); }); });
    connect(edCaminho, &QLineEdit::editingFinished, this, [this] { edCaminhoExit(); });
    connect(btnEntidade, &QToolButton::clicked, this,
            [this] { protegido([this] { btnEntidadeClick(); }); });
    connect(edEmpresa, &QLineEdit::editingFinished, this,
            [this] { protegido([this] { edEmpresaExit(); }); });
    // A month is taken when it is chosen (from the list, with the arrows,
    // with Enter or on leaving the box when the text is a month of the
    // list), not while its text is typed.
    connect(cboMesSAGRES, &QComboBox::activated, this,
            [this] { protegido([this] { cboMESSAGRESChange(); }); });
    connect(btnGeraArq, &QPushButton::clicked, this,
            [this] { protegido([this] { btnGeraArqClick(); }); });
    connect(BitParar, &QPushButton::clicked, this, [this] { BitPararClick(); });
    connect(btnVisualizar, &QPushButton::clicked, this,
            [this] { protegido([this] { btnVisualizarClick(); }); });
    connect(spHelp, &QToolButton::clicked, this, [this] { spHelpClick(); });
    connect(lstStatus, &QTreeWidget::itemDoubleClicked, this, [this] { lstStatusDblClick(); });

    m_dm->DefineTela(this);
}

QWidget* TfrmGeraArquivoXML::controle(ControleTela c) const
{
    switch (c) {
    case ControleTela::CboMesSagres:
        return cboMesSAGRES;
    case ControleTela::EdCaminho:
        return edCaminho;
    case ControleTela::EdEmpresa:
        return edEmpresa;
    case ControleTela::EdUnidade:
        return edUnidade;
    case ControleTela::EdContador:
        return edContador;
    case ControleTela::EdGestor:
        return edGestor;
    case ControleTela::LstStatus:
        return lstStatus;
    case ControleTela::MemoCache:
        return MemoCache;
    case ControleTela::DbGridErro:
        return DBGridErro;
    case ControleTela::GParte:
        return GParte;
    case ControleTela::GTodos:
        return GTodos;
    case ControleTela::BtnGeraArq:
        return btnGeraArq;
    case ControleTela::BtnVisualizar:
        return btnVisualizar;
    case ControleTela::BitParar:
        return BitParar;
    case ControleTela::BtnAbrir:
        return btnAbrir;
    case ControleTela::BtnEntidade:
        return btnEntidade;
    case ControleTela::ChConsolidado:
        return chConsolidado;
    case ControleTela::ChValidar:
        return chValidar;
    case ControleTela::lblStatus:
        return lblStatus;
    case ControleTela::RzSplitter1:
        return RzSplitter1;
    case ControleTela::lblNome:
        return lblNome;
    case ControleTela::pTitulo:
        return pTitulo;
    case ControleTela::StgAnx:
        return nullptr;
    }
    return nullptr;
}

// ---- ITelaGerador

QString TfrmGeraArquivoXML::texto(ControleTela c) const
{
    QWidget* w = controle(c);
    if (auto* edicao = qobject_cast<QLineEdit*>(w))
        return edicao->text();
    if (auto* lista = qobject_cast<QComboBox*>(w))
        return lista->currentText();
    if (auto* rotulo = qobject_cast<QLabel*>(w))
        return rotulo->text();
    if (auto* botao = qobject_cast<QAbstractButton*>(w))
        return botao->text();
    return {};
}

void TfrmGeraArquivoXML::defineTexto(ControleTela c, const QString& texto)
{
    QWidget* w = controle(c);
    if (auto* edicao = qobject_cast<QLineEdit*>(w))
        edicao->setText(texto);
    else if (auto* rotulo = qobject_cast<QLabel*>(w))
        rotulo->setText(texto);
    else if (auto* botao = qobject_cast<QAbstractButton*>(w))
        botao->setText(texto);
}

void TfrmGeraArquivoXML::habilita(ControleTela c, bool habilitado)
{
    if (QWidget* w = controle(c))
        w->setEnabled(habilitado);
}

void TfrmGeraArquivoXML::exibe(ControleTela c, bool visivel)
{
    if (QWidget* w = controle(c))
        w->setVisible(visivel);
}

void TfrmGeraArquivoXML::foca(ControleTela c)
{
    if (QWidget* w = controle(c))
        w->setFocus();
}

void TfrmGeraArquivoXML::clica(ControleTela c)
{
    if (auto* botao = qobject_cast<QAbstractButton*>(controle(c)))
        botao->click();
}

int TfrmGeraArquivoXML::indiceEscolhido(ControleTela c) const
{
    auto* lista = qobject_cast<QComboBox*>(controle(c));
    if (!lista || lista->currentIndex() < 0 ||
        lista->itemText(lista->currentIndex()) != lista->currentText())
        return -1;
    return lista->currentIndex();
}

bool TfrmGeraArquivoXML::marcado(ControleTela c) const
{
    auto* caixa = qobject_cast<QCheckBox*>(controle(c));
    return caixa && caixa->isChecked();
}

void TfrmGeraArquivoXML::adicionaLinha(ControleTela c, const QString& linha)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(controle(c)))
        memo->appendPlainText(linha);
}

void TfrmGeraArquivoXML::mostraBarra(ControleTela c, int total, int posicao)
{
    if (auto* barra = qobject_cast<QProgressBar*>(controle(c))) {
        barra->setMaximum(qMax(total, 1));
        barra->setValue(qMin(posicao, barra->maximum()));
    }
}

void TfrmGeraArquivoXML::defineDivisor(int percentual)
{
    const int total = qMax(RzSplitter1->height(), 100);
    const int superior = total * qBound(0, percentual, 100) / 100;
    RzSplitter1->setSizes({superior, total - superior});
}

int TfrmGeraArquivoXML::percentualDivisor() const
{
    const QList<int> tamanhos = RzSplitter1->sizes();
    const int total = tamanhos.value(0) + tamanhos.value(1);
    return total > 0 ? qRound(100.0 * tamanhos.value(0) / total) : 100;
}

void TfrmGeraArquivoXML::limpaStatus()
{
    lstStatus->clear();
}

void TfrmGeraArquivoXML::statusAdicionado(const ItemStatus& item)
{
    auto* linha = new QTreeWidgetItem(lstStatus, {item.elemento, item.registros, item.arquivo});
    linha->setIcon(0, iconeStatus(item.imagem));
    lstStatus->scrollToItem(linha);
}

void TfrmGeraArquivoXML::statusAlterado(int indice, const ItemStatus& item)
{
    QTreeWidgetItem* linha = lstStatus->topLevelItem(indice);
    if (!linha)
        return;
    linha->setText(1, item.registros);
    linha->setText(2, item.arquivo);
    linha->setIcon(0, iconeStatus(item.imagem));
}

void TfrmGeraArquivoXML::mostraErros(ClientDataSet& log)
{
    if (m_modeloErros && m_modeloErros->dataSet() == &log)
        return;
    delete m_modeloErros;
    m_modeloErros = new DataSetTableModel(log);
    auto* colunas = new ColunasErros(m_modeloErros);
    colunas->setSourceModel(m_modeloErros);
    DBGridErro->setModel(colunas);
    QHeaderView* cabecalho = DBGridErro->horizontalHeader();
    for (int secao = 0; secao < colunas->columnCount(); ++secao) {
        const ColunaErro* c = colunas->coluna(secao);
        cabecalho->setSectionHidden(secao, !c);
        if (c)
            cabecalho->resizeSection(secao, c->largura);
    }
    int posicao = 0;
    for (const ColunaErro& c : kColunasErro)
        for (int secao = 0; secao < colunas->columnCount(); ++secao)
            if (colunas->coluna(secao) == &c)
                cabecalho->moveSection(cabecalho->visualIndex(secao), posicao++);
    // The log is reloaded from its file (for the report, by the next run):
    // the grid keeps its columns as they were.
    connect(colunas, &QAbstractItemModel::modelAboutToBeReset, cabecalho, [this, cabecalho] {
        if (cabecalho->count() > 0)
            m_estadoGradeErros = cabecalho->saveState();
    });
    connect(colunas, &QAbstractItemModel::modelReset, cabecalho, [this, cabecalho] {
        if (cabecalho->count() > 0)
            cabecalho->restoreState(m_estadoGradeErros);
    });
}

void TfrmGeraArquivoXML::repinta()
{
    repaint();
}

void TfrmGeraArquivoXML::processaEventos()
{
    QCoreApplication::processEvents();
}

Botao TfrmGeraArquivoXML::mensagem(const QString& texto, TipoMensagem tipo, Botoes botoes,
                                   Botao padrao)
{
    return Mensagem(texto, tipo, botoes, padrao);
}

void TfrmGeraArquivoXML::mostraAguarde(const QString& texto)
{
    delete m_aguarde;
    auto* aguarde = new QLabel(texto, this, Qt::Tool | Qt::FramelessWindowHint);
    aguarde->setObjectName(QStringLiteral("frmaguarde"));
    aguarde->setMargin(24);
    aguarde->setStyleSheet(
        QStringLiteral("background: #fffbe6; border: 1px solid #8a6d00; font-weight: bold;"));
    aguarde->adjustSize();
    aguarde->move(geometry().center() - aguarde->rect().center());
    aguarde->show();
    aguarde->repaint();
    m_aguarde = aguarde;
}

void TfrmGeraArquivoXML::fechaAguarde()
{
    delete m_aguarde;
    m_aguarde = nullptr;
}

void TfrmGeraArquivoXML::imprime(const report::Report& relatorio)
{
    // What the wait window said is done once the listing is ready; it would
    // stand over the preview.
    fechaAguarde();
    report::PreviewSettings opcoes;
    opcoes.zoom = report::ZoomMode::Percent;
    opcoes.percent = 100;
    opcoes.maximized = true;
    report::showPreview(report::render(relatorio), opcoes, this);
}

// ---- events

void TfrmGeraArquivoXML::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each showing is a page view of the year's window, where the layout's
    // window has one (the form base's show hook).
    if (!event->spontaneous() && m_dm->Perfil().visualizacaoDaJanela)
        AoExibirForm(*this);
    if (m_mostrada)
        return;
    m_mostrada = true;
    protegido([this] { FormShow(); });
}

void TfrmGeraArquivoXML::FormShow()
{
    const QFileInfo executavel(QCoreApplication::applicationFilePath());
    RzLabel1->setText(QStringLiteral("SAGRES ") + vExercicio + QStringLiteral("\r\n") +
                      QStringLiteral("versão [") + VersaoExe() + u']' + QStringLiteral("\r\n") +
                      executavel.lastModified().toString(QStringLiteral("dd/MM/yyyy")));
    m_dm->_Show();
    defineDivisor(100);
    cboMesSAGRES->setCurrentIndex(0);
    copiaCampos();
    m_dm->_ComboMesChange();
    spHelp->setVisible(m_contexto.modoDesenvolvedor);
}

void TfrmGeraArquivoXML::closeEvent(QCloseEvent* event)
{
    if (m_dm->EmExecucao()) {
        event->ignore();
        Mensagem(QStringLiteral("Aguarde o Término da Geração dos Arquivos ou Clique em "
                                "Cancelar!"),
                 TipoMensagem::Informacao);
        return;
    }
    try {
        ini::IniFile(m_contexto.pastaDados + QStringLiteral("VELTAPARAM.ini"))
            .writeString(u"LUMOX", u"PNLERRO", QString::number(percentualDivisor()));
    } catch (const ini::IniError&) {
        // The pane's height is a convenience: a read-only data folder must
        // not keep the window from closing.
    }
    event->accept();
}

void TfrmGeraArquivoXML::copiaCampos()
{
    TdmGeraArquivoXML& dm = *m_dm;
    dm.CaminhoTXT = edCaminho->text().trimmed();
    dm.CODEMPRESA = edEmpresa->text().trimmed();
    dm.CODUNIDADE = edUnidade->text().trimmed();
    dm.DOCCONTADOR = edContador->text().trimmed();
    dm.DOCGESTOR = edGestor->text().trimmed();
    dm.COMBOMESSAGRES = cboMesSAGRES->currentText().trimmed();
    dm.LBLNOME = lblNome->text();
}

void TfrmGeraArquivoXML::bloqueiaCampos(bool bloqueado)
{
    for (QWidget* w : {static_cast<QWidget*>(cboMesSAGRES), static_cast<QWidget*>(edCaminho),
                       static_cast<QWidget*>(btnAbrir), static_cast<QWidget*>(edEmpresa),
                       static_cast<QWidget*>(btnEntidade), static_cast<QWidget*>(edUnidade),
                       static_cast<QWidget*>(edContador), static_cast<QWidget*>(edGestor),
                       static_cast<QWidget*>(chConsolidado), static_cast<QWidget*>(btnVisualizar)})
        w->setEnabled(!bloqueado);
}

void TfrmGeraArquivoXML::protegido(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const std::exception& erro) {
        Mensagem(textoDoErro(erro), TipoMensagem::Erro);
    }
}

void TfrmGeraArquivoXML::btnAbrirClick()
{
    const QString pasta = m_dialogos->escolhePasta(this, edCaminho->text().trimmed());
    if (!pasta.isEmpty() && QDir(pasta).exists()) {
        edCaminho->setText(pasta);
        m_dm->CaminhoTXT = pasta;
    }
}

void TfrmGeraArquivoXML::edCaminhoExit()
{
    m_dm->CaminhoTXT = edCaminho->text();
}

void TfrmGeraArquivoXML::btnEntidadeClick()
{
    const std::optional<EmpresaEncontrada> escolhida =
        m_dialogos->escolheEmpresa(this, m_dm->Conexao());
    if (escolhida) {
        edEmpresa->setText(escolhida->empresa);
        lblNome->setText(escolhida->nome);
        m_dm->CODEMPRESA = edEmpresa->text();
        if (!escolhida->codaudesp.isEmpty()) {
            edUnidade->setText(escolhida->codaudesp);
            m_dm->CODUNIDADE = escolhida->codaudesp;
        } else {
            Mensagem(QStringLiteral("Antes de Gerar os Arquivos Certifique-se que os "
                                    "Relacionamentos da \"Unidade Gestora\"\rEstão Corretos e de "
                                    "Acordo Com os Códigos do S A G R E S!\r\rPara isso Utilize o "
                                    "Menu:\r   >Relacionamentos\r   >    >Relacionamento das "
                                    "Entidades (UG./UO.)"),
                     TipoMensagem::Aviso);
        }
    }
    edEmpresa->setFocus();
}

void TfrmGeraArquivoXML::edEmpresaExit()
{
    const QString typed = edEmpresa->text().trimmed();
    if (typed.isEmpty() || typed == m_dm->CODEMPRESA)
        return;
    bool numero = false;
    const int empresa = typed.toInt(&numero);
    // A layout looks up no code that is not a number and says so; another
    // finds no entity of that code.
    if (!numero && !m_dm->Perfil().entidadeNaoNumericaNaoEncontrada)
        throw Erro(QStringLiteral("O Código da Entidade Contábil deve ser um Número!"));
    const std::optional<EmpresaEncontrada> encontrada =
        numero ? m_dm->LocalizaEmpresa(empresa) : std::nullopt;
    if (!encontrada) {
        // Nothing shown of the entity before belongs to the typed code.
        lblNome->clear();
        edUnidade->clear();
        m_dm->CODEMPRESA.clear();
        Mensagem(QStringLiteral("Empresa não encontrada!"), TipoMensagem::Aviso);
        btnEntidadeClick();
        return;
    }
    lblNome->setText(encontrada->nome);
    edUnidade->setText(encontrada->codaudesp);
    m_dm->CODEMPRESA = encontrada->empresa;
}

void TfrmGeraArquivoXML::cboMESSAGRESChange()
{
    if (m_mostrada && !m_dm->EmExecucao())
        m_dm->_ComboMesChange();
}

void TfrmGeraArquivoXML::btnGeraArqClick()
{
    copiaCampos();
    // The run takes the month the list shows; a text that is no month of
    // the list stops at the run's month check.
    if (indiceEscolhido(ControleTela::CboMesSagres) >= 0)
        m_dm->_ComboMesChange();
    bloqueiaCampos(true);
    try {
        m_dm->_Gerar();
    } catch (...) {
        bloqueiaCampos(false);
        throw;
    }
    bloqueiaCampos(false);
}

void TfrmGeraArquivoXML::BitPararClick()
{
    m_dm->_Parar();
}

void TfrmGeraArquivoXML::btnVisualizarClick()
{
    mostraAguarde(QStringLiteral("Aguarde! Preparando o Relatório de Erros..."));
    try {
        m_dm->_Imprimir();
    } catch (...) {
        fechaAguarde();
        throw;
    }
    fechaAguarde();
}

void TfrmGeraArquivoXML::spHelpClick()
{
    MemoCache->show();
}

void TfrmGeraArquivoXML::lstStatusDblClick()
{
    QTreeWidgetItem* item = lstStatus->currentItem();
    if (!item || item->text(2).trimmed().isEmpty())
        return;
    const QString arquivo = QDir(m_dm->CaminhoTXT).filePath(item->text(2).trimmed());
    if (!QFileInfo::exists(arquivo))
        return;
    const QString editor =
        ini::IniFile(m_contexto.iniSuite).readString(u"VELTA", u"BLOCO_NOTAS").trimmed();
    if (editor.isEmpty() || !QFileInfo(editor).isFile())
        return;
    ExecutaPrograma(editor, {QDir::toNativeSeparators(arquivo)});
}

} // namespace velta
