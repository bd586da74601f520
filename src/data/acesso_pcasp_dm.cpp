/*
 * Runs each query of the rules services on one of the module's two connections, asking the module
 * to open that connection before the wrapped m_kova object receives the SQL and its parameters.
 */
#include "data/acesso_pcasp_dm.h"

#include "data/dm.h"

namespace velta {

AcessoPCASPDm::AcessoPCASPDm(Tdm& dm) : m_dm(dm), m_kova(dm.Conexao, dm.ConexaoPCASP) {}

ResultadoConsulta AcessoPCASPDm::ConsultaPCASP(const QString& sql,
                                               const std::vector<Value>& parametros)
{
    m_dm.AbreConexaoPCASP();
    return m_kova.ConsultaPCASP(sql, parametros);
}

ResultadoConsulta AcessoPCASPDm::ConsultaBase(const QString& sql,
                                              const std::vector<Value>& parametros)
{
    m_dm.AbreConexao();
    return m_kova.ConsultaBase(sql, parametros);
}

} // namespace velta
