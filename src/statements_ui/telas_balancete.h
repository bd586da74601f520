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

// The ledger and the detail-account screen as the trial balance's screens,
// on the given data module; TelasDoBalancete are set back to none by
// RetiraTelasDoBalancete.
void InstalaTelasDoBalancete(Tdm& dm);
void RetiraTelasDoBalancete();

} // namespace velta
