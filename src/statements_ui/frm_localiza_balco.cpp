/*
 * Runs the account lookup window over the dataset held by m_dados, which Query1 merely refers to.
 * Two paths change the list: Procurar() gathers the filter fields into one search, while
 * RecalculaSaldos() refreshes the balances whenever the entity or the date differs from the one
 * last used. Showing or activating the window goes through ativa(), which brings the balances up
 * to date before it reads the chart and refills the combos. Keys are routed by eventFilter(), so
 * Enter searches from a field but confirms from the grid.
 */
#include "statements_ui/frm_localiza_balco.h"

#include "controls_ui/date_edit.h"
#include "data/dm.h"
#include "platform/dataset/field.h"
#include "shell/utilitarios.h"
#include "shell_ui/frm_pesquisa_empresa.h"
#include "statements/condicoes_sql.h"
#include "statements_ui/frm_balco.h"
#include "statements_ui/grade_consulta.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace velta {

namespace {

bool contaTitulo(ClientDataSet& q)
{
    return q.fieldByName(QStringLiteral("TIPO")).asString() == u"S";
}

// Title accounts on their own colour; the selected row navy with white
// text; the others on the window's white.
CoresConsulta coresDaConsulta()
{
    CoresConsulta cores;
    cores.impar = cores.par = QColor(Qt::white);
    cores.selecionada = CorDaSuite(0x804000);
    cores.textoSelecionado = Qt::white;
    // Only title accounts get a background of their own; the invalid QColor returned for the rest
    // leaves them on the row colours set above.
    cores.fundo = [](ClientDataSet& q) { return contaTitulo(q) ? CorDaSuite(0xECECD9) : QColor(); };
    return cores;
}

} // namespace

Tfrmlocalizabalco::Tfrmlocalizabalco(Tdm& dm, QWidget* parent)
    : TForm(parent), Query1(m_dados.Query1), m_dm(dm), m_dados(dm)
{
    setObjectName(QStringLiteral("frmlocalizabalco"));
    setWindowTitle(QStringLiteral("Pesquisar Conta do Plano"));
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("   LOCALIZA PLANO DE CONTAS"), this);
    titulo->setObjectName(QStringLiteral("PnTitulo"));
    layout->addWidget(titulo);
    layout->addWidget(new QLabel(QStringLiteral("LOCALIZAR POR"), this));
    auto* campos = new QFormLayout;
    // Each line edit made here sends its key presses through eventFilter(), which is how Enter and
    // the arrow keys get their meaning in the fields.
    const auto edit = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->installEventFilter(this);
        return e;
    };
    editcodigo = edit("editcodigo");
    editcodigo->setInputMask(QStringLiteral("9.9.9.99.99.99;_"));
    Editnome = edit("Editnome");
    Editnome->setToolTip(QStringLiteral("Digite ; antes de uma palavra para procurá-la em qualquer "
                                        "parte da descrição"));
    auto* linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(editcodigo);
    linhaCodigo->addWidget(new QLabel(QStringLiteral("OU"), this));
    chusuario = new QCheckBox(QStringLiteral("Filtrar contas inseridas pelo usuário"), this);
    chusuario->setObjectName(QStringLiteral("chusuario"));
    linhaCodigo->addWidget(chusuario);
    campos->addRow(QStringLiteral("Código"), linhaCodigo);
    campos->addRow(QStringLiteral("Descrição"), Editnome);
    cbsistema = new QComboBox(this);
    cbsistema->setObjectName(QStringLiteral("cbsistema"));
    campos->addRow(QStringLiteral("Sistema"), cbsistema);
    dbcorrente = new QComboBox(this);
    dbcorrente->setObjectName(QStringLiteral("dbcorrente"));
    campos->addRow(QStringLiteral("Detalhamento (Conta  Corrente)"), dbcorrente);
    editempresa = edit("editempresa");
    campos->addRow(QStringLiteral("Entidade"), editempresa);
    ISF = new QComboBox(this);
    ISF->setObjectName(QStringLiteral("ISF"));
    ISF->addItems({QString(), QStringLiteral("P"), QStringLiteral("F")});
    campos->addRow(QStringLiteral("ISF"), ISF);
    EVDATA = new TEvDateEdit(this);
    EVDATA->setObjectName(QStringLiteral("EVDATA"));
    EVDATA->setToolTip(QStringLiteral("Saldo até a data"));
    EVDATA->hide();
    campos->addRow(EVDATA);
    layout->addLayout(campos);
    btnProcurar = new QPushButton(QStringLiteral("&Procurar"), this);
    btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
    layout->addWidget(btnProcurar);
    Grade = CriaGradeConsulta(
        Query1,
        {{QStringLiteral("BALCO"), QStringLiteral("Conta Contábil")},
         {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
         {QStringLiteral("TITCO"), QStringLiteral("Descrição")},
         {QStringLiteral("D_C"), QStringLiteral("D/C")},
         {QStringLiteral("IDENTIFICADOR_SUP_FINAN"), QStringLiteral("Identificador")},
         {QStringLiteral("GRUPO"), QStringLiteral("Grupo")},
         {QStringLiteral("ESPECIFIC"), QStringLiteral("Especific.")},
         {QStringLiteral("SALDO"), QStringLiteral("Saldo")}},
        this, QStringLiteral("Grade"), coresDaConsulta(),
        [](ClientDataSet& q) { return contaTitulo(q) ? QColor(Qt::red) : QColor(); });
    Grade->installEventFilter(this);
    layout->addWidget(Grade, 1);
    Funcao = new QPlainTextEdit(this);
    Funcao->setObjectName(QStringLiteral("Funcao"));
    Funcao->setReadOnly(true);
    Funcao->setMaximumHeight(60);
    layout->addWidget(Funcao);
    auto* botoes = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnNovo = new QPushButton(QStringLiteral("&Novo"), this);
    BtnNovo->setObjectName(QStringLiteral("BtnNovo"));
    BtnNovo->hide();
    botoes->addStretch();
    botoes->addWidget(BtnNovo);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    layout->addLayout(botoes);

    connect(btnProcurar, &QPushButton::clicked, this, &Tfrmlocalizabalco::Procurar);
    // activated comes only from a choice made by the user, so the clearing and refilling of this
    // combo in ativa() does not start a search.
    connect(cbsistema, &QComboBox::activated, this, &Tfrmlocalizabalco::Procurar);
    connect(ISF, &QComboBox::activated, this, &Tfrmlocalizabalco::Procurar);
    connect(editempresa, &QLineEdit::editingFinished, this, &Tfrmlocalizabalco::SaiEntidade);
    connect(EVDATA, &TEvCustomDateEdit::saiu, this, [this] {
        // Leaving the field without changing the date costs nothing: the balances are worked out
        // again only when the date differs from the one they were last calculated for.
        if (EVDATA->DateValue() != m_dados.DataSaldo())
            RecalculaSaldos();
    });
    // The user-account filter acts as soon as it is toggled and is not part of the search that
    // Procurar() builds.
    connect(chusuario, &QCheckBox::toggled, this,
            [this](bool marcado) { m_dados.FiltraUsuario(marcado); });
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grade, &QAbstractItemView::doubleClicked, BtnOk, &QPushButton::click);
    // The memo shows the function of the dataset's row, wherever it moves.
    const auto mostraFuncao = [this] {
        // With a closed or empty query there is no row to read FUNCAO from, so the memo is emptied
        // instead of keeping the text of an earlier account.
        Funcao->setPlainText(Query1.active() && !Query1.isEmpty()
                                 ? Query1.fieldByName(QStringLiteral("FUNCAO")).asString()
                                 : QString());
    };
    // A click on the row that is already current emits no currentRowChanged, so both signals are
    // connected. The second one belongs to the selection model the grid has now; giving the grid
    // another model later would lose it.
    connect(Grade, &QAbstractItemView::clicked, this, mostraFuncao);
    connect(Grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, mostraFuncao);
    connect(BtnNovo, &QPushButton::clicked, this, [this] {
        TFrmBalco editor(m_dm, this);
        editor.exec();
    });
    resize(760, 560);
}

Tfrmlocalizabalco::~Tfrmlocalizabalco() = default;

void Tfrmlocalizabalco::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    setWindowTitle(QStringLiteral("Diário Razão (") + VersaoExe() + u')');
    // The list is there as soon as the window shows; its first activation,
    // which follows, finds it read.
    ativa();
    // Set after the read above, so that event() skips exactly one activation. Without it, opening
    // the window would read the chart twice.
    m_lidaAoExibir = true;
    // Starting in the grid lets the user confirm the current account with Enter straight away.
    Grade->setFocus();
}

bool Tfrmlocalizabalco::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate) {
        // The flag is used up by the first activation after a showing; later ones, such as coming
        // back from another window, read the chart again.
        if (!m_lidaAoExibir)
            ativa();
        m_lidaAoExibir = false;
    }
    return TForm::event(evento);
}

// Brings the window in line with its fields. The entity and date are compared with those m_dados
// last used, so a plain reactivation skips the balance calculation. It runs before the chart is
// read, so the list does not start from balances of another entity or date.
void Tfrmlocalizabalco::ativa()
{
    // A date or an entity the opener put in the fields counts from the start.
    if (entidadeDoCampo() != m_dados.Entidade() || EVDATA->DateValue() != m_dados.DataSaldo())
        RecalculaSaldos();
    m_dados.Ativa();
    // Clearing the combo would lose the user's choice, so it is kept and put back after the
    // refill. If that system is no longer listed, setCurrentText finds no match and the blank
    // first entry stays selected.
    const QString sistema = cbsistema->currentText();
    cbsistema->clear();
    cbsistema->addItem(QString());
    cbsistema->addItems(m_dados.Sistemas());
    cbsistema->setCurrentText(sistema);
    dbcorrente->clear();
    dbcorrente->addItem(QString());
    dbcorrente->addItems(m_dados.Detalhes());
    SelecionaAtual(*Grade, Query1);
}

void Tfrmlocalizabalco::Procurar()
{
    BuscaConta b;
    b.sistema = cbsistema->currentText();
    b.isf = ISF->currentText();
    b.descricao = Editnome->text();
    b.codigo = editcodigo->text().remove(u'.').remove(u'_').trimmed();
    b.detalhe = dbcorrente->currentText();
    // The code serves one search only and is cleared once it has been copied into b; the other
    // criteria stay in their fields for the next search.
    editcodigo->clear();
    m_dados.Procura(b);
    SelecionaAtual(*Grade, Query1);
}

void Tfrmlocalizabalco::SaiEntidade()
{
    // Three outcomes end in a recalculation: an empty field, a number found in TABEMPRESA, or
    // whatever the lookup leaves in the field. Text that is not a number, or one too large for an
    // int, skips the query and goes straight to the lookup.
    const QString codigo = editempresa->text().trimmed();
    if (codigo.isEmpty()) {
        RecalculaSaldos();
        return;
    }
    bool numero = false;
    const int entidade = codigo.toInt(&numero);
    bool existe = false;
    if (numero) {
        // qrAtualiza belongs to the shared Tdm, so it is closed as soon as the existence test is
        // done. Only whether a row came back matters; the name is not used.
        AbreComValores(m_dm.qrAtualiza,
                       QStringLiteral("select nome from TABEMPRESA where empresa = ?"),
                       {Value(entidade)});
        existe = !m_dm.qrAtualiza.isEmpty();
        m_dm.qrAtualiza.close();
    }
    if (!existe) {
        TFrmPesquisaEmpresa pesquisa(m_dm.Conexao, this, [this] { m_dm.AbreConexao(); });
        if (pesquisa.exec() == QDialog::Accepted && pesquisa.cdsLocEmpresa.active() &&
            !pesquisa.cdsLocEmpresa.isEmpty()) {
            // setText does not emit editingFinished, so writing the chosen entity here does not
            // call this method again.
            editempresa->setText(
                pesquisa.cdsLocEmpresa.fieldByName(QStringLiteral("empresa")).asString());
        } else {
            // Giving up the lookup must not leave an unknown entity in the field; once it is
            // empty, the balances cover all entities.
            editempresa->clear();
        }
    }
    RecalculaSaldos();
}

// Yields no value for an empty or non-numeric field, which stands for all entities: " 12 " gives
// 12 and "abc" gives nullopt. A typed 0 is a real value, not the same as empty.
std::optional<int> Tfrmlocalizabalco::entidadeDoCampo() const
{
    bool numero = false;
    const int entidade = editempresa->text().trimmed().toInt(&numero);
    return numero ? std::optional<int>(entidade) : std::nullopt;
}

void Tfrmlocalizabalco::RecalculaSaldos()
{
    m_dados.CALCULA_SALDOS(entidadeDoCampo(), EVDATA->DateValue());
}

// Serves the grid and the line edits, which need different answers to the same keys. A handled key
// returns true, so Enter never reaches the dialog, where it could press a default button.
bool Tfrmlocalizabalco::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return TForm::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (objeto == Grade) {
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            BtnOk->click();
            return true;
        }
        // The arrows and other keys stay with the grid, so they move between rows and not between
        // fields.
        return false;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // The field's own editingFinished would come only when the focus moves to the grid, after
        // the search. Calling SaiEntidade() first makes the search run with the entity already
        // checked and its balances calculated.
        if (objeto == editempresa)
            SaiEntidade();
        Procurar();
        Grade->setFocus();
        return true;
    }
    // Down goes to the next control in tab order and Up to the previous one.
    if (tecla == Qt::Key_Down || tecla == Qt::Key_Up) {
        focusNextPrevChild(tecla == Qt::Key_Down);
        return true;
    }
    return false;
}

} // namespace velta
