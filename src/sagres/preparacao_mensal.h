#pragma once

#include "platform/core/value.h"
#include "sagres/periodo_sagres.h"

#include <optional>
#include <QSet>
#include <QString>

namespace velta {

class ServicosEscritor;

// The monthly staging of the bank reconciliation and of the suppliers into
// SAGRES_CONCILIA and SAGRES_FORNECEDOR, under the send reference "MM.YYYY"
// of a calendar month (PeriodoSagres::mesDeEnvio).
// Each staging replaces the rows of its reference inside one transaction:
// when the database refuses any statement, the whole staging is rolled
// back, the reference keeps the rows it had, and the error ends the run.

// The reconciliation items of the bank accounts at the reference's last
// day.
void GravaConciliacao(ServicosEscritor& dm, const PeriodoSagres& mes, int empresa);

// The suppliers of the reference's month that no reference holds yet; a
// supplier goes to the court once, in the month it is first staged. Data
// problems become error rows (sequence 10, "FORNECEDORES") and mark the
// supplier section as generated with errors. esvaziaTabela drops the
// suppliers of every reference first, in the same transaction.
// When the journal check of the run left the suppliers' identifications of
// the period (ServicosEscritor::FornecedoresDoMes), the journal is not read
// again for them.
void GravaFornecedores(ServicosEscritor& dm, const PeriodoSagres& mes, bool esvaziaTabela = false);

// The two select-list aggregates that gather, in a read of the journal as
// "CONDIA_TCE A", the suppliers' identifications of the postings within the
// entity filter (SQL text on A.UG), and the reading of their values: the
// identifications without trailing blanks, none when one of them cannot be
// told apart in the list.
QString ListaFornecedoresDoDiario(const QString& filtroUg);
std::optional<QSet<QString>> FornecedoresDaLista(const Value& lista, const Value& virgulas);

} // namespace velta
