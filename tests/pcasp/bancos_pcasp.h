#pragma once

#include "pcasp/pcasp_data_kova.h"
#include "support/test_database.h"

#include <memory>

namespace velta::test {

// The accounting database and the PCASP reference database of one test,
// built from the project's schema scripts, with the data-access object the
// rules service runs on. The client table and the reference tables of
// natures, revenue codes and event groups start empty.
struct BancosPCASP
{
    BancosPCASP();

    TestDatabase contabil;
    TestDatabase referencia;
    db::Connection conexao;
    db::Connection conexaoPCASP;
    std::shared_ptr<TPCASPDataKOVA> acesso;

    void cliente(const char* est, const char* mexer, const char* pcasp = "S",
                 const char* cgc = "12345678/0001-95");
    // Replaces the reference row of a state.
    void estado(const char* uf, const char* receita, const char* despesa, const char* plano,
                const char* exercicioInicial = "2014");
};

// Counts the queries that reach the databases.
class ConsultasContadas : public IPCASPDataAccess
{
public:
    explicit ConsultasContadas(std::shared_ptr<IPCASPDataAccess> acesso)
        : m_acesso(std::move(acesso))
    {
    }
    ResultadoConsulta ConsultaPCASP(const QString& sql,
                                    const std::vector<Value>& parametros) override
    {
        ++consultas;
        return m_acesso->ConsultaPCASP(sql, parametros);
    }
    ResultadoConsulta ConsultaBase(const QString& sql,
                                   const std::vector<Value>& parametros) override
    {
        ++consultas;
        return m_acesso->ConsultaBase(sql, parametros);
    }

    int consultas = 0;

private:
    std::shared_ptr<IPCASPDataAccess> m_acesso;
};

} // namespace velta::test
