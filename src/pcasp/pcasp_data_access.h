#pragma once

#include "platform/db/consulta.h"

#include <QString>
#include <vector>

namespace velta {

// Runs the SELECTs of the rules service: ConsultaPCASP on the PCASP
// reference database, ConsultaBase on the accounting database of the
// exercise year. Values travel as positional parameters ('?').
class IPCASPDataAccess
{
public:
    virtual ~IPCASPDataAccess() = default;
    virtual ResultadoConsulta ConsultaPCASP(const QString& sql,
                                            const std::vector<Value>& parametros) = 0;
    virtual ResultadoConsulta ConsultaBase(const QString& sql,
                                           const std::vector<Value>& parametros) = 0;
};

} // namespace velta
