#pragma once

#include "platform/core/value.h"
#include "platform/db/column.h"
#include "platform/db/error.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <QString>
#include <QStringView>
#include <span>
#include <vector>

namespace velta::db {

class Connection;
class ResultSet;
class Transaction;
struct StatementImpl;

enum class StatementType {
    Select,
    SelectForUpdate,
    Insert,
    Update,
    Delete,
    ExecProcedure,
    Ddl,
    Other
};

// A statement prepared once and executed as often as needed. Parameters are
// positional ('?'), bound as Values and converted to what the engine
// described for each of them: text to a DATE parameter is read as
// "yyyy-MM-dd", a Currency to a NUMERIC parameter is scaled exactly, text to
// a BLOB parameter is written as a blob.
//
// Column values: integers as int64, NUMERIC and DECIMAL as Currency, CHAR
// with the blanks the engine pads it with, BLOB text as QString and binary
// as QByteArray. TIMESTAMP carries no zone in the database; it reads as a
// QDateTime in UTC holding the stored date and time, so that no local
// daylight-saving rule can shift or void it (a parameter's date() and time()
// are stored as they are, whatever its zone).
class Statement
{
public:
    Statement();
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return m_impl != nullptr; }
    const QString& sql() const;
    StatementType type() const;
    bool isSelect() const;

    const std::vector<Column>& parameters() const;
    const std::vector<Column>& columns() const;

    // Bindings stay for the next executions until replaced or cleared.
    void bind(int index, const Value& value);
    void bindAll(std::span<const Value> values);
    void clearBindings();

    // Runs a statement that is not a SELECT: the affected row count. Output
    // of RETURNING or EXECUTE PROCEDURE goes to returned(). A SELECT run
    // this way leaves its first row in returned() and answers 1, or 0 when
    // it found none.
    std::int64_t execute(Transaction& transaction);
    std::int64_t execute(Transaction& transaction, std::initializer_list<Value> params);
    std::int64_t execute(Transaction& transaction, std::span<const Value> params);
    const std::vector<Value>& returned() const;

    // Opens the cursor of a SELECT (the statement holds one cursor at a
    // time: opening again closes the previous one).
    ResultSet open(Transaction& transaction);
    ResultSet open(Transaction& transaction, std::initializer_list<Value> params);
    ResultSet open(Transaction& transaction, std::span<const Value> params);

private:
    friend class Connection;
    friend class Transaction;
    explicit Statement(std::shared_ptr<StatementImpl> impl);
    std::shared_ptr<StatementImpl> m_impl;
};

// The rows of an open cursor, streamed: next() decodes one row into the same
// buffer of Values each time. Closing (or destroying) it closes the cursor;
// the transaction is the caller's.
class ResultSet
{
public:
    ResultSet();
    ~ResultSet();
    ResultSet(ResultSet&&) noexcept;
    ResultSet& operator=(ResultSet&&) noexcept;
    ResultSet(const ResultSet&) = delete;
    ResultSet& operator=(const ResultSet&) = delete;

    bool next();
    // For a reader that needs only some columns of a row: fetches the next
    // row without decoding it (row() and value() do not see it); decode()
    // then decodes the columns asked for into into (made as long as a row),
    // as next() would, leaving its other cells as they were, until the next
    // fetch.
    bool nextUndecoded();
    void decode(std::span<const int> columns, std::vector<Value>& into) const;
    bool isOpen() const;
    void close();

    const std::vector<Column>& columns() const;
    int columnCount() const;
    // Index of the column whose alias (or else name) matches, ignoring
    // letter case; -1 when none.
    int indexOf(QStringView name) const;
    const std::vector<Value>& row() const;
    // Hands the current row over by exchange: into gets it, and the next
    // row is decoded into what into held, reusing its texts' storage where
    // nothing else shares them. row() and value() are not to be read again
    // before the next next().
    void takeRow(std::vector<Value>& into);
    const Value& value(int index) const;
    // Throws Error when no column has that name.
    const Value& value(QStringView name) const;

private:
    friend class Statement;
    explicit ResultSet(std::shared_ptr<StatementImpl> impl);
    std::shared_ptr<StatementImpl> m_impl;
    std::uint64_t m_serial = 0;
};

} // namespace velta::db
