/*
 * Runs a client dataset over SQL against a real test database, with the suite repeated for the
 * targets in VELTA_DB_TARGETS. Data flows from a select through the provider into the dataset,
 * where edits collect in a change log until applyUpdates sends them back. A change the database
 * refuses is handed to onReconcileError, and the action returned there decides what happens to its
 * log entry. Results are checked on both sides: the change log in memory, and the tables read back
 * apart from the provider.
 */
#include "platform/dataset/client_dataset.h"
#include "platform/dataset/sql_provider.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using test::DbTargetTest;
using test::TestDatabase;

// The trigger draws a key from the generator when the given one is null or negative, which the
// temporary keys rely on. SEM_CHAVE has no primary key on purpose. SET TERM changes the terminator
// to ^ so that the semicolons inside the trigger body do not end the CREATE TRIGGER statement.
const char* const kSchema = R"(
CREATE TABLE AGENTE (
    CODIGO INTEGER NOT NULL PRIMARY KEY,
    NOME VARCHAR(60) NOT NULL,
    CPF CHAR(11),
    SALARIO NUMERIC(15,2),
    OBS BLOB SUB_TYPE TEXT,
    DB INTEGER
);
CREATE GENERATOR GEN_PEDIDO;
CREATE TABLE PEDIDO (
    PK_PEDIDO BIGINT NOT NULL PRIMARY KEY,
    DESCRICAO VARCHAR(40),
    DB INTEGER
);
SET TERM ^ ;
CREATE TRIGGER PEDIDO_BI FOR PEDIDO BEFORE INSERT AS
BEGIN
    IF (NEW.PK_PEDIDO IS NULL OR NEW.PK_PEDIDO < 0) THEN
        NEW.PK_PEDIDO = GEN_ID(GEN_PEDIDO, 1);
END^
SET TERM ; ^
CREATE TABLE SEM_CHAVE (A INTEGER, B VARCHAR(10));
)";

class Provider : public DbTargetTest
{
protected:
    void SetUp() override
    {
        DbTargetTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // setup would go on to create a database for a skipped target.
        if (IsSkipped())
            return;
        db.emplace(TestDatabase::fromScriptText(QString::fromUtf8(kSchema), GetParam()));
        // Values follow from the code: agent 2 is "Agente 2" with CPF 12345678902 and salary 2000.
        // OBS and DB are not given.
        for (int c : {1, 2, 3, 4})
            db->insert("AGENTE", {{"CODIGO", c},
                                  {"NOME", QStringLiteral("Agente %1").arg(c)},
                                  {"CPF", "1234567890" + QString::number(c)},
                                  {"SALARIO", Currency::fromInt(1000 * c)}});
        // The order is fixed: the connection comes from the database, the provider is built on the
        // connection, and the dataset receives the provider's address.
        connection.emplace(db->connect());
        provider.emplace(*connection);
        ds.setProvider(&*provider);
    }

    // The table as the database holds it now: CODIGO -> NOME.
    std::map<int, QString> names()
    {
        std::map<int, QString> out;
        // A connection of its own sees only committed data, so names() also proves that something
        // has not been committed yet.
        db::Connection c = db->connect();
        db::Transaction t(c);
        db::ResultSet rs = t.query("SELECT CODIGO, NOME FROM AGENTE");
        while (rs.next())
            out[rs.value(0).toInt()] = rs.value(1).toString();
        return out;
    }

    void openAgents()
    {
        ds.setCommandText("SELECT * FROM AGENTE ORDER BY CODIGO");
        ds.open();
    }

    // Changes the record in memory and leaves it in the change log; the database sees nothing
    // before applyUpdates. A failed ASSERT returns from this helper only, and the calling test
    // continues.
    void edit(int code, const QString& name)
    {
        ASSERT_TRUE(ds.locate("CODIGO", code));
        ds.edit();
        ds.fieldByName("NOME").setValue(name);
        ds.post();
    }

    // Members are destroyed in reverse order, so the dataset goes before the provider it points
    // to, then the connection, then the database. Reordering them would leave pointers to
    // destroyed objects.
    std::optional<TestDatabase> db;
    std::optional<db::Connection> connection;
    std::optional<SqlProvider> provider;
    ClientDataSet ds{"cdsAGENTE"};
};

TEST_P(Provider, OpensTheSelectWithFieldsFromTheColumnMetadata)
{
    // The repeated :CODIGO is one parameter and the ? is a second, hence a count of 2. With 2 and
    // 1 the range is 2 to 2 + 1, which gives agents 2 and 3.
    ds.setCommandText("SELECT A.*, A.NOME FROM AGENTE A WHERE A.CODIGO >= :CODIGO AND "
                      "A.CODIGO <= :CODIGO + ? ORDER BY A.CODIGO");
    ASSERT_EQ(ds.params().count(), 2);
    // The lower-case name finds :CODIGO, so parameter lookup ignores case.
    ds.paramByName("codigo").value = 2;
    ds.params()[1].value = 1;
    ds.open();
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.fieldByName("CODIGO").asInteger(), 2);
    // A.* already brings NOME, so the second NOME column gets a suffix to keep field names unique.
    EXPECT_EQ(ds.fieldNames(),
              QStringList({"CODIGO", "NOME", "CPF", "SALARIO", "OBS", "DB", "NOME_1"}));
    const Field& code = ds.fieldByName("CODIGO");
    EXPECT_TRUE(code.required());
    EXPECT_TRUE(code.def().providerFlags.inKey) << "from the table's primary key";
    EXPECT_EQ(code.def().origin, "AGENTE.CODIGO");
    EXPECT_EQ(ds.fieldByName("NOME").size(), 60);
    EXPECT_EQ(ds.fieldByName("CPF").dataType(), FieldType::FixedChar);
    EXPECT_FALSE(ds.fieldByName("CPF").required());
    EXPECT_EQ(ds.fieldByName("SALARIO").dataType(), FieldType::Currency);
    EXPECT_EQ(ds.fieldByName("SALARIO").def().decimals, 2);
    EXPECT_EQ(ds.fieldByName("SALARIO").asCurrency(), Currency::fromInt(2000));
    EXPECT_FALSE(ds.fieldByName("OBS").def().providerFlags.inWhere) << "blobs are never compared";
    EXPECT_EQ(provider->resolvedTable(), "AGENTE");
}

TEST_P(Provider, AppliesEditsAppendsAndDeletesInOneTransaction)
{
    openAgents();
    edit(1, "Primeiro");
    edit(3, "Terceiro");
    ds.append();
    ds.fieldByName("CODIGO").setValue(5);
    ds.fieldByName("NOME").setValue("Ação Nova");
    // Text is read with a decimal comma. Currency keeps four decimals in its raw integer, so
    // 1234,56 is checked below as 12345600.
    ds.fieldByName("SALARIO").setValue("1234,56");
    ds.fieldByName("OBS").setValue("linha 1\nlinha 2");
    ds.post();
    ASSERT_TRUE(ds.locate("CODIGO", 2));
    ds.deleteRecord();
    // Two edits, one insert and one delete.
    EXPECT_EQ(ds.changeCount(), 4);

    // The argument is the number of failures tolerated and the result is the number that occurred.
    // Applied changes leave the log.
    EXPECT_EQ(ds.applyUpdates(0), 0);
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(names(), (std::map<int, QString>{
                           {1, "Primeiro"}, {3, "Terceiro"}, {4, "Agente 4"}, {5, "Ação Nova"}}));
    EXPECT_EQ(db->scalar("SELECT SALARIO FROM AGENTE WHERE CODIGO = 5"),
              Value(Currency::fromRaw(12345600)));
    EXPECT_EQ(db->scalar("SELECT OBS FROM AGENTE WHERE CODIGO = 5"), Value("linha 1\nlinha 2"));
    EXPECT_EQ(db->scalar("SELECT CPF FROM AGENTE WHERE CODIGO = 1"), Value("12345678901"))
        << "only the changed column is written";
}

TEST_P(Provider, KeyTheDatabaseAssignsComesBackToTheRecord)
{
    ds.setCommandText("SELECT * FROM PEDIDO");
    ds.open();
    // Negative keys make the trigger assign real ones. The generator yields 1 and then 2, so -17
    // becomes 1 and -4 becomes 2 in the order the records were appended.
    for (const int temporary : {-17, -4}) {
        ds.append();
        ds.fieldByName("PK_PEDIDO").setValue(temporary);
        ds.fieldByName("DESCRICAO").setValue("pedido");
        ds.post();
    }
    EXPECT_EQ(ds.applyUpdates(0), 0);
    std::vector<std::int64_t> keys;
    for (ds.first(); !ds.eof(); ds.next())
        keys.push_back(ds.fieldByName("PK_PEDIDO").asLargeInt());
    EXPECT_EQ(keys, (std::vector<std::int64_t>{1, 2}));
    ds.first();
    // If the record still carried -17, this update would look for a key the table does not hold.
    ds.edit();
    ds.fieldByName("DESCRICAO").setValue("alterado");
    ds.post();
    EXPECT_EQ(ds.applyUpdates(0), 0) << "later changes find the record by its real key";
    EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM PEDIDO WHERE PK_PEDIDO = 1"), Value("alterado"));
}

// Three good changes around one that violates the primary key.
void changesWithAKeyViolation(ClientDataSet& ds)
{
    // The log ends up with an update of agent 1, an insert with the taken key 3 and an insert with
    // the free key 7, in that order. A good change therefore stands on each side of the failing
    // one.
    ASSERT_TRUE(ds.locate("CODIGO", 1));
    ds.edit();
    ds.fieldByName("NOME").setValue("Bom 1");
    ds.post();
    // Values fill the fields in select order, here CODIGO and NOME; the remaining fields get none.
    ds.appendRecord({3, "Duplicado"});
    ds.appendRecord({7, "Bom 7"});
}

TEST_P(Provider, RefusedChangeWithNoErrorAllowedRollsEverythingBack)
{
    openAgents();
    changesWithAKeyViolation(ds);
    std::vector<ReconcileError> seen;
    ds.onReconcileError = [&](ClientDataSet& d, ReconcileError& e) {
        seen.push_back(e);
        EXPECT_EQ(d.fieldByName("NOME").asString(), "Duplicado") << "positioned on the record";
        return ReconcileAction::Skip;
    };
    // One failure exceeds the zero allowed, so the good changes are undone too and all three stay
    // in the log.
    EXPECT_EQ(ds.applyUpdates(0), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, UpdateKind::Insert);
    EXPECT_TRUE(seen[0].message.contains("violation of PRIMARY or UNIQUE KEY"))
        << seen[0].message.toStdString();
    EXPECT_FALSE(seen[0].codes.empty());
    EXPECT_EQ(ds.changeCount(), 3) << "nothing left the change log";
    // operator[] on the returned map yields an empty string for a missing key, so a lost row shows
    // as a failed comparison. Absence itself has to be tested with count(), as for key 7.
    EXPECT_EQ(names()[1], "Agente 1") << "the good change was rolled back with the rest";
    EXPECT_EQ(names().count(7), 0u);
}

TEST_P(Provider, CancelledFailureLeavesTheLogAndTheGoodChangesAreCommitted)
{
    openAgents();
    changesWithAKeyViolation(ds);
    int calls = 0;
    ds.onReconcileError = [&](ClientDataSet&, ReconcileError&) {
        ++calls;
        return ReconcileAction::Cancel;
    };
    // -1 sets no limit on failures, so the two good changes are committed around the refused one.
    // They leave the log as applied and the third leaves it as cancelled, which brings the count
    // to 0.
    EXPECT_EQ(ds.applyUpdates(-1), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_FALSE(ds.locate("NOME", "Duplicado")) << "the cancelled insert is gone";
    EXPECT_EQ(names(),
              (std::map<int, QString>{
                  {1, "Bom 1"}, {2, "Agente 2"}, {3, "Agente 3"}, {4, "Agente 4"}, {7, "Bom 7"}}));
}

TEST_P(Provider, SkippedFailureStaysInTheLogAlone)
{
    openAgents();
    changesWithAKeyViolation(ds);
    // Skip keeps the refused insert pending while the two applied changes leave, so one of three
    // remains, still marked as inserted.
    ds.onReconcileError = [](ClientDataSet&, ReconcileError&) { return ReconcileAction::Skip; };
    EXPECT_EQ(ds.applyUpdates(-1), 1);
    EXPECT_EQ(ds.changeCount(), 1);
    ASSERT_TRUE(ds.locate("NOME", "Duplicado"));
    EXPECT_EQ(ds.updateStatus(), RowState::Inserted);
    EXPECT_EQ(names()[7], "Bom 7");
}

TEST_P(Provider, CorrectedChangeIsSentAgainWithTheNextApply)
{
    openAgents();
    changesWithAKeyViolation(ds);
    ds.onReconcileError = [](ClientDataSet& d, ReconcileError& e) {
        // newValues is indexed by field position, so the position is looked up by name. Key 8 is
        // free and replaces the duplicate 3.
        e.newValues[static_cast<std::size_t>(d.fieldByName("CODIGO").index())] = 8;
        return ReconcileAction::Correct;
    };
    // The correction only alters the pending record: this call still counts the failure, and the
    // insert with key 8 goes out with the next one.
    EXPECT_EQ(ds.applyUpdates(-1), 1);
    EXPECT_EQ(ds.changeCount(), 1);
    EXPECT_EQ(ds.applyUpdates(-1), 0);
    EXPECT_EQ(names()[8], "Duplicado");
}

TEST_P(Provider, AbortStopsAskingAndKeepsTheRest)
{
    openAgents();
    ds.appendRecord({1, "Dup 1"});
    ds.appendRecord({2, "Dup 2"});
    int calls = 0;
    ds.onReconcileError = [&](ClientDataSet&, ReconcileError&) {
        ++calls;
        return ReconcileAction::Abort;
    };
    // Both keys are taken, so both inserts count as failures although the handler was asked about
    // the first only. Abort leaves both in the log.
    EXPECT_EQ(ds.applyUpdates(-1), 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ds.changeCount(), 2);
}

TEST_P(Provider, KeyOnlyUpdatesARecordChangedUnderneath)
{
    openAgents();
    // Changes the row behind the dataset's back, after it was read. The default update mode
    // searches by key and writes only NOME, so this CPF survives.
    db->execute("UPDATE AGENTE SET CPF = '99999999999' WHERE CODIGO = 2");
    edit(2, "Meu nome");
    EXPECT_EQ(ds.applyUpdates(0), 0) << "the key alone still finds it";
    EXPECT_EQ(db->scalar("SELECT CPF FROM AGENTE WHERE CODIGO = 2"), Value("99999999999"));
    EXPECT_EQ(names()[2], "Meu nome");
}

TEST_P(Provider, WhereAllFindsARecordChangedUnderneathAndMergeTakesItIn)
{
    // This mode also compares the values originally read, so the CPF changed below makes the
    // update match no row.
    provider->setUpdateMode(UpdateMode::WhereAll);
    openAgents();
    db->execute("UPDATE AGENTE SET CPF = '99999999999' WHERE CODIGO = 2");
    edit(2, "Meu nome");
    std::optional<ReconcileError> seen;
    ds.onReconcileError = [&](ClientDataSet&, ReconcileError& e) {
        seen = e;
        return ReconcileAction::Merge;
    };
    EXPECT_EQ(ds.applyUpdates(0), 1);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->message, "Record not found or changed by another user");
    ASSERT_TRUE(seen->serverValues);
    // Index 2 is CPF, the third column of the table.
    EXPECT_EQ((*seen->serverValues)[2], Value("99999999999"));
    EXPECT_EQ(names()[2], "Agente 2");
    ASSERT_TRUE(ds.locate("CODIGO", 2));
    // Merging brings the record in line with the row as it is now, so the comparison succeeds on
    // the next apply while the pending NOME is still sent.
    EXPECT_EQ(ds.fieldByName("CPF").asString(), "99999999999") << "merged from the server";
    EXPECT_EQ(ds.fieldByName("NOME").asString(), "Meu nome") << "the user's change stays";
    EXPECT_EQ(ds.applyUpdates(0), 0) << "after the merge the change goes through";
    EXPECT_EQ(names()[2], "Meu nome");
    EXPECT_EQ(db->scalar("SELECT CPF FROM AGENTE WHERE CODIGO = 2"), Value("99999999999"));
}

TEST_P(Provider, RecordDeletedUnderneathIsReportedAndRefreshDropsIt)
{
    openAgents();
    db->execute("DELETE FROM AGENTE WHERE CODIGO = 4");
    edit(4, "Sumiu");
    QString message;
    ds.onReconcileError = [&](ClientDataSet&, ReconcileError& e) {
        message = e.message;
        return ReconcileAction::Refresh;
    };
    EXPECT_EQ(ds.applyUpdates(0), 1);
    // The message differs from the one for a changed row because no row with this key exists any
    // more. Refresh then removes the record together with its pending edit.
    EXPECT_EQ(message, "Record/Key deleted");
    EXPECT_FALSE(ds.locate("CODIGO", 4));
    EXPECT_EQ(ds.changeCount(), 0);
}

TEST_P(Provider, LockedRecordFailsAtOnceWithTheEnginesText)
{
    openAgents();
    db::Connection other = db->connect();
    db::Transaction holding(other);
    // The uncommitted update keeps the row locked until the rollback below.
    holding.execute("UPDATE AGENTE SET NOME = 'bloqueado' WHERE CODIGO = 1");
    edit(1, "Eu");
    QString message;
    ds.onReconcileError = [&](ClientDataSet&, ReconcileError& e) {
        message = e.message;
        return ReconcileAction::Skip;
    };
    // The apply must fail at once instead of waiting: the lock is released further down in this
    // same thread, so a wait would never end.
    EXPECT_EQ(ds.applyUpdates(0), 1);
    EXPECT_TRUE(message.toUpper().contains("DEADLOCK")) << message.toStdString();
    holding.rollback();
    // Skip kept the edit in the log, so the same change is sent again now that the row is free.
    EXPECT_EQ(ds.applyUpdates(0), 0);
}

TEST_P(Provider, InTheCallersTransactionAFailedApplyLeavesNoTrace)
{
    openAgents();
    db::Transaction shared(*connection);
    // With a transaction set from outside, the provider works inside it and leaves commit and
    // rollback to the caller.
    provider->setTransaction(&shared);
    changesWithAKeyViolation(ds);
    // Unlike the case where the provider has its own transaction, tolerating failures does not
    // keep the good changes here: one failure undoes the whole apply.
    EXPECT_EQ(ds.applyUpdates(-1), 1);
    EXPECT_TRUE(shared.isActive());
    EXPECT_EQ(ds.changeCount(), 3) << "the caller rolls back: nothing may leave the log";
    // Read through the shared transaction, since another connection could not tell undone changes
    // from uncommitted ones.
    EXPECT_EQ(shared.scalar("SELECT NOME FROM AGENTE WHERE CODIGO = 1"), Value("Agente 1"))
        << "the good changes were undone inside the caller's transaction";
    shared.rollback();

    shared.start();
    ASSERT_TRUE(ds.locate("NOME", "Duplicado"));
    // Deleting a record that was never stored just takes its insert out of the log, which leaves
    // the two good changes.
    ds.deleteRecord();
    EXPECT_EQ(ds.applyUpdates(-1), 0);
    // The log empties on a successful apply, before the caller has committed.
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(names()[1], "Agente 1") << "not committed yet";
    shared.commit();
    EXPECT_EQ(names()[1], "Bom 1");
    EXPECT_EQ(names()[7], "Bom 7");
}

TEST_P(Provider, FieldsNotInUpdateAndTablesWithoutKey)
{
    // The edit to CPF is accepted in the dataset but left out of the update, so the stored value
    // stays while NOME is written.
    provider->setFieldsNotInUpdate("CPF");
    openAgents();
    ASSERT_TRUE(ds.locate("CODIGO", 1));
    ds.edit();
    ds.fieldByName("CPF").setValue("00000000000");
    ds.fieldByName("NOME").setValue("Só o nome");
    ds.post();
    EXPECT_EQ(ds.applyUpdates(0), 0);
    EXPECT_EQ(db->scalar("SELECT CPF FROM AGENTE WHERE CODIGO = 1"), Value("12345678901"));
    EXPECT_EQ(names()[1], "Só o nome");

    db->insert("SEM_CHAVE", {{"A", 1}, {"B", "x"}});
    ClientDataSet loose;
    loose.setProvider(&*provider);
    // Both datasets share this provider, so the setting for the first one is cleared before the
    // second is used.
    provider->setFieldsNotInUpdate({});
    loose.setCommandText("SELECT * FROM SEM_CHAVE");
    loose.open();
    loose.edit();
    loose.fieldByName("B").setValue("y");
    loose.post();
    QString message;
    loose.onReconcileError = [&](ClientDataSet&, ReconcileError& e) {
        message = e.message;
        return ReconcileAction::Cancel;
    };
    // The default mode has no key column to search by and refuses the update.
    EXPECT_EQ(loose.applyUpdates(0), 1);
    EXPECT_EQ(message, "Unable to find record. No key specified");
    provider->setUpdateMode(UpdateMode::WhereAll);
    // Cancel dropped the first edit, so it is made again before trying the other mode.
    loose.edit();
    loose.fieldByName("B").setValue("y");
    loose.post();
    EXPECT_EQ(loose.applyUpdates(0), 0) << "where all needs no key";
    EXPECT_EQ(db->scalar("SELECT B FROM SEM_CHAVE"), Value("y"));
}

TEST_P(Provider, RefreshReadsAgainAndKeepsThePosition)
{
    openAgents();
    ASSERT_TRUE(ds.locate("CODIGO", 3));
    db->execute("UPDATE AGENTE SET NOME = 'De fora' WHERE CODIGO = 3");
    ds.refresh();
    EXPECT_EQ(ds.fieldByName("CODIGO").asInteger(), 3);
    EXPECT_EQ(ds.fieldByName("NOME").asString(), "De fora");
    edit(3, "pendente");
    // Reading again would discard the pending edit, so refresh refuses while the log holds a
    // change.
    EXPECT_THROW(ds.refresh(), DataSetError);
}

INSTANTIATE_TEST_SUITE_P(Targets, Provider, VELTA_DB_TARGETS);

} // namespace
} // namespace velta
