#pragma once

#include "statements/calculo_balancete.h"

#include <functional>

namespace velta {

class TRelatorio;

// What the screen has chosen: the month and type by their position in the
// lists (-1 none), the entity as typed, and the texts of the two items for
// the confirmation.
struct EscolhaBalancete
{
    int mes = -1;
    int tipo = -1;
    QString entidade;
    QString textoMes;
    QString textoTipo;
};

// The choice that is missing, for the screen to focus (and drop down).
enum class FaltaEscolha { Mes, Tipo, Entidade };

// How the recalculation reaches its screen. Every step may be left empty.
struct PassosRecalculo
{
    // Shows the totals panel, clears the prefix filter and the detail flag.
    std::function<void()> prepara;
    std::function<void(FaltaEscolha)> falta;
    // Runs once the user has confirmed, before the journal is read: the
    // choice of São Paulo's balance by court code, with its message.
    std::function<void()> confirmado;
    // The validations memo, cleared first; lines of unregistered accounts
    // come with mostraValidacoes = true (switch to the validations tab).
    std::function<void(const QStringList& linhas, bool mostraValidacoes)> memo;
    // The view command, run while the view's own messages are silenced.
    std::function<void()> visualiza;
    // Where the listing of postings on title accounts goes: a PDF file, or
    // the preview when empty.
    QString arquivoTitulos;
};

// The "Recalcular" command: checks the choices, asks for confirmation,
// lists postings on unregistered accounts (and stops), computes the month,
// refreshes the view and checks the postings on title accounts. True when
// the month was computed.
bool RecalculaBalancete(TCalculoBalancete& calculo, const EscolhaBalancete& escolha,
                        const PassosRecalculo& passos = {});

// The title-account check: true when no posting is made on a synthetic
// account; otherwise prints the listing and answers false.
bool VerificaErrosLancamento(TCalculoBalancete& calculo, const QString& arquivo = {});

// The listing of postings on title accounts.
void MontaListagemTitulos(TRelatorio& relatorio, const QList<LancamentoEmTitulo>& lancamentos);

} // namespace velta
