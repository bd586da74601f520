#pragma once

#include <optional>
#include <QString>

namespace velta {

// The suite's integer conversion of a text, as its rules were written
// against: leading blanks skipped, an optional sign, decimal digits and
// nothing after them; an empty text, a trailing blank or a value outside
// 32 bits is not a number.
std::optional<int> InteiroEstrito(const QString& texto);

// The same conversion where a rule cannot go on without the number: raises
// the program's conversion error (ErroConversao) for a text that is not one.
int ConverteInteiroEstrito(const QString& texto);

// The exercise year of a rules service or validator as a number. An empty
// year (the services the shell builds before the client record is read) is
// no year at all and reads as 0, earlier than every layout, so that those
// services answer as for no state instead of failing; any other text that
// is not a number raises ErroConversao.
int AnoExercicio(const QString& exercicio);

// The suite's Trim: blanks and control characters off both ends.
QString Aparado(const QString& texto);

// The entity-number condition that queries of multi-entity databases append:
// empty for a negative number; otherwise a blank, the clause word between
// blanks when given, the alias and a full stop when given, "DB = ", the
// number and a blank ("  WHERE DB = 3 ", " C.DB = 3 ").
QString FiltroEntidade(int numero, const QString& alias, const QString& palavra);

} // namespace velta
