#include "data/dm_relatorios.h"
#include "data/imprime_relatorio.h"
#include "data/instalacao.h"
#include "data/relatorio.h"
#include "data/relatorio_exemplo.h"
#include "data_ui/frm_relatorio.h"
#include "data_ui/saida_relatorio_qt.h"
#include "data_ui/telas_relatorios.h"
#include "platform/report_ui/preview.h"
#include "shell/imprime_qstring.h"
#include "support/janela_modal.h"
#include "support/planilha_tools.h"

#include <gtest/gtest.h>
#include <QJsonObject>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace velta::test {
namespace {

const QString kAutor = QStringLiteral("Zanderil Redadidav Vodiz Rivu. - Software");

// The program's report windows over the example listing.
class TelasDoPrograma : public ComDm
{
protected:
    void SetUp() override
    {
        ComDm::SetUp();
        MontaRelatorioExemplo(relatorio, LeCabecalhoCliente(*dm),
                              FonteAssinatura(dm->CdsAssinatura));
        InstalaTelasRelatorios();
    }
    void TearDown() override
    {
        DefineSaidaRelatorio(nullptr);
        DefineEscolhaLayout(nullptr);
        DefineAberturaGerenciador({});
    }

    TRelatorio relatorio{QStringLiteral("ppRelatorio")};
};

// The preview is called by the report's title; its save to a file offers
// PDF first and the spreadsheet beside it, with the suite's settings, and
// the spreadsheet holds the listing with its amounts as numbers.
TEST_F(TelasDoPrograma, APrevisaoTemOTituloDoRelatorioESalvaAPlanilhaDaSuite)
{
    QTemporaryDir pasta;
    const QString planilha = pasta.filePath(QStringLiteral("contas.xlsx"));
    QString titulo;
    report::FileSettings arquivos;
    QString aviso;
    QuandoAbrir<report::PreviewDialog>([&](report::PreviewDialog& janela) {
        titulo = janela.windowTitle();
        arquivos = janela.preview()->fileSettings();
        // nothing on the offscreen desktop opens it
        QuandoAbrir<QMessageBox>([&](QMessageBox& caixa) {
            aviso = caixa.text();
            caixa.accept();
        });
        janela.preview()->saveFile(planilha, report::FileKind::Workbook);
        janela.reject();
    });
    ImprimeRelatorioPadrao(relatorio);

    EXPECT_EQ(titulo, kTituloExemplo);
    EXPECT_EQ(arquivos.first, report::FileKind::Pdf);
    EXPECT_TRUE(arquivos.pdf.pdfA);
    EXPECT_EQ(arquivos.pdf.creator, kAutor);
    EXPECT_FALSE(arquivos.openPdf);
    EXPECT_EQ(arquivos.workbook.author, kAutor);
    EXPECT_EQ(arquivos.workbook.application, QStringLiteral("KOVA 8.0"));
    EXPECT_TRUE(arquivos.workbook.texts);
    EXPECT_TRUE(arquivos.workbook.images);
    EXPECT_TRUE(arquivos.openWorkbook);
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("A planilha foi gravada em \"") + planilha))
        << aviso.toStdString();

    QString erro;
    const QJsonObject p = planilha::le(planilha, &erro);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    const QString folha = p[QStringLiteral("ativa")].toString();
    EXPECT_EQ(folha, kTituloExemplo);
    // The general total: its caption and, in a later column of its row, the
    // amount as a number.
    const QJsonObject celulas = p[QStringLiteral("celulas")][folha].toObject();
    const auto linha = [](QString ref) {
        return ref.remove(QRegularExpression(QStringLiteral("^[A-Z]+")));
    };
    QString linhaTotal;
    for (auto it = celulas.begin(); it != celulas.end(); ++it)
        if (it.value()[QStringLiteral("v")].toString() == QStringLiteral("TOTAL GERAL"))
            linhaTotal = linha(it.key());
    ASSERT_FALSE(linhaTotal.isEmpty());
    bool achou = false;
    for (auto it = celulas.begin(); it != celulas.end(); ++it)
        if (linha(it.key()) == linhaTotal &&
            it.value()[QStringLiteral("tipo")] == QStringLiteral("n")) {
            EXPECT_EQ(it.value()[QStringLiteral("v")].toDouble(), TotalGeral().toDouble());
            achou = true;
        }
    EXPECT_TRUE(achou);
}

// The program's windows open the real layout manager.
TEST_F(TelasDoPrograma, OGerenciadorDeLayoutsAbreSuaJanela)
{
    TdmRelatorios dmRelatorios(*dm);
    QString titulo;
    QuandoAbrir<TFRelatorio>([&](TFRelatorio& janela) {
        titulo = janela.windowTitle();
        janela.close();
    });
    dmRelatorios.AbrirGerenciadorLayout(QStringLiteral("frmRazao"), QString(), relatorio);
    EXPECT_EQ(titulo, QStringLiteral("KOVA 8.0"));
}

} // namespace
} // namespace velta::test
