#include "registers_ui/frm_lista.h"

#include "platform/dataset/field.h"
#include "platform/widgets/form_base.h"
#include "registers_ui/apoio_relacoes.h"
#include "shell/app_exception.h"
#include "shell/caminhos.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velta {

namespace {

void titulos(ClientDataSet& lista, std::initializer_list<std::pair<const char*, const char*>> pares)
{
    if (!lista.active())
        return;
    for (const auto& [campo, titulo] : pares)
        if (Field* f = lista.findField(QLatin1String(campo)))
            f->setDisplayLabel(QString::fromUtf8(titulo));
}

} // namespace

TSeletorLista::TSeletorLista(ClientDataSet& lista, QWidget* parent) : TForm(parent)
{
    setWindowTitle(QStringLiteral("LISTA"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    pNome = new PainelTitulo(QString(), this);
    pNome->setObjectName(QStringLiteral("pNome"));
    layout->addWidget(pNome);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(lblStatus);
    auto* filtros = new QHBoxLayout;
    edCodigo = new QLineEdit(this);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    edPesquisa = new QLineEdit(this);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    btnPesquisa = CriaBotao(QStringLiteral("Pesquisa"), "btnPesquisa", this);
    filtros->addWidget(edCodigo, 1);
    filtros->addWidget(edPesquisa, 3);
    filtros->addWidget(btnPesquisa);
    layout->addLayout(filtros);
    DBGrid1 = CriaGrade(lista, kCoresCadastro, this, QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(DBGrid1, 1);
    btnOk = CriaBotao(QStringLiteral("&OK"), "btnOk", this);
    btnVoltar = CriaBotao(QStringLiteral("&Voltar"), "btnVoltar", this);
    m_rodape = RodapeBotoes({btnOk, btnVoltar});
    layout->addLayout(m_rodape);
    connect(btnPesquisa, &QPushButton::clicked, this, [this] { pesquisa(); });
    connect(edCodigo, &QLineEdit::returnPressed, this, [this] { pesquisa(); });
    connect(edPesquisa, &QLineEdit::returnPressed, this, [this] { pesquisa(); });
    connect(edCodigo, &QLineEdit::textChanged, this, [this] { pesquisa(); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    const auto aceita = [this, &lista](int linha) {
        if (lista.active() && linha >= 0 && linha < lista.recordCount())
            lista.setRecNo(linha + 1);
        accept();
    };
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [aceita](const QModelIndex& i) { aceita(i.row()); });
    for (QLineEdit* filtro : {edCodigo, edPesquisa})
        AoTeclar(*filtro, Qt::Key_Down, [this] { DBGrid1->setFocus(); });
    AoTeclar(*DBGrid1, Qt::Key_Return, [this, aceita] { aceita(DBGrid1->currentIndex().row()); });
    resize(640, 440);
}

void TSeletorLista::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    ExecutaComTratador([this] {
        carrega();
        if (!edCodigo->text().isEmpty())
            pesquisa();
    });
}

TFLista::TFLista(QWidget* parent)
    : ComModulo(RetornaCaminho(QStringLiteral("TD")), RetornaCaminho(QStringLiteral("D"))),
      TSeletorLista(DM.cdsDados, parent)
{
    setObjectName(QStringLiteral("FLista"));
}

void TFLista::carrega()
{
    DM.Carrega();
    titulos(DM.cdsDados, {{"CODIGO", " Código"}, {"DESCRICAO", " Descrição"}});
}

void TFLista::pesquisa()
{
    DM.Pesquisa(edCodigo->text(), edPesquisa->text());
}

TFListaCATEC::TFListaCATEC(QWidget* parent)
    : ComModulo(RetornaCaminho(QStringLiteral("TD"))), TSeletorLista(DM.cdsDados, parent)
{
    setObjectName(QStringLiteral("FListaCATEC"));
    btnAjuda = CriaBotao(QStringLiteral("Ajuda"), "btnAjuda", this);
    m_rodape->insertWidget(0, btnAjuda);
    connect(btnAjuda, &QPushButton::clicked, this, [] { TListaCATEC::Ajuda(); });
}

void TFListaCATEC::carrega()
{
    DM.Carrega();
    titulos(DM.cdsDados,
            {{"ELEMENTO", " Elemento"}, {"SUB", "Desdobro"}, {"DESCRICAO", "Descrição"}});
}

void TFListaCATEC::pesquisa()
{
    DM.Pesquisa(edCodigo->text(), edPesquisa->text());
}

} // namespace velta
