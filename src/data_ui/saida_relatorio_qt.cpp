/*
 * Shows a finished report in the preview window or sends it to a printer. The preview path
 * translates the report's own settings, file options included, into the platform's PreviewSettings
 * and hands them over with the document. The print path sets up one QPrinter, lets the user change
 * it in a dialog when asked, and draws the document on it.
 */
#include "data_ui/saida_relatorio_qt.h"

#include "platform/report/output.h"
#include "platform/report_ui/preview.h"
#include "platform/report_ui/print.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace velta {

namespace {

// The preview's save to a file as the report's settings give it.
report::FileSettings arquivos(const ArquivoVisualizacao& arquivo)
{
    report::FileSettings f;
    f.first = arquivo.DefaultFileDeviceType == dispositivo::XLS ? report::FileKind::Workbook
                                                                : report::FileKind::Pdf;
    f.pdf = OpcoesPDF(arquivo.PDFSettings);
    f.openPdf = arquivo.PDFSettings.OpenPDFFile;
    const ConfiguracaoXLS& xls = arquivo.XLSSettings;
    f.workbook.author = xls.Author;
    f.workbook.application = xls.AppName;
    const QStringList& componentes = xls.ExportComponents;
    // An empty list leaves texts and images at the defaults of FileSettings. A list that is not
    // empty decides both: with only "Images" in it, images is true and texts is false.
    if (!componentes.isEmpty()) {
        f.workbook.texts = componentes.contains(QStringLiteral("Text")) ||
                           componentes.contains(QStringLiteral("RichText"));
        f.workbook.images = componentes.contains(QStringLiteral("Images"));
    }
    f.openWorkbook = xls.OpenXLSFile;
    return f;
}

} // namespace

void SaidaRelatorioQt::visualiza(const report::Document& documento,
                                 const ConfiguracaoVisualizacao& configuracao)
{
    report::PreviewSettings preview;
    preview.files = arquivos(configuracao.arquivo);
    preview.continuous = configuracao.continua;
    preview.percent = configuracao.percentual;
    switch (configuracao.zoom) {
    case ZoomVisualizacao::Percentual:
        preview.zoom = report::ZoomMode::Percent;
        break;
    case ZoomVisualizacao::PaginaInteira:
        preview.zoom = report::ZoomMode::WholePage;
        break;
    case ZoomVisualizacao::LarguraDaPagina:
        preview.zoom = report::ZoomMode::PageWidth;
        break;
    }
    report::showPreview(documento, preview, QApplication::activeWindow());
}

void SaidaRelatorioQt::imprime(const report::Document& documento, bool mostraDialogo)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(documento.title);
    if (mostraDialogo) {
        // The dialog writes the user's choices into the same QPrinter that printDocument receives,
        // so it has to run first. Any result but Accepted ends the call with nothing printed.
        QPrintDialog dialogo(&impressora, QApplication::activeWindow());
        dialogo.setMinMax(1, documento.pageCount());
        if (dialogo.exec() != QDialog::Accepted)
            return;
    }
    report::printDocument(documento, impressora);
}

} // namespace velta
