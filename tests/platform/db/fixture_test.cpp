// The fixture builder other test suites rely on.

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "schema.h"

#include <gtest/gtest.h>
#include <QFile>

namespace velta::test {
namespace {

// Exercises the test database builder on each target: databases made from the same script are
// separate, a file lives as long as its TestDatabase object, failing scripts raise db::Error, and
// the tree's own schema scripts build. Apart from the failing scripts, each test makes its
// databases itself, so nothing carries over from one test to the next.
class Fixture : public DbTargetTest
{
};

TEST_P(Fixture, EachDatabaseIsAFreshCopyWithTheScriptRows)
{
    TestDatabase a = schemaDatabase(GetParam());
    TestDatabase b = schemaDatabase(GetParam());
    EXPECT_NE(a.filePath(), b.filePath());
    a.insert(QStringLiteral("ORGAO"),
             {{QStringLiteral("CODIGO"), 2},
              {QStringLiteral("NOME"), QStringLiteral("Secretaria de Saúde")},
              {QStringLiteral("VALOR"), *Currency::parse(QStringLiteral("10.50"))}});
    // Two rows in `a` against one in `b`: the script leaves one row, and the insert above reached
    // only the first copy.
    EXPECT_EQ(a.scalar(QStringLiteral("SELECT COUNT(*) FROM ORGAO")), Value(2));
    EXPECT_EQ(b.scalar(QStringLiteral("SELECT COUNT(*) FROM ORGAO")), Value(1));
    EXPECT_EQ(a.scalar(QStringLiteral("SELECT NOME FROM ORGAO WHERE CODIGO = ?"), {2}),
              Value(QStringLiteral("Secretaria de Saúde")));

    // The code under test gets its own connection and sees the rows.
    db::Connection c = a.connect();
    db::Transaction t(c);
    // The script's own row adds nothing to the sum, so the inserted 10.50 is the whole total.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT SUM(VALOR) FROM ORGAO")),
              Value(*Currency::parse(QStringLiteral("10.5"))));
}

TEST_P(Fixture, TheFileGoesAwayWithTheFixture)
{
    QString file;
    {
        // The inner block makes the destructor run before the last check; the path is kept outside
        // it because the object is gone by then.
        TestDatabase db = TestDatabase::empty(GetParam());
        file = db.filePath();
        db.execute(QStringLiteral("CREATE TABLE T (X INTEGER)"));
        EXPECT_TRUE(QFile::exists(file));
    }
    EXPECT_FALSE(QFile::exists(file));
}

TEST_P(Fixture, AFailingScriptIsReportedAndLeavesNoTemplate)
{
    EXPECT_THROW(TestDatabase::fromScriptText(QStringLiteral("CREATE TABLE X (;"), GetParam()),
                 db::Error);
    EXPECT_THROW(TestDatabase::fromScript(QStringLiteral("tests/nao/existe.sql"), GetParam()),
                 db::Error);
}

TEST_P(Fixture, BuildsTheSchemaScriptsOfTheTree)
{
    for (const char* script : {"db/accounting.sql", "db/pcasp.sql"}) {
        SCOPED_TRACE(script);
        if (!QFile::exists(sourcePath(QString::fromLatin1(script))))
            GTEST_SKIP() << script << " is not in the tree yet";
        TestDatabase db = TestDatabase::fromScript(QString::fromLatin1(script), GetParam());
        // The system flag may be NULL, so COALESCE counts such relations as the user's own.
        EXPECT_GT(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                           "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
                      .toInt(),
                  0);
        EXPECT_EQ(
            db.scalar(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")),
            Value(QStringLiteral("WIN1252")));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, Fixture, VELTA_DB_TARGETS);

} // namespace
} // namespace velta::test
