/*
 * Sends each SELECT through ConsultaCompleta on one of two borrowed connections, the method called
 * deciding which.
 */
#include "pcasp/pcasp_data_kova.h"

#include "platform/db/connection.h"

namespace velta {

// Both parameters have the same type, so swapped arguments would compile and query the wrong
// databases.
TPCASPDataKOVA::TPCASPDataKOVA(db::Connection& conexao, db::Connection& conexaoPCASP)
    : _conexao(&conexao), _conexaoPCASP(&conexaoPCASP)
{
}

ResultadoConsulta TPCASPDataKOVA::ConsultaPCASP(const QString& sql,
                                                const std::vector<Value>& parametros)
{
    return ConsultaCompleta(*_conexaoPCASP, sql, parametros);
}

ResultadoConsulta TPCASPDataKOVA::ConsultaBase(const QString& sql,
                                               const std::vector<Value>& parametros)
{
    return ConsultaCompleta(*_conexao, sql, parametros);
}

} // namespace velta
