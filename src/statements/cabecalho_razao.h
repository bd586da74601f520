#pragma once

#include "data/report_header.h"

#include <QString>

namespace velta {

class Tdm;

namespace report {
class Band;
class Report;
} // namespace report

// The heading of the statement prints (ledger, chart): logo, name, address
// and CNPJ of the heading registered on the report (RegistraCabecalho), the
// exercise year and the page number with its caption, as a page header band
// of the given height.
report::Band& AdicionaCabecalhoRazao(report::Report& relatorio, double altura,
                                     const QString& legendaPagina,
                                     const QString& mascaraPagina = {});

// The client's heading for these prints: its logo only when the shared
// logo query's MOSTRA is "S".
CabecalhoRelatorio LeCabecalhoRazao(Tdm& dm);

} // namespace velta
