#pragma once

#include "platform/dataset/params.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <memory>
#include <optional>
#include <QString>

namespace velta {

// The module's query over the Firebird layer: a SELECT read row by row, or
// a statement run once. Its command runs in a transaction, its own (started
// when it opens) or one it is given; closing the query ends that
// transaction with the disconnect action (a commit unless told otherwise),
// so a read never keeps a transaction open after its query is closed.
class TFDQuery
{
public:
    enum class AcaoDesconexao { Commit, Rollback };

    explicit TFDQuery(db::Connection& conexao, QString nome = {});
    virtual ~TFDQuery();
    TFDQuery(const TFDQuery&) = delete;
    TFDQuery& operator=(const TFDQuery&) = delete;

    const QString& name() const { return m_nome; }
    // Closes the query and re-reads the parameter names (":NAME" and '?').
    void setSQL(const QString& sql);
    const QString& SQL() const { return m_sql; }
    Params& params() { return m_params; }
    Param& paramByName(const QString& name) { return m_params.byName(name); }

    // The transaction the command runs in; nullptr: one of its own.
    void setTransacao(db::Transaction* transacao) { m_dada = transacao; }
    void setAcaoDesconexao(AcaoDesconexao acao) { m_acao = acao; }
    // The transaction the command runs in now (nullptr before it opens).
    db::Transaction* transacao() const;

    void open();
    bool active() const { return m_result.has_value(); }
    bool eof() const { return !active() || m_eof; }
    void next();
    int fieldCount() const;
    const std::vector<db::Column>& columns() const;
    // The current row's value; throws the platform's "Field 'X' not found".
    const Value& fieldByName(const QString& name) const;
    // Runs a statement that returns no rows; the rows it touched. Its own
    // transaction is committed at once (rolled back on an error); a given
    // one is left to its owner.
    std::int64_t execSQL();
    void close();

protected:
    // Run after the close of an open query: ends an active transaction of
    // the command with the disconnect action; an error of this step is
    // swallowed.
    virtual void AoFecharConsulta();

private:
    std::vector<Value> arguments() const;
    db::Transaction& begin();
    // Whether a result was open.
    bool fecharResultado();

    db::Connection& m_conexao;
    QString m_nome;
    QString m_sql;
    Params m_params;
    db::Transaction* m_dada = nullptr;
    std::unique_ptr<db::Transaction> m_propria;
    AcaoDesconexao m_acao = AcaoDesconexao::Commit;
    std::optional<db::Statement> m_statement;
    QString m_preparedSql;
    std::optional<db::ResultSet> m_result;
    bool m_eof = true;
};

} // namespace velta
