// Attaching, creating databases and loading the client library.

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "schema.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velta::test {
namespace {

using db::Connection;
using db::ConnectionParams;
using db::Transaction;

// Runs its tests once per database target. Each test gets a fixture of its own and so a fresh
// temporary directory, which is removed with the fixture.
class Connections : public DbTargetTest
{
protected:
    // A database on the current target for a file that does not exist yet.
    ConnectionParams paramsFor(const QString& file)
    {
        return TestDatabase::paramsFor(m_dir.filePath(file), GetParam());
    }

    QTemporaryDir m_dir;
};

TEST_P(Connections, CreatesDialect3Win1252DatabasesOfTheGivenPageSize)
{
    for (int pageSize : {8192, 16384}) {
        SCOPED_TRACE(pageSize);
        Connection c(paramsFor(QStringLiteral("NOVO%1.FDB").arg(pageSize)));
        // Creating also leaves the connection attached, so a transaction can start without open().
        c.create({pageSize});
        Transaction t(c);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")),
                  Value(pageSize));
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")), Value(3));
        // System names come padded with blanks, hence the TRIM before comparing.
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")),
                  Value(QStringLiteral("WIN1252")));
        t.commit();
        c.close();
        EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("NOVO%1.FDB").arg(pageSize))));
    }
}

TEST_P(Connections, RefusesAPageSizeTheSuiteDoesNotUse)
{
    Connection c(paramsFor(QStringLiteral("X.FDB")));
    EXPECT_THROW(c.create({1000}), db::Error);
    // After a refused create the connection must still count as closed.
    EXPECT_FALSE(c.isOpen());
}

TEST_P(Connections, MissingDatabaseFailsWithTheEngineErrorAndNoPassword)
{
    ConnectionParams p = paramsFor(QStringLiteral("NAO_EXISTE.FDB"));
    // An empty password would defeat the checks below, since every string contains the empty one.
    // It is set before the connection is built from these parameters.
    if (p.password.isEmpty())
        p.password = QStringLiteral("segredo-do-teste"); // the embedded engine ignores it
    Connection c(p);
    try {
        c.open();
        // FAIL records the failure and returns; it throws nothing, so the handler below does not
        // catch it.
        FAIL();
    } catch (const db::Error& e) {
        // A code other than zero shows that the error came from the engine.
        EXPECT_NE(e.errorCode(), 0);
        EXPECT_TRUE(e.message().contains(QStringLiteral("NAO_EXISTE.FDB"))) << e.what();
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(p.password));
        EXPECT_FALSE(e.context().contains(p.password));
    }
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(p.describe().contains(p.password));
}

TEST_P(Connections, RoleAndReopen)
{
    TestDatabase db = TestDatabase::empty(GetParam());
    ConnectionParams p = db.params();
    p.role = QStringLiteral("RoleName"); // the suite's connections name this role
    Connection c(p);
    // One connection object goes through three full rounds, which shows that closing leaves
    // nothing behind that blocks the next open. The transaction ends before each close.
    for (int i = 0; i < 3; ++i) {
        c.open();
        Transaction t(c);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), Value(1));
        t.commit();
        c.close();
    }
    EXPECT_FALSE(c.isOpen());
}

TEST_P(Connections, WrongPasswordIsRefusedByTheServer)
{
    if (GetParam() != DbTarget::Server)
        GTEST_SKIP() << "the embedded engine checks no password";
    TestDatabase db = TestDatabase::empty(GetParam());
    ConnectionParams p = db.params();
    p.password = QStringLiteral("errada");
    Connection c(p);
    try {
        c.open();
        FAIL();
    } catch (const db::Error& e) {
        // The engine's own code for a refused login, compared by number so that the check does not
        // depend on the message text.
        EXPECT_EQ(e.errorCode(), 335544472) << e.what(); // login
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("errada")));
    }
}

TEST_P(Connections, ClientLibraryByPath)
{
    TestDatabase db = TestDatabase::empty(GetParam());
    ConnectionParams p = db.params();
    // A full path first, then a bare library name that the system loader has to find in its search
    // path.
    for (const QString& lib :
         {QStringLiteral(VELTA_FBCLIENT_PATH), QStringLiteral("libfbclient.so.2")}) {
        SCOPED_TRACE(lib.toStdString());
        p.clientLibrary = lib;
        Connection c(p);
        c.open();
        // Declared after the connection and so destroyed before it, which ends the transaction
        // while the attachment still exists.
        Transaction t(c);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), Value(1));
    }
}

TEST_P(Connections, MissingClientLibraryIsAClearError)
{
    // The temporary database lasts only for this statement. Its parameters are enough, because
    // opening has to fail on the library.
    ConnectionParams p = TestDatabase::empty(GetParam()).params();
    // A path with no file behind it, a file that exists but is no shared library, and a bare name
    // for the loader to search.
    for (const QString& lib : {m_dir.filePath(QStringLiteral("fbclient.dll")),
                               QStringLiteral("/etc/hostname"), QStringLiteral("gds32.DLL")}) {
        SCOPED_TRACE(lib.toStdString());
        p.clientLibrary = lib;
        Connection c(p);
        try {
            c.open();
            FAIL();
        } catch (const db::Error& e) {
            // The message must name the library that was asked for, so that a wrong setting can be
            // recognised from the error alone.
            EXPECT_TRUE(e.message().contains(lib)) << e.what();
        }
    }
}

TEST_P(Connections, DropDatabaseRemovesTheFile)
{
    TestDatabase db = TestDatabase::empty(GetParam());
    Connection c = db.connect();
    // Dropping needs an attached connection and ends that attachment, so no close() follows.
    c.dropDatabase();
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(QFile::exists(db.filePath()));
}

INSTANTIATE_TEST_SUITE_P(Targets, Connections, VELTA_DB_TARGETS);

} // namespace
} // namespace velta::test
