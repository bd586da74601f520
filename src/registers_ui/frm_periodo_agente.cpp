#include "registers_ui/frm_periodo_agente.h"

#include "platform/widgets/controles.h"
#include "platform/widgets/edicao.h"
#include "platform/widgets/fundo.h"
#include "registers_ui/frm_pesquisas.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velta {

QPointer<TFrmAgPoliticoGestorUnidade> FrmAgPoliticoGestorUnidade;
QPointer<TFrmAgPoliticoOrdenador> FrmAgPoliticoOrdenador;

TelaPeriodoAgente::TelaPeriodoAgente(Tdm& dm, TDMPeriodoAgente& modulo,
                                     const TextosTelaPeriodo& textos, QWidget* parent)
    : TFormBase(parent), m_dm(dm), m_modulo(modulo), m_textos(textos)
{
    setObjectName(textos.nome);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(textos.legenda);
    PnTitulo->setText(textos.titulo);
    ConjuntoDm& ds = modulo.cdsEdicao;

    auto* layout = new QVBoxLayout(PnConteudo);
    Pg = new QTabWidget(PnConteudo);
    Pg->setObjectName(QStringLiteral("Pg"));
    layout->addWidget(Pg);

    auto* cadastro = new QWidget(Pg);
    auto* form = new QFormLayout(cadastro);
    EdAgente = new TDBEdit(cadastro);
    EdAgente->setObjectName(QStringLiteral("EdAgente"));
    new LigacaoCampo(*EdAgente, ds, QStringLiteral("CODIGO_AG"));
    BtnLocAg = new QPushButton(QStringLiteral("..."), cadastro);
    BtnLocAg->setObjectName(QStringLiteral("BtnLocAg"));
    DefineTag(*BtnLocAg, 66);
    // Buttons of Tag 66 work only while a row is entered or changed.
    DefineTipoControle(*BtnLocAg, QStringLiteral("TRzBitBtn"));
    auto* linhaAgente = new QHBoxLayout;
    linhaAgente->addWidget(EdAgente);
    linhaAgente->addWidget(BtnLocAg);
    form->addRow(QStringLiteral("Selecione o Agente Político:"), linhaAgente);
    DbLbCPFAg = new QLabel(cadastro);
    DbLbNomeAg = new QLabel(cadastro);
    new LigacaoCampo(*DbLbCPFAg, ds, QStringLiteral("CPF"));
    new LigacaoCampo(*DbLbNomeAg, ds, QStringLiteral("NOME"));
    form->addRow(DbLbCPFAg, DbLbNomeAg);
    EdUnidade = new TDBEdit(cadastro);
    EdUnidade->setObjectName(QStringLiteral("EdUnidade"));
    EdUnidade->setMaxLength(6);
    new LigacaoCampo(*EdUnidade, ds, QStringLiteral("UNIDADE"));
    BtnLocUni = new QPushButton(QStringLiteral("..."), cadastro);
    BtnLocUni->setObjectName(QStringLiteral("BtnLocUni"));
    DefineTag(*BtnLocUni, 66);
    DefineTipoControle(*BtnLocUni, QStringLiteral("TRzBitBtn"));
    auto* linhaUnidade = new QHBoxLayout;
    linhaUnidade->addWidget(EdUnidade);
    linhaUnidade->addWidget(BtnLocUni);
    form->addRow(QStringLiteral("Selecione a Unidade Orçamentária:"), linhaUnidade);
    DBLbNomeUnidade = new QLabel(cadastro);
    new LigacaoCampo(*DBLbNomeUnidade, ds, QStringLiteral("NOME_UNIDADE"));
    form->addRow(QString(), DBLbNomeUnidade);
    DtIni = CriaEditorData(cadastro, QStringLiteral("DtIni"), ds, QStringLiteral("DTINI"));
    form->addRow(QStringLiteral("Data Início:"), DtIni);
    DtFim = CriaEditorData(cadastro, QStringLiteral("DtFim"), ds, QStringLiteral("DTFIM"));
    form->addRow(QStringLiteral("Data Final:"), DtFim);
    BtnCadGest = new QPushButton(textos.botaoTodos, cadastro);
    BtnCadGest->setObjectName(QStringLiteral("BtnCadGest"));
    DefineTag(*BtnCadGest, 66);
    DefineTipoControle(*BtnCadGest, QStringLiteral("TRzBitBtn"));
    form->addRow(BtnCadGest);
    Pg->addTab(cadastro, QStringLiteral("Cadastro"));

    auto* lista = new QWidget(Pg);
    auto* vl = new QVBoxLayout(lista);
    Grade = CriaGrade(modulo.cdsLista, kCoresCadastro, lista, QStringLiteral("DBGrid1"),
                      [this] { m_modulo.AtualCdsAgente(); });
    DefineColunas(*Grade, {{QStringLiteral("CODIGO_AG"), QStringLiteral("COD")},
                           {QStringLiteral("CPF")},
                           {QStringLiteral("NOME")},
                           {QStringLiteral("UNIDADE"), QStringLiteral("COD")},
                           {QStringLiteral("NOME_UNIDADE"), QStringLiteral("UNIDADE")},
                           {QStringLiteral("DTINI")},
                           {QStringLiteral("DTFIM")}});
    vl->addWidget(Grade, 1);
    auto* busca = new QHBoxLayout;
    RgOp = CriaGrupoOpcoes(
        QStringLiteral("Pesquisar por:"),
        {QStringLiteral("&Nome"), QStringLiteral("Data &Inicial"), QStringLiteral("Data &Final")},
        0, lista, QStringLiteral("RgOp"));
    DefineTag(*RgOp, 1);
    busca->addWidget(RgOp);
    EdPesquisar = new QLineEdit(lista);
    EdPesquisar->setObjectName(QStringLiteral("EdPesquisar"));
    EdPesquisar->setPlaceholderText(QStringLiteral("Termo da pesquisa:"));
    DefineTag(*EdPesquisar, 1);
    busca->addWidget(EdPesquisar, 1);
    auto* pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), lista);
    DefineTag(*pesquisar, 1);
    busca->addWidget(pesquisar);
    vl->addLayout(busca);
    Pg->addTab(lista, QStringLiteral("Localizar"));

    auto* aviso =
        new QLabel(QString(textos.aviso).replace(QLatin1Char('\r'), QLatin1Char('\n')), PnConteudo);
    layout->addWidget(aviso);

    BtnIncluir->setText(QStringLiteral("&Inserir"));
    BtnImprimir->setText(QStringLiteral("&Imprimir"));
    BtnExcluirTodos = new TRzBitBtn(QStringLiteral("E&xcluir Todos"), PnInc);
    BtnExcluirTodos->setObjectName(QStringLiteral("BtnExcluirTodos"));
    if (PnInc->layout())
        PnInc->layout()->addWidget(BtnExcluirTodos);
    BtnOk->setText(QStringLiteral("&Ok"));
    BtnCancel->setText(QStringLiteral("&Cancelar"));
    DefineTag(*BtnOk, 66);
    DefineTag(*BtnCancel, 66);
    pnlBtnSair->show();

    connect(EdAgente, &QLineEdit::editingFinished, this, [this] {
        if (!EdAgente->text().trimmed().isEmpty())
            m_modulo.ValidaAgente(EdAgente->text());
    });
    connect(EdUnidade, &QLineEdit::editingFinished, this, [this] {
        if (!EdUnidade->text().trimmed().isEmpty())
            m_modulo.ValidaUnidade(EdUnidade->text().trimmed());
    });
    connect(BtnLocAg, &QPushButton::clicked, this, [this] { escolheAgente(); });
    connect(BtnLocUni, &QPushButton::clicked, this, [this] { escolheUnidade(); });
    connect(BtnIncluir, &QPushButton::clicked, this, [this] {
        HabilitaEdicao(*this);
        m_modulo._Inserir();
    });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] {
        if (!m_modulo._Alterar())
            return;
        HabilitaEdicao(*this);
        BtnCadGest->setEnabled(false);
    });
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        if (m_modulo._Gravar()) {
            DesabilitaEdicao(*this);
            if (m_textos.okMostraLista)
                Pg->setCurrentIndex(1);
        }
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        m_modulo._Cancelar();
        DesabilitaEdicao(*this);
        if (m_textos.cancelarMostraLista)
            Pg->setCurrentIndex(1);
    });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { m_modulo._Imprimir(); });
    // The register page shows the list's current row; a row being entered
    // or changed is kept as it is.
    connect(Pg, &QTabWidget::currentChanged, this, [this](int pagina) {
        const DataSetState estado = m_modulo.cdsEdicao.state();
        if (pagina != 0 || !m_textos.recarregaCadastro || estado == DataSetState::Edit ||
            estado == DataSetState::Insert)
            return;
        m_modulo.AtualCdsAgente();
    });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] {
        m_modulo._Excluir();
        DesabilitaEdicao(*this);
    });
    connect(BtnExcluirTodos, &QPushButton::clicked, this, [this] { m_modulo._ExcluirTodos(); });
    connect(BtnCadGest, &QPushButton::clicked, this, [this] {
        m_modulo.CadastraTodos();
        DesabilitaEdicao(*this);
    });
    const auto pesquisa = [this] {
        m_modulo._Pesquisar(RgOp->property("itemIndex").toInt(), EdPesquisar->text().trimmed());
    };
    connect(pesquisar, &QPushButton::clicked, this, pesquisa);
    connect(BtnLocalizar, &QPushButton::clicked, this, [this] {
        Pg->setCurrentIndex(1);
        EdPesquisar->setFocus();
    });
    connect(EdPesquisar, &QLineEdit::returnPressed, this, pesquisa);
    connect(Grade, &QAbstractItemView::doubleClicked, this, [this] {
        m_modulo.AtualCdsAgente();
        Pg->setCurrentIndex(0);
    });
    NavegacaoPorTeclas(*this);
    resize(900, 560);
}

void TelaPeriodoAgente::escolheAgente()
{
    TFrmPesqAgentePublico picker(m_dm, this);
    DefineTag(picker, 99);
    const int resposta = m_textos.agenteComFundo ? MostraModalComFundo(picker) : picker.exec();
    if (resposta == QDialog::Accepted && picker.Query1.active() && !picker.Query1.isEmpty())
        m_modulo.AgenteEscolhido(picker.Query1.fieldByName(QStringLiteral("CODIGO")).value(),
                                 picker.Query1.fieldByName(QStringLiteral("CPF")).asString(),
                                 picker.Query1.fieldByName(QStringLiteral("NOME")).asString());
    else
        m_modulo.AgenteEscolhido(std::nullopt, {}, {});
    EdAgente->setFocus();
}

void TelaPeriodoAgente::escolheUnidade()
{
    TFrmPesqUnidadeOrc picker(m_dm, this);
    DefineTag(picker, 99);
    if (MostraModalComFundo(picker) == QDialog::Accepted && picker.Query1.active() &&
        !picker.Query1.isEmpty())
        m_modulo.UnidadeEscolhida(picker.Query1.fieldByName(QStringLiteral("UNIDADE")).asString(),
                                  picker.Query1.fieldByName(QStringLiteral("NOME")).asString());
    else
        m_modulo.UnidadeEscolhida(std::nullopt, {});
    if (m_textos.focoAgenteAposUnidade)
        EdAgente->setFocus();
    else
        DtIni->setFocus();
}

void TelaPeriodoAgente::showEvent(QShowEvent* evento)
{
    TFormBase::showEvent(evento);
    m_modulo._Show();
    DesabilitaEdicao(*this);
}

TFrmAgPoliticoGestorUnidade::TFrmAgPoliticoGestorUnidade(Tdm& dm, QWidget* parent)
    : ComModulo(dm),
      TelaPeriodoAgente(
          dm, DM,
          {QStringLiteral("FrmAgPoliticoGestorUnidade"),
           QStringLiteral("Cadastro de Gestores por Unidade Orçamentária "),
           QStringLiteral("  Cadastro de Gestores por Unidade Orçamentária"),
           QStringLiteral("Atenção! não cadastre o mesmo gestor \rpara a mesma unidade no mesmo "
                          "período!"),
           QStringLiteral("Cadastrar Gestores para todas as Unidade Orçamentárias"), false, true,
           true, true, true},
          parent)
{
    FrmAgPoliticoGestorUnidade = this;
    DM.Tela.BtnInserir = BtnIncluir;
    DM.Tela.BtnAlterar = BtnAlterar;
    DM.Tela.BtnExcluir = BtnExcluir;
    DM.Tela.BtnImprimir = BtnImprimir;
    DM.Tela.BtnOk = BtnOk;
    DM.Tela.BtnCancel = BtnCancel;
    DM.Tela.BtnSair = BtnSair;
    DM.Tela.BtnLocAg = BtnLocAg;
    DM.Tela.BtnLocUni = BtnLocUni;
    DM.Tela.DbLbCPFAg = DbLbCPFAg;
    DM.Tela.DbLbNomeAg = DbLbNomeAg;
    DM.Tela.EdAgente = EdAgente;
    DM.Tela.EdUnidade = EdUnidade;
    DM.Tela.DtIni = DtIni;
    DM.Tela.DtFim = DtFim;
    DM.Tela.BtnCadGest = BtnCadGest;
    DM.Tela.Pg = Pg;
    DM.Tela.EdPesquisar = EdPesquisar;
    DM.Tela.RgOp = RgOp;
}

TFrmAgPoliticoGestorUnidade::~TFrmAgPoliticoGestorUnidade()
{
    if (FrmAgPoliticoGestorUnidade == this)
        FrmAgPoliticoGestorUnidade = nullptr;
}

TFrmAgPoliticoOrdenador::TFrmAgPoliticoOrdenador(Tdm& dm, QWidget* parent)
    : ComModulo(dm),
      TelaPeriodoAgente(
          dm, DM,
          {QStringLiteral("FrmAgPoliticoOrdenador"),
           QStringLiteral("Cadastro de Ordenador de Despesa"),
           QStringLiteral("  Cadastro de Ordenadores de Despesa"),
           QStringLiteral("Atenção! não cadastre o mesmo ordenador \rpara a mesma unidade no mesmo "
                          "período!"),
           QStringLiteral("Cadastrar Ordenador para todas as Unidade Orçamentárias"), true, false,
           false, false, false},
          parent)
{
    FrmAgPoliticoOrdenador = this;
    BtnLocalizar->hide();
    BtnExcluirTodos->setText(QStringLiteral("&Excluir Todos"));
    DM.Tela = {EdAgente, EdUnidade, DtIni, DtFim, BtnLocUni, BtnLocAg, Pg};
}

TFrmAgPoliticoOrdenador::~TFrmAgPoliticoOrdenador()
{
    if (FrmAgPoliticoOrdenador == this)
        FrmAgPoliticoOrdenador = nullptr;
}

} // namespace velta
