#pragma once

namespace velta {

class Tdm;

// The bank-account, supplier and code-relationship screens begin by closing
// the accounting connection, so that their first query connects again and
// takes the exercise year afresh from the suite ini. A transaction still
// active on the connection holds another screen's work that is not
// committed yet, which a close would roll back: the connection is then kept
// as it is. True when it was closed.
bool FechaConexaoParaTela(Tdm& dm);

} // namespace velta
