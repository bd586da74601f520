#pragma once

namespace velta {

namespace db {
class Connection;
}

// The data fixes of every start, on the open accounting connection, in one
// transaction that is committed only when all of them ran: expense
// authorisers with an empty unit get no unit, and the court codes of the
// expense and of the revenue fichas move from the old column BALCO_TCE to
// COD_TCE while no ficha of that table has a court code yet. Raises the
// database's error after rolling back.
void CorrigeDadosIniciais(db::Connection& conexao);

} // namespace velta
