#include "pcasp/pcasp_data_kova.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <span>

namespace velta {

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

ResultadoConsulta ConsultaCompleta(db::Connection& conexao, const QString& sql,
                                   const std::vector<Value>& parametros)
{
    if (!conexao.isOpen())
        conexao.open();
    db::TransactionOptions opcoes;
    opcoes.readOnly = true;
    db::Transaction transacao(conexao, opcoes);
    db::ResultSet linhas = transacao.query(sql, std::span<const Value>(parametros));
    ResultadoConsulta resultado;
    resultado.colunas = linhas.columns();
    while (linhas.next())
        resultado.linhas.push_back(linhas.row());
    linhas.close();
    transacao.commit();
    return resultado;
}

} // namespace velta
