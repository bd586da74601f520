#pragma once

#include <functional>
#include <QString>

namespace velta {

// The budget units in use in an exercise: the distinct pairs UNIDADE (the
// unit code CODLO) and NOME (the unit's name, at most 60 characters) of the
// units with a budget expense ficha, the units named by commitments, the
// units named by the commitments still payable on 1 January of the year
// (the procedure CALCULA_APAGAR, parameter :DATA) and the units that an
// entity names in CODLO_TCE; ordered by the code.
//
// restricao gives, for one set, the condition on its unit code and name
// expressions (an empty text adds nothing); with restringeEntidades false
// the fourth set is left whole.
using RestricaoUnidade = std::function<QString(const QString& codigo, const QString& nome)>;
QString SqlUnidadesEmUso(const RestricaoUnidade& restricao = {}, bool restringeEntidades = true);

} // namespace velta
