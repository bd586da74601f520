#include "data/imprime_relatorio.h"
#include "data/relatorio.h"
#include "data/report_header.h"
#include "instalacao.h"
#include "platform/report/data_source.h"
#include "platform/report/format.h"
#include "platform/report/report_error.h"
#include "relatorio_exemplo.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>

namespace velta::test {
namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

// Formats with the report's own function and mask, so the expected text has the separators of the
// printed one: 40701.50 becomes "40.701,50".
QString valor(Currency v)
{
    return report::formatNumber(Value(v), QStringLiteral("#,0.00"));
}

// Whether the words come in that order on one line, whatever the blanks
// pdftotext puts between them.
bool temLinha(const QString& texto, const QStringList& partes)
{
    // Escaping puts a backslash before each blank, both between the parts and inside them, and the
    // next line turns each of these pairs into a run of blanks. "Classe:" and "1 - ATIVO" thus
    // match however far apart they are printed. \h doesn't match a line break, which keeps the
    // words on one line.
    QString padrao = QRegularExpression::escape(partes.join(QLatin1Char(' ')));
    padrao.replace(QStringLiteral("\\ "), QStringLiteral("\\h+"));
    return texto.contains(QRegularExpression(padrao));
}

// The preview and the printer, recorded.
class SaidaGravada : public ISaidaRelatorio
{
public:
    // Installs itself on construction and leaves no output at all on destruction, rather than the
    // previous one. It must therefore exist before the print starts, and two of them shouldn't
    // overlap.
    SaidaGravada() { DefineSaidaRelatorio(this); }
    ~SaidaGravada() override { DefineSaidaRelatorio(nullptr); }

    // Copies out the values the tests need, since the document is only lent for the call.
    void visualiza(const report::Document& documento,
                   const ConfiguracaoVisualizacao& configuracao) override
    {
        ++visualizacoes;
        paginas = documento.pageCount();
        titulo = documento.title;
        ultima = configuracao;
    }
    void imprime(const report::Document& documento, bool mostraDialogo) override
    {
        ++impressoes;
        paginas = documento.pageCount();
        dialogo = mostraDialogo;
    }

    int visualizacoes = 0;
    int impressoes = 0;
    // Written by preview and printer alike; the two counters tell which of them was used.
    int paginas = 0;
    bool dialogo = false;
    QString titulo;
    ConfiguracaoVisualizacao ultima;
};

// The signatures of entity 1 as the signature editor stores them, and the
// client's logo.
class Impressao : public ComDm
{
protected:
    void SetUp() override
    {
        ComDm::SetUp();
        // Stored before the client's heading is read further down.
        instalacao.executa(QStringLiteral("INSERT INTO LOGO (LOGO, MOSTRA) VALUES (?, 'S')"),
                           {LogoExemplo()});
        ClientDataSet documento;
        // Builds the record as a dataset and saves it with the program's own SAVE_XML_DB, so that
        // VerificaAssinatura reads it back the way it would in use.
        DeclaraCamposAssinatura(documento);
        documento.createDataSet();
        documento.append();
        documento.fieldByName(QStringLiteral("COD_EMPRESA")).setValue(QStringLiteral("1"));
        documento.fieldByName(QStringLiteral("FAZ_ESQUERDA")).setValue(true);
        documento.fieldByName(QStringLiteral("NOME_ESQUERDA"))
            .setValue(QStringLiteral("MARIA DA SILVA"));
        documento.fieldByName(QStringLiteral("CARGO_ESQUERDA"))
            .setValue(QStringLiteral("PREFEITA MUNICIPAL"));
        // Switched off but still given a name, so that the test can prove an unused signature
        // isn't printed.
        documento.fieldByName(QStringLiteral("FAZ_CENTRO")).setValue(false);
        documento.fieldByName(QStringLiteral("NOME_CENTRO"))
            .setValue(QStringLiteral("NÃO IMPRIME"));
        documento.fieldByName(QStringLiteral("FAZ_DIREITA")).setValue(true);
        documento.fieldByName(QStringLiteral("NOME_DIREITA"))
            .setValue(QStringLiteral("JOÃO PEREIRA"));
        documento.fieldByName(QStringLiteral("CARGO_DIREITA"))
            .setValue(QStringLiteral("CONTADOR CRC 1234"));
        documento.fieldByName(QStringLiteral("CPF_DIREITA"))
            .setValue(QStringLiteral("123.456.789-09"));
        documento.post();
        dm->SAVE_XML_DB(documento, ArquivoAssinaturas());
        // Loads the signatures that FonteAssinatura takes from CdsAssinatura just below. A fatal
        // failure in SetUp keeps the test body from running without them.
        ASSERT_TRUE(dm->VerificaAssinatura(QStringLiteral("1")));
        MontaRelatorioExemplo(relatorio, LeCabecalhoCliente(*dm),
                              FonteAssinatura(dm->CdsAssinatura));
    }

    // Prints to a file in the temporary folder and returns its path. The check inside is an EXPECT
    // because the fatal ASSERT macros can't be used in a function that returns a value.
    QString imprimeEmPdf()
    {
        const QString arquivo = pasta.filePath(QStringLiteral("contas.pdf"));
        ImprimeRelatorioPadrao(relatorio, arquivo, QStringLiteral("IMPRESSAO DE PLANO DE CONTAS"),
                               false, QString());
        EXPECT_TRUE(QFile::exists(arquivo));
        // Kept for the documentation's picture when asked for.
        const QString copia = qEnvironmentVariable("VELTA_RELATORIO_PDF");
        if (!copia.isEmpty()) {
            // QFile::copy refuses to overwrite, so a copy from an earlier run has to go first.
            QFile::remove(copia);
            QFile::copy(arquivo, copia);
        }
        return arquivo;
    }

    // Deleted with its files when the fixture ends, so the PDFs must be read within the test.
    QTemporaryDir pasta;
    TRelatorio relatorio{QStringLiteral("ppRelatorio")};
};

TEST_F(Impressao, PdfTemCabecalhoGruposLinhasTotaisAssinaturasEPaginas)
{
    const QString arquivo = imprimeEmPdf();
    QString erro;
    const QString texto = pdf::text(arquivo, &erro);
    // Stops here with the tool's own error, as every check below would fail on an empty text.
    ASSERT_FALSE(texto.isEmpty()) << s(erro);

    EXPECT_TRUE(texto.contains(kTituloExemplo));
    EXPECT_TRUE(temLinha(texto, {QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"),
                                 QStringLiteral("Exercício:"), QStringLiteral("2023")}));
    EXPECT_TRUE(temLinha(texto, {QStringLiteral("RUA DAS FLORES, 10 - CNPJ: 12.345.678/0001-95")}));
    EXPECT_TRUE(temLinha(texto, {QStringLiteral("Classe:"), QStringLiteral("1 - ATIVO")}));
    EXPECT_TRUE(temLinha(texto, {QStringLiteral("Classe:"), QStringLiteral("2 - PASSIVO")}));
    for (const ContaExemplo& c : ContasExemplo())
        EXPECT_TRUE(temLinha(texto, {c.codigo, c.titulo, valor(c.valor)})) << s(c.codigo);
    const QString totalAtivo = valor(TotalDaClasse(QStringLiteral("1 - ATIVO")));
    const QString totalPassivo = valor(TotalDaClasse(QStringLiteral("2 - PASSIVO")));
    // Literals on purpose: the account lines are compared through valor, so these pin down both
    // the sums and the number format. The grand total below is 40.701,50 + 4.263,00 = 44.964,50.
    EXPECT_EQ(totalAtivo, QStringLiteral("40.701,50"));
    EXPECT_EQ(totalPassivo, QStringLiteral("4.263,00"));
    EXPECT_TRUE(temLinha(texto, {QStringLiteral("Total da classe"), totalAtivo}));
    EXPECT_TRUE(temLinha(texto, {QStringLiteral("Total da classe"), totalPassivo}));
    EXPECT_TRUE(temLinha(texto, {QStringLiteral("TOTAL GERAL"), QStringLiteral("44.964,50")}));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 1 de 2")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 2 de 2")));
    // Guards the page count: the total in the footer must be 2 throughout, with no third page.
    EXPECT_FALSE(texto.contains(QStringLiteral("de 3")));
    EXPECT_TRUE(
        temLinha(texto, {QStringLiteral("MARIA DA SILVA"), QStringLiteral("JOÃO PEREIRA")}));
    EXPECT_TRUE(temLinha(
        texto, {QStringLiteral("PREFEITA MUNICIPAL"), QStringLiteral("CONTADOR CRC 1234")}));
    EXPECT_TRUE(texto.contains(QStringLiteral("123.456.789-09")));
    EXPECT_FALSE(texto.contains(QStringLiteral("NÃO IMPRIME")));
    // The logo on each page's heading.
    EXPECT_GE(pdf::imageCount(arquivo), 2);
}

TEST_F(Impressao, PdfSaiComoPdfAComOAutorDaSuite)
{
    const QString arquivo = imprimeEmPdf();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Searched as raw bytes, which works because the metadata stands uncompressed in the file.
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("pdfaid:part")) << "PDF/A metadata";
    EXPECT_TRUE(relatorio.PDFSettings.PDFA);
    EXPECT_EQ(relatorio.PDFSettings.Author,
              QStringLiteral("Zanderil Redadidav Vodiz Rivu. - Software"));
    // A print to a named file keeps its settings.
    EXPECT_EQ(relatorio.DeviceType, dispositivo::PDF);
    EXPECT_FALSE(relatorio.ShowPrintDialog);
    EXPECT_EQ(relatorio.TextFileName, arquivo);
}

TEST_F(Impressao, SemArquivoVaiParaAVisualizacaoA100PorCentoContinua)
{
    // Must be installed before the print, or the call would throw, as the test without an output
    // shows.
    SaidaGravada saida;
    // Blanks only count as no file.
    ImprimeRelatorioPadrao(relatorio, QStringLiteral("   "));
    EXPECT_EQ(saida.visualizacoes, 1);
    EXPECT_EQ(saida.paginas, 2);
    EXPECT_EQ(relatorio.DeviceType, dispositivo::Tela);
    EXPECT_TRUE(saida.ultima.continua);
    EXPECT_EQ(saida.ultima.zoom, ZoomVisualizacao::Percentual);
    EXPECT_EQ(saida.ultima.percentual, 100);
    EXPECT_EQ(relatorio.DefaultFileDeviceType, dispositivo::PDF);
    // The window is called by the report's title, not by its component.
    EXPECT_EQ(saida.titulo, kTituloExemplo);
    // A save to a file from the preview offers PDF first and writes the
    // suite's PDF and spreadsheet, which opens once written.
    const ArquivoVisualizacao& arquivo = saida.ultima.arquivo;
    // The choices for saving from the preview travel with the configuration, so they are checked
    // on what the window received and not on the report.
    EXPECT_EQ(arquivo.DefaultFileDeviceType, dispositivo::PDF);
    EXPECT_TRUE(arquivo.PDFSettings.PDFA);
    EXPECT_EQ(arquivo.PDFSettings.Author,
              QStringLiteral("Zanderil Redadidav Vodiz Rivu. - Software"));
    EXPECT_EQ(arquivo.XLSSettings.AppName, QStringLiteral("KOVA 8.0"));
    EXPECT_EQ(arquivo.XLSSettings.Author,
              QStringLiteral("Zanderil Redadidav Vodiz Rivu. - Software"));
    EXPECT_TRUE(arquivo.XLSSettings.OpenXLSFile);
}

// With no file given, a device set beforehand wins over the preview: one print, no window. The
// print dialog is on because nothing here turned it off.
TEST_F(Impressao, TipoDeDispositivoJaDefinidoEhMantido)
{
    SaidaGravada saida;
    relatorio.DeviceType = dispositivo::Impressora;
    ImprimeRelatorioPadrao(relatorio);
    EXPECT_EQ(saida.impressoes, 1);
    EXPECT_EQ(saida.visualizacoes, 0);
    EXPECT_TRUE(saida.dialogo);
}

// The program always installs its windows: a report for the screen without
// them is a fault of the program, not a message to the user.
TEST_F(Impressao, SemSaidaInstaladaEhFalhaDoPrograma)
{
    // Relies on the other tests having removed their outputs; one left installed would receive the
    // report and nothing would be thrown.
    EXPECT_THROW(ImprimeRelatorioPadrao(relatorio), std::logic_error);
}

TEST_F(Impressao, RelatorioSemLinhasSaiEmBrancoSemMensagem)
{
    // The same columns but no rows: the fields of the report can still be resolved, so what is
    // tested is the lack of data and not a missing field.
    relatorio.relatorio().setDataSource(
        std::make_shared<report::TableSource>(QStringList{"CLASSE", "CODIGO", "TITULO", "VALOR"}));
    const QString texto = pdf::text(imprimeEmPdf());
    EXPECT_TRUE(texto.contains(kTituloExemplo));
    EXPECT_FALSE(texto.contains(QStringLiteral("1.1.01")));
    EXPECT_TRUE(teste.mensagens.registros().isEmpty());
}

// The dataset's screens stop repainting while it prints, and only what the
// print turned off is turned on again.
TEST_F(Impressao, ControlesDoDataSetDesligadosDuranteAImpressao)
{
    // Three conditions followed by two expected results. The cases are filled by position and all
    // members are bool, so a new member in the middle would shift the values without a compile
    // error.
    struct Caso
    {
        bool desabilita;
        bool jaDesligado;
        bool vazio;
        bool desligadoDurante;
        bool desligadoDepois;
    };
    // In order: the print disables the controls and enables them again; it isn't asked to, so they
    // stay on; they were already off, so they must stay off afterwards; the dataset is empty, so
    // it is left alone even though asked.
    const Caso casos[] = {
        {true, false, false, true, false},
        {false, false, false, false, false},
        {true, true, false, true, true},
        {true, false, true, false, false},
    };
    for (const Caso& caso : casos) {
        ClientDataSet dados;
        dados.declareField(QStringLiteral("A"), FieldType::Integer);
        dados.createDataSet();
        if (!caso.vazio)
            dados.appendRecord({1});
        if (caso.jaDesligado)
            dados.disableControls();
        relatorio.DataPipeline = &dados;
        bool durante = false;
        // Looks at the controls from inside the preview call, the one moment in the test when the
        // print is still under way.
        struct Espia : ISaidaRelatorio
        {
            ClientDataSet& d;
            bool& durante;
            Espia(ClientDataSet& d, bool& durante) : d(d), durante(durante) {}
            void visualiza(const report::Document&, const ConfiguracaoVisualizacao&) override
            {
                durante = d.controlsDisabled();
            }
            void imprime(const report::Document&, bool) override {}
        } espia(dados, durante);
        DefineSaidaRelatorio(&espia);
        ImprimeRelatorioPadrao(relatorio, {}, {}, caso.desabilita);
        // Removed before the spy goes out of scope, since only its address was installed.
        DefineSaidaRelatorio(nullptr);
        EXPECT_EQ(durante, caso.desligadoDurante) << caso.desabilita << caso.jaDesligado;
        EXPECT_EQ(dados.controlsDisabled(), caso.desligadoDepois)
            << caso.desabilita << caso.jaDesligado;
        // The report outlives this dataset, which ends with the iteration, so the pointer must not
        // stay behind.
        relatorio.DataPipeline = nullptr;
    }
}

// An exception during the print must not leave the screens frozen. It prints to a file, so no
// preview has to be installed.
TEST_F(Impressao, ControlesVoltamMesmoQuandoAImpressaoFalha)
{
    ClientDataSet dados;
    dados.declareField(QStringLiteral("A"), FieldType::Integer);
    dados.createDataSet();
    // One row is needed: with an empty dataset the controls wouldn't be turned off, and the test
    // would prove nothing.
    dados.appendRecord({1});
    relatorio.DataPipeline = &dados;
    // A field that the data source doesn't have makes the print fail with a ReportError once it is
    // under way.
    relatorio.relatorio().detail().field(QStringLiteral("NAO_EXISTE"), {0, 0, 10, 5});
    EXPECT_THROW(
        ImprimeRelatorioPadrao(relatorio, pasta.filePath(QStringLiteral("x.pdf")), {}, true),
        report::ReportError);
    EXPECT_FALSE(dados.controlsDisabled());
    relatorio.DataPipeline = nullptr;
}

// Unlike ImprimeRelatorioPadrao, which leaves the report set to the PDF device with the dialog
// off, the silent export puts the device back to the screen and the dialog back on.
TEST_F(Impressao, ExportacaoSilenciosaVoltaParaATela)
{
    const QString arquivo = pasta.filePath(QStringLiteral("silencioso.pdf"));
    ExportaRelatorioPDF(relatorio, dispositivo::PDF, arquivo);
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(relatorio.DeviceType, dispositivo::Tela);
    EXPECT_TRUE(relatorio.ShowPrintDialog);
    EXPECT_EQ(relatorio.PDFSettings.Title, QStringLiteral("KOVA"));
    EXPECT_EQ(relatorio.PDFSettings.Author, QStringLiteral("Zanderil"));
    EXPECT_FALSE(relatorio.PDFSettings.OpenPDFFile);

    // A failed export leaves the report on the screen as well.
    relatorio.relatorio().detail().field(QStringLiteral("NAO_EXISTE"), {0, 0, 10, 5});
    // The same report exported well a moment ago, so the added field is what fails. The device and
    // the dialog must be put back on this path too.
    EXPECT_THROW(ExportaRelatorioPDF(relatorio, dispositivo::PDF, arquivo), report::ReportError);
    EXPECT_EQ(relatorio.DeviceType, dispositivo::Tela);
    EXPECT_TRUE(relatorio.ShowPrintDialog);
}

} // namespace
} // namespace velta::test
