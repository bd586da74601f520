#include "annexes_ui/frm_define_anexo_v.h"

#include "annexes/dm_anexo_va.h"
#include "data/dm.h"
#include "platform/db/consulta.h"
#include "platform/widgets/larguras_colunas.h"
#include "shell/caminhos.h"
#include "shell/mensagens.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace velta {

namespace {

const char* const kCampos[] = {"JURISDICIONADO", "CONTA", "CONTA_CORRENTE", "COD_AGENCIA",
                               "NOME_AGENCIA"};
const char* const kLegendas[] = {
    "Jurisdicionado:", "Conta:", "C/C:", "Cod Agencia:", "Nome Agencia:"};
const int kTamanhos[] = {200, 200, 20, 200, 200};

// The code the document keys an entity by: a decimal integer without
// leading zeros ("0" for text that is no number).
QString codigoDecimal(const QString& texto)
{
    QString digitos;
    for (QChar c : texto)
        if (c.isDigit())
            digitos += c;
    return QString::number(digitos.toInt());
}

} // namespace

TFDefineAnexoV::TFDefineAnexoV(Tdm& dm, TDMAnexoVA& modulo, QWidget* parent)
    : TForm(parent), m_dm(dm), m_modulo(modulo)
{
    setObjectName(QStringLiteral("FDefineAnexoV"));
    setWindowTitle(QStringLiteral("Definições do Anexos Educacao MDE para os Relatórios"));
    cboEmp = new QComboBox(this);
    chkMostrar = new QCheckBox(QStringLiteral("Mostrar no Relatorio"), this);
    chkMostrar->setChecked(true);
    auto* campos = new QFormLayout(this);
    campos->addRow(QStringLiteral("Entidade:"), cboEmp);
    campos->addRow(chkMostrar);
    for (int i = 0; i < 5; ++i) {
        edits[i] = new QLineEdit(this);
        edits[i]->setMaxLength(kTamanhos[i]);
        // room for a name or an account as the entities write them
        edits[i]->setMinimumWidth(edits[i]->fontMetrics().averageCharWidth() *
                                  std::min(kTamanhos[i], 45));
        connect(edits[i], &QLineEdit::textEdited, edits[i], [e = edits[i]](const QString& t) {
            const int cursor = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(cursor);
        });
        campos->addRow(QString::fromLatin1(kLegendas[i]), edits[i]);
    }
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnFechar);
    campos->addRow(botoes);
    connect(cboEmp, &QComboBox::activated, this, &TFDefineAnexoV::EntidadeMudou);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFDefineAnexoV::Confirmar);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TFDefineAnexoV::showEvent(QShowEvent* evento)
{
    if (!evento->spontaneous()) {
        cboEmp->clear();
        const ResultadoConsulta r = ConsultaCompleta(
            m_dm.Conexao, QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"),
            {});
        if (!r.vazio()) {
            cboEmp->addItem(QStringLiteral("0 - CONSOLIDADO"));
            for (std::size_t i = 0; i < r.linhas.size(); ++i)
                cboEmp->addItem(r.valor(i, 0).toString() + QStringLiteral(" - ") +
                                r.valor(i, 1).toString());
        }
        // the entity's whole name, closed and dropped down
        LarguraPeloConteudo(*cboEmp);
        cboEmp->setCurrentIndex(0);
        VarCodEMP = QStringLiteral("0");
        if (m_modulo.CarregaDefinicoes()) {
            mostraValores();
            const QString procurado = codigoDecimal(cod_emp);
            for (int i = 0; i < cboEmp->count(); ++i)
                if (cboEmp->itemText(i).left(2).trimmed() == procurado) {
                    cboEmp->setCurrentIndex(i);
                    EntidadeMudou();
                    break;
                }
        }
    }
    TForm::showEvent(evento);
}

void TFDefineAnexoV::EntidadeMudou()
{
    const QString item = cboEmp->currentText();
    VarCodEMP =
        codigoDecimal(item.size() > 1 && item[1] != QLatin1Char(' ') ? item.left(2) : item.left(1));
    m_modulo.CarregaDefinicoes();
    mostraValores();
}

void TFDefineAnexoV::mostraValores()
{
    ClientDataSet& d = m_modulo.CdsDefinirAnexo;
    const bool existe = d.locate(QStringLiteral("COD_EMPRESA"), Value(VarCodEMP));
    chkMostrar->setChecked(!existe || d.fieldByName(QStringLiteral("FAZ")).asBoolean());
    for (int i = 0; i < 5; ++i) {
        edits[i]->setText(existe ? d.fieldByName(QString::fromLatin1(kCampos[i])).asString()
                                 : QString());
        // a text longer than the box reads from its beginning
        edits[i]->setCursorPosition(0);
    }
}

void TFDefineAnexoV::Confirmar()
{
    ClientDataSet& d = m_modulo.CdsDefinirAnexo;
    if (!d.active())
        m_modulo.CarregaDefinicoes();
    if (d.locate(QStringLiteral("COD_EMPRESA"), Value(VarCodEMP)))
        d.edit();
    else
        d.append();
    d.fieldByName(QStringLiteral("COD_EMPRESA")).setAsString(VarCodEMP);
    d.fieldByName(QStringLiteral("FAZ")).setValue(Value(chkMostrar->isChecked()));
    for (int i = 0; i < 5; ++i)
        d.fieldByName(QString::fromLatin1(kCampos[i]))
            .setAsString(edits[i]->text().trimmed().toUpper());
    d.post();
    d.mergeChangeLog();
    m_dm.SAVE_XML_DB(d, RetornaCaminho(QStringLiteral("D")) + QStringLiteral("ANEXOVA.XML"));
    Mensagem(QStringLiteral("Salvo com Sucesso!"), TipoMensagem::Informacao);
}

} // namespace velta
