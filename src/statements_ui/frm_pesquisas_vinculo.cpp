/*
 * Holds three pickers that share one pattern: a dataset kept by m_dados, a list or tree over it,
 * and an OK result after which the opener reads the current row. The first lists entity groups,
 * the second shows links as a tree of groups and codes, and the third searches bank accounts by
 * several criteria. The third uses the second: its link button, or a group or code that does not
 * exist, opens the tree and copies the chosen pair back. Data is loaded when a window is shown,
 * not when it is built.
 */
#include "statements_ui/frm_pesquisas_vinculo.h"

#include "data/dm.h"
#include "platform/dataset/field.h"
#include "shell/mensagens.h"
#include "shell/utilitarios.h"
#include "statements_ui/grade_consulta.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace velta {

namespace {

// The bank accounts' amounts.
const QString kMascaraValor = QStringLiteral("#,0.00;-#,0.00");

// The caption is decoded as UTF-8 so that it may hold accented letters; the object name is read as
// Latin-1 and should stay plain ASCII. The parent owns the button.
QPushButton* botao(QWidget* pai, const char* texto, const char* nome)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// The pickers' colours of the registers.
CoresConsulta coresDosPickers()
{
    CoresConsulta c;
    c.impar = CorDaSuite(15134703);
    c.par = CorDaSuite(15726583);
    c.selecionada = CorDaSuite(10280695);
    return c;
}

QString mensagemSemCodigo(const QString& grupo, const QString& codigo)
{
    return QStringLiteral("Não existem vinculos iniciando com grupo \"") + grupo +
           QStringLiteral("\" and subgrupo iniciando com \"") + codigo + u'"';
}

} // namespace

TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(Tdm& dm, QWidget* parent)
    : TForm(parent), cdsLocGrupo(m_dados.cdsLocGrupo), m_dados(dm)
{
    setObjectName(QStringLiteral("FLocalizaEmpGrupo"));
    setWindowTitle(QStringLiteral("Entidades Contábeis Grupo"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("   PESQUISA GRUPO DE ENTIDADES CONTÁBEIS"), this));
    Grade = CriaGradeConsulta(cdsLocGrupo,
                              {{QStringLiteral("GRUPO"), QStringLiteral("Grupo")},
                               {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
                              this, QStringLiteral("Grade"));
    layout->addWidget(Grade, 1);
    auto* botoes = new QHBoxLayout;
    BtnOk = botao(this, "&Confirmar", "BtnOk");
    BtnCancel = botao(this, "Cancela&r", "BtnCancel");
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    layout->addLayout(botoes);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Double clicks press the button instead of accepting directly, so both ways of confirming
    // stay the same.
    connect(Grade, &QAbstractItemView::doubleClicked, BtnOk, &QPushButton::click);
    resize(480, 360);
}

TFLocalizaEmpGrupo::~TFLocalizaEmpGrupo() = default;

void TFLocalizaEmpGrupo::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    setWindowTitle(QStringLiteral("Diário Razão (") + VersaoExe() + u')');
    // The groups are read on each showing, so a reused window does not present an old list.
    m_dados.Abre();
}

TFrmPesquisaVinculo::TFrmPesquisaVinculo(Tdm& dm, QWidget* parent)
    : TForm(parent), cdsLocVinculo(m_dados.cdsLocVinculo), m_dados(dm)
{
    setObjectName(QStringLiteral("FrmPesquisaVinculo"));
    setWindowTitle(QStringLiteral("Pesquisa de Vínculos"));
    auto* layout = new QVBoxLayout(this);
    Arvore = new QTreeWidget(this);
    Arvore->setObjectName(QStringLiteral("Arvore"));
    Arvore->setHeaderHidden(true);
    DefineTag(*Arvore, 99);
    QPalette paleta = Arvore->palette();
    paleta.setColor(QPalette::Base, CorDaSuite(0xE6EFEF));
    paleta.setColor(QPalette::Highlight, CorDaSuite(0x9CDEF7));
    paleta.setColor(QPalette::HighlightedText, Qt::black);
    Arvore->setPalette(paleta);
    Arvore->installEventFilter(this);
    layout->addWidget(Arvore, 1);
    auto* pe = new QHBoxLayout;
    chFicha = new QCheckBox(QStringLiteral("Só Vinculos com ficha ou conta"), this);
    chFicha->setObjectName(QStringLiteral("chFicha"));
    chFicha->setChecked(true);
    BtnOk = botao(this, "Ok", "BtnOk");
    BtnOk->setDefault(true);
    BtnVoltar = botao(this, "Voltar", "BtnVoltar");
    pe->addWidget(chFicha);
    pe->addStretch();
    pe->addWidget(BtnOk);
    pe->addWidget(BtnVoltar);
    layout->addLayout(pe);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(chFicha, &QCheckBox::clicked, this, [this] {
        CARREGA();
        Arvore->setFocus();
    });
    // A group cannot be picked itself, so clicking one moves on to its first code. That change of
    // current item triggers PEGA(), which positions the dataset.
    connect(Arvore, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->childCount() > 0)
            Arvore->setCurrentItem(item->child(0));
    });
    connect(Arvore, &QTreeWidget::currentItemChanged, this, [this] { PEGA(); });
    connect(Arvore, &QTreeWidget::itemDoubleClicked, BtnOk, &QPushButton::click);
    resize(520, 480);
}

TFrmPesquisaVinculo::~TFrmPesquisaVinculo() = default;

void TFrmPesquisaVinculo::CARREGA()
{
    // Clearing the tree changes the current item, and PEGA() would then run with none and show its
    // warning in the middle of a reload. The blocker holds back the tree's signals until this
    // method returns.
    const QSignalBlocker bloqueio(Arvore);
    m_dados.CARREGA(chFicha->isChecked());
    Arvore->clear();
    QFont negrito(QStringLiteral("Arial"));
    negrito.setBold(true);
    // Builds two levels: each group becomes a top-level item and its codes become children. PEGA()
    // relies on this shape to tell a group from a code.
    for (const NoVinculo& grupo : m_dados.Arvore()) {
        auto* no = new QTreeWidgetItem(Arvore, {grupo.texto});
        no->setBackground(0, CorDaSuite(7561779));
        no->setForeground(0, Qt::white);
        no->setFont(0, negrito);
        for (const NoVinculo& codigo : grupo.filhos)
            new QTreeWidgetItem(no, {codigo.texto});
    }
    // PEGA() looks at the row displayed above a code, and itemAbove works only on rows that are on
    // view, so the groups are opened after each load.
    Arvore->expandAll();
}

// Positions the dataset on the link selected in the tree, working from the displayed texts. These
// must keep their fixed layout: the group in the first three characters of a row and the code in
// three characters after one separator.
void TFrmPesquisaVinculo::PEGA()
{
    QTreeWidgetItem* item = Arvore->currentItem();
    if (!item) {
        // The warning is kept for a window the user can see; with a hidden one, having no current
        // item is passed over silently.
        if (isVisible()) {
            MensagemComTitulo(
                QStringLiteral("Atenção"),
                QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!"),
                TipoMensagem::Aviso);
            Arvore->setFocus();
        }
        return;
    }
    // Groups, and top-level items without codes, do not move the dataset, so it stays on the row
    // it had.
    if (item->childCount() > 0 || !item->parent())
        return;
    // The row above is either the group heading or the previous code, and the group is read from
    // its first three characters. With "110 A" above "110.000 B", the call becomes Localiza("110",
    // "000").
    QTreeWidgetItem* acima = Arvore->itemAbove(item);
    const QString grupo = acima ? acima->text(0).left(3) : QString();
    const QString codigo = item->text(0).mid(4, 3);
    // A text too short to give both parts is ignored and the dataset is not moved.
    if (!grupo.isEmpty() && !codigo.isEmpty())
        m_dados.Localiza(grupo, codigo);
}

void TFrmPesquisaVinculo::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    CARREGA();
    Arvore->setFocus();
}

// ActivationChange arrives both on gaining and on losing activation, so isActiveWindow() limits
// the reload to the first case. The tree is rebuilt each time, so the item selected before
// switching away is not kept.
void TFrmPesquisaVinculo::changeEvent(QEvent* evento)
{
    TForm::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
        CARREGA();
        Arvore->setFocus();
    }
}

// Enter in the tree confirms through the Ok button and is consumed here, so the tree does not act
// on it as well.
bool TFrmPesquisaVinculo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Arvore && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            BtnOk->click();
            return true;
        }
    }
    return TForm::eventFilter(objeto, evento);
}

TFrmpesqconta::TFrmpesqconta(Tdm& dm, const QString& codEmp, QWidget* parent)
    : TForm(parent), cdsLocDescon(m_dados.cdsLocDescon), CodEmp(m_dados.CodEmp), m_dm(dm),
      m_dados(dm, codEmp)
{
    setObjectName(QStringLiteral("Frmpesqconta"));
    setWindowTitle(QStringLiteral("Pesquisa de contas"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("PREENCHA O CAMPO DESEJADO E PRESSIONE <ENTER> PARA "
                                  "LOCALIZAR OU CLIQUE NO BOTÃO <PROCURAR>"),
                   this));
    // All the criteria fields are built here with a length limit and the event filter, so Enter in
    // any of them starts a search.
    const auto edit = [this](const char* nome, int maximo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(maximo);
        e->installEventFilter(this);
        return e;
    };
    auto* campos = new QHBoxLayout;
    const auto rotulado = [this, campos](const char* texto, QWidget* w) {
        auto* coluna = new QVBoxLayout;
        coluna->addWidget(new QLabel(QString::fromUtf8(texto), this));
        coluna->addWidget(w);
        campos->addLayout(coluna);
    };
    edConta = edit("edConta", 16);
    edRecurso = edit("edRecurso", 20);
    edBanco = edit("edBanco", 3);
    edPatrimonial = edit("edPatrimonial", 6);
    rotulado("N Conta", edConta);
    rotulado("Recurso", edRecurso);
    rotulado("N Banco", edBanco);
    rotulado("Cod Patrim.", edPatrimonial);
    ckTipos = new QListWidget(this);
    ckTipos->setObjectName(QStringLiteral("ckTipos"));
    ckTipos->setMaximumHeight(70);
    ckTipos->installEventFilter(this);
    // These entries last only until the first showing, when showEvent() replaces them with the
    // types m_dados returns.
    for (const char* t : {"FM", "FO", "EI", "EF"}) {
        auto* item = new QListWidgetItem(QLatin1String(t), ckTipos);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    campos->addWidget(ckTipos);
    layout->addLayout(campos);
    auto* vinculo = new QHBoxLayout;
    vinculo->addWidget(new QLabel(QStringLiteral("Vinc Receita/Despesa"), this));
    edGrupo = edit("edGrupo", 3);
    edCodigo = edit("edCodigo", 3);
    btnVinculo = botao(this, "...", "btnVinculo");
    btnVinculo->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
    lblGrupo = new QLabel(this);
    lblCodigo = new QLabel(this);
    vinculo->addWidget(new QLabel(QStringLiteral("Grupo"), this));
    vinculo->addWidget(edGrupo);
    vinculo->addWidget(new QLabel(QStringLiteral("Codigo"), this));
    vinculo->addWidget(edCodigo);
    vinculo->addWidget(btnVinculo);
    vinculo->addWidget(lblGrupo);
    vinculo->addWidget(lblCodigo, 1);
    layout->addLayout(vinculo);
    Grade = CriaGradeConsulta(cdsLocDescon,
                              {{QStringLiteral("BANCO"), QStringLiteral("BANCO")},
                               {QStringLiteral("CONTA"), QStringLiteral("CONTA")},
                               {QStringLiteral("RECUR"), QStringLiteral("RECUR")},
                               {QStringLiteral("DEBIT"), QStringLiteral("DEBIT")},
                               {QStringLiteral("CREDI"), QStringLiteral("CREDI")},
                               {QStringLiteral("SALDO"), QStringLiteral("SALDO")},
                               {QStringLiteral("BALCO"), QStringLiteral("BALCO")},
                               {QStringLiteral("TIPO"), QStringLiteral("TIPO")},
                               {QStringLiteral("VINGRUPO"), QStringLiteral("VINGRUPO")},
                               {QStringLiteral("VINCODIGO"), QStringLiteral("VINCODIGO")}},
                              this, QStringLiteral("Grade"), coresDosPickers(), {},
                              [this](const QString& campo) {
                                  // Sorting changes the order of the rows under the grid, so the
                                  // selection is renewed from the dataset afterwards, as it is
                                  // after a search.
                                  m_dados.Ordena(campo);
                                  SelecionaAtual(*Grade, cdsLocDescon);
                              },
                              {{QStringLiteral("DEBIT"), kMascaraValor},
                               {QStringLiteral("CREDI"), kMascaraValor},
                               {QStringLiteral("SALDO"), kMascaraValor},
                               {QStringLiteral("SALDOINICIAL"), kMascaraValor}});
    Grade->installEventFilter(this);
    layout->addWidget(Grade, 1);
    auto* botoes = new QHBoxLayout;
    btnProcurar = botao(this, "&Procurar", "btnProcurar");
    BtnOk = botao(this, "&Ok", "BtnOk");
    BtnNovo = botao(this, "&Novo", "BtnNovo");
    BtnNovo->setToolTip(QStringLiteral("Cadastrar Nova Conta Corrente"));
    BtnVoltar = botao(this, "&Voltar", "BtnVoltar");
    botoes->addWidget(btnProcurar);
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnNovo);
    botoes->addWidget(BtnVoltar);
    layout->addLayout(botoes);
    connect(btnProcurar, &QPushButton::clicked, this, &TFrmpesqconta::Procurar);
    // Confirma() must finish before accept() gives control back to the opener. Double click and
    // Enter in the grid both press this button, so they do not bypass that step.
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        m_dados.Confirma();
        accept();
    });
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grade, &QAbstractItemView::doubleClicked, BtnOk, &QPushButton::click);
    connect(btnVinculo, &QPushButton::clicked, this, &TFrmpesqconta::AbreVinculo);
    // Ticking a type searches at once. Filling the list also emits itemChanged, and m_mostrando
    // keeps those changes from starting searches.
    connect(ckTipos, &QListWidget::itemChanged, this, [this] {
        if (!m_mostrando)
            Procurar();
    });
    // The filter consumes Enter, so these checks run when the field loses the focus. That includes
    // the moment Procurar() moves it to the grid, which means that after Enter the search comes
    // first and the check second.
    connect(edGrupo, &QLineEdit::editingFinished, this, &TFrmpesqconta::saiGrupo);
    connect(edCodigo, &QLineEdit::editingFinished, this, &TFrmpesqconta::saiCodigo);
    resize(820, 520);
}

TFrmpesqconta::~TFrmpesqconta() = default;

void TFrmpesqconta::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    // Raised before the list is touched and lowered once it is full; otherwise each item whose
    // flags or check state are set below could start a search on a half-built list.
    m_mostrando = true;
    const QStringList tipos = m_dados.Mostra();
    ckTipos->clear();
    for (const QString& t : tipos) {
        auto* item = new QListWidgetItem(t, ckTipos);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The types come up unticked on each showing, so earlier ticks are not carried over, while
        // the text fields keep what they held.
        item->setCheckState(Qt::Unchecked);
    }
    m_mostrando = false;
    setWindowTitle(QStringLiteral("Pesquisa de contas") + m_dados.Legenda());
    SelecionaAtual(*Grade, cdsLocDescon);
    Grade->setFocus();
}

// Gathers all criteria as typed, with empty fields passed as empty strings. With no type ticked,
// tiposMarcados stays an empty list.
void TFrmpesqconta::Procurar()
{
    BuscaContaBancaria b;
    b.conta = edConta->text();
    b.recurso = edRecurso->text();
    b.banco = edBanco->text();
    b.codPatrimonial = edPatrimonial->text();
    b.grupo = edGrupo->text();
    b.codigo = edCodigo->text();
    for (int i = 0; i < ckTipos->count(); ++i)
        if (ckTipos->item(i)->checkState() == Qt::Checked)
            b.tiposMarcados << ckTipos->item(i)->text();
    m_dados.Procura(b);
    SelecionaAtual(*Grade, cdsLocDescon);
    // With the focus in the grid, the next Enter confirms an account instead of repeating the
    // search.
    Grade->setFocus();
}

void TFrmpesqconta::AbreVinculo()
{
    TFrmPesquisaVinculo picker(m_dm, this);
    // The picker's dataset lives only as long as the picker, so the values are copied out before
    // this method returns. Accepting with a closed or empty dataset changes nothing, just like
    // cancelling.
    if (picker.exec() == QDialog::Accepted && picker.cdsLocVinculo.active() &&
        !picker.cdsLocVinculo.isEmpty()) {
        const auto campo = [&picker](const char* nome) {
            return picker.cdsLocVinculo.fieldByName(QLatin1String(nome)).asString();
        };
        // Setting the text from code does not emit editingFinished, so the pair is not checked
        // again here.
        edGrupo->setText(campo("VINGRUPO"));
        edCodigo->setText(campo("VINCODIGO"));
        // This class writes the two name labels only here, so they describe the last link picked
        // and do not follow a group or code typed by hand.
        lblGrupo->setText(campo("VINGRUPONOME"));
        lblCodigo->setText(campo("VINCODIGONOME"));
    }
    edGrupo->setFocus();
}

// An empty group is valid and means no restriction to check. An unknown one gives a warning and
// then opens the picker; if that is cancelled, the typed text stays in the field.
void TFrmpesqconta::saiGrupo()
{
    const QString grupo = edGrupo->text();
    if (grupo.isEmpty())
        return;
    // A separate TPesquisaVinculo makes the check, so the accounts listed in the grid are not
    // disturbed.
    TPesquisaVinculo vinculos(m_dm);
    if (!vinculos.ExisteGrupo(grupo)) {
        MensagemComTitulo(QStringLiteral("Atenção"),
                          QStringLiteral("Não existem vinculos iniciando com ") + grupo,
                          TipoMensagem::Aviso);
        AbreVinculo();
    }
}

// A code is checked together with the group now in edGrupo, so the same code can be accepted under
// one group and refused under another.
void TFrmpesqconta::saiCodigo()
{
    const QString codigo = edCodigo->text();
    if (codigo.isEmpty())
        return;
    TPesquisaVinculo vinculos(m_dm);
    if (!vinculos.ExisteCodigo(edGrupo->text(), codigo)) {
        MensagemComTitulo(QStringLiteral("Atenção"), mensagemSemCodigo(edGrupo->text(), codigo),
                          TipoMensagem::Aviso);
        AbreVinculo();
    }
}

bool TFrmpesqconta::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Only the grid confirms on Enter; the text fields and the type list search instead.
            if (objeto == Grade)
                BtnOk->click();
            else
                Procurar();
            return true;
        }
    }
    return TForm::eventFilter(objeto, evento);
}

} // namespace velta
