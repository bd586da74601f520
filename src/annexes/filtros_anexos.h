#pragma once

#include <QString>
#include <QStringList>

namespace velta {

class Tdm;

// The two optional filters of the annex menu, as the lists show them:
// "00 - CONSOLIDADO" then "<entity, two digits> - <name>" per entity;
// "000000 - CONSOLIDADO" then "<CODLO> - <name>" per budget unit of the
// executive powers (below 90) named by an expense ficha, a revenue ficha
// or a commitment of an earlier exercise.
QStringList ItensEntidadesAnexo(Tdm& dm);
QStringList ItensUnidadesAnexo(Tdm& dm);

// The codes an item stands for: its first two (entity) or six (unit)
// characters.
QString CodigoEntidadeDoItem(const QString& item);
QString CodigoUnidadeDoItem(const QString& item);

// The exercise year of the client record (CADCLI.MEXER), opened when
// it is closed.
QString ExercicioDoCliente(Tdm& dm);

// Narrows the shared signatories dataset to the chosen entity ("00": the
// consolidated signatories, EMPRESA 0).
void FiltraAssinantesAnexo(Tdm& dm, const QString& entidade);

} // namespace velta
