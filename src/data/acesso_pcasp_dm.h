#pragma once

#include "pcasp/pcasp_data_kova.h"

namespace velta {

class Tdm;

// The data access of the rules services the shared data module builds: the
// queries of TPCASPDataKOVA on the module's own connections, each connected
// through the module first so that its preparation (ini, probe, the fatal
// messages) runs as for every other use.
class AcessoPCASPDm : public IPCASPDataAccess
{
public:
    explicit AcessoPCASPDm(Tdm& dm);

    ResultadoConsulta ConsultaPCASP(const QString& sql,
                                    const std::vector<Value>& parametros) override;
    ResultadoConsulta ConsultaBase(const QString& sql,
                                   const std::vector<Value>& parametros) override;

private:
    Tdm& m_dm;
    TPCASPDataKOVA m_kova;
};

} // namespace velta
