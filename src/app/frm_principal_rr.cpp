#include "app/frm_principal_rr.h"

#include "app/correcoes_iniciais.h"
#include "app/dialogos_suite.h"
#include "app/dm_img.h"
#include "data/acesso_pcasp_dm.h"
#include "data/dm.h"
#include "pcasp/dm_pcasp.h"
#include "pcasp/pcasp_service.h"
#include "platform/widgets/edicao.h"
#include "sagres/contexto_gerador.h"
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres_ui/geracao_factory.h"
#include "shell/app_exception.h"
#include "shell/formatacao.h"
#include "shell/mensagens.h"
#include "shell/suite.h"
#include "shell/texto.h"
#include "shell/utilitarios.h"

#include <cmath>
#include <cstdlib>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace velta {

QPointer<TFrmPrincipalRR> FrmPrincipalRR;

namespace {

const QString kCaptionSemMorpa = QStringLiteral("Ruduzudi zo Rizuri vu Vadezi vo Vovezod");

void fimImediato()
{
    std::exit(EXIT_FAILURE);
}

QWidget* painelLiso(QWidget* pai, const char* nome)
{
    auto* p = new QWidget(pai);
    p->setObjectName(QLatin1String(nome));
    return p;
}

// The program files the caption looks at sit in the program's folder, with
// or without the extension of the suite's platform.
QFileInfo arquivoDoPrograma(const QString& nome)
{
    const QFileInfo comExtensao(PastaPrograma() + nome);
    if (comExtensao.exists())
        return comExtensao;
    return QFileInfo(PastaPrograma() + QFileInfo(nome).completeBaseName());
}

} // namespace

TFrmPrincipalRR::TFrmPrincipalRR(OpcoesPrincipal opcoes) : m_opcoes(std::move(opcoes))
{
    if (!m_opcoes.finaliza)
        m_opcoes.finaliza = fimImediato;
    setObjectName(QStringLiteral("FrmPrincipalRR"));
    FrmPrincipalRR = this;
    montaJanela();
    FormCreate();
}

TFrmPrincipalRR::~TFrmPrincipalRR()
{
    if (JanelaPrincipal() == this)
        DefineJanelaPrincipal(nullptr);
    // Document windows read through the shared data module: they go first.
    for (QMdiSubWindow* sub : AreaDocumentos->subWindowList())
        delete sub;
    m_dmPCASP.reset();
    m_dialogos.reset();
    m_dm.reset();
}

void TFrmPrincipalRR::FormCreate()
{
    Tdm::Opcoes opcoesDm;
    opcoesDm.finaliza = m_opcoes.finaliza;
    m_dm = std::make_unique<Tdm>(opcoesDm);
    // The PCASP data module reads through the shared data module's
    // connections, so it is made as soon as they exist, with a rules service
    // built the same way as the module's own.
    m_dmPCASP = std::make_unique<TdmPCASP>(m_dm->Conexao, m_dm->ConexaoPCASP, -1);
    ExecutaComTratador([this] {
        if (m_dm->CadCli)
            m_dmPCASP->PCASP_OBJ = TPCASP::Create(m_dm->CadCli->Estado(), m_dm->CadCli->Exercicio(),
                                                  std::make_shared<AcessoPCASPDm>(*m_dm), -1);
    });
    m_dialogos = std::make_unique<DialogosDaSuite>(&m_dm->Conexao, [this] { m_dm->AbreConexao(); });
    if (!m_opcoes.fabricaGerador)
        m_opcoes.fabricaGerador = [this](int exercicio, QWidget* dono) {
            return TDmGeracaoFactory::GetInstanciaFrmGeracao(
                exercicio, dono,
                ContextoGerador::doModuloCompartilhado(*m_dm, m_lancamento.modoDesenvolvedor),
                m_dialogos.get());
        };
    if (!m_opcoes.geracaoAtiva)
        m_opcoes.geracaoAtiva = [] { return TdmGeraArquivoXML::GeracoesAtivas() > 0; };

    TDMImg::daAplicacao();
    defineCaption();
    guardaLancamento();
    Panels[2]->setText(QStringLiteral("Versão : ") + VersaoExe());
    // The generators parse and format dates in the Brazilian short form.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    DefineJanelaPrincipal(this);
    update();
}

void TFrmPrincipalRR::defineCaption()
{
    if (!arquivoDoPrograma(QStringLiteral("morpa2013.exe")).exists()) {
        setWindowTitle(kCaptionSemMorpa);
        return;
    }
    // The date is that of the module's program file as the suite installs
    // it; a program started under another name falls back to its own file.
    QFileInfo programa = arquivoDoPrograma(QStringLiteral("velta2014.exe"));
    if (!programa.exists())
        programa = QFileInfo(QCoreApplication::applicationFilePath());
    const QDateTime alterado = programa.lastModified();
    setWindowTitle(QStringLiteral("KOVA 8.0 - MODULO VAV-OR - Atualizado dia ") +
                   alterado.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                   QStringLiteral("   ") + QStringLiteral("Versão : ") + VersaoExe());
}

void TFrmPrincipalRR::guardaLancamento()
{
    m_lancamento = Lancamento::dosArgumentos(m_opcoes.argumentos);
    if (LancamentoAceito(m_lancamento.token))
        return;
    Mensagem(QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !"),
             TipoMensagem::Erro);
    m_opcoes.finaliza();
    throw FinalizacaoSolicitada{};
}

void TFrmPrincipalRR::showEvent(QShowEvent* evento)
{
    FormInterposto<QMainWindow>::showEvent(evento);
    if (m_mostrada || evento->spontaneous())
        return;
    m_mostrada = true;
    ExecutaComTratador([this] { FormShow(); });
}

void TFrmPrincipalRR::FormShow()
{
    ClientDataSet& cliente = m_dm->qrCliente;
    cliente.close();
    cliente.open();
    vExercicio = cliente.fieldByName(QStringLiteral("MEXER")).asString().trimmed();
    Panels[1]->setText(cliente.fieldByName(QStringLiteral("CLNT1")).asString().trimmed());
    Panels[0]->setText(vExercicio);
    cliente.close();

    m_dm->AbreConexao();
    CorrigeDadosIniciais(m_dm->Conexao);

    // The buttons show their command's icon text; the menus keep the text.
    AcRelEntSag->setIconText(QStringLiteral("Relacionamento das\nEntidades (UG./UO.)"));
    AcCadGestUnid->setIconText(QStringLiteral("Gestores por \nUnidade Orçamentária"));
    AcCadOrdUnid->setIconText(QStringLiteral("Ordenadores por \nUnidade Orçamentária"));
}

void TFrmPrincipalRR::resizeEvent(QResizeEvent* evento)
{
    FormInterposto<QMainWindow>::resizeEvent(evento);
    FormResize();
}

void TFrmPrincipalRR::FormResize()
{
    // A 1024-pixel band in the middle; halves go away from zero.
    const double metade = (width() - 1024) / 2.0;
    const int lateral = metade > 0 ? static_cast<int>(std::floor(metade + 0.5)) : 0;
    PLeft->setFixedWidth(lateral);
    PRight->setFixedWidth(lateral);
}

QString TFrmPrincipalRR::TCE_TipoDocumento(const QString& descricao) const
{
    const QString maiusculo = MaiusculasAZ(descricao);
    if (maiusculo.contains(QLatin1String("FISCA")))
        return QStringLiteral("1");
    if (maiusculo.contains(QLatin1String("RECIBO")))
        return QStringLiteral("2");
    return QStringLiteral("4");
}

// ---- layout

void TFrmPrincipalRR::montaJanela()
{
    montaAcoes();
    // The program's image, which a maximised document window also shows in
    // the menu bar's corner (without one that corner showed Qt's logo).
    setWindowIcon(TDMImg::daAplicacao().IconList.value(TDMImg::ImgPrograma));
    auto* central = new QWidget(this);
    auto* coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addWidget(montaBanner());

    auto* corpo = new QHBoxLayout;
    corpo->setSpacing(0);
    corpo->addWidget(montaBarra());

    Fundo = new QStackedWidget(central);
    Fundo->setObjectName(QStringLiteral("Fundo"));
    auto* paineis = new QWidget(Fundo);
    auto* faixa = new QHBoxLayout(paineis);
    faixa->setContentsMargins(0, 0, 0, 0);
    faixa->setSpacing(0);
    PLeft = painelLiso(paineis, "PLeft");
    PCenter = painelLiso(paineis, "PCenter");
    PRight = painelLiso(paineis, "PRight");
    PCenter->setAutoFillBackground(true);
    QPalette fundoCentral = PCenter->palette();
    fundoCentral.setColor(QPalette::Window, QColor(236, 240, 245));
    PCenter->setPalette(fundoCentral);
    faixa->addWidget(PLeft);
    faixa->addWidget(PCenter, 1);
    faixa->addWidget(PRight);
    AreaDocumentos = new QMdiArea(Fundo);
    AreaDocumentos->setObjectName(QStringLiteral("AreaDocumentos"));
    Fundo->addWidget(paineis);
    Fundo->addWidget(AreaDocumentos);
    corpo->addWidget(Fundo, 1);
    coluna->addLayout(corpo, 1);
    setCentralWidget(central);

    montaMenus();
    montaStatus();
    ligaComandos();
    resize(1280, 800);
}

QWidget* TFrmPrincipalRR::montaBanner()
{
    painel2 = painelLiso(this, "painel2");
    painel2->setFixedHeight(71);
    painel2->setAutoFillBackground(true);
    QPalette cores = painel2->palette();
    cores.setColor(QPalette::Window, QColor(0, 51, 102));
    cores.setColor(QPalette::WindowText, Qt::white);
    painel2->setPalette(cores);
    Image2 = new QLabel(painel2);
    Image2->setObjectName(QStringLiteral("Image2"));
    const QVector<QIcon>& imagens = TDMImg::daAplicacao().IconList;
    Image2->setPixmap(imagens.value(TDMImg::ImgPrograma).pixmap(48, 48));
    lblLayout = new QLabel(QStringLiteral("Layout 2014 - SAGRES"), painel2);
    lblLayout->setObjectName(QStringLiteral("lblLayout"));
    QFont grande = lblLayout->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.8);
    grande.setBold(true);
    lblLayout->setFont(grande);
    spSair = new TSpeedButton(painel2);
    spSair->setObjectName(QStringLiteral("spSair"));
    spSair->setText(QStringLiteral("Sair"));
    spSair->setIcon(imagens.value(TDMImg::ImgSair));
    spSair->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    spSair->setMinimumSize(64, 56);
    DefineTag(*spSair, 99);
    auto* linha = new QHBoxLayout(painel2);
    linha->setContentsMargins(12, 4, 12, 4);
    linha->addWidget(Image2);
    linha->addSpacing(12);
    linha->addWidget(lblLayout);
    linha->addStretch();
    linha->addWidget(spSair);
    return painel2;
}

QWidget* TFrmPrincipalRR::montaBarra()
{
    Barra = painelLiso(this, "Barra");
    Barra->setFixedWidth(193);
    RzGroupBar1 = new QToolBox(Barra);
    RzGroupBar1->setObjectName(QStringLiteral("RzGroupBar1"));
    DefineTag(*RzGroupBar1, 99);

    struct Botao
    {
        TSpeedButton** destino;
        const char* nome;
        QAction* acao;
        const char* texto; // for the buttons without a command of their own
        TDMImg::Imagem imagem;
    };
    struct Grupo
    {
        const char* titulo;
        std::vector<Botao> botoes;
    };
    const std::vector<Grupo> grupos = {
        {"SAGRES", {{&spGerar, "spGerar", AcSagGerar, nullptr, TDMImg::ImgGerar}}},
        {"Relacionamentos",
         {{&spEntidadeSagres, "spEntidadeSagres", AcRelEntSag, nullptr, TDMImg::ImgEntidades},
          {&spTabelasSAGRES, "spTabelasSAGRES", nullptr, "Relacionamentos SAGRES",
           TDMImg::ImgRelacionamentos}}},
        {"Cadastros",
         {{&spAgentes, "spAgentes", AcCadAgPol, nullptr, TDMImg::ImgAgentes},
          {&spUnidadeOrc, "spUnidadeOrc", AcCadGestUnid, nullptr, TDMImg::ImgGestores},
          {&spOrdenadores, "spOrdenadores", AcCadOrdUnid, nullptr, TDMImg::ImgOrdenadores}}},
        {"Utilitários", {{&spXML, "spXML", AcUtilitarios, nullptr, TDMImg::ImgUtilitarios}}},
        {"MUNICIPAL", {{&spAnexo, "spAnexo", AcMunImpAne, nullptr, TDMImg::ImgAnexos}}},
    };
    const QVector<QIcon>& imagens = TDMImg::daAplicacao().IconList;
    for (const Grupo& grupo : grupos) {
        auto* pagina = new QWidget(RzGroupBar1);
        auto* lista = new QVBoxLayout(pagina);
        lista->setContentsMargins(4, 4, 4, 4);
        for (const Botao& b : grupo.botoes) {
            auto* botao = new TSpeedButton(pagina);
            botao->setObjectName(QLatin1String(b.nome));
            // A command's image is the command's own, so that the button
            // keeps it whenever the command changes (its two-line text).
            if (b.acao) {
                b.acao->setIcon(imagens.value(b.imagem));
                botao->setDefaultAction(b.acao);
            } else {
                botao->setText(QString::fromUtf8(b.texto));
                botao->setIcon(imagens.value(b.imagem));
            }
            botao->setIconSize(QSize(32, 32));
            botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            botao->setMinimumHeight(72);
            botao->setAutoRaise(true);
            DefineTag(*botao, 99);
            lista->addWidget(botao);
            *b.destino = botao;
        }
        lista->addStretch();
        RzGroupBar1->addItem(pagina, QString::fromUtf8(grupo.titulo));
    }

    BitHelp = new QPushButton(imagens.value(TDMImg::ImgAjuda), QString(), Barra);
    BitHelp->setObjectName(QStringLiteral("BitHelp"));
    BitHelp->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    RzURLLabel1 = new QLabel(QStringLiteral("<a href=\"ajuda\">Arquivo de Help</a>"), Barra);
    RzURLLabel1->setObjectName(QStringLiteral("RzURLLabel1"));
    RzURLLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse);

    auto* pe = new QHBoxLayout;
    pe->addWidget(BitHelp);
    pe->addWidget(RzURLLabel1, 1);
    auto* coluna = new QVBoxLayout(Barra);
    coluna->setContentsMargins(2, 2, 2, 2);
    coluna->addWidget(RzGroupBar1, 1);
    coluna->addLayout(pe);
    return Barra;
}

void TFrmPrincipalRR::montaStatus()
{
    const int larguras[3] = {80, 520, 200};
    for (int i = 0; i < 3; ++i) {
        Panels[i] = new QLabel(statusBar());
        Panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i));
        Panels[i]->setMinimumWidth(larguras[i]);
        statusBar()->addWidget(Panels[i], i == 1 ? 1 : 0);
    }
}

// ---- document windows

QWidget* TFrmPrincipalRR::documentoVisivel() const
{
    QMdiSubWindow* visivel = nullptr;
    for (QMdiSubWindow* sub : AreaDocumentos->subWindowList())
        if (sub->widget() && !sub->isHidden())
            visivel = sub;
    if (QMdiSubWindow* ativa = AreaDocumentos->activeSubWindow();
        ativa && ativa->widget() && !ativa->isHidden())
        visivel = ativa;
    return visivel ? visivel->widget() : nullptr;
}

bool TFrmPrincipalRR::recusaDuranteGeracao()
{
    if (!m_opcoes.geracaoAtiva())
        return false;
    Mensagem(QStringLiteral("Há uma geração de arquivos em andamento.") + QuebraLinha() +
                 QStringLiteral("Aguarde o seu término ou cancele-a antes de continuar."),
             TipoMensagem::Informacao);
    return true;
}

bool TFrmPrincipalRR::fechaDocumentoVisivel()
{
    QWidget* documento = documentoVisivel();
    if (!documento)
        return true;
    if (recusaDuranteGeracao())
        return false;
    auto* sub = qobject_cast<QMdiSubWindow*>(documento->parentWidget());
    if (!sub || !sub->close())
        return false;
    atualizaCentro();
    return true;
}

void TFrmPrincipalRR::abreDocumento(QWidget* janela)
{
    setUpdatesEnabled(false);
    QMdiSubWindow* sub = AreaDocumentos->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window of fixed size stands in the middle of the document area;
    // the others fill it.
    if (QLayout* disposicao = sub->layout();
        disposicao && janela->minimumSize() == janela->maximumSize())
        disposicao->setAlignment(janela, Qt::AlignCenter);
    // A document window that closes itself takes its frame with it.
    connect(janela, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
    connect(sub, &QObject::destroyed, this, &TFrmPrincipalRR::atualizaCentro, Qt::QueuedConnection);
    PCenter->hide();
    Fundo->setCurrentWidget(AreaDocumentos);
    janela->show();
    sub->showMaximized();
    setUpdatesEnabled(true);
}

void TFrmPrincipalRR::atualizaCentro()
{
    for (QMdiSubWindow* sub : AreaDocumentos->subWindowList())
        if (sub->widget() && !sub->isHidden())
            return;
    Fundo->setCurrentIndex(0);
    PCenter->show();
}

void TFrmPrincipalRR::closeEvent(QCloseEvent* evento)
{
    if (recusaDuranteGeracao()) {
        evento->ignore();
        return;
    }
    AreaDocumentos->closeAllSubWindows();
    if (!AreaDocumentos->subWindowList().isEmpty()) {
        evento->ignore();
        return;
    }
    FormInterposto<QMainWindow>::closeEvent(evento);
    QCoreApplication::quit();
}

void TFrmPrincipalRR::keyPressEvent(QKeyEvent* evento)
{
    const QWidget* foco = QApplication::focusWidget();
    if (evento->key() == Qt::Key_Escape && !(foco && AreaDocumentos->isAncestorOf(foco))) {
        close();
        return;
    }
    FormInterposto<QMainWindow>::keyPressEvent(evento);
}

} // namespace velta
