/*
 * Lets datasets be used without opening the connection first: fetch, apply and ExecSQL each call
 * the conecta function before they touch the database.
 */
#include "data/conjunto_dm.h"

#include "platform/dataset/sql_text.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <span>

namespace velta {

ProvedorConectado::ProvedorConectado(db::Connection& conexao, std::function<void()> conecta)
    : SqlProvider(conexao), m_conecta(std::move(conecta))
{
}

FetchResult ProvedorConectado::fetch(const QString& commandText, const Params& params)
{
    m_conecta();
    return SqlProvider::fetch(commandText, params);
}

ApplyResult ProvedorConectado::apply(const Delta& delta, int maxErrors)
{
    m_conecta();
    return SqlProvider::apply(delta, maxErrors);
}

// m_conecta is declared before m_provedor, so it takes its copy of conecta before the provider's
// initialiser moves it away.
ConjuntoDm::ConjuntoDm(const QString& nome, db::Connection& conexao, std::function<void()> conecta,
                       const QString& sql)
    : TClientDataSet(nome), m_conexao(conexao), m_conecta(conecta),
      m_provedor(conexao, std::move(conecta))
{
    setProvider(&m_provedor);
    if (!sql.isEmpty())
        setCommandText(sql);
}

std::int64_t ConjuntoDm::ExecSQL(db::Transaction* transacao)
{
    m_conecta();
    const sqltext::PositionalSql posicional = sqltext::toPositional(commandText());
    std::vector<Value> valores;
    // Values follow the order of the names in the converted text; a name without a parameter sends
    // an empty Value.
    for (const QString& nome : posicional.names) {
        const Param* p = params().find(nome);
        valores.push_back(p ? p->value : Value());
    }
    // The caller's transaction is left open, and committing it stays with the caller.
    if (transacao)
        return transacao->execute(posicional.sql, std::span<const Value>(valores));
    db::Transaction propria(m_conexao);
    const std::int64_t linhas = propria.execute(posicional.sql, std::span<const Value>(valores));
    propria.commit();
    return linhas;
}

} // namespace velta
