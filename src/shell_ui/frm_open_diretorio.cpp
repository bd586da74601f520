#include "shell_ui/frm_open_diretorio.h"

#include "platform/widgets/fundo.h"
#include "platform/widgets/resultado_modal.h"
#include "shell/mensagens.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QVBoxLayout>

namespace velta {

namespace {

const QString kNaoExiste = QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!");

std::optional<QString> perguntaPelaCaixa(QWidget* pai)
{
    bool ok = false;
    const QString nome =
        QInputDialog::getText(pai, QStringLiteral("Nova Pasta"), QStringLiteral("Digite o Nome:"),
                              QLineEdit::Normal, QStringLiteral("Nova Pasta"), &ok);
    if (!ok)
        return std::nullopt;
    return nome;
}

// A name for one new folder: no separator and no step up or in place, so
// that what is typed cannot reach another place of the disk.
bool nomeDePastaValido(const QString& nome)
{
    const QString limpo = nome.trimmed();
    return !limpo.isEmpty() && limpo != u"." && limpo != u".." &&
           !limpo.contains(QLatin1Char('/')) && !limpo.contains(QLatin1Char('\\'));
}

bool pastaExiste(const QString& caminho)
{
    return !caminho.isEmpty() && QFileInfo(caminho).isDir();
}

TRzBitBtn* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new TRzBitBtn(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

} // namespace

QString ComSeparadorFinal(const QString& caminho)
{
    if (caminho.isEmpty() || caminho.endsWith(QLatin1Char('\\')) ||
        caminho.endsWith(QLatin1Char('/')))
        return caminho;
    return caminho + QDir::separator();
}

QString EscolhePasta(QWidget* pai, const QString& atual)
{
    TfrmOpenDiretorio seletor(pai);
    seletor.abreEm(atual);
    MostraModalComFundo(seletor);
    return pastaExiste(seletor.DiretorioSelecionado) ? seletor.DiretorioSelecionado : QString();
}

TfrmOpenDiretorio::TfrmOpenDiretorio(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("frmOpenDiretorio"));
    setWindowTitle(QStringLiteral("Selecione o Diretório"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    resize(460, 480);
    perguntaNomePasta = perguntaPelaCaixa;

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    BitNovaPasta = botao(Panel1, "BitNovaPasta", QStringLiteral("Nova Pasta"));
    BitDeletePasta = botao(Panel1, "BitDeletePasta", QStringLiteral("Deletar Pasta"));
    auto* topo = new QHBoxLayout(Panel1);
    topo->addWidget(BitNovaPasta);
    topo->addWidget(BitDeletePasta);
    topo->addStretch();

    modeloPastas = new QFileSystemModel(this);
    modeloPastas->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    modeloPastas->setRootPath(QString());
    RzShellTree1 = new QTreeView(this);
    RzShellTree1->setObjectName(QStringLiteral("RzShellTree1"));
    RzShellTree1->setModel(modeloPastas);
    for (int coluna = 1; coluna < modeloPastas->columnCount(); ++coluna)
        RzShellTree1->hideColumn(coluna);
    RzShellTree1->header()->hide();

    RzStatusBar1 = new QStatusBar(this);
    RzStatusBar1->setObjectName(QStringLiteral("RzStatusBar1"));
    RzStatusBar1->setSizeGripEnabled(false);

    auto* Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    BitOk = botao(Panel2, "BitOk", QStringLiteral("Selecionar"));
    BitCancelar = botao(Panel2, "BitCancelar", QStringLiteral("Sair"));
    auto* rodape = new QHBoxLayout(Panel2);
    rodape->addStretch();
    rodape->addWidget(BitOk);
    rodape->addWidget(BitCancelar);

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(Panel1);
    coluna->addWidget(RzShellTree1, 1);
    coluna->addWidget(RzStatusBar1);
    coluna->addWidget(Panel2);

    connect(RzShellTree1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmOpenDiretorio::RzShellTree1Change);
    // Folders above the selected one load after it and push it down.
    connect(modeloPastas, &QFileSystemModel::directoryLoaded, this,
            &TfrmOpenDiretorio::mostraSelecionada);
    connect(BitOk, &QPushButton::clicked, this, &TfrmOpenDiretorio::BitOkClick);
    connect(BitCancelar, &QPushButton::clicked, this, &TfrmOpenDiretorio::BitCancelarClick);
    connect(BitNovaPasta, &QPushButton::clicked, this, &TfrmOpenDiretorio::BitNovaPastaClick);
    connect(BitDeletePasta, &QPushButton::clicked, this, &TfrmOpenDiretorio::BitDeletePastaClick);
}

void TfrmOpenDiretorio::selecionaPasta(const QString& caminho)
{
    const QModelIndex indice = modeloPastas->index(caminho);
    if (!indice.isValid()) {
        mostraStatus(caminho);
        return;
    }
    RzShellTree1->setCurrentIndex(indice);
    RzShellTree1->scrollTo(indice);
    mostraStatus(caminho);
}

void TfrmOpenDiretorio::abreEm(const QString& pasta)
{
    QString caminho =
        pasta.trimmed().isEmpty() ? QString() : QFileInfo(pasta.trimmed()).absoluteFilePath();
    while (!caminho.isEmpty() && !QFileInfo(caminho).isDir()) {
        const QString acima = QFileInfo(caminho).path();
        caminho = acima == caminho ? QString() : acima;
    }
    selecionaPasta(caminho.isEmpty() ? QDir::homePath() : QDir::cleanPath(caminho));
}

void TfrmOpenDiretorio::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    mostraSelecionada();
}

// The selected folder in view, as the tree lays out and its folders load.
void TfrmOpenDiretorio::mostraSelecionada()
{
    const QModelIndex atual = RzShellTree1->currentIndex();
    if (atual.isValid())
        RzShellTree1->scrollTo(atual);
}

QString TfrmOpenDiretorio::linhaDeStatus() const
{
    return RzStatusBar1->currentMessage();
}

void TfrmOpenDiretorio::RzShellTree1Change()
{
    mostraStatus(modeloPastas->filePath(RzShellTree1->currentIndex()));
}

void TfrmOpenDiretorio::mostraStatus(const QString& caminho)
{
    RzStatusBar1->showMessage(ComSeparadorFinal(QDir::toNativeSeparators(caminho)));
}

void TfrmOpenDiretorio::BitOkClick()
{
    const QString pasta = linhaDeStatus();
    if (pasta != u"\\" && pastaExiste(pasta)) {
        DiretorioSelecionado = pasta;
        done(mrOk);
        return;
    }
    Mensagem(kNaoExiste, TipoMensagem::Aviso);
}

void TfrmOpenDiretorio::BitCancelarClick()
{
    DiretorioSelecionado.clear();
    done(mrCancel);
}

void TfrmOpenDiretorio::BitNovaPastaClick()
{
    const QString pai = linhaDeStatus();
    if (pai.isEmpty()) {
        Mensagem(kNaoExiste, TipoMensagem::Aviso);
        return;
    }
    const QString nome = perguntaNomePasta(this).value_or(QStringLiteral("Nova Pasta"));
    if (!nomeDePastaValido(nome)) {
        Mensagem(QStringLiteral("Nome de pasta inválido: \"%1\"!").arg(nome), TipoMensagem::Aviso);
        return;
    }
    const QString nova = pai + nome.trimmed();
    if (QFileInfo::exists(nova)) {
        Mensagem(QStringLiteral("Diretório Já Existe!"), TipoMensagem::Aviso);
    } else if (!QDir().mkpath(nova)) {
        Mensagem(QStringLiteral("Não foi possível criar o diretório: %1").arg(nova),
                 TipoMensagem::Erro);
    }
    mostraStatus(pai);
}

void TfrmOpenDiretorio::BitDeletePastaClick()
{
    const QString pasta = linhaDeStatus();
    if (!pastaExiste(pasta)) {
        Mensagem(kNaoExiste, TipoMensagem::Aviso);
        return;
    }
    // Only an empty folder goes; a folder with files stays, silently.
    QDir().rmdir(pasta);
    RzShellTree1Change();
}

} // namespace velta
