#pragma once

#include <QString>

namespace velta {

class TRelatorio;

// The one way every report of the module prints: the preview at 100 %, pages
// one under the other, PDF offered first for a print to a file, PDF/A
// output with the suite's author, and a report without rows printed blank.
// With a file name that is not blank the report goes straight to that PDF
// file without a dialog, and keeps those settings afterwards; otherwise a
// report without a device type goes to the preview. With desabilitaControles
// the report's dataset stops repainting the screens bound to it while it
// prints, and repaints them again afterwards even when the print fails.
// titulo and observacao are accepted for the callers and not used. Report
// errors reach the caller.
void ImprimeRelatorioPadrao(TRelatorio& relatorio, const QString& arquivo = {},
                            const QString& titulo = {}, bool desabilitaControles = false,
                            const QString& observacao = {});

// Prints the report to the file with that device ("PDF") without any dialog
// and puts the report back on the preview afterwards, also when the export
// fails.
void ExportaRelatorioPDF(TRelatorio& relatorio, const QString& tipoDispositivo,
                         const QString& arquivo);

} // namespace velta
