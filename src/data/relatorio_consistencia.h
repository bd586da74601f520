#pragma once

#include <QString>
#include <QStringList>

namespace velta {

class TRelatorio;
class Tdm;

// A consistency report of the validator: its lines, one under the other,
// under the client's heading and the title, with the page number at the
// foot. A line may hold line breaks (CR LF); they print as such.
void MontaRelatorioConsistencia(TRelatorio& relatorio, Tdm& dm, const QString& titulo,
                                const QStringList& linhas);

// The funding-source and bank-account-detail check of the validator, run
// on the client's database and printed as the module prints every report
// (to the PDF file arquivo when it is not blank). Returns the lines; with
// none, nothing is printed and the user is told that nothing was found.
QStringList ImprimeVerificacoesFontes(Tdm& dm, const QString& arquivo = {});

// The database check of the validator (with its correction of the
// commitments continued from the previous exercise), printed the same way.
QStringList ImprimeVerificacoesBanco(Tdm& dm, const QString& arquivo = {});

} // namespace velta
