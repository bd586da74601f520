#include "registers_ui/frm_m9.h"

#include "platform/dataset/table_model.h"
#include "platform/widgets/form_base.h"
#include "platform/widgets/fundo.h"
#include "registers_ui/frm_lista.h"
#include "shell/caminhos.h"
#include "shell_ui/abre_endereco.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace velta {

namespace {

QWidget* aba(QTabWidget* abas, const char* nome, const QString& titulo, QWidget* conteudo)
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QLatin1String(nome));
    auto* layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(2, 2, 2, 2);
    if (conteudo)
        layout->addWidget(conteudo, 1);
    abas->addTab(pagina, titulo);
    return pagina;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto = {})
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

} // namespace

TFM9::TFM9(Tdm& dm, QWidget* parent)
    : ComModulo(dm, RetornaCaminho(QStringLiteral("TD"))), TForm(parent)
{
    setObjectName(QStringLiteral("FM9"));
    setWindowTitle(QStringLiteral("Relacionamento das Tabelas"));
    resize(900, 560);
    pNome = new PainelTitulo(QString(), this);
    pNome->setObjectName(QStringLiteral("pNome"));

    auto* topo = new QHBoxLayout;
    CboEnt = new ComboItens(this);
    CboEnt->setObjectName(QStringLiteral("CboEnt"));
    btnFiltrar = CriaBotao(QStringLiteral("Filtrar"), "btnFiltrar", this);
    btnClassificacao =
        CriaBotao(QStringLiteral("Classificação Automática"), "btnClassificacao", this);
    btnMarcar = CriaBotao(QStringLiteral("Marcar Todos"), "btnMarcar", this);
    btnDesmarcar = CriaBotao(QStringLiteral("Desmarcar Todos"), "btnDesmarcar", this);
    BtnImportar = CriaBotao(QStringLiteral("Atualizar "), "BtnImportar", this);
    BtnImportar->hide();
    topo->addWidget(CboEnt, 1);
    for (QPushButton* b : {btnFiltrar, btnClassificacao, btnMarcar, btnDesmarcar, BtnImportar})
        topo->addWidget(b);

    const auto codigoAusente = [this](const Value& v) { return DM.CodigoAusente(v); };
    gridOrcamentaria = CriaGradeEditavel(DM.QRRECDIS, this, QStringLiteral("gridOrcamentaria"),
                                         QStringLiteral("COD_TCE"), codigoAusente);
    gridDeducao = CriaGradeEditavel(DM.QRDEDUS, this, QStringLiteral("gridDeducao"),
                                    QStringLiteral("COD_TCE"), codigoAusente);
    gridFonte = CriaGradeEditavel(DM.cdsFonte, this, QStringLiteral("gridFonte"), QString());
    // The budget revenue: the mark first, then the court code and the
    // revenue; the deductions and the funding sources as their tabs show
    // them; the extra-budget tabs every column.
    DefineColunas(*gridOrcamentaria, {{QStringLiteral("EXP_TCE")},
                                      {QStringLiteral("COD_TCE")},
                                      {QStringLiteral("CODRE")},
                                      {QStringLiteral("FICHA")},
                                      {QStringLiteral("NOMRE")}});
    DefineColunas(*gridDeducao, {{QStringLiteral("COD_TCE")},
                                 {QStringLiteral("CODRE")},
                                 {QStringLiteral("FICHA")},
                                 {QStringLiteral("NOMRE")}});
    DefineColunas(*gridFonte, {{QStringLiteral("FONGRUPOTCE")},
                               {QStringLiteral("FONGRUPO")},
                               {QStringLiteral("FONGRUPODESC")}});
    gridReceita = CriaGradeEditavel(DM.QRRECDIS, this, QStringLiteral("gridReceita"),
                                    QStringLiteral("COD_TCE"), codigoAusente);
    gridDespesa = CriaGradeEditavel(DM.QRDESDIS, this, QStringLiteral("gridDespesa"),
                                    QStringLiteral("COD_TCE"), codigoAusente);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* orcamentaria = new QWidget;
    auto* colunaOrc = new QVBoxLayout(orcamentaria);
    colunaOrc->setContentsMargins(0, 0, 0, 0);
    LblCorrigido = rotulo(orcamentaria, "LblCorrigido",
                          QStringLiteral("Algumas Receitas foram Corrigidas Automáticamente, "
                                         "Clique em \"Salvar\""));
    LblCorrigido->setStyleSheet(QStringLiteral("color: red"));
    LblCorrigido->hide();
    lblTitRecOrc = rotulo(orcamentaria, "lblTitRecOrc");
    lblPortaria = rotulo(orcamentaria, "lblPortaria",
                         QStringLiteral("PORTARIA Nº 303, DE 28 DE ABRIL DE 2005"));
    lblPortaria->setCursor(Qt::PointingHandCursor);
    lblPortaria->hide();
    AoClicar(*lblPortaria, [] {
        AbreEnderecoConfigurado(TDMUM9::EnderecoManualReceita(),
                                QStringLiteral("manual de receitas"),
                                QStringLiteral("Endereco_Manual_Receita"));
    });
    colunaOrc->addWidget(lblPortaria);
    colunaOrc->addWidget(LblCorrigido);
    colunaOrc->addWidget(gridOrcamentaria, 1);
    colunaOrc->addWidget(lblTitRecOrc);
    auto* deducao = new QWidget;
    auto* colunaDed = new QVBoxLayout(deducao);
    colunaDed->setContentsMargins(0, 0, 0, 0);
    lblTitRecDed = rotulo(deducao, "lblTitRecDed");
    colunaDed->addWidget(gridDeducao, 1);
    colunaDed->addWidget(lblTitRecDed);
    LblTitRec = rotulo(this, "LblTitRec");
    lblTitDesp = rotulo(this, "lblTitDesp");

    tReceita = aba(PageControl1, "tReceita", QStringLiteral("FICHA DE RECEITA"), gridReceita);
    tDespesa = aba(PageControl1, "tDespesa", QStringLiteral("FICHA DE DESPESA"), gridDespesa);
    tConta = aba(PageControl1, "tConta", QStringLiteral("EMPENHOS RELACIONADOS A OBRAS"), nullptr);
    tabDeducao = aba(PageControl1, "tabDeducao", QStringLiteral("RECEITA DE DEDUÇÃO"), deducao);
    tabOrcamentaria =
        aba(PageControl1, "tabOrcamentaria", QStringLiteral("RECEITA ORÇAMENTÁRIA"), orcamentaria);
    tabFonte = aba(PageControl1, "tabFonte", QStringLiteral("FONTE DE RECURSO"), gridFonte);

    auto* rodape = new QHBoxLayout;
    Label1 = rotulo(this, "Label1", QStringLiteral("F2 - para Relacionar com o TCE "));
    rodape->addWidget(Label1);
    rodape->addWidget(new QLabel(QStringLiteral("Setas de Direção = Navegação"), this));
    rodape->addStretch(1);
    btnOk = CriaBotao(QStringLiteral("&Salvar"), "btnOk", this);
    btnCancel = CriaBotao(QStringLiteral("&Voltar"), "btnCancel", this);
    rodape->addWidget(btnOk);
    rodape->addWidget(btnCancel);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(pNome);
    coluna->addLayout(topo);
    coluna->addWidget(PageControl1, 1);
    coluna->addLayout(rodape);

    DM.Tela = {tReceita,     tDespesa,   tConta,    tabDeducao,   tabOrcamentaria, tabFonte,
               CboEnt,       this,       btnOk,     btnCancel,    BtnImportar,     lblTitRecDed,
               lblTitRecOrc, lblTitDesp, LblTitRec, LblCorrigido, Label1};

    // The grid of the budget revenue: its "TCE" cell toggles.
    auto* modelo = qobject_cast<DataSetTableModel*>(gridOrcamentaria->model());
    connect(gridOrcamentaria, &QAbstractItemView::clicked, this,
            [this, modelo](const QModelIndex& i) {
                const int f = modelo ? modelo->fieldIndex(i.column()) : -1;
                if (f >= 0 && DM.QRRECDIS.field(f).fieldName() == QLatin1String("EXP_TCE"))
                    DM.AlternaExportacao();
                DM.MostraDescricao();
            });
    connect(gridDeducao, &QAbstractItemView::clicked, this, [this] { DM.MostraDescricao(); });
    for (TDBGrid* grade : {gridOrcamentaria, gridDeducao, gridReceita, gridDespesa})
        AoTeclar(*grade, Qt::Key_F2, [this] { Escolhe(); });
    for (TDBGrid* grade : {gridOrcamentaria, gridReceita, gridDespesa}) {
        grade->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* marcar = new QAction(QStringLiteral("Marcar Todos os Itens"), grade);
        auto* desmarcar = new QAction(QStringLiteral("Desmarcar Todos os Itens"), grade);
        grade->addActions({marcar, desmarcar});
        connect(marcar, &QAction::triggered, this, [this] { DM._MarcarTodos(); });
        connect(desmarcar, &QAction::triggered, this, [this] { DM._DesmarcarTodos(); });
    }
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { DM._Filtrar(); });
    connect(btnClassificacao, &QPushButton::clicked, this,
            [this] { DM._ClassificacaoAutomatica(); });
    connect(btnMarcar, &QPushButton::clicked, this, [this] { DM._MarcarTodos(); });
    connect(btnDesmarcar, &QPushButton::clicked, this, [this] { DM._DesmarcarTodos(); });
    connect(BtnImportar, &QPushButton::clicked, this, [this] { DM._Importar(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { DM._Ok(); });
    connect(btnCancel, &QPushButton::clicked, this, &TFM9::reject);
}

void TFM9::MostraSomenteAba(const QString& nomeAba)
{
    for (int i = 0; i < PageControl1->count(); ++i) {
        QWidget* pagina = PageControl1->widget(i);
        const bool escolhida = pagina->objectName() == nomeAba;
        PageControl1->setTabVisible(i, escolhida);
        pagina->setProperty("abaVisivel", escolhida);
        if (escolhida)
            PageControl1->setCurrentIndex(i);
    }
    // The buttons that work on the tab shown: the classification fills the
    // budget revenue's codes; marking all sets what the revenue and the
    // extra-budget fichas send. The deductions' own stand hidden.
    const bool orcamentaria = nomeAba == QLatin1String("tabOrcamentaria");
    const bool marca = orcamentaria || nomeAba == QLatin1String("tReceita") ||
                       nomeAba == QLatin1String("tDespesa");
    btnClassificacao->setVisible(orcamentaria);
    btnMarcar->setVisible(marca);
    btnDesmarcar->setVisible(marca);
}

QStringList TFM9::abasVisiveis() const
{
    QStringList nomes;
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->isTabVisible(i))
            nomes << PageControl1->widget(i)->objectName();
    return nomes;
}

TDBGrid* TFM9::gradeVisivel() const
{
    const QString aba = abasVisiveis().value(0);
    if (aba == QLatin1String("tabOrcamentaria"))
        return gridOrcamentaria;
    if (aba == QLatin1String("tabDeducao"))
        return gridDeducao;
    if (aba == QLatin1String("tReceita"))
        return gridReceita;
    if (aba == QLatin1String("tDespesa"))
        return gridDespesa;
    return nullptr;
}

void TFM9::Escolhe()
{
    TDBGrid* grade = gradeVisivel();
    ConjuntoDm* cds = DM.DataSetVisivel();
    if (!grade || !cds)
        return;
    if (grade->currentIndex().isValid() && cds->active() &&
        grade->currentIndex().row() < cds->recordCount())
        cds->setRecNo(grade->currentIndex().row() + 1);
    const std::optional<TDMUM9::Selecao> selecao = DM.SelecaoDoCodigo();
    if (!selecao)
        return;
    QPointer<TFLista> lista = new TFLista(this);
    lista->pNome->setText(selecao->titulo);
    lista->DM.LISTA = selecao->modo;
    lista->edCodigo->setText(selecao->filtro);
    lista->edCodigo->setEnabled(selecao->filtroHabilitado);
    lista->lblStatus->setText(selecao->status);
    if (MostraModalComFundo(*lista) == 1 && lista && lista->DM.TemEscolha())
        DM.CodigoEscolhido(lista->DM.CodigoEscolhido());
    delete lista.data();
}

void TFM9::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    if (m_mostrado)
        return;
    m_mostrado = true;
    DM._Show();
    DefineMascara(*gridFonte, QStringLiteral("FONGRUPOTCE"), QStringLiteral("999;_"));
    DefineMarcaDeVerificacao(*gridOrcamentaria, QStringLiteral("EXP_TCE"), QStringLiteral("S"));
}

void TFM9::reject()
{
    DM._Cancelar();
    TForm::reject();
}

} // namespace velta
