#pragma once

#include "platform/db/consulta.h"
#include "platform/report/report.h"

#include <memory>

namespace velta {

class ClientDataSet;
struct DadosCliente;

// The generator's printed listings. Each carries the client's header
// (name, address, CNPJ, "Exercício: " and the year) and is named after the
// listing it is, so a screen or a test can tell them apart.

// The error log, grouped by kind and key, with the whole solution text.
std::unique_ptr<report::Report> RelErro(ClientDataSet& log, const DadosCliente& cliente,
                                        const QString& exercicio);
// Restos a pagar dated in the exercise (EMPRESA, NEMPG, DATAE, VADEM,
// ANO_RESTO).
std::unique_ptr<report::Report> RelRestos(const ResultadoConsulta& linhas,
                                          const DadosCliente& cliente, const QString& exercicio);
// Bank accounts without a court classification, by entity.
std::unique_ptr<report::Report> RelCC(const ResultadoConsulta& linhas, const DadosCliente& cliente,
                                      const QString& exercicio);
// Commitments whose unit belongs to another entity, and the units in use.
std::unique_ptr<report::Report> RelUNIDADE(const ResultadoConsulta& linhas,
                                           const DadosCliente& cliente, const QString& exercicio);
// The fichas of units used by more than one entity, the ficha before the
// entity or after it, as the layout lists them.
std::unique_ptr<report::Report> RelFICHA(const ResultadoConsulta& linhas,
                                         const DadosCliente& cliente, const QString& exercicio,
                                         bool fichaAntesDaEntidade);
// Restos a pagar whose former unit no longer exists (EMPRESA, TIPO, CHAVE,
// VALOR, ERRO, SOLUCAO), in the layout of the error log's report: the
// commitment as the key and the old unit as the field's value.
std::unique_ptr<report::Report> RelRestosSemUnidade(const ResultadoConsulta& linhas,
                                                    const DadosCliente& cliente,
                                                    const QString& exercicio);

} // namespace velta
