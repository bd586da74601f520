#pragma once

#include "platform/db/error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QString>

namespace velta::db {

class Statement;
class Transaction;
struct ConnectionCore;

// The character set of the connection: how text travels to and from the
// engine. NONE sends the stored bytes unchanged; this layer reads and writes
// them as WIN1252.
enum class Charset { Win1252, Utf8, None };

struct ConnectionParams
{
    // A file path (embedded engine, no server), "host:path" or
    // "host/port:path" (a server).
    QString database;
    QString user;
    QString password; // never logged nor shown, see describe()
    QString role;
    Charset charset = Charset::Win1252;
    // The suite ini's DLL: a Firebird client library to load instead of the
    // system libfbclient (empty). A bare file name is looked up by the
    // dynamic loader, a path must exist.
    QString clientLibrary;

    // "user@database" for messages and logs; the password never appears.
    QString describe() const;
};

struct CreateOptions
{
    int pageSize = 8192; // 8192 or 16384
    QString defaultCharset = QStringLiteral("WIN1252");
};

// One attachment to a database. Statements and transactions made on it stay
// valid across close() and open(): a transaction still active at close is
// rolled back, and a statement prepares itself again on its next execution
// after a reconnect. Not thread-safe: one thread uses a connection.
class Connection
{
public:
    Connection();
    explicit Connection(ConnectionParams params);
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Parameters take effect at the next open().
    const ConnectionParams& params() const;
    void setParams(ConnectionParams params);

    void open();
    // Called on the calling thread after every attempt to attach or create
    // a database, whatever its outcome: the embedded engine puts its own
    // signal handlers in place on its first attachment, and a program that
    // handles signals itself puts its handlers back from here. Empty: none.
    static void setAttachObserver(std::function<void()> observer);
    // Creates the database named in params() (dialect 3) and leaves the
    // connection open on it. Fails when the file already exists.
    void create(const CreateOptions& options = {});
    // Rolls back what is still active and detaches; harmless when closed.
    void close();
    bool isOpen() const;
    // Whether a transaction made on this connection is active now: closing
    // would roll its work back.
    bool hasActiveTransaction() const;
    // Drops the database and closes the connection.
    void dropDatabase();
    // Ends the attachment from another thread than the one that uses the
    // connection (a program stopped by a signal): what runs on it fails, the
    // engine undoes the work of its transactions, and every later call on it
    // fails. The one member another thread may call; that thread keeps the
    // connection from being closed meanwhile. Harmless on a closed connection.
    void interrupt();

    // How many statements were prepared on this connection since it was
    // made: a statement executed many times counts once.
    std::int64_t prepareCount() const;
    // How many times statements were executed or opened on it.
    std::int64_t executeCount() const;

    Statement prepare(const QString& sql);

    // Runs a whole isql-style script (SET TERM, comments, COMMIT, DDL and
    // DML) in transactions of its own; see script.h.
    void executeScript(const QString& script);
    void executeScriptFile(const QString& path);

    std::shared_ptr<ConnectionCore> core() const { return m_core; }

private:
    std::shared_ptr<ConnectionCore> m_core;
};

} // namespace velta::db
