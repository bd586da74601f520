#pragma once

#include "platform/dataset/data_provider.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <functional>
#include <map>
#include <QHash>
#include <QString>
#include <QStringList>

namespace velta {

// How an UPDATE or DELETE finds its record: by the key fields only, by
// every field's original value (a record changed by another user is not
// found), or by the key and the fields that changed.
enum class UpdateMode { WhereKeyOnly, WhereAll, WhereChanged };

// The provider of the suite's chain "SQL dataset, provider, client
// dataset": opens a SELECT with its parameters into the client dataset and
// applies the dataset's change log to one table inside an explicit
// transaction. A change that reaches no record fails with the text the
// shared error translator knows ("Record/Key deleted" when the record is
// gone, "Record not found or changed by another user" when it is there
// with other values); engine errors keep the engine's text and codes.
class SqlProvider : public DataProvider
{
public:
    explicit SqlProvider(db::Connection& connection);

    // The SELECT run when the dataset brings no command text of its own.
    void setSql(const QString& sql) { m_sql = sql; }
    const QString& sql() const { return m_sql; }
    // Without it the dataset's command text is ignored.
    void setAllowCommandText(bool allow) { m_allowCommandText = allow; }

    void setUpdateMode(UpdateMode mode) { m_mode = mode; }
    UpdateMode updateMode() const { return m_mode; }
    // The table the changes go to; empty: the first table after FROM of
    // the last SELECT opened.
    void setTableName(const QString& table);
    // Key fields, "A;B"; empty: the table's primary key, read from the
    // database when readPrimaryKey is on (the default).
    void setKeyFields(const QString& fields) { m_keyFields = fields; }
    void setReadPrimaryKey(bool read) { m_readPrimaryKey = read; }
    // Fields that never go into an INSERT or UPDATE (computed columns,
    // columns a trigger fills), "A;B".
    void setFieldsNotInUpdate(const QString& fields) { m_notInUpdate = fields; }

    // Apply in the caller's transaction instead of one of the provider's
    // own. The caller commits; an apply with any failure is undone to the
    // state before it (a savepoint) and keeps the whole change log, since
    // the suite's routines roll back after a failed apply.
    void setTransaction(db::Transaction* transaction) { m_external = transaction; }
    // Options of the provider's own transactions. By default a change
    // that meets a record locked by another user fails at once.
    void setTransactionOptions(const db::TransactionOptions& options) { m_options = options; }

    // Told of every failed change before the dataset reconciles it (the
    // suite's update-error event).
    std::function<void(UpdateKind, const ChangeFailure&)> onUpdateError;

    FetchResult fetch(const QString& commandText, const Params& params) override;
    ApplyResult apply(const Delta& delta, int maxErrors) override;

    // The table the last fetch would apply to.
    const QString& resolvedTable() const { return m_lastTable; }

private:
    struct Target;
    QStringList primaryKey(const QString& table);
    db::Statement& statement(const QString& sql);
    Target target(const Delta& delta) const;
    bool applyOne(db::Transaction& tx, const Target& t, const Delta& delta, std::size_t index,
                  ApplyResult& result);
    std::optional<std::vector<Value>> serverRecord(db::Transaction& tx, const Target& t,
                                                   const Delta& delta, const DeltaChange& change);

    db::Connection& m_connection;
    QString m_sql;
    bool m_allowCommandText = true;
    UpdateMode m_mode = UpdateMode::WhereKeyOnly;
    QString m_tableName;
    QString m_keyFields;
    QString m_notInUpdate;
    bool m_readPrimaryKey = true;
    db::Transaction* m_external = nullptr;
    db::TransactionOptions m_options{db::Isolation::ReadCommitted, false, false, 0};
    QString m_lastTable;
    QHash<QString, QStringList> m_primaryKeys;
    std::map<QString, db::Statement> m_statements;
};

} // namespace velta
