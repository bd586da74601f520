#pragma once

#include "platform/db/connection.h"

#include <QString>

namespace velta {

namespace report {
class Band;
} // namespace report

// Piauí's print of the trial balance: from the exercise 2013 on, the
// court's resolution and the analytic statement's caption in the heading,
// a rule and the client's two signatories after the totals.

// The resolution the print names: "Anexos - Resolução nº 32/2012" for
// 2013, "Anexos - Resolução nº 9/2014" from 2014; empty for another state
// or an earlier exercise, whose print carries none of Piauí's labels.
QString ResolucaoPiaui(const QString& uf, int exercicio);

// The signatories of the client record: each a name over the line under it.
struct AssinantesPiaui
{
    QString prefeito;      // PREN
    QString cargoPrefeito; // PRE
    QString contador;      // CONN
    QString cargoContador; // CON
};
// `filtro` is the client record's entity condition on the alias C.
AssinantesPiaui LeAssinantesPiaui(db::Connection& conexao, const QString& filtro);

// The resolution and "DEMONSTRATIVO ANALÍTICO" in the heading band.
void AdicionaCabecalhoPiaui(report::Band& cabecalho, const QString& resolucao, double largura);
// The rule and the two signatures from `topo` of the band; the answer is
// where they end.
double AdicionaAssinantesPiaui(report::Band& banda, double topo, double largura,
                               const AssinantesPiaui& assinantes);

} // namespace velta
