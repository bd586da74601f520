#include "data_ui/saida_relatorio_qt.h"

#include "platform/report/output.h"
#include "platform/report/preview.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace velta {

void SaidaRelatorioQt::visualiza(const report::Document& documento,
                                 const report::PreviewSettings& configuracao)
{
    report::showPreview(documento, configuracao, QApplication::activeWindow());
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
