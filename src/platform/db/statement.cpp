/*
 * Prepares SQL with the engine, binds positional values, executes and streams rows back. Statement
 * and ResultSet are thin handles that share one StatementImpl, which holds the engine handle, the
 * message buffers, the bindings and at most one open cursor. Calls that need the engine's
 * description of the statement prepare it on first use. Control runs from execute() or open()
 * through the connection check, ensurePrepared() and fillInput() to the engine; fetch() then
 * brings a row into outBuffer and decodeRow() turns it into Values. A serial number given to every
 * opened cursor lets a ResultSet tell its own cursor from a later one.
 */
#include "platform/db/statement.h"

#include "platform/db/core.h"

#include <algorithm>
#include <ibase.h>

namespace velta::db {

namespace {

// These two outlive any call, so accessors that return a reference have something to refer to when
// the handle has no StatementImpl.
const std::vector<Column> kNoColumns;
const std::vector<Value> kNoValues;

// Collapses whitespace before measuring, so the 300 characters are spent on SQL and not on
// indentation.
QString shortened(const QString& sql)
{
    const QString s = sql.simplified();
    return s.size() > 300 ? s.left(300) + QStringLiteral("...") : s;
}

} // namespace

StatementImpl::StatementImpl(std::shared_ptr<ConnectionCore> c, QString text)
    : core(std::move(c)), sql(std::move(text))
{
    // The core keeps a raw pointer, so the destructor must take it out again and the object must
    // stay at one address.
    core->statements.push_back(this);
}

StatementImpl::~StatementImpl()
{
    // The cursor goes before the statement handle it came from. Without an attachment there is no
    // engine to ask, and freeHandle() then just drops the local reference.
    closeCursor();
    freeHandle(core->attachment != nullptr);
    std::erase(core->statements, this);
}

void StatementImpl::fail(Error e) const
{
    // A context set closer to the cause, such as the one naming a column, is more precise than the
    // SQL text and is kept.
    if (e.context().isEmpty())
        e.setContext(shortened(sql));
    throw e;
}

void StatementImpl::prepare(TransactionImpl* tr)
{
    core->requireOpen();
    QByteArray text;
    try {
        encodeText(sql, textFormOf(kCsNone, core->charset()), text);
    } catch (Error& e) {
        fail(e);
    }
    // The prefetch flag has the type, flags and both message layouts come along with the prepare,
    // since describe() reads them right after it.
    auto attempt = [&](Firebird::ITransaction* t) {
        return core->attachment->prepare(core->st(), t, static_cast<unsigned>(text.size()),
                                         text.constData(), 3,
                                         Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    };
    // ensurePrepared() passes no transaction. If the engine refuses that with
    // isc_bad_trans_handle, the prepare is repeated in a transaction local to this block; any
    // other error, or one met with the caller's transaction, is final.
    Firebird::IStatement* h = attempt(tr ? tr->require() : nullptr);
    if (core->status->failed()) {
        Error e = core->status->error();
        if (tr || !e.hasCode(isc_bad_trans_handle))
            fail(e);
        TransactionImpl own(core, {Isolation::ReadCommitted, true});
        own.start();
        h = attempt(own.handle);
        if (core->status->failed())
            fail(core->status->error());
    }
    // The handle is stored before describe(), which reads it. If describe() throws, the handle and
    // whatever metadata it had obtained are released, so a later ensurePrepared() starts from
    // nothing instead of finding a half-described statement.
    handle = h;
    ++core->prepares;
    try {
        describe();
    } catch (...) {
        freeHandle(true);
        throw;
    }
}

void StatementImpl::ensurePrepared()
{
    if (!handle)
        prepare();
}

void StatementImpl::freeHandle(bool askEngine)
{
    if (inMeta) {
        inMeta->release();
        inMeta = nullptr;
    }
    if (outMeta) {
        outMeta->release();
        outMeta = nullptr;
    }
    if (!handle)
        return;
    // A successful free() also gives up the interface, so release() is called just when it failed;
    // doing both after a success would release twice.
    if (askEngine) {
        handle->free(core->st());
        if (core->status->failed())
            handle->release();
    } else {
        handle->release();
    }
    handle = nullptr;
}

void StatementImpl::requireSameConnection(const TransactionImpl& tr) const
{
    // Handles belong to one attachment, so the cores are compared by identity: two connections to
    // the same database still do not match.
    if (tr.core != core) {
        fail(Error(QStringLiteral("A transação é de outra conexão: o comando só roda em "
                                  "transações da conexão em que foi preparado.")));
    }
}

std::int64_t StatementImpl::execute(TransactionImpl& tr)
{
    requireSameConnection(tr);
    ensurePrepared();
    // For a statement with a cursor, execute() is open, one fetch and close. The row is copied to
    // returned() because the row buffer is shared with later fetches; finding no row empties
    // returned() so that an earlier result does not linger.
    if (hasCursor) {
        open(tr);
        const std::uint64_t serial = cursorSerial;
        const bool found = fetch(serial);
        returned = found ? row : std::vector<Value>();
        closeCursor();
        return found ? 1 : 0;
    }
    // The transaction is checked before anything changes, and the input is filled last because
    // blob parameters are written within that same transaction.
    Firebird::ITransaction* t = tr.require();
    closeCursor();
    fillInput(tr);
    ++core->executions;
    // Without output fields the engine gets null for both output metadata and buffer. With them,
    // the single row of a RETURNING or EXECUTE PROCEDURE lands in outBuffer and is decoded below.
    handle->execute(core->st(), t, inMeta, inBuffer.data(), outFields.empty() ? nullptr : outMeta,
                    outFields.empty() ? nullptr : outBuffer.data());
    if (core->status->failed())
        fail(core->status->error());
    if (outFields.empty())
        returned.clear();
    else
        decodeRow(returned, tr);
    const ISC_UINT64 affected = handle->getAffectedRecords(core->st());
    if (core->status->failed())
        fail(core->status->error());
    return static_cast<std::int64_t>(affected);
}

void StatementImpl::open(TransactionImpl& tr)
{
    requireSameConnection(tr);
    ensurePrepared();
    if (!hasCursor) {
        fail(Error(QStringLiteral("O comando não devolve linhas: use execute() em vez de "
                                  "open().")));
    }
    Firebird::ITransaction* t = tr.require();
    // One cursor per statement: the previous one is closed here, and a ResultSet still holding its
    // serial will no longer match. If opening then fails, cursor stays null and the serial is not
    // advanced.
    closeCursor();
    fillInput(tr);
    ++core->executions;
    Firebird::IResultSet* rs =
        handle->openCursor(core->st(), t, inMeta, inBuffer.data(), outMeta, 0);
    if (core->status->failed())
        fail(core->status->error());
    cursor = rs;
    // The cursor and its transaction refer to each other by raw pointer; closeCursor() undoes both
    // sides. The transaction is needed again while rows are read, because decoding a blob opens it
    // there.
    cursorTransaction = &tr;
    tr.cursors.push_back(this);
    ++cursorSerial;
}

bool StatementImpl::fetch(std::uint64_t serial, bool decode)
{
    // Tested before the closed-cursor check so that asking again after the last row is answered
    // with false. For serial 5, reaching the end closes the cursor and sets exhaustedSerial to 5;
    // a cursor closed early never gets there, and fetch(5) throws instead.
    if (serial == exhaustedSerial)
        return false;
    if (serial != cursorSerial || !cursor) {
        fail(Error(QStringLiteral("O cursor foi fechado antes de ler todas as linhas (a "
                                  "transação terminou ou o comando foi reaberto).")));
    }
    const int result = cursor->fetchNext(core->st(), outBuffer.data());
    if (core->status->failed())
        fail(core->status->error());
    // With decode false the row stays raw in outBuffer, and row still holds the values of the last
    // decoded one.
    if (result == Firebird::IStatus::RESULT_OK) {
        if (decode)
            decodeRow(row, *cursorTransaction);
        return true;
    }
    closeCursor();
    exhaustedSerial = serial;
    return false;
}

void StatementImpl::closeCursor()
{
    if (!cursor)
        return;
    // A failed close is not reported: the interface is released by hand and the members are reset
    // either way, so calling this twice is harmless.
    cursor->close(core->st());
    if (core->status->failed())
        cursor->release();
    cursor = nullptr;
    if (cursorTransaction)
        std::erase(cursorTransaction->cursors, this);
    cursorTransaction = nullptr;
}

Statement::Statement() = default;
Statement::~Statement() = default;
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::Statement(std::shared_ptr<StatementImpl> impl) : m_impl(std::move(impl)) {}

const QString& Statement::sql() const
{
    return m_impl->sql;
}

StatementType Statement::type() const
{
    m_impl->ensurePrepared();
    return m_impl->type;
}

bool Statement::isSelect() const
{
    m_impl->ensurePrepared();
    return m_impl->hasCursor;
}

const std::vector<Column>& Statement::parameters() const
{
    m_impl->ensurePrepared();
    return m_impl->parameters;
}

const std::vector<Column>& Statement::columns() const
{
    m_impl->ensurePrepared();
    return m_impl->columns;
}

// The first use prepares the statement, since the number of bindings is known only after
// describe(). Indexes start at 0 here, while the message counts from 1.
void Statement::bind(int index, const Value& value)
{
    m_impl->ensurePrepared();
    if (index < 0 || index >= static_cast<int>(m_impl->bindings.size())) {
        m_impl->fail(Error(QStringLiteral("Parâmetro %1 inexistente: o comando tem %2.")
                               .arg(index + 1)
                               .arg(m_impl->bindings.size())));
    }
    m_impl->bindings[static_cast<std::size_t>(index)] = value;
}

// The count must match exactly and is checked before copying, so a mismatch leaves the earlier
// bindings untouched.
void Statement::bindAll(std::span<const Value> values)
{
    m_impl->ensurePrepared();
    if (values.size() != m_impl->bindings.size()) {
        m_impl->fail(Error(QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.")
                               .arg(m_impl->bindings.size())
                               .arg(values.size())));
    }
    std::copy(values.begin(), values.end(), m_impl->bindings.begin());
}

// Sets the values to null and keeps their number; it does not prepare the statement.
void Statement::clearBindings()
{
    std::fill(m_impl->bindings.begin(), m_impl->bindings.end(), Value());
}

std::int64_t Statement::execute(Transaction& transaction)
{
    return m_impl->execute(*transaction.impl());
}

std::int64_t Statement::execute(Transaction& transaction, std::initializer_list<Value> params)
{
    return execute(transaction, std::span<const Value>(params.begin(), params.size()));
}

std::int64_t Statement::execute(Transaction& transaction, std::span<const Value> params)
{
    bindAll(params);
    return execute(transaction);
}

const std::vector<Value>& Statement::returned() const
{
    return m_impl ? m_impl->returned : kNoValues;
}

ResultSet Statement::open(Transaction& transaction)
{
    m_impl->open(*transaction.impl());
    return ResultSet(m_impl);
}

ResultSet Statement::open(Transaction& transaction, std::initializer_list<Value> params)
{
    return open(transaction, std::span<const Value>(params.begin(), params.size()));
}

ResultSet Statement::open(Transaction& transaction, std::span<const Value> params)
{
    bindAll(params);
    return open(transaction);
}

ResultSet::ResultSet() = default;

// m_serial reads m_impl and not the moved-from parameter, which works because m_impl is declared
// first and so initialized first.
ResultSet::ResultSet(std::shared_ptr<StatementImpl> impl)
    : m_impl(std::move(impl)), m_serial(m_impl->cursorSerial)
{
}

ResultSet::~ResultSet()
{
    close();
}

// The source is left without a StatementImpl, so its destructor cannot close the cursor that moved
// here.
ResultSet::ResultSet(ResultSet&& other) noexcept
    : m_impl(std::move(other.m_impl)), m_serial(other.m_serial)
{
}

ResultSet& ResultSet::operator=(ResultSet&& other) noexcept
{
    if (this != &other) {
        close();
        m_impl = std::move(other.m_impl);
        m_serial = other.m_serial;
    }
    return *this;
}

bool ResultSet::next()
{
    return m_impl && m_impl->fetch(m_serial);
}

bool ResultSet::nextUndecoded()
{
    return m_impl && m_impl->fetch(m_serial, false);
}

// Reads the raw row still in outBuffer, so it can be called several times for one row with
// different columns. Indexes are checked one by one: those before a bad one have already been
// decoded when it throws.
void ResultSet::decode(std::span<const int> columns, std::vector<Value>& into) const
{
    if (!isOpen())
        throw Error(QStringLiteral("Não há linha lida para decodificar: o cursor foi fechado."));
    const std::size_t count = m_impl->outFields.size();
    if (into.size() < count)
        into.resize(count);
    for (int column : columns) {
        if (column < 0 || static_cast<std::size_t>(column) >= count) {
            throw Error(QStringLiteral("Coluna %1 inexistente: o resultado tem %2.")
                            .arg(column + 1)
                            .arg(count));
        }
        m_impl->decodeColumn(static_cast<std::size_t>(column),
                             into[static_cast<std::size_t>(column)], *m_impl->cursorTransaction);
    }
}

bool ResultSet::isOpen() const
{
    return m_impl && m_impl->cursor && m_impl->cursorSerial == m_serial;
}

// Closes just the cursor this object opened. After the statement was opened again the serials
// differ, and the newer cursor is left alone.
void ResultSet::close()
{
    if (isOpen())
        m_impl->closeCursor();
}

const std::vector<Column>& ResultSet::columns() const
{
    return m_impl ? m_impl->columns : kNoColumns;
}

int ResultSet::columnCount() const
{
    return static_cast<int>(columns().size());
}

int ResultSet::indexOf(QStringView name) const
{
    // Aliases win over names, hence two passes. In SELECT ID AS CODE, CODE AS X, "code" gives 0 by
    // alias although column 1 has that name, and "id" is found by the second pass. Among
    // duplicates the first column wins.
    const std::vector<Column>& cols = columns();
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const QString& label = cols[i].alias.isEmpty() ? cols[i].name : cols[i].alias;
        if (label.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const std::vector<Value>& ResultSet::row() const
{
    return m_impl ? m_impl->row : kNoValues;
}

// A swap avoids copying the cells. The row left behind may have any length or old contents;
// decodeRow() resizes and overwrites it on the next fetch.
void ResultSet::takeRow(std::vector<Value>& into)
{
    if (m_impl)
        std::swap(m_impl->row, into);
    else
        into.clear();
}

const Value& ResultSet::value(int index) const
{
    const std::vector<Value>& r = row();
    if (index < 0 || index >= static_cast<int>(r.size())) {
        throw Error(QStringLiteral("Coluna %1 inexistente: o resultado tem %2.")
                        .arg(index + 1)
                        .arg(r.size()));
    }
    return r[static_cast<std::size_t>(index)];
}

const Value& ResultSet::value(QStringView name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw Error(QStringLiteral("Coluna %1 não encontrada no resultado.").arg(name));
    return row()[static_cast<std::size_t>(i)];
}

} // namespace velta::db
