// isql-style scripts: splitting and running.

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

using db::splitScript;

// Checks how an isql-style script is cut into statements and what running one does to the
// database. The splitting tests need no database and compare statement texts and line numbers,
// with this helper dropping all but the texts. The running tests each start from an empty
// database, pass a script to the connection, and then read the result back in a transaction opened
// afterwards, or inspect the error that stopped the script.
std::vector<QString> texts(const QString& script)
{
    std::vector<QString> out;
    for (const db::ScriptStatement& s : splitScript(script))
        out.push_back(s.text);
    return out;
}

TEST(ScriptSplit, TerminatorsInsideTextAndCommentsDoNotEndAStatement)
{
    // The expected texts also fix what is trimmed: a comment ahead of a statement is dropped while
    // one inside or behind it stays, the terminator is removed, and pieces holding only blanks or
    // comments give no statement.
    const struct
    {
        const char* script;
        std::vector<QString> statements;
    } cases[] = {
        {"SELECT 1 FROM RDB$DATABASE; SELECT 2 FROM RDB$DATABASE;",
         {QStringLiteral("SELECT 1 FROM RDB$DATABASE"),
          QStringLiteral("SELECT 2 FROM RDB$DATABASE")}},
        {"INSERT INTO T VALUES ('a;b', 'it''s; ok');",
         {QStringLiteral("INSERT INTO T VALUES ('a;b', 'it''s; ok')")}},
        {"-- a comment; with a semicolon\nSELECT 1 /* ; */ FROM \"A;B\";",
         {QStringLiteral("SELECT 1 /* ; */ FROM \"A;B\"")}},
        {"SELECT 1 FROM X -- trailing; comment\n;",
         {QStringLiteral("SELECT 1 FROM X -- trailing; comment")}},
        {"  ;; \n /* only a comment */ ", {}},
        {"SELECT 3 FROM Y", {QStringLiteral("SELECT 3 FROM Y")}}, // last one unterminated
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(texts(QString::fromUtf8(c.script)), c.statements);
    }
}

TEST(ScriptSplit, SetTermChangesTheTerminatorAndIsConsumed)
{
    const QString script = QStringLiteral("CREATE TABLE A (X INT);\n"
                                          "set term ^ ;\n"
                                          "CREATE PROCEDURE P AS BEGIN X = 1; END^\n"
                                          "SET TERM ; ^\n"
                                          "COMMIT;\n");
    const std::vector<db::ScriptStatement> s = splitScript(script);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].text, QStringLiteral("CREATE TABLE A (X INT)"));
    EXPECT_EQ(s[1].text, QStringLiteral("CREATE PROCEDURE P AS BEGIN X = 1; END"));
    EXPECT_EQ(s[2].text, QStringLiteral("COMMIT"));
    // The consumed SET TERM lines yield no statement but still count as lines, hence 1, 3 and 5.
    EXPECT_EQ(s[0].line, 1);
    EXPECT_EQ(s[1].line, 3);
    EXPECT_EQ(s[2].line, 5);
}

TEST(ScriptRun, DdlIsVisibleToTheDmlThatFollowsAndCommitSplitsWork)
{
    TestDatabase db = TestDatabase::empty();
    db::Connection c = db.connect(db::Charset::Utf8);
    c.executeScript(QStringLiteral("SET NAMES UTF8;\n"
                                   "SET SQL DIALECT 3;\n"
                                   "CREATE TABLE A (X INTEGER, T VARCHAR(20));\n"
                                   "INSERT INTO A VALUES (1, 'Conciliação');\n"
                                   "COMMIT;\n"
                                   "CREATE GENERATOR G;\n"
                                   "SET GENERATOR G TO 41;\n"
                                   "INSERT INTO A VALUES (GEN_ID(G, 1), 'Ação');\n"));
    // A second connection sees only committed work, so finding both rows shows that the script's
    // last insert, which no COMMIT follows, was committed by the run itself. This connection is
    // opened without naming a character set, unlike the one that ran the script, and the accents
    // must still match.
    db::Connection w = db.connect();
    db::Transaction t(w);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT LIST(T, '|') FROM (SELECT T FROM A ORDER BY X)")),
              Value(QStringLiteral("Conciliação|Ação")));
    // The generator is set to 41 and GEN_ID steps it by 1 before giving its value, so the second
    // row holds 42.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT MAX(X) FROM A")), Value(42));
}

TEST(ScriptRun, AFailingStatementNamesItsLineAndLeavesItsWorkUndone)
{
    TestDatabase db = TestDatabase::empty();
    db::Connection c = db.connect();
    // Created in a run of its own, so the table outlives the failure below and can be counted
    // afterwards.
    c.executeScript(QStringLiteral("CREATE TABLE A (X INTEGER);"));
    try {
        c.executeScript(QStringLiteral("INSERT INTO A VALUES (1);\n"
                                       "\n"
                                       "INSERT INTO NAO_EXISTE VALUES (2);\n"));
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.context().startsWith(QStringLiteral("linha 3 do script"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("NAO_EXISTE")));
        EXPECT_EQ(e.sqlCode(), -204);
    }
    db::Transaction t(c);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM A")), Value(0));
}

TEST(ScriptRun, MissingScriptFileIsAClearError)
{
    TestDatabase db = TestDatabase::empty();
    db::Connection c = db.connect();
    try {
        c.executeScriptFile(QStringLiteral("/nao/existe.sql"));
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("/nao/existe.sql"))) << e.what();
    }
}

} // namespace
} // namespace velta::test
