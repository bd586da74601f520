/*
 * Gives a test its own copy of a database that is built once per script text. The factories turn
 * the script into a template file, and the private constructor copies that into a temporary folder
 * owned by the object. Templates are built with the embedded parameters whatever the target, which
 * only changes how the copy is addressed. The insert, execute and scalar helpers share one
 * connection, opened on first use; connect hands out separate ones.
 */
#include "support/test_database.h"

#include "platform/db/error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <unistd.h>

namespace velta::test {

namespace {

QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

// Templates live in the build tree when CTest says where it is, so that a
// rebuild of the same script content reuses them across test processes.
QString templateFolder()
{
    // Without a build tree the templates go to the shared temporary folder, where the user id in
    // the name keeps users apart.
    const QString binary = env("VELTA_BINARY_DIR");
    const QString base =
        binary.isEmpty()
            ? QDir::temp().filePath(QStringLiteral("velta-fbtemplates-%1").arg(getuid()))
            : QDir(binary).filePath(QStringLiteral("fbtemplates"));
    QDir().mkpath(base);
    return base;
}

db::ConnectionParams embeddedParams(const QString& file, db::Charset charset)
{
    db::ConnectionParams p;
    p.database = file;
    p.user = QString::fromLatin1(kSchemaOwner);
    p.charset = charset;
    return p;
}

QString readScript(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        throw db::Error(QStringLiteral("Script de teste não encontrado: %1 (%2)")
                            .arg(QFileInfo(path).absoluteFilePath(), f.errorString()));
    }
    return QString::fromUtf8(f.readAll());
}

// The template of one script text: built once, by whichever process gets
// the lock first, into a temporary name and renamed when complete, so that
// a failed build never leaves a half-made template behind.
QString templateFor(const QString& scriptText)
{
    // A changed script gets another file name, so an old template is never taken for it. Changing
    // the prefix line renames them all, which is needed when the way templates are built changes.
    const QByteArray key = QCryptographicHash::hash(
        QByteArrayLiteral("velta-template-2\n") + scriptText.toUtf8(), QCryptographicHash::Sha1);
    const QString file =
        QDir(templateFolder())
            .filePath(QString::fromLatin1(key.toHex().left(20)) + QStringLiteral(".fdb"));
    QLockFile lock(file + QStringLiteral(".lock"));
    // With 0 a lock does not go stale by age, so a long build does not lose it to a waiting
    // process after Qt's default of 30 seconds.
    lock.setStaleLockTime(0);
    if (!lock.lock())
        throw db::Error(QStringLiteral("Não foi possível bloquear %1").arg(lock.fileName()));
    // Looked up under the lock: a process that waited for another's build finds the finished file
    // here.
    if (QFileInfo::exists(file))
        return file;

    const QString building = file + QStringLiteral(".building");
    // A build killed midway leaves this file behind; holding the lock means that no other process
    // is writing it now.
    QFile::remove(building);
    try {
        // UTF-8 for the script: its text is UTF-8 and the engine turns it
        // into the database's WIN1252.
        db::Connection c(embeddedParams(building, db::Charset::Utf8));
        c.create();
        if (!scriptText.trimmed().isEmpty())
            c.executeScript(scriptText);
        // Closed before the rename, so that the template gets its final name with this connection
        // no longer on it.
        c.close();
    } catch (...) {
        // The connection lives in the try block, so it is already destroyed when its file is
        // removed.
        QFile::remove(building);
        throw;
    }
    if (!QFile::rename(building, file))
        throw db::Error(QStringLiteral("Não foi possível gravar o modelo %1").arg(file));
    return file;
}

} // namespace

std::optional<TestServer> testServer()
{
    const QString address = env("VELTA_TEST_FB_SERVER");
    // The address alone decides whether there is a server; user and password may be empty.
    if (address.isEmpty())
        return std::nullopt;
    return TestServer{address, env("VELTA_TEST_FB_USER"), env("VELTA_TEST_FB_PASSWORD")};
}

QString sourcePath(const QString& relative)
{
    if (QFileInfo(relative).isAbsolute())
        return relative;
    const QString root = env("VELTA_SOURCE_DIR");
    return QDir(root.isEmpty() ? QDir::currentPath() : root).filePath(relative);
}

TestDatabase TestDatabase::fromScript(const QString& script, DbTarget target)
{
    return fromScriptText(readScript(sourcePath(script)), target);
}

TestDatabase TestDatabase::fromScriptText(const QString& text, DbTarget target)
{
    // The template is built before the constructor checks for the server, so a missing server is
    // reported only after that.
    return TestDatabase(target, templateFor(text));
}

TestDatabase TestDatabase::empty(DbTarget target)
{
    return fromScriptText(QString(), target);
}

TestDatabase::TestDatabase(DbTarget target, const QString& templateFile)
    : m_target(target), m_dir(std::make_unique<QTemporaryDir>())
{
    if (target == DbTarget::Server && !testServer())
        throw db::Error(
            QStringLiteral("Servidor de teste ausente: VELTA_TEST_FB_SERVER não definida."));
    if (!m_dir->isValid())
        throw db::Error(QStringLiteral("Não foi possível criar a pasta temporária do teste."));
    // The name can be fixed because the folder is new for each object.
    m_file = m_dir->filePath(QStringLiteral("TESTE.FDB"));
    if (!QFile::copy(templateFile, m_file))
        throw db::Error(QStringLiteral("Não foi possível copiar %1").arg(templateFile));
    // The copy must be writable even when the template was made read-only.
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadGroup | QFileDevice::WriteGroup);
}

// The folder's ownership moves with the object, so m_file stays valid in the new one.
TestDatabase::TestDatabase(TestDatabase&&) noexcept = default;
TestDatabase& TestDatabase::operator=(TestDatabase&&) noexcept = default;

TestDatabase::~TestDatabase()
{
    // The connection must go before the temporary folder, whose removal deletes the database file.
    // Members are destroyed in reverse order, so m_session has to stay declared after m_dir.
    m_session.reset();
}

QString TestDatabase::filePath() const
{
    return m_file;
}

db::ConnectionParams TestDatabase::params(db::Charset charset) const
{
    return paramsFor(m_file, m_target, charset);
}

db::ConnectionParams TestDatabase::paramsFor(const QString& file, DbTarget target,
                                             db::Charset charset)
{
    db::ConnectionParams p = embeddedParams(file, charset);
    if (target == DbTarget::Server) {
        const std::optional<TestServer> server = testServer();
        if (!server)
            throw db::Error(
                QStringLiteral("Servidor de teste ausente: VELTA_TEST_FB_SERVER não definida."));
        // The server opens this path itself, so it must see the same file system as the test.
        p.database = server->address + QLatin1Char(':') + file;
        p.user = server->user;
        p.password = server->password;
    }
    return p;
}

db::Connection TestDatabase::connect(db::Charset charset) const
{
    db::Connection c(params(charset));
    c.open();
    return c;
}

db::Connection& TestDatabase::session()
{
    // Also opens a new connection after closeSession, so a reference kept from before that call is
    // no longer valid.
    if (!m_session)
        m_session = std::make_unique<db::Connection>(connect());
    return *m_session;
}

void TestDatabase::insert(const QString& table, const Row& row)
{
    QStringList names;
    QStringList marks;
    std::vector<Value> values;
    for (const auto& [column, value] : row) {
        names << column;
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    // Table and column names go into the SQL as they are, values as parameters: columns A and B
    // give (A, B) VALUES (?, ?). The row needs at least one column.
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    db::Transaction t(session());
    t.execute(sql, values);
    t.commit();
}

void TestDatabase::insert(const QString& table,
                          std::initializer_list<std::pair<QString, Value>> row)
{
    // The conversion to Row picks the other overload; passing row itself would call this one again
    // without end.
    insert(table, Row(row));
}

std::int64_t TestDatabase::execute(const QString& sql, std::initializer_list<Value> params)
{
    db::Transaction t(session());
    const std::int64_t n = t.execute(sql, params);
    t.commit();
    return n;
}

Value TestDatabase::scalar(const QString& sql, std::initializer_list<Value> params)
{
    // Read committed lets the query see what other connections have committed, such as the program
    // under test.
    db::Transaction t(session(), {db::Isolation::ReadCommitted, true});
    return t.scalar(sql, params);
}

void DbTargetTest::SetUp()
{
    // SetUp runs after the fixture's constructor, so a server database built as a member would
    // throw before this can skip. A derived SetUp must call this one.
    if (GetParam() == DbTarget::Server && !testServer()) {
        GTEST_SKIP() << "no Firebird test server: VELTA_TEST_FB_SERVER is not set "
                        "(./dev test starts one; see tools/fbserver/fbserver.sh)";
    }
}

std::string targetName(const ::testing::TestParamInfo<DbTarget>& info)
{
    // GoogleTest puts this in the test's name, so it must be unique per target and hold no spaces
    // or punctuation.
    return info.param == DbTarget::Embedded ? "Embedded" : "Server";
}

} // namespace velta::test
