/*
 * Runs transactions through the Firebird client API and prepares statements in them. Transaction
 * is a movable front over a shared TransactionImpl, whose handle is non-null while a transaction
 * is active. start() sets the handle; end() and rollbackQuietly() close the open cursors first and
 * then finish the transaction. The one-shot helpers all go through prepare().
 */
#include "platform/db/transaction.h"

#include "platform/db/connection.h"
#include "platform/db/core.h"
#include "platform/db/statement.h"

#include <algorithm>
#include <ibase.h>

namespace velta::db {

TransactionImpl::TransactionImpl(std::shared_ptr<ConnectionCore> c, TransactionOptions o)
    : core(std::move(c)), options(o)
{
    // The core holds a plain pointer, so the destructor has to take it out again.
    core->transactions.push_back(this);
}

TransactionImpl::~TransactionImpl()
{
    rollbackQuietly();
    std::erase(core->transactions, this);
}

void TransactionImpl::start()
{
    // Starting an active transaction does nothing; its handle and options stay as they are.
    if (handle)
        return;
    core->requireOpen();
    Firebird::IXpbBuilder* tpb =
        core->client->util()->getXpbBuilder(core->st(), Firebird::IXpbBuilder::TPB, nullptr, 0);
    core->check();
    // Frees the builder on every way out, exceptions included. It has to outlive startTransaction,
    // because buffer points into the builder's own memory.
    struct Dispose
    {
        Firebird::IXpbBuilder* b;
        ~Dispose() { b->dispose(); }
    } disposeTpb{tpb};

    tpb->insertTag(core->st(), options.readOnly ? isc_tpb_read : isc_tpb_write);
    if (options.isolation == Isolation::ReadCommitted) {
        tpb->insertTag(core->st(), isc_tpb_read_committed);
        tpb->insertTag(core->st(), isc_tpb_rec_version);
    } else {
        tpb->insertTag(core->st(), isc_tpb_concurrency);
    }
    tpb->insertTag(core->st(), options.wait ? isc_tpb_wait : isc_tpb_nowait);
    // A timeout has a meaning only when waiting, and 0 stands for no limit, so the tag is left out
    // in both other cases.
    if (options.wait && options.lockTimeout > 0)
        tpb->insertInt(core->st(), isc_tpb_lock_timeout, options.lockTimeout);
    core->check();

    const unsigned length = tpb->getBufferLength(core->st());
    const unsigned char* buffer = tpb->getBuffer(core->st());
    core->check();
    Firebird::ITransaction* t = core->attachment->startTransaction(core->st(), length, buffer);
    core->check();
    // Set last: if a step above throws, handle stays null and start() can be called again.
    handle = t;
}

Firebird::ITransaction* TransactionImpl::require()
{
    if (!handle)
        throw Error(QStringLiteral("A transação não está ativa."));
    return handle;
}

void TransactionImpl::closeCursors()
{
    // closeCursor() takes the statement out of this list.
    while (!cursors.empty())
        cursors.back()->closeCursor();
}

void TransactionImpl::end(bool commit, bool retaining)
{
    Firebird::ITransaction* t = require();
    closeCursors();
    if (commit && retaining) {
        // The handle stays active after this; only the cursors are gone.
        t->commitRetaining(core->st());
        core->check();
        return;
    }
    if (commit) {
        t->commit(core->st());
        // A failed commit leaves the transaction active: the caller decides
        // (normally a rollback).
        core->check();
        // A successful commit has already released the interface, so the pointer is just cleared.
        handle = nullptr;
        return;
    }
    t->rollback(core->st());
    if (core->status->failed()) {
        // The work is lost either way (the attachment is usually gone);
        // the handle must not be used again.
        Error e = core->status->error();
        t->release();
        handle = nullptr;
        throw e;
    }
    handle = nullptr;
}

// Used by the destructor: a failed rollback is not reported, the handle is only released.
void TransactionImpl::rollbackQuietly()
{
    if (!handle)
        return;
    closeCursors();
    handle->rollback(core->st());
    if (core->status->failed())
        handle->release();
    handle = nullptr;
}

Transaction::Transaction(Connection& connection, TransactionOptions options)
    : m_impl(std::make_shared<TransactionImpl>(connection.core(), options))
{
    // If this throws, m_impl is destroyed and takes itself off the core's list.
    m_impl->start();
}

// Gives up this object's share of m_impl. The rollback runs when the last share goes, so a pointer
// taken through impl() keeps the transaction open.
Transaction::~Transaction() = default;
Transaction::Transaction(Transaction&&) noexcept = default;
Transaction& Transaction::operator=(Transaction&&) noexcept = default;

void Transaction::start()
{
    m_impl->start();
}

void Transaction::commit()
{
    m_impl->end(true, false);
}

void Transaction::rollback()
{
    m_impl->end(false, false);
}

void Transaction::commitRetaining()
{
    m_impl->end(true, true);
}

bool Transaction::isActive() const
{
    // A moved-from Transaction has no m_impl and counts as inactive; the other methods need one
    // that still has it.
    return m_impl && m_impl->handle != nullptr;
}

Statement Transaction::prepare(const QString& sql)
{
    auto impl = std::make_shared<StatementImpl>(m_impl->core, sql);
    impl->prepare(m_impl.get());
    return Statement(std::move(impl));
}

std::int64_t Transaction::execute(const QString& sql, std::initializer_list<Value> params)
{
    return execute(sql, std::span<const Value>(params.begin(), params.size()));
}

std::int64_t Transaction::execute(const QString& sql, std::span<const Value> params)
{
    return prepare(sql).execute(*this, params);
}

ResultSet Transaction::query(const QString& sql, std::initializer_list<Value> params)
{
    return query(sql, std::span<const Value>(params.begin(), params.size()));
}

ResultSet Transaction::query(const QString& sql, std::span<const Value> params)
{
    return prepare(sql).open(*this, params);
}

Value Transaction::scalar(const QString& sql, std::initializer_list<Value> params)
{
    ResultSet rs = query(sql, params);
    // Later rows are not fetched; rs goes out of scope on return.
    if (!rs.next() || rs.columnCount() == 0)
        return {};
    return rs.value(0);
}

} // namespace velta::db
