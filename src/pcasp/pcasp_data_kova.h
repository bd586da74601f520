#pragma once

#include "pcasp/pcasp_data_access.h"

namespace velta {

namespace db {
class Connection;
}

// Runs the rules service's SELECTs on the suite's two databases. Each query
// opens the connection when it is closed, reads every row in a read-only
// transaction of its own and hands them back; database errors reach the
// caller unchanged. The connections belong to the caller and must outlive
// this object.
class TPCASPDataKOVA : public IPCASPDataAccess
{
public:
    TPCASPDataKOVA(db::Connection& conexao, db::Connection& conexaoPCASP);

    ResultadoConsulta ConsultaPCASP(const QString& sql,
                                    const std::vector<Value>& parametros) override;
    ResultadoConsulta ConsultaBase(const QString& sql,
                                   const std::vector<Value>& parametros) override;

private:
    db::Connection* _conexao;
    db::Connection* _conexaoPCASP;
};

} // namespace velta
