#pragma once

namespace velta {

class ClientDataSet;

// Appends to the target every record of the source from its current one to
// its end. Each target field takes the value of the source field of the
// same name (letter case aside) when that value is neither NULL nor empty
// text; the others keep the target's defaults. The target is moved to its
// first record first, and the source ends past its last.
void CopiaRegistros(ClientDataSet& origem, ClientDataSet& destino);

} // namespace velta
