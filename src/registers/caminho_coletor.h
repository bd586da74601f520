#pragma once

#include <QString>

namespace velta {

// The court validator's batch file, kept by the sibling module in
// MORPA2014.INI of the program's folder, [PATH] FILETESTE2014.
QString ArquivoIniColetor();
// The stored path; empty when never chosen.
QString LeCaminhoColetor();
// Stores the path as given (an empty one included) and shows
// "Parâmetro Salvo Com Sucesso!"; a file that cannot be written is shown
// and false.
bool GravaCaminhoColetor(const QString& caminho);
// The file dialog's filter: only files named ValidadorSagres.bat.
QString FiltroColetor();

} // namespace velta
