#pragma once

#include "platform/core/value.h"

#include <functional>
#include <QString>

namespace velta {

class ConjuntoDm;
class Tdm;

// Applies a dataset's cached changes in the shared transaction with the
// posting-lock dates TRAVA and TRAVADIARIO of a table cleared while it
// writes: the locks are read, cleared, the changes applied and the locks
// written back, all before the one commit, so no other connection ever
// reads them cleared. tabela is TABEMPRESA with the entity (chave, the
// parameter :EMPRESA) or CADCLI (chave null: its one row). durante runs
// after the apply, before the locks are put back. Any error, a refused row
// included (its text is recusa), rolls everything back and is raised.
void AplicaComTravasSuspensas(Tdm& dm, ConjuntoDm& cds, ConjuntoDm& auxiliar, const QString& tabela,
                              const Value& chave, const std::function<void()>& durante,
                              const QString& recusa);

} // namespace velta
