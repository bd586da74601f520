#pragma once

#include <QString>

class QWidget;

namespace velta {

class Tdm;
struct PedidoRazao;

// The ledger of a trial-balance row: the ledger screen made without being
// shown, filled from the request (the entity's scope with its code for a
// single entity's balance, the account, the entry types, the closing mode
// and the period), printed (to the PDF file when one is given) and freed.
bool AbreRazaoDoBalancete(Tdm& dm, QWidget* dono, const PedidoRazao& pedido,
                          const QString& arquivo = {});

} // namespace velta
