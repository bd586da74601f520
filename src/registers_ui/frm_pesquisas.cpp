/*
 * Runs a modal search: the chosen option and the typed text go to a search function, which works
 * on the dataset behind the grid, and the status line is then refreshed from that dataset. The
 * concrete dialogs supply their module's Query1 and its Pesquisa. A caller runs the dialog and,
 * once it is accepted, reads the current row of Query1, so the dialog must still be alive at that
 * moment.
 */
#include "registers_ui/frm_pesquisas.h"

#include "platform/widgets/controles.h"
#include "registers_ui/apoio_cadastro.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace velta {

TelaPesquisa::TelaPesquisa(ConjuntoDm& resultado, const QString& titulo,
                           std::function<void(OpcaoPesquisa, const QString&)> pesquisa,
                           QWidget* parent)
    : TForm(parent), m_resultado(resultado), m_pesquisa(std::move(pesquisa))
{
    setWindowTitle(titulo);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    rgOpcao = CriaGrupoOpcoes(QStringLiteral(" Opções de Pesquisa: "),
                              {QStringLiteral("&1- Código"), QStringLiteral("&2- Começa com"),
                               QStringLiteral("&3- Contém")},
                              1, this, QStringLiteral("rgOpcao"));
    topo->addWidget(rgOpcao);
    edPesquisa = new QLineEdit(this);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    topo->addWidget(edPesquisa, 1);
    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    topo->addWidget(btnPesquisar);
    layout->addLayout(topo);
    Grade = CriaGrade(resultado, kCoresPesquisa, this, QStringLiteral("Grade"),
                      [this] { atualizaStatus(); });
    layout->addWidget(Grade, 1);
    auto* pe = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    m_ok = ok;
    auto* voltar = new QPushButton(QStringLiteral("&Voltar"), this);
    voltar->setObjectName(QStringLiteral("btnVoltar"));
    Status = new QLabel(this);
    pe->addWidget(Status, 1);
    pe->addWidget(ok);
    pe->addWidget(voltar);
    layout->addLayout(pe);
    connect(btnPesquisar, &QPushButton::clicked, this, &TelaPesquisa::Pesquisar);
    connect(edPesquisa, &QLineEdit::returnPressed, this, &TelaPesquisa::Pesquisar);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click goes through the OK button instead of calling accept, so both follow one path
    // and a disabled OK would block both.
    connect(Grade, &QAbstractItemView::doubleClicked, ok, &QPushButton::click);
    // Keys typed in the grid are delivered to the grid, not to the dialog, so Enter has to be
    // caught by a filter.
    Grade->installEventFilter(this);
    // Choosing an option sends the focus back to the edit, ready for typing. The clicked signal is
    // used because it does not fire when code merely checks a button.
    for (QObject* filho : rgOpcao->children()) {
        if (auto* b = qobject_cast<QAbstractButton*>(filho))
            connect(b, &QAbstractButton::clicked, edPesquisa, qOverload<>(&QWidget::setFocus));
    }
    resize(640, 420);
}

void TelaPesquisa::Pesquisar()
{
    // The position of the option is cast straight to OpcaoPesquisa, so the captions in the
    // constructor must stay in the order of the enumerators.
    m_pesquisa(static_cast<OpcaoPesquisa>(rgOpcao->property("itemIndex").toInt()),
               edPesquisa->text());
    atualizaStatus();
    Grade->setFocus();
}

void TelaPesquisa::atualizaStatus()
{
    // A closed dataset shows "Registro 0 de 0" and is not asked for its position; the first of 12
    // rows shows "Registro 1 de 12".
    Status->setText(QStringLiteral(" Registro %1 de %2")
                        .arg(m_resultado.active() ? m_resultado.recNo() : 0)
                        .arg(m_resultado.active() ? m_resultado.recordCount() : 0));
}

void TelaPesquisa::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    // Pesquisar leaves the focus on the grid, so the edit is focused afterwards. With Tag 99 the
    // agent picker stays on the grid and the unit picker returns to the edit; with another Tag
    // nothing is searched and the edit gets the focus.
    const bool pesquisa = Tag(*this) == 99;
    if (pesquisa)
        Pesquisar();
    if (!pesquisa || m_focoNaBusca)
        edPesquisa->setFocus();
}

bool TelaPesquisa::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Grade && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true keeps the
        // grid from handling the key too.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            m_ok->click();
            return true;
        }
    }
    return TForm::eventFilter(objeto, evento);
}

// ComModulo is the first base, so DM already exists when its Query1 is passed to TelaPesquisa.
// Changing the order of the bases would hand over a reference into an unbuilt module.
TFrmPesqAgentePublico::TFrmPesqAgentePublico(Tdm& dm, QWidget* parent)
    : ComModulo(dm), TelaPesquisa(
                         DM.Query1, QStringLiteral("Pesquisa de Agentes Políticos"),
                         [this](OpcaoPesquisa o, const QString& t) { DM.Pesquisa(o, t); }, parent),
      Query1(DM.Query1)
{
    setObjectName(QStringLiteral("FrmPesqAgentePublico"));
    DefineColunas(*Grade, {{QStringLiteral("CODIGO"), QStringLiteral("COD")},
                           {QStringLiteral("CPF")},
                           {QStringLiteral("NOME")},
                           {QStringLiteral("TIPO")}});
}

TFrmPesqUnidadeOrc::TFrmPesqUnidadeOrc(Tdm& dm, QWidget* parent)
    : ComModulo(dm), TelaPesquisa(
                         DM.Query1, QStringLiteral("Pesquisa Unidade Orçamentária"),
                         [this](OpcaoPesquisa o, const QString& t) { DM.Pesquisa(o, t); }, parent),
      Query1(DM.Query1)
{
    setObjectName(QStringLiteral("FrmPesqUnidadeOrc"));
    DefineColunas(*Grade, {{QStringLiteral("UNIDADE")},
                           {QStringLiteral("NOME"), QStringLiteral("DESCRIÇÃO DA UNIDADE")}});
    m_focoNaBusca = true;
}

} // namespace velta
