#pragma once

// Shared state behind Connection, Transaction, Statement and ResultSet. The
// public objects hold these through shared pointers so that a statement or a
// result set never outlives the attachment bookkeeping it relies on.

#include "platform/db/column.h"
#include "platform/db/connection.h"
#include "platform/db/fb_client.h"
#include "platform/db/statement.h"
#include "platform/db/text_codec.h"
#include "platform/db/transaction.h"

#include <cstdint>
#include <memory>
#include <QByteArray>
#include <vector>

namespace velta::db {

struct StatementImpl;
struct TransactionImpl;

struct ConnectionCore
{
    ConnectionParams params;
    FbClient* client = nullptr;
    std::unique_ptr<FbStatus> status;
    Firebird::IAttachment* attachment = nullptr;
    std::int64_t prepares = 0;
    std::int64_t executions = 0;
    std::vector<TransactionImpl*> transactions;
    std::vector<StatementImpl*> statements;

    ~ConnectionCore();

    Firebird::CheckStatusWrapper* st() { return status->get(); }
    void check() { status->check(); }
    void requireOpen() const;
    Charset charset() const { return params.charset; }

    void attach(bool createNew, const CreateOptions& options);
    void detach();
};

struct TransactionImpl
{
    std::shared_ptr<ConnectionCore> core;
    TransactionOptions options;
    Firebird::ITransaction* handle = nullptr;
    std::vector<StatementImpl*> cursors; // statements with a cursor open in it

    TransactionImpl(std::shared_ptr<ConnectionCore> c, TransactionOptions o);
    ~TransactionImpl();

    void start();
    void end(bool commit, bool retaining);
    // Rolls back and drops the handle whatever the engine answers: used when
    // the connection closes and when the object goes away.
    void rollbackQuietly();
    Firebird::ITransaction* require();
    void closeCursors();
};

// How one field of a message is laid out and read.
struct FieldLayout
{
    unsigned type = 0; // SQL_* without the nullable bit
    int subType = 0;
    int scale = 0; // Firebird's, 0 or negative
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned charSet = 0;
    TextForm form = TextForm::Win1252;
    int charLength = 0; // declared characters of CHAR/VARCHAR
};

struct StatementImpl
{
    std::shared_ptr<ConnectionCore> core;
    QString sql;
    // Null until prepared, and again after the connection closed: the next
    // use prepares it on the new attachment.
    Firebird::IStatement* handle = nullptr;
    StatementType type = StatementType::Other;
    bool hasCursor = false;

    Firebird::IMessageMetadata* inMeta = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    std::vector<FieldLayout> inFields;
    std::vector<FieldLayout> outFields;
    std::vector<Column> parameters;
    std::vector<Column> columns;
    std::vector<unsigned char> inBuffer;
    std::vector<unsigned char> outBuffer;

    std::vector<Value> bindings;
    std::vector<Value> row;
    std::vector<Value> returned;
    QByteArray scratch;

    Firebird::IResultSet* cursor = nullptr;
    TransactionImpl* cursorTransaction = nullptr;
    // Each open() gets a serial, so a ResultSet can tell that its cursor was
    // replaced, or ran to the end.
    std::uint64_t cursorSerial = 0;
    std::uint64_t exhaustedSerial = 0;

    StatementImpl(std::shared_ptr<ConnectionCore> c, QString text);
    ~StatementImpl();

    // Without a transaction the engine reads the metadata in one of its own;
    // DDL needs one of ours, and gets a short one when none is given.
    void prepare(TransactionImpl* tr = nullptr);
    void ensurePrepared();
    // askEngine false: the attachment is gone, only drop our references.
    void freeHandle(bool askEngine);

    void requireSameConnection(const TransactionImpl& tr) const;
    std::int64_t execute(TransactionImpl& tr);
    void open(TransactionImpl& tr);
    // decode false: the row stays in the message buffer for decodeColumn.
    bool fetch(std::uint64_t serial, bool decode = true);
    void closeCursor();

    // statement_io.cpp: moving Values into and out of message buffers.
    void describe();
    void fillInput(TransactionImpl& tr);
    void decodeRow(std::vector<Value>& into, TransactionImpl& tr);
    void decodeColumn(std::size_t column, Value& out, TransactionImpl& tr);
    [[noreturn]] void fail(Error e) const;
};

} // namespace velta::db
