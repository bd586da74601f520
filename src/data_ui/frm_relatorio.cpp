/*
 * Shows a report's stored layouts in a grid beside a page preview and turns clicks into calls on
 * the TGerenciadorLayout it owns. Commands go through executa, which hands errors to the
 * application's handler. The manager receives this window as its ITelaGerenciadorLayout, and those
 * overrides are its way back to the screen: they ask for names and files, open the editor, refill
 * the grid and draw a layout. The first load waits for the window to be shown, and m_preenchendo
 * keeps a refill of the grid from being taken for a choice by the user.
 */
#include "data_ui/frm_relatorio.h"

#include "data/relatorio.h"
#include "data_ui/frm_editor_layout.h"
#include "data_ui/grade_layouts.h"
#include "platform/report/engine.h"
#include "platform/report/report_error.h"
#include "platform/report_ui/preview.h"
#include "platform/widgets/controles.h"
#include "platform/widgets/edicao.h"
#include "platform/widgets/form_base.h"
#include "platform/widgets/fundo.h"
#include "shell/app_exception.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velta {

namespace {

// The zoom the viewer draws at, whatever mode it is in.
int percentual(const report::ReportPreview& visualizacao)
{
    // Pixels per millimetre times 25.4 gives pixels per inch, and the ratio to the screen's
    // logical DPI is the zoom. At 96 DPI, 7.56 pixels per mm is about 192 per inch, so 200.
    return qRound(visualizacao.pixelsPerMm() * 25.4 / visualizacao.logicalDpiX() * 100);
}

TRzBitBtn* botao(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new TRzBitBtn(texto, pai);
    b->setObjectName(nome);
    return b;
}

} // namespace

// Both reports are held by reference and must outlive the window. The manager gets *this before
// any widget exists, so the screen overrides cannot be used until the constructor body has run.
TFRelatorio::TFRelatorio(TdmRelatorios& dmRelatorios, const QString& Formulario_,
                         const QString& Arquivo_, TRelatorio& Relatorio_, TRelatorio& Rel_Original_,
                         QWidget* parent)
    : TForm(parent), Formulario(Formulario_), Arquivo(Arquivo_), Relatorio(Relatorio_),
      Rel_Original(Rel_Original_), m_gerenciador(std::make_unique<TGerenciadorLayout>(
                                       dmRelatorios, *this, Formulario_, Relatorio_, Rel_Original_))
{
    setObjectName(QStringLiteral("FRelatorio"));
    setWindowTitle(QStringLiteral("KOVA 8.0"));
    setModal(true);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(new PainelTitulo(QStringLiteral("   GERENCIADOR DE RELATÓRIOS"), this));

    auto* comandos = new QHBoxLayout;
    BtnIncluir = botao(QStringLiteral("Incluir"), QStringLiteral("BtnIncluir"), this);
    BtnAlterar = botao(QStringLiteral("Alterar"), QStringLiteral("BtnAlterar"), this);
    BtnExcluir = botao(QStringLiteral("Excluir"), QStringLiteral("BtnExcluir"), this);
    BtnPadrao = botao(QStringLiteral("Padrão"), QStringLiteral("BtnPadrao"), this);
    BtnOriginal = botao(QStringLiteral("Original"), QStringLiteral("BtnOriginal"), this);
    BtnOpcoes = botao(QStringLiteral("Opções"), QStringLiteral("BtnOpcoes"), this);
    BtnOk = botao(QStringLiteral("Ok"), QStringLiteral("BtnOk"), this);
    BtnSair = botao(QStringLiteral("Sair"), QStringLiteral("BtnSair"), this);
    for (TRzBitBtn* b :
         {BtnIncluir, BtnAlterar, BtnExcluir, BtnPadrao, BtnOriginal, BtnOpcoes, BtnOk, BtnSair})
        comandos->addWidget(b);
    comandos->addStretch();
    principal->addLayout(comandos);

    mnuOpcoes = new QMenu(this);
    mnuOpcoes->addAction(QStringLiteral("Renomear"), this,
                         [this] { executa(&TGerenciadorLayout::Renomear); });
    mnuOpcoes->addAction(QStringLiteral("Copiar"), this,
                         [this] { executa(&TGerenciadorLayout::Copiar); });
    mnuOpcoes->addAction(QStringLiteral("Salvar em Arquivo"), this,
                         [this] { executa(&TGerenciadorLayout::SalvarEmArquivo); });
    mnuOpcoes->addAction(QStringLiteral("Carregar de Arquivo"), this,
                         [this] { executa(&TGerenciadorLayout::CarregarDeArquivo); });

    auto* corpo = new QHBoxLayout;
    auto* lista = new QVBoxLayout;
    lista->addWidget(new QLabel(QStringLiteral("Selecione o Relatório Abaixo"), this));
    grdRelatorios = CriaGradeLayouts({QStringLiteral("Nome do Relatório"),
                                      QStringLiteral("Data/Hora"), QStringLiteral("Padrão")},
                                     this);
    lista->addWidget(grdRelatorios);
    corpo->addLayout(lista, 2);

    auto* painelVisualizacao = new QVBoxLayout;
    visualizacao = new report::ReportPreview(this);
    visualizacao->setContinuous(false);
    visualizacao->setZoom(report::ZoomMode::PageWidth);
    painelVisualizacao->addWidget(visualizacao, 1);
    auto* barraVisualizacao = new QHBoxLayout;
    BtnCancelar =
        botao(QStringLiteral("Cancelar"), QStringLiteral("BtnCancelarVisualizacao"), this);
    BtnZoomMais = botao(QStringLiteral("+"), QStringLiteral("BtnZoomMais"), this);
    BtnZoomMenos = botao(QStringLiteral("-"), QStringLiteral("BtnZoomMenos"), this);
    for (TRzBitBtn* b : {BtnCancelar, BtnZoomMais, BtnZoomMenos})
        barraVisualizacao->addWidget(b);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    barraVisualizacao->addWidget(lblStatus, 1);
    painelVisualizacao->addLayout(barraVisualizacao);
    // The stretches 2 and 3 share the width between list and preview: of 1000 pixels to divide,
    // about 400 go to the list and 600 to the preview.
    corpo->addLayout(painelVisualizacao, 3);
    principal->addLayout(corpo, 1);

    connect(BtnIncluir, &QPushButton::clicked, this,
            [this] { executa(&TGerenciadorLayout::Incluir); });
    connect(BtnAlterar, &QPushButton::clicked, this,
            [this] { executa(&TGerenciadorLayout::Alterar); });
    connect(BtnExcluir, &QPushButton::clicked, this,
            [this] { executa(&TGerenciadorLayout::Excluir); });
    connect(BtnPadrao, &QPushButton::clicked, this,
            [this] { executa(&TGerenciadorLayout::Padrao); });
    connect(BtnOriginal, &QPushButton::clicked, this,
            [this] { executa(&TGerenciadorLayout::Original); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { executa(&TGerenciadorLayout::Ok); });
    // Closes the window without going through the manager, unlike BtnOk, which runs its Ok
    // command.
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::accept);
    // popup() takes screen coordinates, so the button's lower left corner is mapped to them and
    // the menu opens just beneath it.
    connect(BtnOpcoes, &QPushButton::clicked, this,
            [this] { mnuOpcoes->popup(BtnOpcoes->mapToGlobal(QPoint(0, BtnOpcoes->height()))); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { cancelaVisualizacao(); });
    connect(BtnZoomMais, &QPushButton::clicked, this, [this] { mudaZoom(5); });
    connect(BtnZoomMenos, &QPushButton::clicked, this, [this] { mudaZoom(-5); });
    // Moving by mouse or keyboard both arrive here, since the signal follows the current cell.
    // Refilling and selectRow can move it too, and without the flag atualizaTela would call
    // Seleciona again from inside its own refresh.
    connect(grdRelatorios, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (!m_preenchendo)
            ExecutaComTratador([this, linha] { m_gerenciador->Seleciona(linha); });
    });
    connect(grdRelatorios, &QTableWidget::cellDoubleClicked, this,
            [this] { executa(&TGerenciadorLayout::Alterar); });
    connect(visualizacao, &report::ReportPreview::currentPageChanged, this,
            [this] { mostraStatus(); });
    resize(1100, 700);
}

TFRelatorio::~TFRelatorio() = default;

void TFRelatorio::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. Skipping them keeps the list from being reloaded each time; a show asked for by the
    // program does load it.
    if (!evento->spontaneous())
        ExecutaComTratador([this] { m_gerenciador->Atualiza(); });
}

void TFRelatorio::executa(void (TGerenciadorLayout::*comando)())
{
    // The pointer is taken with get() because unique_ptr has no ->* operator.
    ExecutaComTratador([this, comando] { (m_gerenciador.get()->*comando)(); });
}

// Brings the grid, its selection and the enabled state of the controls in line with the manager.
// The order matters: rows must exist before one can be selected, and the viewer's buttons are
// enabled last so that neither editing state leaves them disabled.
void TFRelatorio::atualizaTela()
{
    m_preenchendo = true;
    PreencheGradeLayouts(*grdRelatorios, m_gerenciador->linhas());
    const int selecionada = m_gerenciador->selecionada();
    if (selecionada >= 0)
        grdRelatorios->selectRow(selecionada);
    else
        grdRelatorios->clearSelection();
    m_preenchendo = false;
    if (m_gerenciador->editando())
        HabilitaEdicao(*this);
    else
        DesabilitaEdicao(*this);
    // The viewer's buttons serve in both states.
    for (TRzBitBtn* b : {BtnCancelar, BtnZoomMais, BtnZoomMenos})
        b->setEnabled(true);
}

// A null report empties the preview. A ReportError is dealt with here, so a layout that cannot be
// drawn can still be selected and worked on; other exceptions travel on to the caller.
void TFRelatorio::visualiza(TRelatorio* relatorio)
{
    if (!relatorio) {
        visualizacao->setDocument(nullptr);
        lblStatus->clear();
        return;
    }
    try {
        visualizacao->setDocument(
            std::make_shared<const report::Document>(report::render(relatorio->relatorio())));
        // Must follow setDocument, because the status is read back from the viewer's current
        // document.
        mostraStatus();
    } catch (const report::ReportError& e) {
        // Drops the previous picture, so the error text does not stand under a drawing of another
        // layout.
        visualizacao->setDocument(nullptr);
        lblStatus->setText(e.message());
    }
}

void TFRelatorio::mostraStatus()
{
    const report::Document* d = visualizacao->document();
    if (!d) {
        lblStatus->clear();
        return;
    }
    // Pages count from 0 in the viewer and from 1 on screen: page 0 of 3 at full size reads
    // "Página 1 de 3 - Zoom 100%". The last % is literal, as no digit follows it.
    lblStatus->setText(QStringLiteral("Página %1 de %2 - Zoom %3%")
                           .arg(visualizacao->currentPage() + 1)
                           .arg(d->pageCount())
                           .arg(percentual(*visualizacao)));
}

void TFRelatorio::cancelaVisualizacao()
{
    visualizacao->setDocument(nullptr);
    // Set after the document is dropped, so that a page change signalled by that step cannot blank
    // the text through mostraStatus.
    lblStatus->setText(QStringLiteral("Visualização Cancelada"));
}

// Starts from the scale really drawn, so the first press leaves page-width mode without a jump: a
// page fitted at 87% goes to 92 with a step of 5. The result stays within 10 to 400, so 398 plus 5
// gives 400.
void TFRelatorio::mudaZoom(int passo)
{
    visualizacao->setZoom(report::ZoomMode::Percent,
                          std::clamp(percentual(*visualizacao) + passo, 10, 400));
    mostraStatus();
}

std::optional<QString> TFRelatorio::perguntaTexto(const QString& titulo, const QString& rotulo,
                                                  const QString& inicial)
{
    bool ok = false;
    const QString texto =
        QInputDialog::getText(this, titulo, rotulo, QLineEdit::Normal, inicial, &ok);
    // Cancelling gives nullopt, which keeps it distinct from an empty text that was confirmed.
    if (!ok)
        return std::nullopt;
    return texto;
}

void TFRelatorio::editaLayout(TRelatorio& relatorio)
{
    TFEditorLayout editor(relatorio, this);
    editor.showMaximized();
    // Blocks until the editor closes, so the changes made in place are complete on return. The
    // dialog's result is not read.
    editor.exec();
}

QString TFRelatorio::arquivoParaSalvar(const QString& filtro, const QString& proposto)
{
    // A cancelled dialog yields an empty string, not a nullopt as in perguntaTexto;
    // arquivoParaAbrir does the same.
    return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar em Arquivo"), proposto,
                                        filtro);
}

QString TFRelatorio::arquivoParaAbrir(const QString& filtro)
{
    return QFileDialog::getOpenFileName(this, QStringLiteral("Carregar de Arquivo"), QString(),
                                        filtro);
}

void AbreGerenciadorLayout(TdmRelatorios& dmRelatorios, const QString& Formulario,
                           const QString& Arquivo, TRelatorio& Relatorio, TRelatorio& Rel_Original)
{
    // The window and its manager live on the stack and end with this call.
    TFRelatorio FRelatorio(dmRelatorios, Formulario, Arquivo, Relatorio, Rel_Original);
    MostraModalComFundo(FRelatorio);
}

} // namespace velta
