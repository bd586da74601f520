/*
 * Builds the ledger print dialog, checks the codes typed into it and hands the chosen filters to
 * TdmImprimeRazao for printing. A code can come from typing, checked by the Sai methods when the
 * field loses focus, or from a picker opened by the Consulta methods; several Sai methods open the
 * picker themselves when they reject a code. Many lookups share the dataset m_dm.qrAtualiza, so a
 * method must copy its values and close the dataset before it calls another. The widgets hold the
 * state, and Imprimir reads them when the user prints.
 */
#include "statements_ui/frm_razao.h"

#include "controls_ui/date_edit.h"
#include "data/dm.h"
#include "data_ui/frm_define_assina.h"
#include "platform/dataset/field.h"
#include "platform/widgets/controles.h"
#include "shell/mensagens.h"
#include "shell/utilitarios.h"
#include "shell_ui/frm_pesquisa_empresa.h"
#include "statements/condicoes_sql.h"
#include "statements_ui/frm_localiza_balco.h"
#include "statements_ui/frm_pesquisa.h"
#include "statements_ui/frm_pesquisas_vinculo.h"
#include "statements_ui/grade_consulta.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velta {

namespace {

// The number stays at the front of the caption because MarcaTipos cuts it back out of the first
// two characters: "4 - Movimentação" gives "4" and "10 - Independente/ate Dezembro" gives "10".
// Changing the layout of these texts breaks that matching.
QString textoDoTipo(int ie)
{
    switch (ie) {
    case 1:
        return QStringLiteral("1 - Saldos Iniciais");
    case 2:
        return QStringLiteral("2 - Saldos Orçamentários");
    case 4:
        return QStringLiteral("4 - Movimentação");
    case 10:
        return QStringLiteral("10 - Independente/ate Dezembro");
    case 13:
        return QStringLiteral("13 - Ajuste Conta Corrente");
    case 32:
        return QStringLiteral("32 - Independente/no 13");
    case 33:
        return QStringLiteral("33 - Encerramento Parcial(13)");
    case 34:
        return QStringLiteral("34 - Encerramento Final(14)");
    // A code with no caption of its own is listed as an adjustment, so 7 becomes "7 - Ajuste".
    default:
        return QString::number(ie) + QStringLiteral(" - Ajuste");
    }
}

// The tooltip is read as UTF-8 because callers pass accented text; the object name is read as
// Latin-1, so it should stay plain ASCII.
QPushButton* busca(QWidget* pai, const char* nome, const char* dica)
{
    auto* b = new QPushButton(QStringLiteral("..."), pai);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(QString::fromUtf8(dica));
    b->setFixedWidth(28);
    return b;
}

// Returns the first column of the first row as text. An empty result alone can't tell a missing
// row from a row with a blank value, so achou reports whether a row was found.
QString primeiroValor(ClientDataSet& q, const QString& sql, const std::vector<Value>& valores,
                      bool* achou)
{
    AbreComValores(q, sql, valores);
    *achou = !q.isEmpty();
    // The text is taken before close, since the field reads from the open row.
    const QString v = q.isEmpty() ? QString() : q.field(0).asString();
    q.close();
    return v;
}

} // namespace

// Widgets are created first, then connected, and the initial entity option and type list are set
// last, because those steps touch widgets built along the way.
TFrmRazao::TFrmRazao(Tdm& dm, QWidget* parent) : TForm(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FrmRazao"));
    setWindowTitle(QStringLiteral("Diário Razão (") + VersaoExe() + u')');
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QHBoxLayout;
    titulo->addWidget(new QLabel(QStringLiteral("   IMPRESSÃO RAZÃO PATRIMONIAL"), this), 1);
    btnLogImp = new QPushButton(QStringLiteral("Log"), this);
    btnLogImp->setObjectName(QStringLiteral("btnLogImp"));
    btnLogImp->setToolTip(QStringLiteral("Log de impressão"));
    titulo->addWidget(btnLogImp);
    connect(btnLogImp, &QPushButton::clicked, this, [this] { MostraLogImpressao(m_dm, *this); });
    layout->addLayout(titulo);
    // Edits made here report their keys to eventFilter, which moves the focus on Enter, Up and
    // Down. An edit created without this helper needs its own installEventFilter call, as de and
    // ate have.
    const auto edit = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->installEventFilter(this);
        return e;
    };
    auto* plano = new QGroupBox(QStringLiteral("Plano de Contas"), this);
    auto* lPlano = new QHBoxLayout(plano);
    dbbalco = edit("dbbalco");
    dbbalco->setMaxLength(11);
    btnconsulta = busca(this, "btnconsulta", "Consulta tabela de Plano de Contas");
    Titco = new QLabel(this);
    Titco->setObjectName(QStringLiteral("Titco"));
    lPlano->addWidget(dbbalco);
    lPlano->addWidget(btnconsulta);
    lPlano->addWidget(Titco, 1);
    layout->addWidget(plano);

    auto* vinc = new QGroupBox(QStringLiteral("Código de Aplicação (Vínculo)"), this);
    auto* lVinc = new QHBoxLayout(vinc);
    edVingrupo = edit("edVingrupo");
    edVinCodigo = edit("edVinCodigo");
    LGRUPO = new QLabel(this);
    LCODIGO = new QLabel(this);
    btnconsultapre =
        busca(this, "btnconsultapre", "Consulta tabela de Código de Aplicação (Vínculo)");
    lVinc->addWidget(new QLabel(QStringLiteral("Grupo"), this));
    lVinc->addWidget(edVingrupo);
    lVinc->addWidget(new QLabel(QStringLiteral("Código"), this));
    lVinc->addWidget(edVinCodigo);
    lVinc->addWidget(btnconsultapre);
    lVinc->addWidget(LGRUPO);
    lVinc->addWidget(LCODIGO, 1);
    layout->addWidget(vinc);

    auto* pagina = new QGroupBox(QStringLiteral("N.º Pág Inicial"), this);
    auto* lPagina = new QHBoxLayout(pagina);
    lPagina->addWidget(new QLabel(
        QStringLiteral("Ativar/desativar recurso no Menu > Parâmetros > 5. Sistema"), this));
    layout->addWidget(pagina);

    auto* periodo = new QGroupBox(QStringLiteral("Período"), this);
    auto* lPeriodo = new QHBoxLayout(periodo);
    de = new TEvDateEdit(this);
    de->setObjectName(QStringLiteral("de"));
    de->installEventFilter(this);
    ate = new TEvDateEdit(this);
    ate->setObjectName(QStringLiteral("ate"));
    ate->installEventFilter(this);
    lPeriodo->addWidget(new QLabel(QStringLiteral("De"), this));
    lPeriodo->addWidget(de);
    lPeriodo->addWidget(new QLabel(QStringLiteral("Até"), this));
    lPeriodo->addWidget(ate);
    layout->addWidget(periodo);

    REntidade = new TRadioGroup(this);
    REntidade->setObjectName(QStringLiteral("REntidade"));
    auto* lEnt = new QHBoxLayout(REntidade);
    // The position in this array is the option index used throughout: 0 consolidated, 1 entity, 2
    // group. DefineREntidade and Imprimir depend on the order.
    const char* textos[] = {"Consolidado", "Entidade   ", "Grupo      "};
    for (int i = 0; i < 3; ++i) {
        opcoesEntidade[i] = new QRadioButton(QString::fromUtf8(textos[i]), REntidade);
        lEnt->addWidget(opcoesEntidade[i]);
        // The signal also fires for the button being switched off, so only the one switched on
        // acts. The panels that DefineREntidade shows or hides don't exist yet at this point, so
        // no option may be checked before they do.
        connect(opcoesEntidade[i], &QRadioButton::toggled, this, [this, i](bool ligado) {
            if (ligado)
                DefineREntidade(i);
        });
    }
    layout->addWidget(REntidade);

    PAINELEMPRESA = new QWidget(this);
    PAINELEMPRESA->setObjectName(QStringLiteral("PAINELEMPRESA"));
    auto* lEmp = new QHBoxLayout(PAINELEMPRESA);
    editempresa = edit("editempresa");
    labelEmpresa = new QLabel(QStringLiteral("???"), this);
    spconsultaent = busca(this, "spconsultaent", "Consulta tabela de Entidades");
    lEmp->addWidget(editempresa);
    lEmp->addWidget(spconsultaent);
    lEmp->addWidget(labelEmpresa, 1);
    layout->addWidget(PAINELEMPRESA);

    PAINELGRUPO = new QWidget(this);
    PAINELGRUPO->setObjectName(QStringLiteral("PAINELGRUPO"));
    auto* lGrupo = new QHBoxLayout(PAINELGRUPO);
    edgrupo = edit("edgrupo");
    LBLGRUPO = new QLabel(QStringLiteral("???"), this);
    spGrupo = busca(this, "spGrupo", "Consulta tabela de Grupo de Entidades");
    lGrupo->addWidget(new QLabel(QStringLiteral("Grupo de Entidade"), this));
    lGrupo->addWidget(edgrupo);
    lGrupo->addWidget(spGrupo);
    lGrupo->addWidget(LBLGRUPO, 1);
    layout->addWidget(PAINELGRUPO);

    auto* linha = new QHBoxLayout;
    auto* conta = new QGroupBox(QStringLiteral("Conta Bancária"), this);
    auto* lConta = new QHBoxLayout(conta);
    EDCONTA = edit("EDCONTA");
    btnconta = busca(this, "btnconta", "Consulta tabela de Conta Bancária");
    lConta->addWidget(EDCONTA);
    lConta->addWidget(btnconta);
    linha->addWidget(conta);
    auto* isf = new QGroupBox(QStringLiteral("ISF"), this);
    auto* lIsf = new QHBoxLayout(isf);
    COMBOISF = new QComboBox(this);
    COMBOISF->setObjectName(QStringLiteral("COMBOISF"));
    // The blank first entry is the initial selection, so COMBOISF yields an empty text until the
    // user picks a value.
    COMBOISF->addItems({QString(), QStringLiteral("F"), QStringLiteral("P"), QStringLiteral("-")});
    lIsf->addWidget(COMBOISF);
    linha->addWidget(isf);
    layout->addLayout(linha);

    auto* fonte = new QGroupBox(QStringLiteral("Fonte Grupo e Código"), this);
    auto* lFonte = new QHBoxLayout(fonte);
    EDFONGRUPO = edit("EDFONGRUPO");
    EDFONCODIGO = edit("EDFONCODIGO");
    SpeedButton2 = busca(this, "SpeedButton2", "Consulta tabela do Grupo de Fonte de Recurso");
    SpeedButton3 = busca(this, "SpeedButton3", "Consulta tabela do Código de Fonte de Recurso");
    lFonte->addWidget(new QLabel(QStringLiteral("Grupo"), this));
    lFonte->addWidget(EDFONGRUPO);
    lFonte->addWidget(SpeedButton2);
    lFonte->addWidget(new QLabel(QStringLiteral("Código"), this));
    lFonte->addWidget(EDFONCODIGO);
    lFonte->addWidget(SpeedButton3);
    layout->addWidget(fonte);

    auto* tipos = new QGroupBox(QStringLiteral("Tipos de  lançamentos do diário"), this);
    auto* lTipos = new QVBoxLayout(tipos);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    lTipos->addWidget(CheckListBox1);
    layout->addWidget(tipos, 1);

    pnlAgrupDiamico = new QWidget(this);
    pnlAgrupDiamico->setObjectName(QStringLiteral("pnlAgrupDiamico"));
    auto* lAgr = new QHBoxLayout(pnlAgrupDiamico);
    lAgr->addWidget(new QLabel(QStringLiteral("Agrupar por"), this));
    for (int i = 0; i < 6; ++i) {
        CboAgrupa[i] = new QComboBox(pnlAgrupDiamico);
        CboAgrupa[i]->setObjectName(QStringLiteral("CboAgrupa%1").arg(i + 1));
        lAgr->addWidget(new QLabel(QStringLiteral("%1- ").arg(i + 1), pnlAgrupDiamico));
        lAgr->addWidget(CboAgrupa[i]);
        // Only the first level starts visible; a later one appears once the level before it has a
        // choice.
        CboAgrupa[i]->setVisible(i == 0);
        // Runs while later combos are still uncreated. PreencheAgrupamento skips null entries, so
        // the array has to hold null until each combo is assigned.
        PreencheAgrupamento(i);
        // The activated signal comes from user choices only, so the refills below don't re-enter
        // this handler. A blank choice resets this level and those after it; a caption is taken
        // out of the other lists, and the next level is shown.
        connect(CboAgrupa[i], &QComboBox::activated, this, [this, i] {
            if (CboAgrupa[i]->currentText().trimmed().isEmpty()) {
                LimpaAgrupamento(i);
                return;
            }
            for (int n = 0; n < 6; ++n)
                if (n != i)
                    PreencheAgrupamento(n);
            // The sixth level has no successor; without the test the index would run past the
            // array.
            if (i + 1 < 6)
                CboAgrupa[i + 1]->show();
        });
    }
    btngrupo = new QPushButton(QStringLiteral("Limpar Agrupamento"), pnlAgrupDiamico);
    btngrupo->setObjectName(QStringLiteral("btngrupo"));
    connect(btngrupo, &QPushButton::clicked, this, [this] { LimpaAgrupamento(0); });
    chDestaque = new QCheckBox(QStringLiteral("Destacar Agrupamento"), pnlAgrupDiamico);
    chDestaque->setObjectName(QStringLiteral("chDestaque"));
    chDestaque->setChecked(true);
    lAgr->addWidget(btngrupo);
    lAgr->addWidget(chDestaque);
    // Hiding the panel doesn't empty the combos, and Imprimir reads them whether or not the panel
    // shows.
    pnlAgrupDiamico->hide();
    layout->addWidget(pnlAgrupDiamico);

    auto* botoes = new QHBoxLayout;
    btncancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    btnok = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnok->setObjectName(QStringLiteral("btnok"));
    botoes->addStretch();
    botoes->addWidget(btnok);
    botoes->addWidget(btncancel);
    layout->addLayout(botoes);

    connect(btnok, &QPushButton::clicked, this, &TFrmRazao::Imprimir);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    // The event filter swallows Enter in these edits, so editingFinished comes from the focus
    // change that the filter makes instead.
    connect(dbbalco, &QLineEdit::editingFinished, this, &TFrmRazao::SaiConta);
    connect(edVingrupo, &QLineEdit::editingFinished, this, &TFrmRazao::SaiVingrupo);
    connect(edVinCodigo, &QLineEdit::editingFinished, this, &TFrmRazao::SaiVinCodigo);
    connect(editempresa, &QLineEdit::editingFinished, this, &TFrmRazao::SaiEmpresa);
    connect(edgrupo, &QLineEdit::editingFinished, this, &TFrmRazao::SaiGrupo);
    connect(btnconsulta, &QPushButton::clicked, this, &TFrmRazao::ConsultaConta);
    connect(btnconsultapre, &QPushButton::clicked, this, &TFrmRazao::ConsultaVinculo);
    connect(spconsultaent, &QPushButton::clicked, this, &TFrmRazao::ConsultaEntidade);
    connect(spGrupo, &QPushButton::clicked, this, &TFrmRazao::ConsultaGrupo);
    connect(btnconta, &QPushButton::clicked, this, &TFrmRazao::ConsultaContaBancaria);
    // One handler serves both source pickers: false searches the groups, true the codes.
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { ConsultaFonte(false); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { ConsultaFonte(true); });

    resize(360, 640);
    // Both panels exist by now. Checking the first option runs DefineREntidade through the toggled
    // signal and hides them; the direct call below leaves the same state.
    opcoesEntidade[0]->setChecked(true);
    DefineREntidade(0);
    carregaTipos();
}

TFrmRazao::~TFrmRazao() = default;

// Fills the list with one unchecked line per distinct ie in condia_tce. The query has no ordering,
// so the order of the lines is whatever the database returns. A null code gives a line with blank
// text.
void TFrmRazao::carregaTipos()
{
    ClientDataSet& q = m_dm.qrAtualiza;
    AbreComValores(q, QStringLiteral("select distinct ie from condia_tce"), {});
    CheckListBox1->clear();
    for (q.first(); !q.eof(); q.next()) {
        const Value ie = q.field(0).value();
        auto* item =
            new QListWidgetItem(ie.isNull() ? QString() : textoDoTipo(ie.toInt()), CheckListBox1);
        // The flag lets the user toggle the item, while the check box is drawn only once a check
        // state has been set, so both calls are needed.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    q.close();
}

// Rebuilds one level's list from the captions not chosen at the other levels and keeps its own
// choice. With a caption picked at level 0, levels 1 to 5 no longer offer it.
void TFrmRazao::PreencheAgrupamento(int nivel)
{
    QComboBox* lista = CboAgrupa[nivel];
    // Must be read before clear, which would lose the current choice.
    const QString atual = lista->currentText();
    QStringList outros;
    // Levels left blank contribute an empty string here. That doesn't cost this list its blank
    // entry, which is added separately below.
    for (int n = 0; n < 6; ++n)
        if (n != nivel && CboAgrupa[n])
            outros << CboAgrupa[n]->currentText();
    QStringList legendas;
    TdmImprimeRazao(m_dm).getList(legendas);
    // Keeps clearing and refilling from reaching listeners as if the selection had changed.
    const QSignalBlocker bloqueio(lista);
    lista->clear();
    lista->addItem(QString());
    for (const QString& l : legendas)
        if (!outros.contains(l))
            lista->addItem(l);
    // If the earlier text is no longer in the list, the selection stays on the blank entry.
    lista->setCurrentText(atual);
}

// Resets the given level and those after it, leaving earlier choices alone. With nivel 2, combos 2
// to 5 are emptied, 3 to 5 are hidden and 2 stays visible for a new choice.
void TFrmRazao::LimpaAgrupamento(int nivel)
{
    for (int n = nivel; n < 6; ++n) {
        const QSignalBlocker bloqueio(CboAgrupa[n]);
        CboAgrupa[n]->clear();
        CboAgrupa[n]->setVisible(n <= nivel);
    }
    // Refilling waits until the clearing is complete. Otherwise a caption still held by a later
    // level would be left out of the lists it should return to.
    for (int n = 0; n < 6; ++n)
        PreencheAgrupamento(n);
}

// Falls back to 0, the consolidated option, when no button is checked.
int TFrmRazao::REntidadeIndice() const
{
    for (int i = 0; i < 3; ++i)
        if (opcoesEntidade[i]->isChecked())
            return i;
    return 0;
}

// Makes the option current and shows the panel belonging to it; the consolidated option shows
// neither. Hiding a panel leaves its code in place.
void TFrmRazao::DefineREntidade(int indice)
{
    // setChecked fires toggled, which calls this method again with the same index. The inner call
    // finds the button already checked, so the recursion ends there.
    if (!opcoesEntidade[indice]->isChecked())
        opcoesEntidade[indice]->setChecked(true);
    PAINELEMPRESA->setVisible(indice == 1);
    PAINELGRUPO->setVisible(indice == 2);
}

// Sets the state of the whole list, so lines for which marca returns false are unchecked even if
// the user had checked them. The callback gets the code as trimmed text, "1" rather than "1 ";
// this holds for codes of one or two digits.
void TFrmRazao::MarcaTipos(const std::function<bool(const QString& codigo)>& marca)
{
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem* item = CheckListBox1->item(i);
        item->setCheckState(marca(item->text().left(2).trimmed()) ? Qt::Checked : Qt::Unchecked);
    }
}

// Copies the widgets into the filter object and prints from that copy. The entity and group codes
// are both passed whichever panel is visible, and REntidade carries the choice between them.
void TFrmRazao::Imprimir()
{
    TdmImprimeRazao razao(m_dm);
    TFiltros& p = razao.Param;
    p.editempresa = editempresa->text();
    p.REntidade = REntidadeIndice();
    p.Tag = Tag(*this);
    // At most the first 1000 lines are considered. The full caption is passed on, such as "4 -
    // Movimentação", so whoever reads TiposMarcados must extract the code.
    for (int i = 0; i < CheckListBox1->count() && i < 1000; ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            p.TiposMarcados << CheckListBox1->item(i)->text();
    p.edgrupo = edgrupo->text();
    p.dbbalco = dbbalco->text();
    p.de = de->DateText();
    p.ate = ate->DateText();
    p.edVingrupo = edVingrupo->text();
    p.edVinCodigo = edVinCodigo->text();
    p.EDFONGRUPO = EDFONGRUPO->text();
    p.EDFONCODIGO = EDFONCODIGO->text();
    p.EDCONTA = EDCONTA->text();
    p.COMBOISF = COMBOISF->currentText();
    p.LGRUPO = LGRUPO->text();
    p.LCODIGO = LCODIGO->text();
    for (int i = 0; i < 6; ++i)
        p.CboAgrupa[i] = CboAgrupa[i]->currentText();
    // Testing the first level is enough, because blanking it also clears the later ones.
    p.ImprimeAgrupado = !CboAgrupa[0]->currentText().trimmed().isEmpty();
    razao.ArquivoSaida = ArquivoSaida;
    // The callback does nothing if this form already has a child named FDefineAssina, so a second
    // signature editor isn't stacked on the first.
    razao.AbreEditorAssinaturas = [this] {
        if (findChild<QWidget*>(QStringLiteral("FDefineAssina")))
            return;
        TFDefineAssina editor(m_dm, this);
        editor.exec();
    };
    razao.Imprimir();
}

// Checks the typed account on leaving the field. An empty or unknown code returns without a
// message, a heading (TIPO "S") is refused and leads to the picker, and an ordinary account shows
// its name in Titco.
void TFrmRazao::SaiConta()
{
    const QString texto = dbbalco->text().trimmed();
    if (texto.isEmpty())
        return;
    ClientDataSet& q = m_dm.qrAtualiza;
    AbreComValores(q,
                   QStringLiteral("SELECT BALCO,TIPO,TITCO FROM CONPLA_TCE WHERE BALCO=CAST(? AS "
                                  "VARCHAR(100))"),
                   {Value(texto)});
    if (q.isEmpty()) {
        q.close();
        return;
    }
    // Both values are copied and the dataset closed before ConsultaConta runs, because that method
    // opens the same qrAtualiza.
    const bool titulo = q.fieldByName(QStringLiteral("TIPO")).asString() == u"S";
    const QString nome = q.fieldByName(QStringLiteral("TITCO")).asString();
    q.close();
    if (titulo) {
        Mensagem(QStringLiteral("Selecione uma conta, esse código é de um titulo!"),
                 TipoMensagem::Aviso);
        ConsultaConta();
        return;
    }
    Titco->setText(nome);
}

// Uses a lookup form already owned by this dialog if there is one; otherwise it creates its own,
// which proprio destroys on return.
void TFrmRazao::ConsultaConta()
{
    auto* existente = findChild<Tfrmlocalizabalco*>(QStringLiteral("frmlocalizabalco"));
    std::unique_ptr<Tfrmlocalizabalco> proprio;
    Tfrmlocalizabalco* lookup = existente;
    if (!lookup) {
        proprio = std::make_unique<Tfrmlocalizabalco>(m_dm, this);
        lookup = proprio.get();
    }
    if (lookup->exec() == QDialog::Accepted && lookup->Query1.active() &&
        !lookup->Query1.isEmpty()) {
        dbbalco->setText(lookup->Query1.fieldByName(QStringLiteral("BALCO")).asString());
        // The picked code is read again from CONPLA_TCE to get the name along with it. If no row
        // matches, the picked code stays and Titco isn't touched.
        ClientDataSet& q = m_dm.qrAtualiza;
        AbreComValores(q,
                       QStringLiteral("SELECT BALCO,TIPO,TITCO FROM CONPLA_TCE WHERE "
                                      "BALCO=CAST(? AS VARCHAR(100))"),
                       {Value(dbbalco->text().trimmed())});
        if (!q.isEmpty()) {
            dbbalco->setText(q.fieldByName(QStringLiteral("BALCO")).asString());
            Titco->setText(q.fieldByName(QStringLiteral("TITCO")).asString());
        }
        q.close();
    }
    // Focus returns to the account field after a cancel too.
    dbbalco->setFocus();
}

// Takes both codes and both names from the selected row, so no further query is needed. setText
// doesn't emit editingFinished, so the leave checks don't run on these values. Cancelling changes
// none of the four.
void TFrmRazao::ConsultaVinculo()
{
    TFrmPesquisaVinculo picker(m_dm, this);
    if (picker.exec() == QDialog::Accepted && picker.cdsLocVinculo.active() &&
        !picker.cdsLocVinculo.isEmpty()) {
        const auto campo = [&picker](const char* nome) {
            return picker.cdsLocVinculo.fieldByName(QLatin1String(nome)).asString();
        };
        edVingrupo->setText(campo("VINGRUPO"));
        edVinCodigo->setText(campo("VINCODIGO"));
        LGRUPO->setText(campo("VINGRUPONOME"));
        LCODIGO->setText(campo("VINCODIGONOME"));
    }
    edVingrupo->setFocus();
}

void TFrmRazao::SaiVingrupo()
{
    const QString grupo = edVingrupo->text();
    if (grupo.isEmpty()) {
        LGRUPO->clear();
        return;
    }
    TPesquisaVinculo vinculos(m_dm);
    if (vinculos.ExisteGrupo(grupo)) {
        LGRUPO->setText(vinculos.NomeDoGrupo(grupo));
        return;
    }
    MensagemComTitulo(QStringLiteral("Atenção"),
                      QStringLiteral("Não existem vinculos iniciando com ") + grupo,
                      TipoMensagem::Aviso);
    // The name is cleared before the picker opens, so cancelling can't leave the previous group's
    // name beside the rejected code.
    LGRUPO->clear();
    ConsultaVinculo();
}

// A code is looked up within the group typed in edVingrupo, so the same code can be valid under
// one group and rejected under another. That is why the warning quotes both.
void TFrmRazao::SaiVinCodigo()
{
    const QString codigo = edVinCodigo->text();
    if (codigo.isEmpty()) {
        LCODIGO->clear();
        return;
    }
    TPesquisaVinculo vinculos(m_dm);
    const QString grupo = edVingrupo->text();
    if (vinculos.ExisteCodigo(grupo, codigo)) {
        LCODIGO->setText(vinculos.NomeDoCodigo(grupo, codigo));
        return;
    }
    MensagemComTitulo(QStringLiteral("Atenção"),
                      QStringLiteral("Não existem vinculos iniciando com grupo \"") + grupo +
                          QStringLiteral("\" and subgrupo iniciando com \"") + codigo + u'"',
                      TipoMensagem::Aviso);
    LCODIGO->clear();
    ConsultaVinculo();
}

// Shows the entity's name, or opens the picker if the code isn't found. Text that isn't a whole
// number, such as "12a", skips the query and goes to the picker as well.
void TFrmRazao::SaiEmpresa()
{
    const QString codigo = editempresa->text().trimmed();
    if (codigo.isEmpty()) {
        labelEmpresa->clear();
        return;
    }
    bool numero = false;
    const int entidade = codigo.toInt(&numero);
    // Has to start as false: the non-numeric branch never sets it, and that value is what opens
    // the picker.
    bool achou = false;
    const QString nome =
        numero ? primeiroValor(m_dm.qrAtualiza,
                               QStringLiteral("select nome from TABEMPRESA where empresa = ?"),
                               {Value(entidade)}, &achou)
               : QString();
    labelEmpresa->setText(nome);
    // Tests achou rather than the name, so an entity stored with a blank name still counts as
    // found.
    if (!achou)
        ConsultaEntidade();
}

// Accepting a row fills both code and name; cancelling, or accepting with an empty list, leaves
// them as they were.
void TFrmRazao::ConsultaEntidade()
{
    TFrmPesquisaEmpresa pesquisa(m_dm.Conexao, this, [this] { m_dm.AbreConexao(); });
    if (pesquisa.exec() == QDialog::Accepted && pesquisa.cdsLocEmpresa.active() &&
        !pesquisa.cdsLocEmpresa.isEmpty()) {
        editempresa->setText(
            pesquisa.cdsLocEmpresa.fieldByName(QStringLiteral("empresa")).asString());
        labelEmpresa->setText(
            pesquisa.cdsLocEmpresa.fieldByName(QStringLiteral("nome")).asString());
    }
    if (editempresa->isEnabled())
        editempresa->setFocus();
}

// Follows the same steps as SaiEmpresa, against TABEMPGRUPO: blank text clears the name, while a
// non-numeric or unknown code opens the group picker.
void TFrmRazao::SaiGrupo()
{
    const QString codigo = edgrupo->text().trimmed();
    if (codigo.isEmpty()) {
        LBLGRUPO->clear();
        return;
    }
    bool numero = false;
    const int grupo = codigo.toInt(&numero);
    bool achou = false;
    const QString nome =
        numero ? primeiroValor(m_dm.qrAtualiza,
                               QStringLiteral("select descricao from TABEMPGRUPO where GRUPO = ?"),
                               {Value(grupo)}, &achou)
               : QString();
    LBLGRUPO->setText(nome);
    if (!achou)
        ConsultaGrupo();
}

// Accepting with no row blanks both the code and the name, unlike ConsultaEntidade, which keeps
// the old ones. Cancelling changes nothing.
void TFrmRazao::ConsultaGrupo()
{
    TFLocalizaEmpGrupo picker(m_dm, this);
    if (picker.exec() == QDialog::Accepted) {
        const bool linha = picker.cdsLocGrupo.active() && !picker.cdsLocGrupo.isEmpty();
        edgrupo->setText(linha ? picker.cdsLocGrupo.fieldByName(QStringLiteral("grupo")).asString()
                               : QString());
        LBLGRUPO->setText(
            linha ? picker.cdsLocGrupo.fieldByName(QStringLiteral("descricao")).asString()
                  : QString());
    }
}

void TFrmRazao::ConsultaContaBancaria()
{
    // The search lists the accounts of the ledger's entity, or of every
    // entity for the consolidated and group ledgers.
    const QString codEmp = REntidadeIndice() == 1
                               ? TPesquisaConta::CodigoDaEntidade(editempresa->text())
                               : QStringLiteral("00");
    auto* existente = findChild<TFrmpesqconta*>(QStringLiteral("Frmpesqconta"));
    std::unique_ptr<TFrmpesqconta> proprio;
    TFrmpesqconta* pesquisa = existente;
    if (!pesquisa) {
        proprio = std::make_unique<TFrmpesqconta>(m_dm, codEmp, this);
        pesquisa = proprio.get();
    }
    // A reused search form was built for an earlier call and may hold another entity, so the code
    // is assigned on each call and not just through the constructor.
    pesquisa->CodEmp = codEmp;
    pesquisa->cdsLocDescon.setFilter(QStringLiteral(" EMPRESA = ") +
                                     QString::number(editempresa->text().trimmed().toInt()));
    if (pesquisa->exec() != QDialog::Accepted)
        return;
    // Accepting an empty result only warns; EDCONTA keeps its earlier content.
    if (pesquisa->cdsLocDescon.active() && !pesquisa->cdsLocDescon.isEmpty())
        EDCONTA->setText(pesquisa->cdsLocDescon.fieldByName(QStringLiteral("conta")).asString());
    else
        Mensagem(QStringLiteral("Conta não encontrada!"), TipoMensagem::Aviso);
}

// Points the generic search form at the source groups or the source codes and copies the chosen
// key into the matching edit.
void TFrmRazao::ConsultaFonte(bool codigo)
{
    // frmpesquisa is replaced while this search runs, so the earlier value is kept for putting
    // back. QPointer turns null if that form is destroyed in the meantime, which avoids restoring
    // a dangling pointer.
    const QPointer<Tfrmpesquisa> anterior = frmpesquisa;
    auto pesquisa = std::make_unique<Tfrmpesquisa>(m_dm, this);
    frmpesquisa = pesquisa.get();
    // The query is closed before its command changes and then reopened, so the rows belong to the
    // table chosen here.
    pesquisa->query1.close();
    pesquisa->query1.setCommandText(codigo ? QStringLiteral("select * from foncodigo")
                                           : QStringLiteral("select * from fongrupo"));
    pesquisa->query1.open();
    pesquisa->TABELA = codigo ? QStringLiteral("FONCODIGO") : QStringLiteral("FONGRUPO");
    pesquisa->CAMPO = codigo ? QStringLiteral("FONCODIGO,FONCODIGODESC")
                             : QStringLiteral("FONGRUPO,FONGRUPODESC");
    const bool ok = pesquisa->exec() == QDialog::Accepted && pesquisa->query1.active() &&
                    !pesquisa->query1.isEmpty();
    if (ok) {
        // The key is copied out while the dialog still exists, since its query goes away with the
        // reset below.
        const QString valor =
            pesquisa->query1
                .fieldByName(codigo ? QStringLiteral("Foncodigo") : QStringLiteral("FonGrupo"))
                .asString();
        (codigo ? EDFONCODIGO : EDFONGRUPO)->setText(valor);
    }
    pesquisa.reset();
    frmpesquisa = anterior;
}

// Handles keys for the widgets that installed this form as their filter. Returning true swallows
// the key, so the widget never sees it.
bool TFrmRazao::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const int k = tecla->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down || k == Qt::Key_Up) {
            // Enter and Down go to the next widget, Up to the previous one. Swallowing Enter also
            // keeps it from pressing the dialog's default button while an edit has the focus.
            focusNextPrevChild(k != Qt::Key_Up);
            return true;
        }
        // The account and the two dates take only digits, commas and Backspace among keys that
        // produce text: "3" passes, while "/" and "a" are dropped. Keys without text, such as Left
        // or Home, go through.
        const bool soNumeros = objeto == dbbalco || objeto == de || objeto == ate;
        if (soNumeros && !tecla->text().isEmpty()) {
            const QChar c = tecla->text().at(0);
            if (!c.isDigit() && c != u',' && k != Qt::Key_Backspace)
                return true;
        }
    }
    return TForm::eventFilter(objeto, evento);
}

} // namespace velta
