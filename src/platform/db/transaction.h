#pragma once

#include "platform/core/value.h"
#include "platform/db/error.h"

#include <initializer_list>
#include <memory>
#include <span>

namespace velta::db {

class Connection;
class ResultSet;
class Statement;
struct ConnectionCore;
struct TransactionImpl;

enum class Isolation {
    ReadCommitted, // record version: reads the last committed version
    Snapshot,      // repeatable view from the start of the transaction
};

struct TransactionOptions
{
    Isolation isolation = Isolation::ReadCommitted;
    bool readOnly = false;
    // Wait for a conflicting lock to go away; with false a conflict fails
    // at once. lockTimeout (seconds, 0 = no limit) applies when waiting.
    bool wait = true;
    int lockTimeout = 0;
};

// An explicit transaction, started when made. Destroyed while still active,
// it rolls back: only a commit() keeps what was written.
class Transaction
{
public:
    explicit Transaction(Connection& connection, TransactionOptions options = {});
    ~Transaction();
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Starts again after a commit or rollback, with the same options.
    void start();
    void commit();
    void rollback();
    // Commits and goes on in a new transaction with the same view.
    void commitRetaining();
    bool isActive() const;

    // One-shot helpers: prepare, bind, run. For a statement run many times
    // keep a Statement instead.
    std::int64_t execute(const QString& sql, std::initializer_list<Value> params = {});
    std::int64_t execute(const QString& sql, std::span<const Value> params);
    ResultSet query(const QString& sql, std::initializer_list<Value> params = {});
    ResultSet query(const QString& sql, std::span<const Value> params);
    // The first column of the first row, NULL when there is no row.
    Value scalar(const QString& sql, std::initializer_list<Value> params = {});

    // Prepares in this transaction: what DDL needs. The statement may then
    // run in any transaction of the connection.
    Statement prepare(const QString& sql);

    std::shared_ptr<TransactionImpl> impl() const { return m_impl; }

private:
    std::shared_ptr<TransactionImpl> m_impl;
};

} // namespace velta::db
