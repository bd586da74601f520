#pragma once

#include "data/report_header.h"
#include "platform/core/currency.h"

#include <memory>
#include <QByteArray>
#include <QString>
#include <vector>

namespace velta {
class TRelatorio;
namespace report {
class TableSource;
}
} // namespace velta

namespace velta::test {

// A listing of accounts in two classes, long enough for two pages, with a
// heading, group captions and totals, the signature blocks and "Página N de
// M" at the foot: what the report tests print.
struct ContaExemplo
{
    QString classe;
    QString codigo;
    QString titulo;
    Currency valor;
};
const std::vector<ContaExemplo>& ContasExemplo();
Currency TotalDaClasse(const QString& classe);
Currency TotalGeral();

// A small PNG picture for the logo.
QByteArray LogoExemplo();

inline const QString kTituloExemplo = QStringLiteral("RELAÇÃO DE CONTAS POR CLASSE");


// The code (rows, heading, signatures) and the built-in layout.
void MontaRelatorioExemplo(TRelatorio& relatorio, const CabecalhoRelatorio& cabecalho,
                           std::shared_ptr<report::TableSource> assinaturas);

} // namespace velta::test
