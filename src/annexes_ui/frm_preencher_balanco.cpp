#include "annexes_ui/frm_preencher_balanco.h"

#include "annexes/preenche_balanco.h"
#include "controls_ui/date_edit.h"
#include "data/dm.h"
#include "platform/db/consulta.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/aguarde_vista.h"
#include "platform/widgets/larguras_colunas.h"
#include "platform/xlsx/template_workbook.h"
#include "platform/xlsx/xlsx_error.h"
#include "shell/erros.h"
#include "shell/mensagens.h"
#include "shell/suite.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QUrl>

namespace velta {

QPointer<TFrmPreencherBalanco> FrmPreencherBalanco;

namespace {

std::unique_ptr<TfrmAguardeVista> aguarde(QWidget* pai, const QString& legenda)
{
    auto janela = std::make_unique<TfrmAguardeVista>(pai);
    janela->lblCaption->setText(legenda);
    janela->show();
    janela->repaint();
    return janela;
}

// A setting that cannot be written is said, and the screen goes on.
void guardaCaminho(const QString& arquivo, QStringView secao, QStringView chave,
                   const QString& caminho)
{
    try {
        ini::IniFile(arquivo).writeString(secao, chave, caminho);
    } catch (const ini::IniError& e) {
        Mensagem(QStringLiteral("Não foi possível gravar a configuração em \"%1\": %2")
                     .arg(arquivo, e.message()),
                 TipoMensagem::Aviso);
    }
}

} // namespace

TFrmPreencherBalanco::TFrmPreencherBalanco(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FrmPreencherBalanco"));
    setWindowTitle(QStringLiteral("Preencher Planilha ANEXO DO BALANÇO I - 6 - 2021"));
    EdtLocalSiconfi = new QLineEdit(this);
    EdtLocalSiconfi->setObjectName(QStringLiteral("EdtLocalSiconfi"));
    spArquivo = new QToolButton(this);
    spArquivo->setObjectName(QStringLiteral("spArquivo"));
    spArquivo->setText(QStringLiteral("..."));
    ComboPER = new QComboBox(this);
    ComboPER->setObjectName(QStringLiteral("ComboPER"));
    DtIni = new TEvDateEdit(this);
    DtIni->setObjectName(QStringLiteral("DtIni"));
    DtFim = new TEvDateEdit(this);
    DtFim->setObjectName(QStringLiteral("DtFim"));
    btnPreencher = new QPushButton(QStringLiteral("Preencher Planilha"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);

    auto* caminho = new QHBoxLayout;
    caminho->addWidget(EdtLocalSiconfi, 1);
    caminho->addWidget(spArquivo);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("De:"), this));
    periodo->addWidget(DtIni);
    periodo->addWidget(new QLabel(QStringLiteral("Até:"), this));
    periodo->addWidget(DtFim);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnPreencher);
    botoes->addWidget(btnFechar);
    auto* campos = new QFormLayout(this);
    campos->addRow(QStringLiteral("Planilha:"), caminho);
    campos->addRow(QStringLiteral("Empresa"), ComboPER);
    campos->addRow(QStringLiteral("Periodo de Referência"), periodo);
    campos->addRow(botoes);

    connect(EdtLocalSiconfi, &QLineEdit::editingFinished, this, [this] {
        if (EdtLocalSiconfi->isModified()) {
            EdtLocalSiconfi->setModified(false);
            Verifica();
        }
    });
    connect(spArquivo, &QToolButton::clicked, this, [this] {
        const QString arquivo =
            QFileDialog::getOpenFileName(this, windowTitle(), EdtLocalSiconfi->text(),
                                         QStringLiteral("Planilhas Excel (*.xls *.xlsx *.xlsm)"));
        if (!arquivo.isEmpty())
            Procura(arquivo);
    });
    connect(btnPreencher, &QPushButton::clicked, this, &TFrmPreencherBalanco::Preenche);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

TFrmPreencherBalanco::~TFrmPreencherBalanco() = default;

QString TFrmPreencherBalanco::arquivoIni()
{
    return LocalizaIni(QStringLiteral("KOVA.INI")) + QStringLiteral("parVELTA.ini");
}

QString TFrmPreencherBalanco::arquivoIniSuite()
{
    return LocalizaIni(QStringLiteral("KOVA.INI")) + QStringLiteral("kova.ini");
}

void TFrmPreencherBalanco::showEvent(QShowEvent* evento)
{
    if (!evento->spontaneous()) {
        if (m_dm) {
            const ResultadoConsulta r = ConsultaCompleta(
                m_dm->Conexao,
                QStringLiteral("select cast(empresa as varchar(12)) || ' - ' || coalesce(nome, "
                               "'') from tabempresa order by empresa"),
                {});
            if (!r.vazio()) {
                ComboPER->clear();
                for (std::size_t i = 0; i < r.linhas.size(); ++i)
                    ComboPER->addItem(r.valor(i, 0).toString());
            }
            // the entity's whole name, closed and dropped down
            LarguraPeloConteudo(*ComboPER);
        }
        m_caminhoModelo = ini::IniFile(arquivoIni()).readString(u"TIRVO", u"PATHXML");
        if (EdtLocalSiconfi->text().isEmpty() && !m_caminhoModelo.isEmpty() &&
            QFileInfo(m_caminhoModelo).isFile()) {
            EdtLocalSiconfi->setText(m_caminhoModelo);
            Verifica();
        }
    }
    TForm::showEvent(evento);
}

void TFrmPreencherBalanco::closeEvent(QCloseEvent* evento)
{
    guardaCaminho(arquivoIni(), u"TIRVO", u"PATHXML", EdtLocalSiconfi->text());
    TForm::closeEvent(evento);
}

void TFrmPreencherBalanco::falha(const QString& erro)
{
    Mensagem(QStringLiteral("Erro ao preencher a Planilha, contate o suporte do Sistema!"),
             TipoMensagem::Aviso);
    Mensagem(QStringLiteral("O seguinte erro ocorreu:") + erro, TipoMensagem::Erro);
}

void TFrmPreencherBalanco::Verifica()
{
    const QString caminho = EdtLocalSiconfi->text();
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) {
        Mensagem(QStringLiteral("O Caminho da Planilha informado não existe !"),
                 TipoMensagem::Erro);
        return;
    }
    const auto espera = aguarde(this, QStringLiteral("Aguarde...") + QuebraLinha() +
                                          QStringLiteral("Verificando Planilha"));
    try {
        xlsx::TemplateWorkbook planilha(caminho);
    } catch (const xlsx::XlsxError& e) {
        falha(e.message());
    }
}

void TFrmPreencherBalanco::Procura(const QString& arquivo)
{
    EdtLocalSiconfi->setText(arquivo);
    Verifica();
    EdtLocalSiconfi->setEnabled(true);
    guardaCaminho(arquivoIniSuite(), u"PLANILHA", u"SICONFI", arquivo);
    EdtLocalSiconfi->setFocus();
}

void TFrmPreencherBalanco::Preenche()
{
    const QString caminho = EdtLocalSiconfi->text();
    if (!caminho.isEmpty() && !QFileInfo(caminho).isFile()) {
        Mensagem(QStringLiteral("Arquivo inexistente. Favor verificar o arquivo selecionado !!!"),
                 TipoMensagem::Erro);
        return;
    }
    if (ComboPER->currentIndex() < 0 || ComboPER->currentText().isEmpty()) {
        Mensagem(QStringLiteral("Empresa inexistente. Favor verificar o parâmetro !!!"),
                 TipoMensagem::Erro);
        return;
    }
    if (caminho.isEmpty() || !m_dm)
        return;
    try {
        const auto espera = aguarde(this, QStringLiteral("Aguarde...") + QuebraLinha() +
                                              QStringLiteral("Preenchendo Planilha"));
        if (!m_modulo)
            m_modulo = std::make_unique<TdmPreencherBalanco>(*m_dm);
        m_modulo->Arquivo = m_modulo->Caminho = caminho;
        m_modulo->Empresa = ComboPER->currentText();
        m_modulo->Inicio = DtIni->DateValue();
        m_modulo->Fim = DtFim->DateValue();
        m_preenchido = m_modulo->PreencherBalanco();
    } catch (const xlsx::XlsxError& e) {
        falha(e.message());
        return;
    } catch (const Erro& e) {
        falha(e.mensagem());
        return;
    }
    if (m_preenchido.isEmpty())
        return;
    // The copy is saved; a desktop without a spreadsheet program only
    // leaves it to be opened by hand.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_preenchido)))
        Mensagem(QStringLiteral("A planilha foi gravada em \"%1\", mas não há programa para "
                                "abri-la neste computador.")
                     .arg(m_preenchido),
                 TipoMensagem::Informacao);
}

} // namespace velta
