#include "statements_ui/frm_balancete_audesp_rr.h"

#include "data/dm.h"
#include "platform/report/format.h"
#include "platform/widgets/aguarde_vista.h"
#include "platform/widgets/fundo.h"
#include "platform/widgets/larguras_colunas.h"
#include "platform/widgets/resultado_modal.h"
#include "shell/app_exception.h"
#include "shell/mensagens.h"
#include "shell_ui/frm_pesquisa_empresa.h"
#include "statements_ui/frm_balancete_detalha.h"
#include "statements_ui/telas_balancete.h"

#include <algorithm>
#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace velta {

QPointer<TfrmBalanceteAUDESP_RR> frmBalanceteAUDESP_RR;

namespace {

struct ColunaGrade
{
    const char* campo;
    const char* titulo;
};

const ColunaGrade kColunas[] = {
    {"BALCO", "Conta Contábil"},        {"UG", "Ent."},      {"TIPO", "Tp"},
    {"TITCO", "Título da Conta"},       {"ISF", "ISF"},      {"GRUPO", "Gr."},
    {"SALDO_INICIAL", "Saldo Inicial"}, {"DEBIT", "Débito"}, {"CREDI", "Crédito"},
    {"SALDO_FINAL", "Saldo Final"},     {"D_C", "D/C"},      {"CC", "CC"},
};

// The grid's column of a field.
int coluna(const char* campo)
{
    const auto c = std::find_if(std::begin(kColunas), std::end(kColunas),
                                [&](const ColunaGrade& k) { return qstrcmp(k.campo, campo) == 0; });
    return static_cast<int>(c - std::begin(kColunas));
}

QString dinheiro(const Currency& v)
{
    return report::formatValue(Value(v), QStringLiteral("#,##0.00"));
}

} // namespace

// The grid's rows: the module's rows that the filters let through.
class ModeloBalancete : public QAbstractTableModel
{
public:
    explicit ModeloBalancete(TdmBalancete& modulo, QObject* pai)
        : QAbstractTableModel(pai), m_modulo(modulo)
    {
    }

    void mostra(QList<int> linhas)
    {
        beginResetModel();
        m_mostradas = std::move(linhas);
        endResetModel();
    }
    const QList<int>& mostradas() const { return m_mostradas; }
    const LinhaGradeBalancete& linha(int r) const { return m_modulo.linhas()[m_mostradas[r]]; }

    int rowCount(const QModelIndex& pai = {}) const override
    {
        return pai.isValid() ? 0 : static_cast<int>(m_mostradas.size());
    }
    int columnCount(const QModelIndex& pai = {}) const override
    {
        return pai.isValid() ? 0 : static_cast<int>(std::size(kColunas));
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < columnCount())
            return QString::fromUtf8(kColunas[secao].titulo);
        return {};
    }
    QVariant data(const QModelIndex& i, int papel) const override
    {
        if (!i.isValid() || i.row() >= rowCount())
            return {};
        const LinhaGradeBalancete& l = linha(i.row());
        const QString campo = QString::fromLatin1(kColunas[i.column()].campo);
        if (papel == Qt::TextAlignmentRole)
            return campo.startsWith(u"SALDO") || campo == u"DEBIT" || campo == u"CREDI"
                       ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (papel == Qt::UserRole)
            return campo;
        if (papel != Qt::DisplayRole)
            return {};
        if (campo == u"BALCO")
            return report::formatEditMask(l.balco, MascaraContaTCE());
        if (campo == u"UG")
            return l.ug;
        if (campo == u"TIPO")
            return l.tipo;
        if (campo == u"TITCO")
            return l.titco;
        if (campo == u"ISF")
            return l.isf;
        if (campo == u"GRUPO")
            return l.grupo;
        if (campo == u"SALDO_INICIAL")
            return dinheiro(l.saldoInicial);
        if (campo == u"DEBIT")
            return dinheiro(l.debito);
        if (campo == u"CREDI")
            return dinheiro(l.credito);
        if (campo == u"SALDO_FINAL")
            return dinheiro(l.saldoFinal);
        if (campo == u"D_C")
            return l.natureza;
        return l.cc();
    }

private:
    TdmBalancete& m_modulo;
    QList<int> m_mostradas;
};

namespace {

// Paints each cell by the trial balance's colouring rule.
class PintorBalancete : public QStyledItemDelegate
{
public:
    PintorBalancete(ModeloBalancete& modelo, QObject* pai)
        : QStyledItemDelegate(pai), m_modelo(modelo)
    {
    }
    // As wide as the value asks in bold, as a title account draws it, with
    // the three pixels the drawing leaves on each side.
    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& i) const override
    {
        QSize tamanho = QStyledItemDelegate::sizeHint(opcao, i);
        QFont negrito = opcao.font;
        negrito.setBold(true);
        tamanho.setWidth(std::max(
            tamanho.width(), QFontMetrics(negrito).horizontalAdvance(i.data().toString()) + 6));
        return tamanho;
    }
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& i) const override
    {
        const bool selecionada =
            (opcao.state & QStyle::State_Selected) || (opcao.state & QStyle::State_HasFocus);
        const CorCelula cor = CorDaCelula(m_modelo.linha(i.row()), i.data(Qt::UserRole).toString(),
                                          i.row() + 1, selecionada);
        p->save();
        p->fillRect(opcao.rect, cor.fundo);
        QFont fonte = opcao.font;
        fonte.setBold(cor.negrito);
        p->setFont(fonte);
        p->setPen(cor.texto);
        const Qt::Alignment alinhamento = Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt());
        p->drawText(opcao.rect.adjusted(3, 0, -3, 0), alinhamento, i.data().toString());
        p->restore();
    }

private:
    ModeloBalancete& m_modelo;
};

// The month rows: font size 10, 10 pixels from the left, the locked months
// red on white.
class PintorMeses : public QStyledItemDelegate
{
public:
    PintorMeses(ListaMesesBalancete& lista, QObject* pai) : QStyledItemDelegate(pai), m_lista(lista)
    {
    }
    // The rows are as tall as the month's own font asks, descenders and all.
    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& i) const override
    {
        QSize tamanho = QStyledItemDelegate::sizeHint(opcao, i);
        tamanho.setHeight(std::max(tamanho.height(), QFontMetrics(fonte(opcao)).height() + 4));
        return tamanho;
    }
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& i) const override
    {
        p->save();
        p->setFont(fonte(opcao));
        QColor fundo = opcao.palette.base().color();
        QColor texto = opcao.palette.text().color();
        if (opcao.state & QStyle::State_Selected) {
            fundo = opcao.palette.highlight().color();
            texto = opcao.palette.highlightedText().color();
        } else if (m_lista.MESTRAVA >= 1 && i.row() <= m_lista.MESTRAVA) {
            fundo = Qt::white;
            texto = Qt::red;
        }
        p->fillRect(opcao.rect, fundo);
        p->setPen(texto);
        p->drawText(opcao.rect.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    i.data().toString());
        p->restore();
    }

private:
    static QFont fonte(const QStyleOptionViewItem& opcao)
    {
        QFont f = opcao.font;
        f.setPointSize(10);
        f.setBold(false);
        return f;
    }

    ListaMesesBalancete& m_lista;
};

QLabel* rotulo(const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

ListaMesesBalancete::ListaMesesBalancete(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new PintorMeses(*this, this));
    setMaxVisibleItems(16);
}

void ListaMesesBalancete::showPopup()
{
    MESTRAVA = leMesTrava ? leMesTrava() : -1;
    QComboBox::showPopup();
}

TfrmBalanceteAUDESP_RR::TfrmBalanceteAUDESP_RR(Tdm& dm, QWidget* parent)
    : TForm(parent), m_dm(dm), m_modulo(std::make_unique<TdmBalancete>(dm, *this))
{
    setObjectName(QStringLiteral("frmBalanceteAUDESP_RR"));
    setWindowTitle(QStringLiteral("Balancete das Contas"));
    monta();
    liga();
}

TfrmBalanceteAUDESP_RR::~TfrmBalanceteAUDESP_RR()
{
    // Hidden while the form is still whole: the hiding makes the grid's
    // header tell its geometry once more, and that lays out the totals.
    hide();
    disconnect(DBGrid1->horizontalHeader(), nullptr, this, nullptr);
}

const QList<int>& TfrmBalanceteAUDESP_RR::mostradas() const
{
    return m_modelo->mostradas();
}

void TfrmBalanceteAUDESP_RR::monta()
{
    resize(1100, 680);
    auto* geral = new QVBoxLayout(this);
    pTitulo = new QLabel(QStringLiteral("   Balancete das Contas"), this);
    pTitulo->setObjectName(QStringLiteral("pTitulo"));
    QFont ft = pTitulo->font();
    ft.setBold(true);
    ft.setPointSize(ft.pointSize() + 4);
    pTitulo->setFont(ft);
    geral->addWidget(pTitulo);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    geral->addWidget(PageControl1, 1);

    // ---- BALANCETE
    auto* aba = new QWidget(PageControl1);
    auto* v = new QVBoxLayout(aba);
    auto* escolhas = new QHBoxLayout;
    Painelempresa = new QFrame(aba);
    Painelempresa->setObjectName(QStringLiteral("Painelempresa"));
    auto* pe = new QVBoxLayout(Painelempresa);
    pe->setContentsMargins(0, 0, 0, 0);
    pe->addWidget(rotulo(QStringLiteral("Entidade"), Painelempresa));
    auto* linhaEmpresa = new QHBoxLayout;
    editempresa = new QLineEdit(Painelempresa);
    editempresa->setObjectName(QStringLiteral("editempresa"));
    editempresa->setMaximumWidth(60);
    btnconsultapre = new QToolButton(Painelempresa);
    btnconsultapre->setObjectName(QStringLiteral("btnconsultapre"));
    btnconsultapre->setText(QStringLiteral("..."));
    btnconsultapre->setToolTip(QStringLiteral("Consulta tabela de Entidades"));
    // The name takes the width of the screen and never less than it needs.
    LABELEMPRESA = new QLabel(QStringLiteral("???"), Painelempresa);
    LABELEMPRESA->setObjectName(QStringLiteral("LABELEMPRESA"));
    linhaEmpresa->addWidget(editempresa);
    linhaEmpresa->addWidget(btnconsultapre);
    linhaEmpresa->addWidget(LABELEMPRESA, 1);
    pe->addLayout(linhaEmpresa);

    auto* tipoBox = new QVBoxLayout;
    tipoBox->addWidget(rotulo(QStringLiteral("Tipo de Balancete Contábil"), aba));
    COMBOTIPO = new QComboBox(aba);
    COMBOTIPO->setObjectName(QStringLiteral("COMBOTIPO"));
    COMBOTIPO->addItems(TiposBalancete());
    COMBOTIPO->setCurrentIndex(-1);
    LarguraPeloConteudo(*COMBOTIPO);
    tipoBox->addWidget(COMBOTIPO);
    auto* mesBox = new QVBoxLayout;
    mesBox->addWidget(rotulo(QStringLiteral("Mês de Referêcia"), aba));
    RzMes = new ListaMesesBalancete(aba);
    RzMes->setObjectName(QStringLiteral("RzMes"));
    RzMes->addItems(MesesBalancete());
    RzMes->setCurrentIndex(-1);
    RzMes->setMinimumWidth(220);
    mesBox->addWidget(RzMes);
    escolhas->addLayout(tipoBox);
    escolhas->addLayout(mesBox);
    escolhas->addStretch(1);
    btnvisualizar = new QPushButton(QStringLiteral("Visualizar"), aba);
    btnvisualizar->setObjectName(QStringLiteral("btnvisualizar"));
    btnrecalcular = new QPushButton(QStringLiteral("Recalcular"), aba);
    btnrecalcular->setObjectName(QStringLiteral("btnrecalcular"));
    btnerros = new QPushButton(QStringLiteral("Inconsistências"), aba);
    btnerros->setObjectName(QStringLiteral("btnerros"));
    for (QPushButton* b : {btnvisualizar, btnrecalcular, btnerros})
        escolhas->addWidget(b, 0, Qt::AlignBottom);
    v->addWidget(Painelempresa);
    v->addLayout(escolhas);

    auto* filtros = new QHBoxLayout;
    auto* grupoBox = new QVBoxLayout;
    grupoBox->addWidget(rotulo(QStringLiteral("Filtrar Sistema"), aba));
    combogrupo = new QComboBox(aba);
    combogrupo->setObjectName(QStringLiteral("combogrupo"));
    combogrupo->addItems(GruposBalancete());
    combogrupo->setCurrentIndex(-1);
    combogrupo->setMinimumWidth(160);
    grupoBox->addWidget(combogrupo);
    auto* locBox = new QVBoxLayout;
    locBox->addWidget(rotulo(QStringLiteral("Localizar Conta"), aba));
    auto* loc = new QHBoxLayout;
    Edit1 = new QLineEdit(aba);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    btnlocconta = new QToolButton(aba);
    btnlocconta->setObjectName(QStringLiteral("btnlocconta"));
    btnlocconta->setText(QStringLiteral("Localizar"));
    btnlocconta->setToolTip(QStringLiteral("Localiza Conta Contábil"));
    loc->addWidget(Edit1);
    loc->addWidget(btnlocconta);
    locBox->addLayout(loc);
    auto* filtroBox = new QVBoxLayout;
    filtroBox->addWidget(rotulo(QStringLiteral("Filtrar Conta Iniciando"), aba));
    edfiltraconta = new QLineEdit(aba);
    edfiltraconta->setObjectName(QStringLiteral("edfiltraconta"));
    filtroBox->addWidget(edfiltraconta);
    filtros->addLayout(grupoBox);
    filtros->addLayout(locBox);
    filtros->addLayout(filtroBox);
    filtros->addStretch(1);
    v->addLayout(filtros);

    DBGrid1 = new TDBGrid(aba);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(
        QStringLiteral("Clique 2 vezes sobre a conta para visualizar os lançamentos do periodo !"));
    m_modelo = new ModeloBalancete(*m_modulo, this);
    DBGrid1->setModel(m_modelo);
    DBGrid1->setItemDelegate(new PintorBalancete(*m_modelo, DBGrid1));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setWordWrap(false);
    // the account's title takes the room the figures leave
    LargurasPeloConteudo(*DBGrid1, coluna("TITCO"));
    v->addWidget(DBGrid1, 1);

    lblLegenda = new QLabel(
        QStringLiteral(
            "(Contas em vermelho)->Saldos finais invertidos em relação a sua natureza.\r "
            "Merecem uma análise mais detalhada. Pois podem conter erros na abertura ou "
            "nos lançamentos mensais.\rClique 2 vezes na linha em vermelho para "
            "visualizar os lançamentos do periodo e analise-os!")
            .replace(u'\r', u'\n'),
        aba);
    lblLegenda->setObjectName(QStringLiteral("lblLegenda"));
    QPalette pl = lblLegenda->palette();
    pl.setColor(QPalette::WindowText, Qt::red);
    lblLegenda->setPalette(pl);
    v->addWidget(lblLegenda);

    panelTotal = new QFrame(aba);
    panelTotal->setObjectName(QStringLiteral("panelTotal"));
    panelTotal->setFrameShape(QFrame::StyledPanel);
    auto* pt = new QHBoxLayout(panelTotal);
    pt->addWidget(rotulo(QStringLiteral("Totais:"), panelTotal), 1);
    // The sums stand under the grid's columns they add up (alinhaTotais).
    lblTotalSaldoInicial = new QLabel(panelTotal);
    lblTotalDebito = new QLabel(panelTotal);
    lblTotalCredito = new QLabel(panelTotal);
    lblTotalSaldoFinal = new QLabel(panelTotal);
    const char* nomes[] = {"lblTotalSaldoInicial", "lblTotalDebito", "lblTotalCredito",
                           "lblTotalSaldoFinal"};
    int n = 0;
    for (QLabel* l : {lblTotalSaldoInicial, lblTotalDebito, lblTotalCredito, lblTotalSaldoFinal}) {
        l->setObjectName(QString::fromLatin1(nomes[n++]));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    panelTotal->installEventFilter(this);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { alinhaTotais(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::geometriesChanged, this,
            [this] { alinhaTotais(); });
    v->addWidget(panelTotal);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BitBtn3 = new TBitBtn(QStringLiteral("&Imprimir"), aba);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    btncancel = new TBitBtn(QStringLiteral("Fecha&r"), aba);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    botoes->addWidget(BitBtn3);
    botoes->addWidget(btncancel);
    v->addLayout(botoes);
    PageControl1->addTab(aba, QStringLiteral("BALANCETE"));

    // ---- VALIDAÇÕES
    auto* abaVal = new QWidget(PageControl1);
    auto* vv = new QVBoxLayout(abaVal);
    vv->addWidget(rotulo(QStringLiteral("   Inconsistências entre as Contas"), abaVal));
    Memo1 = new QPlainTextEdit(abaVal);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vv->addWidget(Memo1, 1);
    auto* bv = new QHBoxLayout;
    bv->addStretch(1);
    BitBtn1 = new TBitBtn(QStringLiteral("&Imprimir"), abaVal);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new TBitBtn(QStringLiteral("Fecha&r"), abaVal);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    bv->addWidget(BitBtn1);
    bv->addWidget(BitBtn2);
    vv->addLayout(bv);
    PageControl1->addTab(abaVal, QStringLiteral("VALIDAÇÕES"));

    for (QLineEdit* e : {editempresa, Edit1, edfiltraconta})
        e->installEventFilter(this);
    RzMes->leMesTrava = [this] { return m_modulo->MesTrava(); };
}

void TfrmBalanceteAUDESP_RR::liga()
{
    const auto comando = [this](auto* emissor, auto sinal, void (TfrmBalanceteAUDESP_RR::*m)()) {
        connect(emissor, sinal, this,
                [this, m] { ExecutaComTratador([this, m] { (this->*m)(); }); });
    };
    comando(COMBOTIPO, &QComboBox::activated, &TfrmBalanceteAUDESP_RR::COMBOTIPOChange);
    comando(RzMes, &QComboBox::activated, &TfrmBalanceteAUDESP_RR::RzMesChange);
    comando(editempresa, &QLineEdit::editingFinished, &TfrmBalanceteAUDESP_RR::editempresaExit2);
    comando(btnconsultapre, &QToolButton::clicked, &TfrmBalanceteAUDESP_RR::btnconsultaPreClick2);
    comando(btnlocconta, &QToolButton::clicked, &TfrmBalanceteAUDESP_RR::btnloccontaClick);
    comando(edfiltraconta, &QLineEdit::textChanged, &TfrmBalanceteAUDESP_RR::edfiltracontaChange);
    comando(combogrupo, &QComboBox::activated, &TfrmBalanceteAUDESP_RR::combogrupoChange);
    comando(btnvisualizar, &QPushButton::clicked, &TfrmBalanceteAUDESP_RR::btnvisualizarClick);
    comando(btnrecalcular, &QPushButton::clicked, &TfrmBalanceteAUDESP_RR::btnrecalcularClick);
    comando(btnerros, &QPushButton::clicked, &TfrmBalanceteAUDESP_RR::btnerrosClick);
    comando(BitBtn3, &QPushButton::clicked, &TfrmBalanceteAUDESP_RR::BitBtn3Click);
    comando(BitBtn1, &QPushButton::clicked, &TfrmBalanceteAUDESP_RR::BitBtn1Click);
    comando(DBGrid1, &QAbstractItemView::doubleClicked, &TfrmBalanceteAUDESP_RR::DBGrid1DblClick);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { PageControl1->setCurrentIndex(0); });
    connect(btncancel, &QPushButton::clicked, this, [this] {
        PageControl1->setCurrentIndex(0);
        close();
    });
}

void TfrmBalanceteAUDESP_RR::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    if (evento->spontaneous())
        return;
    ExecutaComTratador([this] {
        COMBOTIPOChange();
        if (RzMes->currentIndex() >= 0 && COMBOTIPO->currentIndex() > 0)
            btnvisualizarClick();
    });
}

void TfrmBalanceteAUDESP_RR::alinhaTotais()
{
    const std::pair<QLabel*, const char*> totais[] = {{lblTotalSaldoInicial, "SALDO_INICIAL"},
                                                      {lblTotalDebito, "DEBIT"},
                                                      {lblTotalCredito, "CREDI"},
                                                      {lblTotalSaldoFinal, "SALDO_FINAL"}};
    const QHeaderView* titulos = DBGrid1->horizontalHeader();
    for (const auto& [rotulo, campo] : totais) {
        const int c = coluna(campo);
        // as the cells draw their figures: three pixels short of the edges
        const QPoint inicio = panelTotal->mapFrom(
            this, DBGrid1->viewport()->mapTo(this, QPoint(titulos->sectionViewportPosition(c), 0)));
        rotulo->setGeometry(inicio.x() + 3, 0, titulos->sectionSize(c) - 6, panelTotal->height());
    }
}

bool TfrmBalanceteAUDESP_RR::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == panelTotal) {
        if (evento->type() == QEvent::Resize || evento->type() == QEvent::Show)
            alinhaTotais();
        return TForm::eventFilter(objeto, evento);
    }
    if (evento->type() != QEvent::KeyPress)
        return TForm::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const int k = tecla->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (k == Qt::Key_Up) {
        focusNextPrevChild(false);
        return true;
    }
    if (k == Qt::Key_Down || (enter && objeto == editempresa)) {
        focusNextPrevChild(true);
        return true;
    }
    if (objeto == editempresa)
        return TForm::eventFilter(objeto, evento);
    if (enter) {
        ExecutaComTratador([this] { btnloccontaClick(); });
        return true;
    }
    // Only digits, Backspace, Ctrl+V and the comma reach the account edits.
    if (k == Qt::Key_Backspace || tecla->matches(QKeySequence::Paste))
        return false;
    const QString texto = tecla->text();
    if (texto.isEmpty())
        return false; // navigation and modifier keys
    const QChar c = texto.at(0);
    return !(c.isDigit() || c == u',');
}

void TfrmBalanceteAUDESP_RR::sincronizaEscolha()
{
    m_modulo->mes = RzMes->currentIndex();
    m_modulo->tipo = COMBOTIPO->currentIndex();
    m_modulo->entidade = editempresa->text();
    m_modulo->nomeEntidade = LABELEMPRESA->text();
}

void TfrmBalanceteAUDESP_RR::COMBOTIPOChange()
{
    Painelempresa->hide();
    if (COMBOTIPO->currentIndex() < 0)
        return;
    const TdmBalancete::EstadoTipo e = m_modulo->MudaTipo(COMBOTIPO->currentIndex());
    if (e.tipo != COMBOTIPO->currentIndex())
        COMBOTIPO->setCurrentIndex(e.tipo);
    Painelempresa->setVisible(e.painelEntidade);
    if (e.limpaEntidade) {
        editempresa->clear();
        LABELEMPRESA->setText(QStringLiteral("???"));
    }
    btnrecalcular->setEnabled(e.recalcular);
}

void TfrmBalanceteAUDESP_RR::RzMesChange()
{
    if (COMBOTIPO->currentIndex() < 0) {
        COMBOTIPO->setCurrentIndex(0);
        COMBOTIPOChange();
        editempresa->setText(m_modulo->EntidadeCliente());
        editempresaExit2();
    } else if (!editempresa->text().trimmed().isEmpty()) {
        editempresaExit2();
    }
}

void TfrmBalanceteAUDESP_RR::editempresaExit2()
{
    const QString numero = editempresa->text().trimmed();
    if (numero.isEmpty()) {
        LABELEMPRESA->clear();
        return;
    }
    if (const std::optional<QString> nome = m_modulo->NomeEntidade(numero)) {
        LABELEMPRESA->setText(*nome);
        sincronizaEscolha();
        if (const std::optional<bool> liberado = m_modulo->RecalculoLiberado())
            btnrecalcular->setEnabled(*liberado);
        return;
    }
    LABELEMPRESA->clear();
    btnconsultaPreClick2();
    editempresa->setFocus();
}

void TfrmBalanceteAUDESP_RR::btnconsultaPreClick2()
{
    TFrmPesquisaEmpresa pesquisa(m_dm.Conexao, this, [this] { m_dm.AbreConexao(); });
    if (MostraModalComFundo(pesquisa) == mrOk && !pesquisa.cdsLocEmpresa.isEmpty()) {
        editempresa->setText(
            pesquisa.cdsLocEmpresa.fieldByName(QStringLiteral("EMPRESA")).asString().trimmed());
        LABELEMPRESA->setText(
            pesquisa.cdsLocEmpresa.fieldByName(QStringLiteral("NOME")).asString().trimmed());
    }
    if (editempresa->isEnabled())
        editempresa->setFocus();
}

void TfrmBalanceteAUDESP_RR::btnloccontaClick()
{
    if (!m_modulo->aberto())
        return;
    if (const std::optional<int> linha = m_modulo->Localiza(mostradas(), Edit1->text())) {
        const int r = static_cast<int>(mostradas().indexOf(*linha));
        DBGrid1->setCurrentIndex(m_modelo->index(r, 0));
        DBGrid1->scrollTo(m_modelo->index(r, 0));
    }
}

void TfrmBalanceteAUDESP_RR::aplicaFiltro(const QString& prefixo, int grupo)
{
    m_modelo->mostra(m_modulo->Filtra(prefixo, grupo));
}

void TfrmBalanceteAUDESP_RR::edfiltracontaChange()
{
    combogrupo->setCurrentIndex(-1);
    const QString prefixo = edfiltraconta->text();
    panelTotal->setVisible(prefixo.isEmpty());
    aplicaFiltro(prefixo, -1);
}

void TfrmBalanceteAUDESP_RR::combogrupoChange()
{
    const int grupo = combogrupo->currentIndex();
    {
        const QSignalBlocker semFiltro(edfiltraconta);
        edfiltraconta->clear();
    }
    panelTotal->show();
    aplicaFiltro(QString(), grupo);
}

void TfrmBalanceteAUDESP_RR::mostraTotais()
{
    const TotaisBalancete& t = m_modulo->totais();
    lblTotalSaldoInicial->setText(dinheiro(t.saldoInicial));
    lblTotalDebito->setText(dinheiro(t.debito));
    lblTotalCredito->setText(dinheiro(t.credito));
    lblTotalSaldoFinal->setText(dinheiro(t.saldoFinal));
}

void TfrmBalanceteAUDESP_RR::mostraMemo()
{
    Memo1->setPlainText(m_modulo->memo().join(u'\n'));
}

void TfrmBalanceteAUDESP_RR::mostraVisao()
{
    combogrupo->setCurrentIndex(-1);
    aplicaFiltro(QString(), -1);
    mostraTotais();
    mostraMemo();
}

void TfrmBalanceteAUDESP_RR::foca(FaltaEscolha falta)
{
    QWidget* alvo = falta == FaltaEscolha::Mes    ? static_cast<QWidget*>(RzMes)
                    : falta == FaltaEscolha::Tipo ? static_cast<QWidget*>(COMBOTIPO)
                                                  : static_cast<QWidget*>(editempresa);
    if (alvo->isVisible() && alvo->isEnabled()) {
        alvo->setFocus();
        if (auto* lista = qobject_cast<QComboBox*>(alvo))
            lista->showPopup();
    }
}

void TfrmBalanceteAUDESP_RR::btnvisualizarClick()
{
    panelTotal->show();
    {
        const QSignalBlocker semFiltro(edfiltraconta);
        edfiltraconta->clear();
    }
    sincronizaEscolha();
    // the rows on view before the messages and the checks that speak of them
    bool mostrada = false;
    const bool achou = m_modulo->Visualiza(true, true, [this, &mostrada] {
        mostraVisao();
        mostrada = true;
    });
    if (mostrada)
        mostraMemo();
    else
        mostraVisao();
    if (!achou) {
        if (m_modulo->falta())
            foca(*m_modulo->falta());
        return;
    }
    if (m_modulo->mostraValidacoes())
        PageControl1->setCurrentIndex(1);
}

void TfrmBalanceteAUDESP_RR::btnrecalcularClick()
{
    sincronizaEscolha();
    PassosRecalculo passos;
    passos.prepara = [this] {
        panelTotal->show();
        const QSignalBlocker semFiltro(edfiltraconta);
        edfiltraconta->clear();
    };
    passos.falta = [this](FaltaEscolha f) { foca(f); };
    passos.memo = [this](const QStringList&, bool mostra) {
        mostraMemo();
        if (mostra)
            PageControl1->setCurrentIndex(1);
    };
    passos.visualiza = [this] {
        m_modulo->Visualiza(false);
        mostraVisao();
    };
    m_modulo->Recalcula(passos);
}

void TfrmBalanceteAUDESP_RR::btnerrosClick()
{
    panelTotal->show();
    {
        const QSignalBlocker semFiltro(edfiltraconta);
        edfiltraconta->clear();
    }
    sincronizaEscolha();
    if (!m_modulo->aberto()) {
        btnvisualizarClick();
        return;
    }
    aplicaFiltro(QString(), -1);
    if (m_modulo->Inconsistencias()) {
        mostraMemo();
        PageControl1->setCurrentIndex(1);
    } else if (m_modulo->falta()) {
        foca(*m_modulo->falta());
    }
}

void TfrmBalanceteAUDESP_RR::BitBtn3Click()
{
    m_modulo->nomeEntidade = LABELEMPRESA->text();
    if (m_modulo->aberto())
        PageControl1->setCurrentIndex(0);
    if (!m_modulo->Imprime(edfiltraconta->text(), arquivoImpressao, publicaImpressao) &&
        m_modulo->falta())
        foca(*m_modulo->falta());
}

void TfrmBalanceteAUDESP_RR::BitBtn1Click()
{
    m_modulo->nomeEntidade = LABELEMPRESA->text();
    m_modulo->ImprimeInconsistencias(arquivoInconsistencias);
}

void TfrmBalanceteAUDESP_RR::DBGrid1DblClick()
{
    const QModelIndex atual = DBGrid1->currentIndex();
    if (!m_modulo->aberto() || !atual.isValid())
        return;
    if (!m_modulo->AbreRazao(mostradas().at(atual.row())) && m_modulo->falta())
        foca(*m_modulo->falta());
}

int TfrmBalanceteAUDESP_RR::escolhe(const QString& titulo, const QString& texto,
                                    const QStringList& botoes)
{
    QMessageBox caixa(QMessageBox::Question, titulo, texto, QMessageBox::NoButton, this);
    QList<QAbstractButton*> criados;
    for (const QString& b : botoes) {
        QPushButton* botao = caixa.addButton(b, QMessageBox::ActionRole);
        botao->setMinimumWidth(80);
        criados << botao;
    }
    caixa.exec();
    return static_cast<int>(criados.indexOf(caixa.clickedButton()));
}

void TfrmBalanceteAUDESP_RR::abreRazao(const PedidoRazao& pedido)
{
    AbreRazaoDoBalancete(m_dm, this, pedido);
}

void TfrmBalanceteAUDESP_RR::configuraDetalhe()
{
    TFrmBalanceteDetalha tela(m_dm, this);
    tela.exec();
}

void TfrmBalanceteAUDESP_RR::mostraAguarde(const QString& texto)
{
    if (!m_aguarde)
        m_aguarde = std::make_unique<TfrmAguardeVista>(this);
    m_aguarde->lblCaption->setText(texto);
    m_aguarde->show();
    m_aguarde->repaint();
}

void TfrmBalanceteAUDESP_RR::fechaAguarde()
{
    m_aguarde.reset();
}

void TfrmBalanceteAUDESP_RR::habilitaGrade(bool habilitada)
{
    DBGrid1->setEnabled(habilitada);
}

void MostraBalanceteAUDESP_RR(Tdm& dm, QWidget* dono)
{
    if (!frmBalanceteAUDESP_RR)
        frmBalanceteAUDESP_RR = new TfrmBalanceteAUDESP_RR(dm, dono);
    QPointer<TfrmBalanceteAUDESP_RR> tela = frmBalanceteAUDESP_RR;
    tela->exec();
    delete tela.data();
}

} // namespace velta
