// Transactions, prepared statements, errors and reconnects, on the embedded
// engine and through the test server.

#include "platform/db/connection.h"
#include "platform/db/consulta.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "schema.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace velta::test {
namespace {

using db::Connection;
using db::Statement;
using db::Transaction;

// Runs transactions, prepared statements and cursors against the schema database, which starts
// with a single ORGAO row. Most tests open a connection of their own, start a transaction on it
// and pass that transaction to a statement prepared on the same connection. Rows come back through
// a ResultSet, or through `returned()` when a statement is executed rather than opened. What a
// transaction left behind is then checked through `m_db`, apart from the connection under test, so
// the work must be committed or rolled back first.
class Statements : public SchemaDbTest
{
protected:
    // The condition is pasted into the SQL as it stands, so it has to be a complete boolean
    // expression; the default one counts the whole table.
    std::int64_t count(const QString& where = QStringLiteral("1 = 1"))
    {
        return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM ORGAO WHERE ") + where).toInt64();
    }
};

TEST_P(Statements, OnePreparedStatementServesTenThousandExecutions)
{
    Connection c = m_db->connect();
    Transaction t(c);
    Statement insert =
        c.prepare(QStringLiteral("INSERT INTO ORGAO (CODIGO, NOME, VALOR) VALUES (?, ?, ?)"));
    // Both counters are read after the prepare, so that first preparation is already in the
    // baseline and the loop must add none to it.
    const std::int64_t prepared = c.prepareCount();
    const std::int64_t executed = c.executeCount();
    Currency total;
    for (int i = 0; i < 10000; ++i) {
        // The scale of -2 makes i a number of hundredths: 1234 becomes 12.34. The values 0 to 9999
        // add up to 49995000 hundredths, so the expected total is 499950.00.
        const Currency v = Currency::fromScaled(i, -2);
        total += v;
        ASSERT_EQ(insert.execute(t, {1000 + i, QStringLiteral("Órgão %1").arg(i), v}), 1);
    }
    EXPECT_EQ(c.prepareCount(), prepared);
    EXPECT_EQ(c.executeCount(), executed + 10000);
    // The checks below read through `m_db`, which would not see these rows while they are
    // uncommitted.
    t.commit();
    EXPECT_EQ(count(QStringLiteral("CODIGO >= 1000")), 10000);
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT SUM(VALOR) FROM ORGAO")), Value(total));
}

TEST_P(Statements, RollbackAndDestructionWithoutCommitLeaveNoRow)
{
    Connection c = m_db->connect();
    {
        Transaction t(c);
        t.execute(QStringLiteral("INSERT INTO ORGAO (CODIGO) VALUES (2)"));
        t.rollback();
        EXPECT_FALSE(t.isActive());
    }
    {
        // Left active on purpose: the block's end destroys the transaction without a commit, and
        // that alone has to undo the insert.
        Transaction t(c);
        t.execute(QStringLiteral("INSERT INTO ORGAO (CODIGO) VALUES (3)"));
    }
    EXPECT_EQ(count(QStringLiteral("CODIGO IN (2, 3)")), 0);

    // The same kind of insert with a commit does leave its row, so the zero above is the work of
    // the rollbacks and not of an insert that never took effect.
    Transaction t(c);
    t.execute(QStringLiteral("INSERT INTO ORGAO (CODIGO) VALUES (4)"));
    t.commit();
    EXPECT_EQ(count(QStringLiteral("CODIGO = 4")), 1);
}

TEST_P(Statements, ClosingTheConnectionRollsBackAndStatementsPrepareAgain)
{
    Connection c = m_db->connect();
    Statement insert = c.prepare(QStringLiteral("INSERT INTO ORGAO (CODIGO) VALUES (?)"));
    Transaction t(c);
    insert.execute(t, {20});
    // Closed while the transaction is still active, with row 20 uncommitted. The transaction
    // object survives, inactive, and can be started again once the connection is open.
    c.close();
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(count(QStringLiteral("CODIGO = 20")), 0);

    c.open();
    // Taken after the reopening and before the first use of the old statement. That first
    // execution prepares it again on the new attachment and the second reuses it, so two inserts
    // cost one preparation.
    const std::int64_t before = c.prepareCount();
    t.start();
    insert.execute(t, {21});
    insert.execute(t, {22});
    t.commit();
    EXPECT_EQ(c.prepareCount(), before + 1);
    EXPECT_EQ(count(QStringLiteral("CODIGO IN (21, 22)")), 2);
}

TEST_P(Statements, SelectStreamsRowsWithParameters)
{
    for (int i = 1; i <= 5; ++i)
        m_db->insert(QStringLiteral("ORGAO"), {{QStringLiteral("CODIGO"), 10 + i},
                                               {QStringLiteral("VALOR"), Currency::fromInt(i)}});
    Connection c = m_db->connect();
    Transaction t(c, {db::Isolation::Snapshot, true});
    Statement s = c.prepare(
        QStringLiteral("SELECT CODIGO, VALOR FROM ORGAO WHERE CODIGO > ? ORDER BY CODIGO"));
    // One statement is opened three times with different values. From 10 it gives 11 to 15, from
    // 13 it gives 14 and 15, and from 99 nothing, because the expected loop starts at 100 and ends
    // before its first pass. Each cursor goes out of scope before the next opening.
    for (int from : {10, 13, 99}) {
        db::ResultSet rs = s.open(t, {from});
        std::vector<int> codes;
        while (rs.next())
            codes.push_back(rs.value(0).toInt());
        std::vector<int> expected;
        for (int i = std::max(from + 1, 11); i <= 15; ++i)
            expected.push_back(i);
        EXPECT_EQ(codes, expected) << from;
    }
    EXPECT_TRUE(s.isSelect());
    EXPECT_EQ(s.parameters().size(), 1u);
    // The marker is compared with CODIGO, and its type is known without the caller having declared
    // one.
    EXPECT_EQ(s.parameters()[0].type, FieldType::Integer);
}

// Each row is decoded into the storage of the one before where nothing else
// holds it: a row kept (copied, or handed over by takeRow) keeps its values
// whatever the rows after it hold, texts longer, shorter or NULL.
TEST_P(Statements, RowsKeptOrHandedOverKeepTheirValues)
{
    const std::vector<std::pair<int, QString>> rows = {
        {101, QStringLiteral("Secretaria de Educação e Cultura")},
        {102, QStringLiteral("Saúde")},
        {103, QString()},
        {104, QString()},
        {105, QStringLiteral("Fundo Municipal de Assistência Social do Município")},
        {106, QStringLiteral("")},
        {107, QStringLiteral("Obras")},
    };
    // A null QString in the table stands for SQL NULL; the check at the end makes the same
    // distinction.
    for (const auto& [codigo, nome] : rows)
        m_db->insert(QStringLiteral("ORGAO"),
                     {{QStringLiteral("CODIGO"), codigo},
                      {QStringLiteral("NOME"), nome.isNull() ? Value() : Value(nome)}});
    Connection c = m_db->connect();
    Transaction t(c, {db::Isolation::Snapshot, true});
    for (bool handedOver : {false, true}) {
        db::ResultSet rs =
            t.query(QStringLiteral("SELECT CODIGO, NOME FROM ORGAO WHERE CODIGO > 100 ORDER BY 1"));
        // Handed over rows go to a few vectors in turn, as a reader reusing
        // its rows does; kept ones are copies of the cursor's row.
        std::vector<std::vector<Value>> turn(3);
        std::vector<std::vector<Value>> kept;
        std::size_t i = 0;
        while (rs.next()) {
            if (handedOver) {
                // With three vectors, row 3 goes into the one that received row 0, row 4 into that
                // of row 1, and so on, so takeRow is handed vectors that still hold an older row.
                std::vector<Value>& into = turn[i % turn.size()];
                rs.takeRow(into);
                // The copy is made before the vector comes round again. Should a later row be
                // decoded over storage this copy still shares, the kept values would change and
                // the comparison below would fail.
                kept.push_back(into);
            } else {
                kept.push_back(rs.row());
            }
            ++i;
        }
        // Stops the test on a mismatch, since the loop below indexes `kept` by the positions of
        // `rows`.
        ASSERT_EQ(kept.size(), rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE(testing::Message() << "row " << r << (handedOver ? " handed over" : ""));
            EXPECT_EQ(kept[r].at(0).toInt(), rows[r].first);
            if (rows[r].second.isNull())
                EXPECT_TRUE(kept[r].at(1).isNull());
            else
                EXPECT_EQ(kept[r].at(1), Value(rows[r].second));
        }
    }
}

// A reader that needs some columns of a row decodes those only: the other
// cells keep what they held, the asked ones read as next() gives them, and
// a row that is gone (the cursor ran to its end) cannot be decoded.
TEST_P(Statements, OnlyTheColumnsAskedForAreDecoded)
{
    for (int i = 1; i <= 3; ++i)
        m_db->insert(QStringLiteral("ORGAO"),
                     {{QStringLiteral("CODIGO"), 200 + i},
                      {QStringLiteral("NOME"), QStringLiteral("Órgão %1").arg(i)},
                      {QStringLiteral("VALOR"), Currency::fromInt(i)}});
    Connection c = m_db->connect();
    Transaction t(c, {db::Isolation::Snapshot, true});
    const QString sql =
        QStringLiteral("SELECT CODIGO, NOME, VALOR FROM ORGAO WHERE CODIGO > 200 ORDER BY 1");
    // The same query read in full first, as the reference for the cells decoded one by one below.
    std::vector<std::vector<Value>> whole;
    db::ResultSet all = t.query(sql);
    while (all.next())
        whole.push_back(all.row());
    ASSERT_EQ(whole.size(), 3u);

    db::ResultSet rs = t.query(sql);
    // One list for each row: the first asks for the two outer columns, the second for the middle
    // one, the third for none.
    const std::vector<int> asked[] = {{0, 2}, {1}, {}};
    const Value untouched(QStringLiteral("antes"));
    for (std::size_t r = 0; r < 3; ++r) {
        ASSERT_TRUE(rs.nextUndecoded());
        // Every cell starts with a marker that no column of these rows holds, so a cell decoded
        // without being asked for shows up as a difference.
        std::vector<Value> row(3, untouched);
        rs.decode(asked[r], row);
        for (int column = 0; column < 3; ++column) {
            const bool decoded = std::count(asked[r].begin(), asked[r].end(), column) > 0;
            EXPECT_EQ(row[static_cast<std::size_t>(column)],
                      decoded ? whole[r][static_cast<std::size_t>(column)] : untouched)
                << "row " << r << " column " << column;
        }
        // The row has columns 0 to 2, so 3 is the first index past the end; it is refused while
        // the row itself is still current.
        EXPECT_ANY_THROW(rs.decode(std::vector<int>{3}, row));
    }
    EXPECT_FALSE(rs.nextUndecoded());
    std::vector<Value> row;
    EXPECT_ANY_THROW(rs.decode(std::vector<int>{0}, row));
}

TEST_P(Statements, AffectedRowsReturningAndGenerators)
{
    Connection c = m_db->connect();
    Transaction t(c);
    // The script's single row is the only one that matches, so one row is affected.
    EXPECT_EQ(t.execute(QStringLiteral("UPDATE ORGAO SET NOME = ? WHERE CODIGO > 0"),
                        {QStringLiteral("x")}),
              1);
    for (int i = 2; i <= 4; ++i)
        t.execute(QStringLiteral("INSERT INTO ORGAO (CODIGO) VALUES (?)"), {i});
    // Rows 2, 3 and 4 match and the script's row 1 does not.
    EXPECT_EQ(t.execute(QStringLiteral("UPDATE ORGAO SET NOME = ? WHERE CODIGO > 1"),
                        {QStringLiteral("y")}),
              3);
    // Matching nothing is a count of zero and not an error.
    EXPECT_EQ(t.execute(QStringLiteral("DELETE FROM ORGAO WHERE CODIGO = 99")), 0);

    Statement insert = c.prepare(
        QStringLiteral("INSERT INTO LANCAMENTO (ORGAO) VALUES (?) RETURNING ID, HISTORICO"));
    // RETURNING values are read from the statement after execute, with no cursor to step through.
    // HISTORICO was not given, so what returns is the value the database filled in.
    insert.execute(t, {1});
    ASSERT_EQ(insert.returned().size(), 2u);
    const std::int64_t first = insert.returned()[0].toInt64();
    EXPECT_EQ(insert.returned()[1], Value(QStringLiteral("Lançamento; sem histórico")));
    insert.execute(t, {1});
    EXPECT_EQ(insert.returned()[0].toInt64(), first + 1);

    // The inserts drew their IDs from this same generator: after `first` and `first + 1`, one more
    // step gives `first + 2`. This also shows that the INSERTs take one number each.
    const Value next =
        t.scalar(QStringLiteral("SELECT GEN_ID(GEN_LANCAMENTO, 1) FROM RDB$DATABASE"));
    EXPECT_EQ(next.toInt64(), first + 2);
    Statement gen =
        c.prepare(QStringLiteral("SELECT NEXT VALUE FOR GEN_LANCAMENTO FROM RDB$DATABASE"));
    // A SELECT can be executed instead of opened: its one row counts as 1 and is left in
    // `returned()`.
    EXPECT_EQ(gen.execute(t), 1);
    EXPECT_EQ(gen.returned()[0].toInt64(), first + 3);
}

TEST_P(Statements, SelectableProcedureFromTheScript)
{
    Connection c = m_db->connect();
    Transaction t(c);
    db::ResultSet rs = t.query(QStringLiteral("SELECT I, DOBRO, ROTULO FROM SP_SEQUENCIA(?)"), {3});
    std::vector<QString> rows;
    // One column is read by name and the other by position. The number's text carries no trailing
    // zeros: 2.5, then 5, then 7.5.
    while (rs.next())
        rows.push_back(rs.value(u"ROTULO").toString() + QLatin1Char('=') + rs.value(1).toString());
    EXPECT_EQ(rows, (std::vector<QString>{QStringLiteral("Nº 1;=2.5"), QStringLiteral("Nº 2;=5"),
                                          QStringLiteral("Nº 3;=7.5")}));
}

TEST_P(Statements, EngineErrorsCarryCodesSqlCodeAndText)
{
    Connection c = m_db->connect();
    Transaction t(c);
    struct Case
    {
        const char* sql;
        std::intptr_t code;
        int sqlCode;
        const char* text;
    };
    const Case cases[] = {
        {"SELECT * FROM NAO_EXISTE", 335544569, -204, "Table unknown\nNAO_EXISTE"},
        {"SELECT NAO_EXISTE FROM ORGAO", 335544569, -206, "Column unknown\nNAO_EXISTE"},
        {"SELECT * FROM SP_SEQUENCIA(-1)", 335544517, -836, "Operação inválida: valor negativo"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        // Preparing, opening and fetching all sit inside the try, because a fault may be raised at
        // different steps: an unknown name when the text is prepared, the procedure's own
        // exception only once it runs.
        try {
            Statement s = c.prepare(QString::fromUtf8(k.sql));
            db::ResultSet rs = s.open(t);
            while (rs.next()) {
            }
            // FAIL returns from the test function instead of throwing, so the handler below does
            // not catch it, and the cases after it do not run.
            FAIL() << "no error";
        } catch (const db::Error& e) {
            // hasCode also matches codes behind the first one, as the lock conflict test shows, so
            // the code need not lead the error here.
            EXPECT_TRUE(e.hasCode(k.code)) << e.what();
            EXPECT_EQ(e.sqlCode(), k.sqlCode) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.text))) << e.what();
            EXPECT_FALSE(e.context().isEmpty());
        }
    }
    // The first insert repeats the key of the script's row, and the second names an ORGAO that
    // does not exist. Both run in the transaction that already met the errors above.
    const Case writes[] = {
        {"INSERT INTO ORGAO (CODIGO) VALUES (1)", 335544665, -803,
         "violation of PRIMARY or UNIQUE KEY constraint \"PK_ORGAO\" on table \"ORGAO\""},
        {"INSERT INTO LANCAMENTO (ORGAO) VALUES (777)", 335544466, -530, "FK_LANCAMENTO_ORGAO"},
    };
    for (const Case& k : writes) {
        SCOPED_TRACE(k.sql);
        try {
            t.execute(QString::fromUtf8(k.sql));
            FAIL() << "no error";
        } catch (const db::Error& e) {
            // The first code is the one the suite's error classes reported.
            EXPECT_EQ(e.errorCode(), k.code) << e.what();
            EXPECT_EQ(e.sqlCode(), k.sqlCode) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.text))) << e.what();
        }
    }
    // The transaction is still usable after statement errors.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM ORGAO")), Value(1));
}

TEST_P(Statements, LockConflictIsReportedAsDeadlock)
{
    Connection a = m_db->connect();
    Connection b = m_db->connect();
    Transaction ta(a);
    // Both transactions belong to this one thread, so this one must fail at once on a locked row.
    // If it waited for `ta`, the test would hang, since nothing could end `ta` meanwhile.
    Transaction tb(b, {db::Isolation::ReadCommitted, false, false});
    // Stays uncommitted to the end of the test, which keeps the row held against the other
    // connection.
    ta.execute(QStringLiteral("UPDATE ORGAO SET NOME = 'a' WHERE CODIGO = 1"));
    try {
        tb.execute(QStringLiteral("UPDATE ORGAO SET NOME = 'b' WHERE CODIGO = 1"));
        FAIL();
    } catch (const db::Error& e) {
        // The leading code is the general one; the more specific cause follows it in the same
        // error and is found with hasCode.
        EXPECT_EQ(e.errorCode(), 335544336) << e.what(); // deadlock
        EXPECT_TRUE(e.hasCode(335544451)) << e.what();   // update conflict
        EXPECT_TRUE(e.message().toUpper().contains(QStringLiteral("DEADLOCK"))) << e.what();
    }
}

TEST_P(Statements, CursorClosedByCommitIsAnErrorNotAnEnd)
{
    Connection c = m_db->connect();
    Transaction t(c);
    db::ResultSet rs = t.query(QStringLiteral("SELECT I FROM SP_SEQUENCIA(5)"));
    ASSERT_TRUE(rs.next());
    // Only the first of the procedure's rows has been read. If next() merely returned false after
    // this, a reader would take a cut-off result for a complete one.
    t.commit();
    EXPECT_THROW(rs.next(), db::Error);
}

TEST_P(Statements, BadParameterCountIsReported)
{
    Connection c = m_db->connect();
    Transaction t(c);
    Statement s = c.prepare(QStringLiteral("SELECT * FROM ORGAO WHERE CODIGO = ? AND NOME = ?"));
    // One value for two markers.
    EXPECT_THROW(s.open(t, {1}), db::Error);
    // Positions count from zero, so the two markers are 0 and 1, and 2 is already out of range.
    EXPECT_THROW(s.bind(2, 1), db::Error);

    Connection other = m_db->connect();
    Transaction foreign(other);
    // Both values are given this time, so the refusal can only come from the transaction, which
    // belongs to another connection than the statement.
    EXPECT_THROW(s.open(foreign, {1, QStringLiteral("x")}), db::Error);
}

// A column of a whole result is found by its alias, else its name, in
// any letter case, the first that matches; a name that is only the start
// or the end of another, or longer than every one, is no column.
TEST_P(Statements, ColumnsOfAWholeResultFoundByName)
{
    Connection c = m_db->connect();
    const ResultadoConsulta r = ConsultaCompleta(
        c,
        QStringLiteral("SELECT CODIGO, NOME AS N, SIGLA AS \"Código\", VALOR AS NOMES, NOME,"
                       " SIGLA AS \"CÓDIGO\" FROM ORGAO"),
        {});
    // In order, the columns are CODIGO, N, Código, NOMES, NOME and CÓDIGO. `CÓDIGO` gives 2 and
    // not 5, because letter case is ignored for accented letters too and the earlier column wins.
    // `NOME` passes over NOMES and gives 4. SIGLA is hidden behind its aliases and gives -1.
    const struct
    {
        const char16_t* nome;
        int indice;
    } casos[] = {{u"CODIGO", 0}, {u"codigo", 0},   {u"n", 1},    {u"N", 1},    {u"código", 2},
                 {u"CÓDIGO", 2}, {u"Nomes", 3},    {u"NOME", 4}, {u"NOM", -1}, {u"OMES", -1},
                 {u"SIGLA", -1}, {u"CODIGOS", -1}, {u"", -1}};
    for (const auto& caso : casos)
        EXPECT_EQ(r.indice(caso.nome), caso.indice) << QString::fromUtf16(caso.nome).toStdString();
}

// Supplies the targets as the parameter of the suite; the TEST_P bodies above have no value to run
// with until this is done.
INSTANTIATE_TEST_SUITE_P(Targets, Statements, VELTA_DB_TARGETS);

} // namespace
} // namespace velta::test
