#include "registers_ui/frm_conta_corrente_pi.h"

#include "platform/widgets/form_base.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velta {

TfrmContaCorrentePI::TfrmContaCorrentePI(Tdm& dm, QWidget* parent) : ComModulo(dm), TForm(parent)
{
    setObjectName(QStringLiteral("frmContaCorrentePI"));
    setWindowTitle(QStringLiteral("Acerta Conta Corrente para Exportar para o  SAGRES"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new PainelTitulo(QStringLiteral("Relação de Contas Corrente"), this));

    auto* filtros = new QHBoxLayout;
    auto* grupoEntidade = new QGroupBox(QStringLiteral(" Selecione a Entidade "), this);
    auto* linhaEntidade = new QHBoxLayout(grupoEntidade);
    cboEntidade = new ComboItens(grupoEntidade);
    cboEntidade->setObjectName(QStringLiteral("cboEntidade"));
    btnFiltrar = CriaBotao(QStringLiteral("Filtrar"), "btnFiltrar", grupoEntidade);
    linhaEntidade->addWidget(cboEntidade, 1);
    linhaEntidade->addWidget(btnFiltrar);
    auto* grupoConta = new QGroupBox(QStringLiteral(" Conta Bancária "), this);
    auto* linhaConta = new QHBoxLayout(grupoConta);
    edConta = new QLineEdit(grupoConta);
    edConta->setObjectName(QStringLiteral("edConta"));
    linhaConta->addWidget(edConta);
    filtros->addWidget(grupoEntidade, 2);
    filtros->addWidget(grupoConta, 1);
    layout->addLayout(filtros);

    DBGrid1 = CriaGradeEditavel(DM.cdsConta, this, QStringLiteral("DBGrid1"),
                                QStringLiteral("DT_INSERIR"));
    layout->addWidget(DBGrid1, 1);

    edData = new TEvDateEdit(this);
    edData->setObjectName(QStringLiteral("edData"));
    layout->addWidget(PainelAlterarTodas(this, edData, btnAlterarTodas,
                                         QStringLiteral("Altere a Coluna Data de Acordo com a "
                                                        "Refêrencia que\nDeseja que Conta seja "
                                                        "Exportada para o SAGRES.")));
    btnSalvar = CriaBotao(QStringLiteral("&Salvar"), "btnSalvar", this);
    btnVoltar = CriaBotao(QStringLiteral("&Voltar"), "btnVoltar", this);
    layout->addLayout(RodapeBotoes({btnSalvar, btnVoltar}));

    DM.Tela = {cboEntidade, edConta, edData};
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { DM._Filtrar(); });
    connect(edConta, &QLineEdit::returnPressed, this, [this] { DM._Filtrar(); });
    connect(btnAlterarTodas, &QPushButton::clicked, this, [this] { DM._AlterarTodas(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { DM._Salvar(); });
    connect(btnVoltar, &QPushButton::clicked, this, &TfrmContaCorrentePI::reject);
    resize(900, 520);
}

void TfrmContaCorrentePI::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    DM._Show();
}

void TfrmContaCorrentePI::reject()
{
    DM._Voltar();
    TForm::reject();
}

} // namespace velta
