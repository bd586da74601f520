#include "data_ui/saida_relatorio_qt.h"

#include "platform/report/output.h"
#include "platform/report_ui/preview.h"
#include "platform/report_ui/print.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace velta {

void SaidaRelatorioQt::visualiza(const report::Document& documento,
                                 const ConfiguracaoVisualizacao& configuracao)
{
    report::PreviewSettings preview;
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
        QPrintDialog dialogo(&impressora, QApplication::activeWindow());
        dialogo.setMinMax(1, documento.pageCount());
        if (dialogo.exec() != QDialog::Accepted)
            return;
    }
    report::printDocument(documento, impressora);
}

} // namespace velta
