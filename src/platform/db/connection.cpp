/*
 * Opens, creates, drops and closes a database attachment through the Firebird client interface.
 * Connection is a thin, movable handle; the attachment, the client, the status and the lists of
 * statements and transactions live in a shared ConnectionCore that can outlive it. Opening and
 * creating both go through attach, which builds a parameter block and calls the provider with
 * termination signals held if an observer is set. Closing goes through detach, which winds down
 * cursors, transactions and statement handles before the attachment they depend on.
 */
#include "platform/db/connection.h"

#include "platform/db/core.h"
#include "platform/db/script.h"
#include "platform/db/statement.h"

#include <algorithm>
#include <csignal>
#include <ibase.h>
#include <pthread.h>
#include <QFile>
#include <QFileInfo>

namespace velta::db {

namespace {

// One observer serves every connection of the process. The function-local static is constructed on
// first use, so it is ready even for a call made while other globals are being initialised.
std::function<void()>& attachObserver()
{
    static std::function<void()> observer;
    return observer;
}

// The embedded engine installs its own handlers of TERM, INT and HUP while
// it attaches, and the observer puts the program's back. A signal arriving
// in between would reach the engine's, which shuts every connection down
// under the program's feet. While an observer is set, the three are held
// from before the attachment until the observer has run; one that came
// meanwhile is delivered then, to the program's handler.
class HeldTerminationSignals
{
public:
    // The mask belongs to the calling thread, so the object must be destroyed on the thread that
    // made it.
    explicit HeldTerminationSignals(bool hold) : m_held(hold)
    {
        if (!m_held)
            return;
        sigset_t set;
        sigemptyset(&set);
        for (const int s : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&set, s);
        pthread_sigmask(SIG_BLOCK, &set, &m_previous);
    }
    ~HeldTerminationSignals()
    {
        // Putting back the saved mask, instead of unblocking the three signals, keeps blocked
        // whatever the caller had blocked before.
        if (m_held)
            pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    HeldTerminationSignals(const HeldTerminationSignals&) = delete;
    HeldTerminationSignals& operator=(const HeldTerminationSignals&) = delete;

private:
    bool m_held;
    sigset_t m_previous{};
};

bool isValidPageSize(int size)
{
    return size == 4096 || size == 8192 || size == 16384;
}

} // namespace

QString ConnectionParams::describe() const
{
    return user.isEmpty() ? database : user + QLatin1Char('@') + database;
}

ConnectionCore::~ConnectionCore()
{
    detach();
}

// Throws before a null attachment can be used; dropDatabase relies on it.
void ConnectionCore::requireOpen() const
{
    if (!attachment) {
        throw Error(QStringLiteral("A conexão com o banco de dados %1 não está aberta.")
                        .arg(params.database));
    }
}

void ConnectionCore::attach(bool createNew, const CreateOptions& options)
{
    // An open connection is left as it is, so parameters set since then wait for a close and a new
    // open.
    if (attachment)
        return;
    if (params.database.trimmed().isEmpty())
        throw Error(QStringLiteral("O banco de dados da conexão não foi informado."));
    if (createNew && !isValidPageSize(options.pageSize)) {
        throw Error(QStringLiteral("Tamanho de página inválido: %1 (use 8192 ou 16384).")
                        .arg(options.pageSize));
    }

    FbClient& c = FbClient::get(params.clientLibrary);
    // The status is built on one client library, so a change of library needs a new one. A kept
    // status may still have the character set of an earlier open, which is why it is set again
    // below.
    if (client != &c || !status) {
        client = &c;
        status = std::make_unique<FbStatus>(c, params.charset);
    }
    status->setCharset(params.charset);

    Firebird::IXpbBuilder* dpb =
        client->util()->getXpbBuilder(st(), Firebird::IXpbBuilder::DPB, nullptr, 0);
    check();
    // Declared only after the check, so there is a builder to dispose of; from here on it is
    // released on every way out, exceptions included.
    struct Dispose
    {
        Firebird::IXpbBuilder* b;
        ~Dispose() { b->dispose(); }
    } disposeDpb{dpb};

    // Every string of the parameter block, the file name included, is UTF-8.
    dpb->insertTag(st(), isc_dpb_utf8_filename);
    if (!params.user.isEmpty())
        dpb->insertString(st(), isc_dpb_user_name, params.user.toUtf8().constData());
    if (!params.password.isEmpty())
        dpb->insertString(st(), isc_dpb_password, params.password.toUtf8().constData());
    if (!params.role.isEmpty())
        dpb->insertString(st(), isc_dpb_sql_role_name, params.role.toUtf8().constData());
    // This is the character set in which the connection exchanges text; the default of a new
    // database is set separately below and may differ.
    dpb->insertString(st(), isc_dpb_lc_ctype, charsetName(params.charset));
    if (createNew) {
        dpb->insertInt(st(), isc_dpb_page_size, options.pageSize);
        dpb->insertInt(st(), isc_dpb_sql_dialect, 3);
        dpb->insertString(st(), isc_dpb_set_db_charset,
                          options.defaultCharset.toUtf8().constData());
    }
    check();

    const QByteArray path = params.database.toUtf8();
    const unsigned length = dpb->getBufferLength(st());
    const unsigned char* buffer = dpb->getBuffer(st());
    check();
    {
        // The order matters: signals are blocked, the engine attaches, the observer restores the
        // program's handlers, and the end of the block lifts the mask. The status is examined only
        // afterwards, so the observer also runs after a failed attempt.
        const auto& observer = attachObserver();
        const HeldTerminationSignals held(static_cast<bool>(observer));
        Firebird::IProvider* provider = client->provider();
        attachment = createNew ? provider->createDatabase(st(), path.constData(), length, buffer)
                               : provider->attachDatabase(st(), path.constData(), length, buffer);
        if (observer)
            observer();
    }
    // The pointer is cleared so that isOpen reports false and a later open tries again. The
    // context names the user and the database, so the message tells which connection failed.
    if (status->failed()) {
        attachment = nullptr;
        Error e = status->error();
        e.setContext(params.describe());
        throw e;
    }
}

// Does nothing when closed, so close, the destructors and a move assignment may each call it.
// Cursors go first because they live inside transactions, then the transactions, then the
// statement handles, and last the attachment that owns them all.
void ConnectionCore::detach()
{
    if (!attachment)
        return;
    for (StatementImpl* s : statements)
        s->closeCursor();
    for (TransactionImpl* t : transactions)
        t->rollbackQuietly();
    for (StatementImpl* s : statements)
        s->freeHandle(true);
    attachment->detach(st());
    // A successful detach gives up the interface by itself; after a failed one the reference is
    // still held and has to be released here. Either way the connection ends up closed.
    if (status->failed())
        attachment->release();
    attachment = nullptr;
}

Connection::Connection() : m_core(std::make_shared<ConnectionCore>()) {}

void Connection::setAttachObserver(std::function<void()> observer)
{
    // An empty function removes the observer, and with it the holding of signals during later
    // attachments.
    attachObserver() = std::move(observer);
}

void Connection::interrupt()
{
    ConnectionCore& c = *m_core;
    // The pointer is read once, so the test and the call below work on the same value.
    Firebird::IAttachment* attachment = c.attachment;
    if (!attachment || !c.client)
        return;
    // A status of its own: the connection's belongs to the thread using it.
    FbStatus status(*c.client, c.params.charset);
    attachment->cancelOperation(status.get(), fb_cancel_abort);
}

Connection::Connection(ConnectionParams params) : Connection()
{
    m_core->params = std::move(params);
}

Connection::~Connection()
{
    // A moved-from connection has no core. Otherwise the detach is explicit, because others may
    // still share the core and its own destructor would then run later.
    if (m_core)
        m_core->detach();
}

Connection::Connection(Connection&&) noexcept = default;

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        // The old attachment is closed before its core is let go, since another holder of that
        // core would otherwise keep it open.
        if (m_core)
            m_core->detach();
        m_core = std::move(other.m_core);
    }
    return *this;
}

const ConnectionParams& Connection::params() const
{
    return m_core->params;
}

void Connection::setParams(ConnectionParams params)
{
    m_core->params = std::move(params);
}

void Connection::open()
{
    m_core->attach(false, {});
}

void Connection::create(const CreateOptions& options)
{
    m_core->attach(true, options);
}

void Connection::close()
{
    m_core->detach();
}

bool Connection::isOpen() const
{
    return m_core->attachment != nullptr;
}

bool Connection::hasActiveTransaction() const
{
    // A transaction object may exist without being active; a handle that is not null marks one
    // that has started.
    for (const TransactionImpl* t : m_core->transactions)
        if (t->handle != nullptr)
            return true;
    return false;
}

void Connection::dropDatabase()
{
    m_core->requireOpen();
    // The same winding down as in detach, but the drop takes the place of the detach, since a
    // successful drop also ends the attachment.
    for (StatementImpl* s : m_core->statements)
        s->closeCursor();
    for (TransactionImpl* t : m_core->transactions)
        t->rollbackQuietly();
    for (StatementImpl* s : m_core->statements)
        s->freeHandle(true);
    m_core->attachment->dropDatabase(m_core->st());
    // A failed drop throws before the pointer is cleared: the connection stays open, although its
    // transactions have already been rolled back.
    m_core->check();
    m_core->attachment = nullptr;
}

std::int64_t Connection::prepareCount() const
{
    return m_core->prepares;
}

std::int64_t Connection::executeCount() const
{
    return m_core->executions;
}

Statement Connection::prepare(const QString& sql)
{
    auto impl = std::make_shared<StatementImpl>(m_core, sql);
    // Preparing at once brings errors in the SQL out here and not at the first execution.
    impl->prepare();
    return Statement(std::move(impl));
}

void Connection::executeScript(const QString& script)
{
    runScript(*this, script);
}

void Connection::executeScriptFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The absolute path is shown because a relative one depends on the working directory.
        throw Error(QStringLiteral("Não foi possível ler o script %1: %2")
                        .arg(QFileInfo(path).absoluteFilePath(), file.errorString()));
    }
    // The file is read as UTF-8 whatever the character set of the connection; bytes that are not
    // valid UTF-8 become replacement characters.
    runScript(*this, QString::fromUtf8(file.readAll()));
}

} // namespace velta::db
