/*
 * Covers what TClientDataSet and TFDQuery add to the plain dataset and query: automatic key and
 * entity values, a listing of empty required fields, and transactions that end with the query. The
 * first tests run in memory on the fields from pedidos(), with ambiente() supplying the entity
 * number and the message sink. The rest use a test database whose trigger replaces negative keys.
 * There a new record first gets a temporary negative key, applyUpdates() inserts it, and the key
 * made by the trigger is read back.
 */
#include "data/client_dataset.h"
#include "data/fd_query.h"
#include "platform/dataset/sql_provider.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <QSet>

namespace velta {
namespace {

using test::TestDatabase;

std::shared_ptr<AmbienteClientDataSet> ambiente(int entidade, bool desenvolvedor,
                                                QStringList* mensagens = nullptr)
{
    auto a = std::make_shared<AmbienteClientDataSet>();
    // Captured by value, so the number is fixed for the life of the environment. A test that needs
    // it to change builds its own environment with a reference.
    a->numeroEntidade = [entidade] { return entidade; };
    a->modoDesenvolvedor = desenvolvedor;
    a->codigoDesenvolvedor = "kelvox";
    // With no list given the message hook is left unset. When one is given, it is held by pointer
    // and must outlive the data sets that use this environment.
    if (mensagens)
        a->mensagem = [mensagens](const QString& m) { *mensagens << m; };
    return a;
}

void pedidos(ClientDataSet& ds)
{
    // Comes before the real key and shares its PK_ prefix, so the tests can show that it is passed
    // over when the key field is chosen.
    ds.declareField("PK_AD_REQ", FieldType::BigInt);
    ds.declareField("PK_PEDIDO", FieldType::BigInt, 0, true);
    // Required as well, so a post has to fill it; the key and the entity are filled by the data
    // set itself.
    ds.declareField("DESCRICAO", FieldType::String, 40, true);
    ds.declareField("DB", FieldType::Integer);
    ds.createDataSet();
}

TEST(InterposerClientDataSet, FlagsTheKeyAndEntityFieldsAndFillsThemOnANewRecord)
{
    TClientDataSet ds("cdsPedido", ambiente(-1, false));
    pedidos(ds);
    EXPECT_EQ(ds.FPK(), "PK_PEDIDO");
    EXPECT_EQ(ds.FDB(), "DB");
    for (const char* name : {"PK_PEDIDO", "DB"}) {
        const ProviderFlags& f = ds.fieldByName(name).def().providerFlags;
        EXPECT_TRUE(f.inKey && f.inUpdate && f.inWhere) << name;
    }
    EXPECT_FALSE(ds.fieldByName("PK_AD_REQ").def().providerFlags.inKey);
    ds.append();
    EXPECT_EQ(ds.fieldByName("DB").asInteger(), -1);
    const qint64 key = ds.fieldByName("PK_PEDIDO").asLargeInt();
    EXPECT_GE(key, -10000);
    EXPECT_LE(key, -1);
    EXPECT_FALSE(ds.modified()) << "defaults are not the user's change";
    ds.fieldByName("DB").setValue(7);
    ds.fieldByName("DESCRICAO").setValue("x");
    ds.post();
    ds.append();
    ds.cancel();
}

TEST(InterposerClientDataSet, ValuesTheUserAlreadyGaveAreKept)
{
    TClientDataSet ds("cds", ambiente(-1, false));
    ds.onNewRecord = [](ClientDataSet& d) {
        // Zero counts as a value already given: only a field still null after this hook is filled
        // in.
        d.fieldByName("PK_PEDIDO").setValue(0);
        d.fieldByName("DB").setValue(4);
    };
    pedidos(ds);
    ds.append();
    EXPECT_EQ(ds.fieldByName("PK_PEDIDO").asLargeInt(), 0);
    EXPECT_EQ(ds.fieldByName("DB").asInteger(), 4);
    ds.cancel();
}

TEST(InterposerClientDataSet, TemporaryKeysNeverRepeatWithinOneChangeLog)
{
    TClientDataSet ds("cds", ambiente(-1, false));
    pedidos(ds);
    QSet<qint64> keys;
    ds.disableControls();
    // Two more than the 10000 keys from -10000 to -1, so the range must run out without a key
    // being repeated.
    for (int i = 0; i < 10002; ++i) {
        ds.append();
        keys.insert(ds.fieldByName("PK_PEDIDO").asLargeInt());
        ds.fieldByName("DESCRICAO").setValue("p");
        ds.post();
    }
    ds.enableControls();
    EXPECT_EQ(keys.size(), 10002) << "the suite's draw of -(r + 1) could repeat";
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](qint64 k) { return k < -10000; }), 2)
        << "past the range the keys go on below it";
    // Once merged, no pending record holds a temporary key any more, so numbering may return to
    // the normal range.
    ds.mergeChangeLog();
    ds.append();
    EXPECT_GE(ds.fieldByName("PK_PEDIDO").asLargeInt(), -10000) << "a new change log starts over";
    ds.cancel();
}

TEST(InterposerClientDataSet, NamesAreFoundOnceAndKeptWhenReopenedWithOtherFields)
{
    TClientDataSet ds("cdsAUX", ambiente(-1, false));
    pedidos(ds);
    ds.close();
    ds.clearDeclaredFields();
    ds.declareField("PK_OUTRA", FieldType::Integer);
    ds.createDataSet();
    // The name found at the first opening is kept, although the field no longer exists. Appending
    // must then cope with a missing key field: nothing is filled and nothing is thrown.
    EXPECT_EQ(ds.FPK(), "PK_PEDIDO");
    ds.append();
    EXPECT_TRUE(ds.fieldByName("PK_OUTRA").isNull()) << "the remembered name is not here";
    ds.cancel();

    TClientDataSet none("cdsVazio", ambiente(-1, false));
    // Marking a name that matches no field has no effect: no key name is remembered and no field
    // is created.
    none.MarcaCampoChave("PK_X");
    EXPECT_TRUE(none.FPK().isEmpty());
    EXPECT_EQ(none.fieldCount(), 0);
}

TEST(InterposerClientDataSet, DeveloperModeListsRequiredFieldsLeftEmpty)
{
    QStringList mensagens;
    TClientDataSet ds("cdsPedido", ambiente(-1, true, &mensagens));
    pedidos(ds);
    ds.append();
    // The append already filled the key, so it is cleared to make it count as empty. DESCRICAO was
    // never set, which gives two fields to list.
    ds.fieldByName("PK_PEDIDO").clear();
    EXPECT_THROW(ds.post(), DataSetError) << "the listing does not stop the post's own check";
    ASSERT_EQ(mensagens.size(), 1);
    const QStringList lines = mensagens[0].split('\n');
    // Three heading lines, then one line per empty field in declaration order.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "** ANALISE APENAS EM KELVOX        **");
    // The developer's code is put in capitals and padded with blanks, so this line is as wide as
    // the next one.
    EXPECT_EQ(lines[0].size(), 37);
    EXPECT_EQ(lines[1], "** CAMPOS REQUERIDOS SEM PREENCHER **");
    EXPECT_EQ(lines[2], "**cdsPedido**");
    EXPECT_EQ(lines[3], "PK_PEDIDO()");
    EXPECT_EQ(lines[4], "DESCRICAO()");

    mensagens.clear();
    // The failed post left the record in insert mode, so it can be completed and posted again.
    ds.fieldByName("PK_PEDIDO").setValue(1);
    ds.fieldByName("DESCRICAO").setValue("ok");
    ds.post();
    EXPECT_TRUE(mensagens.isEmpty()) << "nothing to list";

    TClientDataSet normal("cdsPedido", ambiente(-1, false, &mensagens));
    pedidos(normal);
    normal.append();
    normal.fieldByName("PK_PEDIDO").clear();
    EXPECT_THROW(normal.post(), DataSetError);
    EXPECT_TRUE(mensagens.isEmpty()) << "outside developer mode no listing";
}

class InterposerWithDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The trigger assigns a key only when it is null or negative. Temporary keys are therefore
        // replaced, while the explicit keys 1 and 2 inserted below are kept. The generator starts
        // at 100, so the first key it hands out is 101.
        db.emplace(TestDatabase::fromScriptText(QStringLiteral(R"(
CREATE GENERATOR GEN_PEDIDO;
SET GENERATOR GEN_PEDIDO TO 100;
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
)")));
        db->insert("PEDIDO", {{"PK_PEDIDO", 1}, {"DESCRICAO", "um"}, {"DB", 3}});
        db->insert("PEDIDO", {{"PK_PEDIDO", 2}, {"DESCRICAO", "dois"}, {"DB", 5}});
        connection.emplace(db->connect());
    }

    std::optional<TestDatabase> db;
    // Declared after the database so that it is destroyed before it.
    std::optional<db::Connection> connection;
};

TEST_F(InterposerWithDatabase, EntityParameterIsSetBeforeEveryOpenAndNewRecordsGetRealKeys)
{
    int entidade = 3;
    auto a = std::make_shared<AmbienteClientDataSet>();
    // Captured by reference, so the change to 5 below is seen at the next open.
    a->numeroEntidade = [&entidade] { return entidade; };
    SqlProvider provider(*connection);
    // The provider does not look up the primary key itself, which leaves the field flags set by
    // the data set as the way to identify records.
    provider.setReadPrimaryKey(false);
    TClientDataSet ds("cdsPedido", a);
    ds.setProvider(&provider);
    ds.setCommandText("SELECT * FROM PEDIDO WHERE DB = :DB");
    ds.open();
    EXPECT_EQ(ds.params().byName("DB").type, FieldType::Integer);
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName("DESCRICAO").asString(), "um");
    ds.close();
    entidade = 5;
    ds.open();
    EXPECT_EQ(ds.fieldByName("DESCRICAO").asString(), "dois");

    ds.append();
    ds.fieldByName("DESCRICAO").setValue("novo");
    ds.post();
    EXPECT_LT(ds.fieldByName("PK_PEDIDO").asLargeInt(), 0);
    EXPECT_EQ(ds.applyUpdates(0), 0) << "the key flagged by the interposer locates the records";
    EXPECT_EQ(ds.fieldByName("PK_PEDIDO").asLargeInt(), 101) << "the trigger's key came back";
    // The test never set DB; the 5 was filled in from the entity number when the record was
    // appended.
    EXPECT_EQ(db->scalar("SELECT DB FROM PEDIDO WHERE PK_PEDIDO = 101"), Value(5));
}

TEST_F(InterposerWithDatabase, QueryEndsItsTransactionWhenClosed)
{
    TFDQuery q(*connection, "qrPedido");
    q.setSQL("SELECT DESCRICAO FROM PEDIDO WHERE PK_PEDIDO = :PK");
    q.paramByName("PK").value = 2;
    q.open();
    ASSERT_NE(q.transacao(), nullptr);
    EXPECT_TRUE(q.transacao()->isActive());
    EXPECT_EQ(q.fieldByName("DESCRICAO"), Value("dois"));
    // An unknown field name is reported as a dataset error, not as a database error.
    EXPECT_THROW(q.fieldByName("NADA"), DataSetError);
    q.next();
    EXPECT_TRUE(q.eof());
    q.close();
    EXPECT_FALSE(q.transacao()->isActive()) << "a read never keeps its transaction";

    for (const auto acao : {TFDQuery::AcaoDesconexao::Commit, TFDQuery::AcaoDesconexao::Rollback}) {
        db::Transaction given(*connection);
        // Left uncommitted, so the text found afterwards tells how closing the query ended the
        // transaction: "dado" after a commit, "um" after a rollback.
        given.execute("UPDATE PEDIDO SET DESCRICAO = 'dado' WHERE PK_PEDIDO = 1");
        TFDQuery r(*connection);
        r.setTransacao(&given);
        r.setAcaoDesconexao(acao);
        r.setSQL("SELECT COUNT(*) FROM PEDIDO");
        r.open();
        r.close();
        EXPECT_FALSE(given.isActive());
        EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM PEDIDO WHERE PK_PEDIDO = 1"),
                  Value(acao == TFDQuery::AcaoDesconexao::Commit ? "dado" : "um"));
        // Restores the row, because the rollback round expects "um" and the commit round has just
        // stored "dado".
        db->execute("UPDATE PEDIDO SET DESCRICAO = 'um' WHERE PK_PEDIDO = 1");
    }

    {
        // Statements run one after another in a transaction given to the
        // query, then an error: nothing of it may have been committed on the
        // way (a new SQL text, a second execSQL, a failed read, the query
        // destroyed while the error unwinds).
        db::Transaction given(*connection);
        try {
            TFDQuery g(*connection);
            g.setTransacao(&given);
            g.setSQL("UPDATE PEDIDO SET DESCRICAO = 'parcial' WHERE PK_PEDIDO = 1");
            g.execSQL();
            g.setSQL("UPDATE PEDIDO SET DESCRICAO = 'parcial' WHERE PK_PEDIDO = 2");
            g.execSQL();
            EXPECT_TRUE(given.isActive());
            g.setSQL("SELECT NADA FROM PEDIDO");
            EXPECT_THROW(g.open(), db::Error);
            EXPECT_TRUE(given.isActive());
            g.setSQL("SELECT DESCRICAO FROM PEDIDO");
            g.open();
            // Thrown while the query is still open, so its destructor runs during unwinding. The
            // transaction is declared outside the try block and outlives it, which lets the checks
            // below ask whether it is still active.
            throw std::runtime_error("falha no meio da gravação");
        } catch (const std::runtime_error&) {
        }
        ASSERT_TRUE(given.isActive()) << "the owner still holds its transaction";
        given.rollback();
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PEDIDO WHERE DESCRICAO = 'parcial'"), Value(0));
    }

    TFDQuery w(*connection);
    w.setSQL("UPDATE PEDIDO SET DESCRICAO = ? WHERE PK_PEDIDO = 2");
    w.params()[0].value = "escrito";
    // Returns the number of rows changed. No transaction was given here, so the statement is
    // committed on its own and the next read finds the new text.
    EXPECT_EQ(w.execSQL(), 1);
    EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM PEDIDO WHERE PK_PEDIDO = 2"), Value("escrito"));
    // Key 1 is already taken, so the primary key refuses the update.
    w.setSQL("UPDATE PEDIDO SET PK_PEDIDO = 1 WHERE PK_PEDIDO = 2");
    EXPECT_THROW(w.execSQL(), db::Error);
    EXPECT_FALSE(w.transacao()->isActive()) << "a failed statement leaves no transaction open";
}

} // namespace
} // namespace velta
