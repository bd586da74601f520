#include "annexes_ui/frm_localiza_despesa.h"

#include "data/dm.h"
#include "platform/widgets/controles.h"
#include "statements_ui/grade_consulta.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velta {

QPointer<TFrmLocalizadespesa> FrmLocalizadespesa;

namespace {

// A mask as the suite writes it ("99999;1;_": digits, literals kept, the
// blank character) as an edit's input mask: each position takes a digit,
// none is required.
QString mascaraDoEdit(const QString& mascara)
{
    if (mascara.isEmpty())
        return {};
    const QStringList partes = mascara.split(u';');
    QString m = partes.value(0);
    m.replace(u'9', u'0');
    const QString branco = partes.value(2);
    return branco.isEmpty() ? m : m + u';' + branco.left(1);
}

QToolButton* navegacao(QWidget* pai, Qt::ArrowType seta, const char* dica, const char* nome)
{
    auto* b = new QToolButton(pai);
    b->setArrowType(seta);
    b->setToolTip(QString::fromUtf8(dica));
    b->setObjectName(QLatin1String(nome));
    return b;
}

bool ehEnter(const QEvent* evento)
{
    const int tecla = static_cast<const QKeyEvent*>(evento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

} // namespace

TFrmLocalizadespesa::TFrmLocalizadespesa(Tdm& dm, QWidget* parent)
    : TForm(parent), cdsLocaliza(m_dados.cdsLocaliza), Tag(m_dados.Tag), m_dados(dm)
{
    setObjectName(QStringLiteral("FrmLocalizadespesa"));
    setWindowTitle(QStringLiteral("   LOCALIZAR..."));

    auto* grupo = new QGroupBox(QStringLiteral("Localizar por"), this);
    editcodigo = new QLineEdit(grupo);
    editcodigo->setObjectName(QStringLiteral("editcodigo"));
    Editnome = new QLineEdit(grupo);
    Editnome->setObjectName(QStringLiteral("Editnome"));
    auto* campos = new QHBoxLayout;
    campos->addWidget(new QLabel(QStringLiteral("Código"), grupo));
    campos->addWidget(editcodigo);
    campos->addWidget(new QLabel(QStringLiteral("OU"), grupo));
    campos->addWidget(new QLabel(QStringLiteral("Descrição"), grupo));
    campos->addWidget(Editnome, 1);
    auto* caixa = new QVBoxLayout(grupo);
    caixa->addLayout(campos);
    caixa->addWidget(new QLabel(
        QStringLiteral("(Digite ponto e vingula antes da palavra a ser pesquisada ( ;palavra)"),
        grupo));

    gridpesquisa = CriaGradeConsulta(cdsLocaliza, {}, this, QStringLiteral("gridpesquisa"));
    gridpesquisa->setWordWrap(false);
    BtnPrimeiro = navegacao(this, Qt::UpArrow, "Primeiro Registro", "BtnPrimeiro");
    BtnAnterior = navegacao(this, Qt::LeftArrow, "Registro Anterior", "BtnAnterior");
    BtnProximo = navegacao(this, Qt::RightArrow, "Próximo Registro", "BtnProximo");
    BtnUltimo = navegacao(this, Qt::DownArrow, "Último Registro", "BtnUltimo");
    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnConfirmar->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);

    auto* pe = new QHBoxLayout;
    for (QToolButton* b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
        pe->addWidget(b);
    pe->addWidget(
        new QLabel(QStringLiteral("Clique sobre o titulo da coluna que deseja ordenar"), this), 1);
    pe->addWidget(BtnConfirmar);
    pe->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addWidget(gridpesquisa, 1);
    layout->addLayout(pe);
    resize(620, 420);

    connect(BtnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(gridpesquisa, &QAbstractItemView::doubleClicked, BtnConfirmar, &QPushButton::click);
    connect(gridpesquisa->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid() && cdsLocaliza.active() &&
                    atual.row() < cdsLocaliza.recordCount())
                    cdsLocaliza.setRecNo(atual.row() + 1);
            });
    // a sorted list starts at its first row
    connect(gridpesquisa->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        if (cdsLocaliza.active() && !cdsLocaliza.isEmpty()) {
            cdsLocaliza.first();
            SelecionaAtual(*gridpesquisa, cdsLocaliza);
        }
    });
    connect(BtnPrimeiro, &QToolButton::clicked, this, [this] { navega(&ClientDataSet::first); });
    connect(BtnAnterior, &QToolButton::clicked, this, [this] { navega(&ClientDataSet::prior); });
    connect(BtnProximo, &QToolButton::clicked, this, [this] { navega(&ClientDataSet::next); });
    connect(BtnUltimo, &QToolButton::clicked, this, [this] { navega(&ClientDataSet::last); });
    for (QWidget* w : std::initializer_list<QWidget*>{editcodigo, Editnome, gridpesquisa})
        w->installEventFilter(this);
}

TFrmLocalizadespesa::~TFrmLocalizadespesa() = default;

void TFrmLocalizadespesa::navega(void (ClientDataSet::*passo)())
{
    if (!cdsLocaliza.active())
        return;
    (cdsLocaliza.*passo)();
    SelecionaAtual(*gridpesquisa, cdsLocaliza);
}

QString TFrmLocalizadespesa::codigoDigitado() const
{
    if (editcodigo->inputMask().isEmpty())
        return editcodigo->text();
    // the positions not typed show the mask's blank character
    const QString branco = m_dados.Mascara.section(u';', 2, 2).left(1);
    QString t = editcodigo->displayText();
    if (!branco.isEmpty())
        t.replace(branco, QStringLiteral(" "));
    return t;
}

QString TFrmLocalizadespesa::Escolhido(const QString& campo) const
{
    if (!cdsLocaliza.active() || cdsLocaliza.isEmpty())
        return {};
    return cdsLocaliza.fieldByName(campo).asString();
}

void TFrmLocalizadespesa::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    editcodigo->setInputMask(mascaraDoEdit(m_dados.Mascara));
    m_dados.Ativa();
    gridpesquisa->resizeColumnsToContents();
    SelecionaAtual(*gridpesquisa, cdsLocaliza);
    editcodigo->setFocus();
    editcodigo->setCursorPosition(0);
}

void TFrmLocalizadespesa::done(int resultado)
{
    // the row confirmed is the grid's current one
    if (resultado == QDialog::Accepted && cdsLocaliza.active()) {
        const QModelIndex atual = gridpesquisa->currentIndex();
        if (atual.isValid() && atual.row() < cdsLocaliza.recordCount())
            cdsLocaliza.setRecNo(atual.row() + 1);
    }
    TForm::done(resultado);
}

bool TFrmLocalizadespesa::eventFilter(QObject* objeto, QEvent* evento)
{
    const bool edit = objeto == editcodigo || objeto == Editnome;
    if (edit && evento->type() == QEvent::KeyPress && ehEnter(evento)) {
        gridpesquisa->setFocus();
        return true;
    }
    if (edit && evento->type() == QEvent::KeyRelease && !ehEnter(evento)) {
        if (objeto == editcodigo) {
            const QSignalBlocker b(Editnome);
            Editnome->clear();
            m_dados.ProcuraCodigo(codigoDigitado());
        } else {
            const QSignalBlocker b(editcodigo);
            editcodigo->clear();
            m_dados.ProcuraNome(Editnome->text());
        }
        SelecionaAtual(*gridpesquisa, cdsLocaliza);
        return false;
    }
    if (objeto == gridpesquisa && evento->type() == QEvent::KeyPress && ehEnter(evento)) {
        BtnConfirmar->click();
        return true;
    }
    return TForm::eventFilter(objeto, evento);
}

std::optional<QString> LocalizaUnidadeDespesa(Tdm& dm, QWidget* dono, const QString& campo,
                                              const QString& poder, const QString& orgao)
{
    TFrmLocalizadespesa tela(dm, dono);
    tela.dados().PreparaCampo(campo, poder, orgao);
    if (tela.exec() != QDialog::Accepted || !tela.cdsLocaliza.active() ||
        tela.cdsLocaliza.isEmpty())
        return std::nullopt;
    return tela.Escolhido(campo.trimmed().toUpper());
}

} // namespace velta
