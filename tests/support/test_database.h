#pragma once

#include "platform/core/value.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

namespace velta::test {

// Where a fixture database lives: a file opened by the embedded engine in
// the test process, or the same kind of file reached through the loopback
// test server that ./dev test starts.
enum class DbTarget { Embedded, Server };

// The schema owner's login; the suite's databases belong to it.
inline constexpr const char* kSchemaOwner = "DRVKOVA8";

struct TestServer
{
    QString address; // "127.0.0.1/<port>"
    QString user;
    QString password;
};

// The test server described by VELTA_TEST_FB_SERVER, VELTA_TEST_FB_USER and
// VELTA_TEST_FB_PASSWORD, or nothing when the variables are absent.
std::optional<TestServer> testServer();

// A file of the source tree, found through VELTA_SOURCE_DIR (set by CTest);
// an absolute path is taken as it is.
QString sourcePath(const QString& relative);

using Row = std::vector<std::pair<QString, Value>>;

// A fresh database for one test. Building from a big script for every case
// would be slow, so each script is built once into a template (kept in the
// build tree, keyed by the script's content) and every fixture gets a copy.
class TestDatabase
{
public:
    // script: a path relative to the source tree ("db/accounting.sql") or
    // absolute. Throws db::Error when the script fails.
    static TestDatabase fromScript(const QString& script, DbTarget target = DbTarget::Embedded);
    // A database of the given script text (for small cases of a test).
    static TestDatabase fromScriptText(const QString& text, DbTarget target = DbTarget::Embedded);
    static TestDatabase empty(DbTarget target = DbTarget::Embedded);

    TestDatabase(TestDatabase&&) noexcept;
    TestDatabase& operator=(TestDatabase&&) noexcept;
    ~TestDatabase();

    DbTarget target() const { return m_target; }
    // The database file on this machine.
    QString filePath() const;
    // What a connection of the code under test is given: the file path for
    // the embedded engine, "127.0.0.1/<port>:<path>" on the server.
    db::ConnectionParams params(db::Charset charset = db::Charset::Win1252) const;
    // The same for any database file on the target (one to be created, say).
    static db::ConnectionParams paramsFor(const QString& file, DbTarget target,
                                          db::Charset charset = db::Charset::Win1252);
    // A new open connection.
    db::Connection connect(db::Charset charset = db::Charset::Win1252) const;

    // Inserts one row naming just the columns the test cares about, in a
    // transaction of its own that is committed.
    void insert(const QString& table, const Row& row);
    void insert(const QString& table, std::initializer_list<std::pair<QString, Value>> row);
    // Runs one statement with parameters and commits it.
    std::int64_t execute(const QString& sql, std::initializer_list<Value> params = {});
    // The first column of the first row, NULL when there is none.
    Value scalar(const QString& sql, std::initializer_list<Value> params = {});
    // Closes the connection the three helpers above share (they open it
    // again when next used), so that another process can open the file
    // with the embedded engine.
    void closeSession() { m_session.reset(); }

private:
    TestDatabase(DbTarget target, const QString& templateFile);
    db::Connection& session();

    DbTarget m_target;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
    std::unique_ptr<db::Connection> m_session;
};

// Base of a test run once per target; skips the server run with a clear
// message when no test server is running (a test binary started by hand).
class DbTargetTest : public ::testing::TestWithParam<DbTarget>
{
protected:
    void SetUp() override;
};

std::string targetName(const ::testing::TestParamInfo<DbTarget>& info);

} // namespace velta::test

#define VELTA_DB_TARGETS                                                                           \
    ::testing::Values(::velta::test::DbTarget::Embedded, ::velta::test::DbTarget::Server),         \
        ::velta::test::targetName
