/*
 * Builds four alike groups, each with a code edit, a lookup button, a reference combo and a button
 * that runs the change. The group's number ties everything together: it indexes the widget arrays,
 * the texts and DM.Tela, and is cast to TAcertoReferencia::Grupo for the handlers. Executar goes
 * straight to the module, while the lookup opens a TfrmCosulta and copies the chosen code back.
 */
#include "registers_ui/frm_acerto.h"

#include "platform/widgets/form_base.h"
#include "platform/widgets/fundo.h"
#include "registers_ui/frm_consulta.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace velta {

namespace {

struct TextosGrupo
{
    const char* titulo;
    const char* rotulo;
};

// Indexed by group number, so the rows must stay in the order of TAcertoReferencia::Grupo; a
// swapped row would put one group's title over another's action.
const TextosGrupo kTextos[] = {
    {" Acerto de Cadastro de Programas (Orçamento)  - [TABPROGRAMA]", "Informe o Programa:"},
    {" Acerto de Cadastro de Ação (Orçamento) - [TABPROJATIV]", "Informe a Ação:"},
    {" Acerto de Cadastro de Unidades Orçamentárias (Orçamento) - [TABUNIDADE]",
     "Informe a Unidade:"},
    {" Acerto de Dotação (Orçamento)", "Informe a Ficha:"},
};

} // namespace

TfrmAcerto::TfrmAcerto(Tdm& dm, QWidget* parent) : ComModulo(dm), TForm(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmAcerto"));
    setWindowTitle(QStringLiteral("Acerta Informações Gerais para Importação"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new PainelTitulo(QStringLiteral("  Acerta Informações Gerais para Importação"), this));
    for (int g = 0; g < 4; ++g) {
        auto* grupo = new QGroupBox(QString::fromUtf8(kTextos[g].titulo), this);
        auto* grade = new QGridLayout(grupo);
        grade->addWidget(new QLabel(QString::fromUtf8(kTextos[g].rotulo), grupo), 0, 0);
        grade->addWidget(
            new QLabel(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"),
                       grupo),
            0, 2);
        // Indexes start at 0 and object names at 1: group 1 has edCodigo[1], named edCodigo2.
        edCodigo[g] = new QLineEdit(grupo);
        edCodigo[g]->setObjectName(QStringLiteral("edCodigo%1").arg(g + 1));
        btnPesquisa[g] = new QPushButton(QStringLiteral("..."), grupo);
        btnPesquisa[g]->setObjectName(QStringLiteral("btnPesquisa%1").arg(g + 1));
        cboReferencia[g] = new ComboItens(grupo);
        cboReferencia[g]->setObjectName(QStringLiteral("cboReferencia%1").arg(g + 1));
        cboReferencia[g]->setEditable(true);
        btnExecutar[g] = new QPushButton(QStringLiteral("Executar"), grupo);
        btnExecutar[g]->setObjectName(QStringLiteral("btnExecutar%1").arg(g + 1));
        grade->addWidget(edCodigo[g], 1, 0);
        grade->addWidget(btnPesquisa[g], 1, 1);
        grade->addWidget(cboReferencia[g], 1, 2);
        grade->addWidget(btnExecutar[g], 1, 3);
        layout->addWidget(grupo);
        DM.Tela.edCodigo[g] = edCodigo[g];
        DM.Tela.cboReferencia[g] = cboReferencia[g];
        // The handlers capture this constant by value, because g has moved on and is gone by the
        // time a button is clicked.
        const auto qual = static_cast<TAcertoReferencia::Grupo>(g);
        connect(btnExecutar[g], &QPushButton::clicked, this, [this, qual] { DM.Executar(qual); });
        connect(btnPesquisa[g], &QPushButton::clicked, this, [this, qual] { Pesquisa(qual); });
    }
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    layout->addWidget(btnVoltar, 0, Qt::AlignRight);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 460);
}

void TfrmAcerto::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    DM._Show();
}

void TfrmAcerto::Pesquisa(TAcertoReferencia::Grupo grupo)
{
    const TAcertoReferencia::Pesquisa p = TAcertoReferencia::PesquisaDoGrupo(grupo);
    QPointer<TfrmCosulta> consulta = new TfrmCosulta(m_dm, this);
    consulta->setWindowTitle(p.titulo);
    // Both must be set before the dialog is shown, since its showEvent already runs the first
    // query.
    consulta->DM.filtro = p.filtro;
    consulta->DM.campo = p.campo;
    // 1 is QDialog::Accepted. The QPointer is tested after the modal loop because the dialog is a
    // child of this form and could be destroyed during it. A closed or empty result leaves the
    // code edit unchanged, even after OK.
    if (MostraModalComFundo(*consulta) == 1 && consulta && consulta->DM.cds.active() &&
        !consulta->DM.cds.isEmpty())
        edCodigo[grupo]->setText(consulta->DM.cds.fieldByName(p.coluna).asString());
    // If the dialog is already gone the pointer is null, and the delete does nothing.
    delete consulta.data();
    edCodigo[grupo]->setFocus();
}

} // namespace velta
