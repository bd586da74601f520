/*
 * Builds the dialog that prints the chart of accounts from a class combo, a masked account-code
 * filter and a value switch. Nothing is passed on while the user edits; Imprimir() reads the
 * fields when the print button is pressed and copies them into a short-lived TImprimePlano that
 * works on the shared Tdm. Printing does not close the dialog, so several runs can follow one
 * another until it is cancelled.
 */
#include "statements_ui/frm_imprime_plano.h"

#include "shell/utilitarios.h"
#include "statements_ui/grade_consulta.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velta {

TFrmimprimeplano::TFrmimprimeplano(Tdm& dm, QWidget* parent) : TForm(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmimprimePlano"));
    setWindowTitle(QStringLiteral("Imprime Plano de Contas..."));
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QHBoxLayout;
    titulo->addWidget(new QLabel(QStringLiteral("   IMPRIME PLANO DE CONTAS"), this), 1);
    btnLogImp = new QPushButton(QStringLiteral("Log"), this);
    btnLogImp->setObjectName(QStringLiteral("btnLogImp"));
    btnLogImp->setToolTip(QStringLiteral("Log de impressão"));
    titulo->addWidget(btnLogImp);
    layout->addLayout(titulo);
    connect(btnLogImp, &QPushButton::clicked, this, [this] { MostraLogImpressao(m_dm, *this); });
    auto* campos = new QFormLayout;
    ComboPlano = new QComboBox(this);
    ComboPlano->setObjectName(QStringLiteral("ComboPlano"));
    // Imprimir() hands over the selected caption itself, not an index, so rewording an entry, or
    // trimming the blank that ends item 8, changes the argument the print receives.
    ComboPlano->addItems({QStringLiteral("1 - ATIVO"), QStringLiteral("2 - PASSIVO"),
                          QStringLiteral("3 - VPD"), QStringLiteral("4 - VPA"),
                          QStringLiteral("5 - CONTROLE INICIAL DO PLANEJAMENTO"),
                          QStringLiteral("6 - CONTROLE EXECUÇÃO DO PLANEJAMENTO"),
                          QStringLiteral("7 - CONTROLES DEVEDORES"),
                          QStringLiteral("8 - CONTROLES CREDORES "), QStringLiteral("TODOS")});
    campos->addRow(QStringLiteral("Escolha o Plano"), ComboPlano);
    editcodigo = new QLineEdit(this);
    editcodigo->setObjectName(QStringLiteral("editcodigo"));
    editcodigo->setInputMask(QStringLiteral("9.9.9.99.99.99;_"));
    campos->addRow(QStringLiteral("Filtrar contas para impressão"), editcodigo);
    layout->addLayout(campos);
    chValor = new QCheckBox(QStringLiteral("Imprime com Valor"), this);
    chValor->setObjectName(QStringLiteral("chValor"));
    // Hidden here and not shown again by this class. Imprimir() still reads it, so the value flag
    // stays false until other code ticks the box.
    chValor->hide();
    layout->addWidget(chValor);
    auto* botoes = new QHBoxLayout;
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(BtnCancel);
    layout->addLayout(botoes);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmimprimeplano::Imprimir);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmimprimeplano::~TFrmimprimeplano() = default;

void TFrmimprimeplano::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    setWindowTitle(QStringLiteral("Diário Razão (") + VersaoExe() + u')');
}

void TFrmimprimeplano::Imprimir()
{
    TImprimePlano plano(m_dm);
    plano.ArquivoSaida = ArquivoSaida;
    plano.SomenteComValor = chValor->isChecked();
    // With an input mask, text() leaves out the blanks but keeps the dots, so a filter filled only
    // up to 1.1.2 arrives as "112" and an untouched one as an empty string.
    plano.Imprime(ComboPlano->currentText(), editcodigo->text().remove(u'.').remove(u'_'));
}

} // namespace velta
