#include "data_ui/frm_define_assina.h"

#include "platform/widgets/controles.h"
#include "shell/app_exception.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace velta {

namespace {

constexpr int kTamanhoNome = 46;
constexpr int kTamanhoCpf = 20;

// The limit holds for what the user types; a longer name that comes from
// the document or the entity register is shown, and stored again, whole.
void mostraTexto(QLineEdit* edit, const QString& texto, int limite)
{
    edit->setMaxLength(std::max(limite, int(texto.size())));
    edit->setText(texto);
    // a name longer than the box reads from its beginning
    edit->setCursorPosition(0);
}

const char* const kSufixos[] = {"ESQ", "CEN", "DIR"};
const char* const kTitulos[] = {"Assinatura da Esquerda", "Assinatura do Centro",
                                "Assinatura da Direita"};

// Edits of names and positions keep to capitals as the user types.
QLineEdit* editMaiusculo(const QString& nome, int tamanho, QWidget* pai)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(nome);
    if (tamanho > 0)
        edit->setMaxLength(tamanho);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo == texto)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(maiusculo);
        edit->setCursorPosition(cursor);
    });
    return edit;
}

} // namespace

TFDefineAssina::TFDefineAssina(Tdm& dm, QWidget* parent) : TForm(parent), m_dados(dm)
{
    setObjectName(QStringLiteral("FDefineAssina"));
    setWindowTitle(QStringLiteral("Definições de Assinaturas para os Relatórios"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* principal = new QVBoxLayout(this);
    auto* linhaEntidade = new QHBoxLayout;
    linhaEntidade->addWidget(new QLabel(QStringLiteral("Entidade:"), this));
    cboEmp = new QComboBox(this);
    cboEmp->setObjectName(QStringLiteral("cboEmp"));
    linhaEntidade->addWidget(cboEmp, 1);
    checkUnidade = new QCheckBox(QStringLiteral("Informar Unidade"), this);
    checkUnidade->setObjectName(QStringLiteral("checkUnidade"));
    checkUnidade->hide();
    linhaEntidade->addWidget(checkUnidade);
    principal->addLayout(linhaEntidade);

    panelUnidade = new QFrame(this);
    panelUnidade->setObjectName(QStringLiteral("panelUnidade"));
    auto* linhaUnidade = new QHBoxLayout(panelUnidade);
    linhaUnidade->addWidget(new QLabel(QStringLiteral("Unidade:"), panelUnidade));
    cboUnidade = new QComboBox(panelUnidade);
    cboUnidade->setObjectName(QStringLiteral("cboUnidade"));
    linhaUnidade->addWidget(cboUnidade, 1);
    panelUnidade->hide();
    principal->addWidget(panelUnidade);

    auto* linhaBlocos = new QHBoxLayout;
    for (LadoAssinatura lado : kLadosAssinatura) {
        const int i = int(lado);
        const QString sufixo = QString::fromLatin1(kSufixos[i]);
        auto* grupo = new QGroupBox(QString::fromUtf8(kTitulos[i]), this);
        auto* campos = new QFormLayout(grupo);
        Bloco& b = blocos[std::size_t(i)];
        b.check = new QCheckBox(QStringLiteral("Mostrar Assinatura no Relatorio"), grupo);
        b.check->setObjectName(QStringLiteral("Check") + sufixo);
        b.check->setChecked(true);
        b.comboTipo = new QComboBox(grupo);
        b.comboTipo->setObjectName(QStringLiteral("ComboTipo") + sufixo);
        b.comboTipo->addItems(TiposAssinatura());
        b.edtNome = editMaiusculo(QStringLiteral("EdtNome") + sufixo, kTamanhoNome, grupo);
        b.edtCargo = editMaiusculo(QStringLiteral("EdtCargo") + sufixo, kTamanhoNome, grupo);
        b.edtCpf = editMaiusculo(QStringLiteral("EdtCpf") + sufixo, kTamanhoCpf, grupo);
        campos->addRow(b.check);
        campos->addRow(QStringLiteral("Redefinir para:"), b.comboTipo);
        campos->addRow(QStringLiteral("Nome:"), b.edtNome);
        campos->addRow(QStringLiteral("Cargo:"), b.edtCargo);
        campos->addRow(QStringLiteral("CPF:"), b.edtCpf);
        linhaBlocos->addWidget(grupo);
        connect(b.comboTipo, &QComboBox::currentIndexChanged, this, [this, lado] {
            if (!m_mostrando)
                ComboTipoChange(lado);
        });
    }
    principal->addLayout(linhaBlocos);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnConfirma = new TRzBitBtn(QStringLiteral("Confirmar"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    RzBitBtn3 = new TRzBitBtn(QStringLiteral("Fechar"), this);
    RzBitBtn3->setObjectName(QStringLiteral("RzBitBtn3"));
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(RzBitBtn3);
    principal->addLayout(botoes);

    connect(cboEmp, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_mostrando)
            cboEmpChange();
    });
    connect(cboUnidade, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_mostrando)
            cboUnidadeChange();
    });
    connect(checkUnidade, &QCheckBox::clicked, this, [this] { checkUnidadeClick(); });
    connect(BtnConfirma, &QPushButton::clicked, this, [this] { BtnConfirmaClick(); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
}

TFDefineAssina::~TFDefineAssina() = default;

void TFDefineAssina::showEvent(QShowEvent* evento)
{
    TForm::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFDefineAssina::FormShow()
{
    ExecutaComTratador([this] {
        panelUnidade->hide();
        checkUnidade->hide();
        const bool mostra = m_dados.FormShow();
        m_mostrando = true;
        cboEmp->clear();
        cboEmp->addItems(m_dados.entidades);
        cboEmp->setCurrentIndex(cboEmp->count() > 0 ? 0 : -1);
        m_mostrando = false;
        if (mostra)
            mostraBlocos();
    });
}

void TFDefineAssina::cboEmpChange()
{
    ExecutaComTratador([this] {
        m_dados.cboEmpChange(cboEmp->currentText());
        mostraBlocos();
        mostraUnidades();
    });
}

void TFDefineAssina::mostraUnidades()
{
    m_mostrando = true;
    cboUnidade->clear();
    cboUnidade->addItems(m_dados.unidades);
    m_mostrando = false;
    checkUnidade->setVisible(m_dados.ofereceUnidade);
    panelUnidade->setVisible(m_dados.ofereceUnidade && checkUnidade->isChecked());
}

void TFDefineAssina::cboUnidadeChange()
{
    ExecutaComTratador([this] {
        m_dados.cboUnidadeChange(cboUnidade->currentText());
        mostraBlocos();
    });
}

void TFDefineAssina::checkUnidadeClick()
{
    panelUnidade->setVisible(checkUnidade->isChecked());
}

void TFDefineAssina::ComboTipoChange(LadoAssinatura lado)
{
    ExecutaComTratador([this, lado] {
        leBlocos();
        m_dados.PreencheAssinaturaPorTipo(lado, bloco(lado).comboTipo->currentIndex());
        mostraBloco(lado, false);
    });
}

void TFDefineAssina::BtnConfirmaClick()
{
    ExecutaComTratador([this] {
        leBlocos();
        m_dados.BtnConfirmaClick();
    });
}

void TFDefineAssina::mostraBloco(LadoAssinatura lado, bool comTipo)
{
    m_mostrando = true;
    const BlocoAssinatura& dados = m_dados.bloco(lado);
    Bloco& b = bloco(lado);
    b.check->setChecked(dados.faz);
    mostraTexto(b.edtNome, dados.nome, kTamanhoNome);
    mostraTexto(b.edtCargo, dados.cargo, kTamanhoNome);
    mostraTexto(b.edtCpf, dados.cpf, kTamanhoCpf);
    if (comTipo)
        b.comboTipo->setCurrentIndex(dados.tipo);
    m_mostrando = false;
}

void TFDefineAssina::mostraBlocos()
{
    for (LadoAssinatura lado : kLadosAssinatura)
        mostraBloco(lado, true);
}

void TFDefineAssina::leBlocos()
{
    for (LadoAssinatura lado : kLadosAssinatura) {
        BlocoAssinatura& dados = m_dados.bloco(lado);
        const Bloco& b = bloco(lado);
        dados.faz = b.check->isChecked();
        dados.nome = b.edtNome->text();
        dados.cargo = b.edtCargo->text();
        dados.cpf = b.edtCpf->text();
        dados.tipo = std::max(b.comboTipo->currentIndex(), 0);
    }
}

} // namespace velta
