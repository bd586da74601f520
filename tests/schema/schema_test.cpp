// The schema scripts of the two databases: they must run clean through
// isql-fb, as a person runs them, and through the project's own script
// runner, which the tests and the demo use, and both must give the same
// database. The views and procedures that stand in for the suite's own must
// answer what the module reads of them, and the demo's sample exercise must
// hold what a generation run checks.

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "sagres/perfil_gerador.h"
#include "statements/recalculo_balancete.h"
#include "support/amostra.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <string>

namespace velta::test {
namespace {

struct Script
{
    const char* file;
    const char* database;
};

const Script kScripts[] = {
    {"db/accounting.sql", "KOVA2023.FDB"},
    {"db/pcasp.sql", "TCE_PCASP.FDB"},
};

void PrintTo(const Script& script, std::ostream* os)
{
    *os << script.file;
}

std::string scriptName(const ::testing::TestParamInfo<Script>& info)
{
    return QString::fromLatin1(info.param.database).section(QLatin1Char('.'), 0, 0).toStdString();
}

struct IsqlRun
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs isql-fb with the environment of the test (FIREBIRD_LOCK included),
// feeding it stdin.
IsqlRun isql(const QStringList& arguments, const QByteArray& input = {})
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("isql"));
    IsqlRun run;
    if (program.isEmpty()) {
        run.errors = QStringLiteral("isql-fb não encontrado (pacote firebird3.0-utils)");
        return run;
    }
    QProcess p;
    p.start(program, arguments);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        run.errors = QStringLiteral("isql-fb não terminou em 120 s");
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.output = QString::fromUtf8(p.readAllStandardOutput());
    run.errors = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Creates the database file the way README.md tells a person to (owned by
// the schema owner the module logs in as), then runs the script into it;
// fails the test on any error output.
QString buildWithIsql(const QTemporaryDir& dir, const Script& script)
{
    const QString file = dir.filePath(QString::fromLatin1(script.database));
    const IsqlRun created =
        isql({QStringLiteral("-q")},
             QStringLiteral("create database '%1' user '%2' default character set WIN1252;\n")
                 .arg(file, QString::fromLatin1(kSchemaOwner))
                 .toUtf8());
    EXPECT_EQ(created.exitCode, 0) << created.errors.toStdString();
    EXPECT_TRUE(created.errors.isEmpty()) << created.errors.toStdString();

    const IsqlRun ran =
        isql({QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"),
              QStringLiteral("UTF8"), QStringLiteral("-user"), QString::fromLatin1(kSchemaOwner),
              file, QStringLiteral("-i"), sourcePath(QString::fromLatin1(script.file))});
    EXPECT_EQ(ran.exitCode, 0) << ran.errors.toStdString();
    EXPECT_TRUE(ran.errors.isEmpty()) << ran.errors.toStdString();
    return file;
}

db::Connection open(const QString& file)
{
    db::ConnectionParams p;
    p.database = file;
    p.user = QString::fromLatin1(kSchemaOwner);
    db::Connection c(p);
    c.open();
    return c;
}

// The rows of a SELECT as "a|b|c" lines, one per row, for readable
// comparisons. Amounts read as the database layer prints them (900, 80.5).
QStringList rows(db::Connection& c, const QString& sql)
{
    db::Transaction t(c, {db::Isolation::ReadCommitted, true});
    db::ResultSet r = t.query(sql);
    QStringList out;
    while (r.next()) {
        QStringList cells;
        cells.reserve(r.columnCount());
        for (int i = 0; i < r.columnCount(); ++i)
            cells << r.value(i).toString().trimmed();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

std::string lines(const QStringList& list)
{
    return list.join(QLatin1Char('\n')).toStdString();
}

// Everything the scripts create, one line per object or column, so that two
// databases built by different runners can be compared as text.
QStringList catalogue(db::Connection& c)
{
    QStringList all;
    all << rows(c, QStringLiteral(
                       "SELECT 'COLUMN', RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE,"
                       " F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_SCALE,"
                       " F.RDB$CHARACTER_SET_ID, RF.RDB$NULL_FLAG, RF.RDB$FIELD_POSITION"
                       " FROM RDB$RELATION_FIELDS RF"
                       " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                       " WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 2, 3"));
    all << rows(c, QStringLiteral("SELECT 'PROCEDURE', RDB$PROCEDURE_NAME, RDB$PROCEDURE_TYPE"
                                  " FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"
                                  " ORDER BY 2"));
    all << rows(c, QStringLiteral("SELECT 'PARAMETER', RDB$PROCEDURE_NAME, RDB$PARAMETER_NAME,"
                                  " RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER"
                                  " FROM RDB$PROCEDURE_PARAMETERS"
                                  " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 2, 4, 5"));
    all << rows(c, QStringLiteral("SELECT 'SEQUENCE', RDB$GENERATOR_NAME FROM RDB$GENERATORS"
                                  " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 2"));
    all << rows(c, QStringLiteral("SELECT 'EXCEPTION', RDB$EXCEPTION_NAME, RDB$MESSAGE"
                                  " FROM RDB$EXCEPTIONS ORDER BY 2"));
    all << rows(c, QStringLiteral("SELECT 'TRIGGER', RDB$TRIGGER_NAME, RDB$RELATION_NAME,"
                                  " RDB$TRIGGER_TYPE FROM RDB$TRIGGERS"
                                  " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 2"));
    all << rows(c, QStringLiteral("SELECT 'CONSTRAINT', RDB$CONSTRAINT_NAME, RDB$RELATION_NAME,"
                                  " RDB$CONSTRAINT_TYPE FROM RDB$RELATION_CONSTRAINTS"
                                  " WHERE RDB$CONSTRAINT_TYPE <> 'NOT NULL' ORDER BY 2"));
    all << rows(c, QStringLiteral("SELECT 'INDEX', RDB$INDEX_NAME, RDB$RELATION_NAME"
                                  " FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"
                                  " AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$' ORDER BY 2"));
    return all;
}

class SchemaScript : public ::testing::TestWithParam<Script>
{
};

TEST_P(SchemaScript, BuildsTheSameDatabaseThroughIsqlAndThroughTheProjectRunner)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString byIsql = buildWithIsql(dir, GetParam());
    if (::testing::Test::HasFailure())
        return;

    TestDatabase byRunner = TestDatabase::fromScript(QString::fromLatin1(GetParam().file));

    db::Connection isqlDb = open(byIsql);
    db::Connection runnerDb = byRunner.connect();
    const QStringList expected = catalogue(isqlDb);
    ASSERT_GT(expected.size(), 10);
    EXPECT_EQ(lines(catalogue(runnerDb)), lines(expected));
}

TEST_P(SchemaScript, EveryTextColumnIsWindows1252)
{
    TestDatabase db = TestDatabase::fromScript(QString::fromLatin1(GetParam().file));
    db::Connection c = db.connect();
    // 53 is WIN1252; text and text blobs of every user table and view.
    EXPECT_EQ(
        rows(c, QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME)"
                               " FROM RDB$RELATION_FIELDS RF"
                               " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                               " WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0"
                               " AND (F.RDB$FIELD_TYPE IN (14, 37)"
                               "      OR (F.RDB$FIELD_TYPE = 261 AND F.RDB$FIELD_SUB_TYPE = 1))"
                               " AND COALESCE(F.RDB$CHARACTER_SET_ID, 0) <> 53"))
            .join(QLatin1Char(' '))
            .toStdString(),
        "");
}

TEST_P(SchemaScript, NamesKeysAsTheErrorTranslatorRecognisesThem)
{
    TestDatabase db = TestDatabase::fromScript(QString::fromLatin1(GetParam().file));
    db::Connection c = db.connect();
    EXPECT_EQ(
        rows(c, QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS"
                               " WHERE (RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"
                               "        AND RDB$CONSTRAINT_NAME NOT STARTING WITH 'PK_')"
                               " OR (RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"
                               "        AND RDB$CONSTRAINT_NAME NOT STARTING WITH 'FK_')"))
            .join(QLatin1Char(' '))
            .toStdString(),
        "");
}

TEST_P(SchemaScript, EveryViewCanBeSelected)
{
    TestDatabase db = TestDatabase::fromScript(QString::fromLatin1(GetParam().file));
    db::Connection c = db.connect();
    for (const QString& view :
         rows(c, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS"
                                " WHERE RDB$VIEW_BLR IS NOT NULL"
                                " AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))) {
        SCOPED_TRACE(view.toStdString());
        EXPECT_NO_THROW(rows(c, QStringLiteral("SELECT * FROM %1").arg(view)));
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, SchemaScript, ::testing::ValuesIn(kScripts), scriptName);

TEST(ReferenceScript, StoresTheAccentedSeedTextAsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString byIsql = buildWithIsql(dir, kScripts[1]);
    if (::testing::Test::HasFailure())
        return;
    TestDatabase byRunner = TestDatabase::fromScript(QStringLiteral("db/pcasp.sql"));
    db::Connection isqlDb = open(byIsql);
    db::Connection runnerDb = byRunner.connect();
    for (db::Connection* c : {&isqlDb, &runnerDb}) {
        db::Transaction t(*c, {db::Isolation::ReadCommitted, true});
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT NOME FROM ESTADOS_PCASP WHERE UF = 'SP'")),
                  Value(QStringLiteral("SÃO PAULO")));
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT DESCRICAO FROM TABCATEC"
                                          " WHERE CATEC = '33903007' AND UF = 'ZZ'")),
                  Value(QStringLiteral("GÊNEROS DE ALIMENTAÇÃO")));
    }
}

TEST(ReferenceScript, HoldsTheRowsTheServedStateIsBuiltFrom)
{
    TestDatabase db = TestDatabase::fromScript(QStringLiteral("db/pcasp.sql"));
    db::Connection c = db.connect();
    // Zodevor keeps its own chart: its current-account catalogue answers
    // only while UTILIZA_PLANO_PADRAO is not "S".
    EXPECT_EQ(lines(rows(c, QStringLiteral("SELECT UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,"
                                           " UTILIZA_PLANO_PADRAO, EXERC_INICIAL FROM ESTADOS_PCASP"
                                           " WHERE UF = 'RR'"))),
              "N|N|N|2014");
    db::Transaction t(c, {db::Isolation::ReadCommitted, true});
    EXPECT_GE(t.scalar(QStringLiteral("SELECT NROVERSAO FROM VERSAO")).toInt(), 2623);
    // Filters carry the placeholder of the account column, untouched.
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT EMPENHO_DEBITO FROM TABCATEC"
                                " WHERE CATEC = '3390300100' AND UF = 'RR' AND ANO = '2023'")),
        Value(QStringLiteral("/*CONTA*/ LIKE '622110000%'")));
}

class AccountingDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = std::make_unique<TestDatabase>(
            TestDatabase::fromScript(QStringLiteral("db/accounting.sql")));
    }

    TestDatabase& db() { return *m_db; }

private:
    std::unique_ptr<TestDatabase> m_db;
};

TEST_F(AccountingDatabase, AssignsTheKeysNewRowsAreSentWithout)
{
    // The registers send new rows with 0, the dataset layer with a
    // temporary negative key, the staging with ID 0: the database numbers
    // them, two rows never share a key.
    struct Case
    {
        const char* table;
        const char* key;
        const char* columns;
        const char* values;
    };
    const Case cases[] = {
        {"MORPA_AGENTEPOLITICO", "CODIGO", "CODIGO, NOME, TIPO", "0, 'ANA', '1'"},
        {"FONGRUPO", "PK_FONGRUPO", "PK_FONGRUPO, FONGRUPO", "-17, '500'"},
        {"VINCODIGO", "PK_VINCODIGO", "PK_VINCODIGO, VINGRUPO, VINCODIGO", "NULL, '100', '000'"},
        {"SAGRES_CONCILIA", "ID", "EMPRESA, REF, BANCO, AGENCIA, CONTA, TIPOCONTA, ID",
         "1, '03.2023', '001', '000001', "
         "'000000000001', '1', 0"},
        {"CONDIA_TCE", "SEQUENCIA", "SEQUENCIA, BALCO", "0, '111110600'"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table);
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(k.table), QLatin1String(k.columns), QLatin1String(k.values));
        db().execute(insert);
        db().execute(insert);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2 WHERE %1 > 0")
                                  .arg(QLatin1String(k.key), QLatin1String(k.table)))
                      .toInt(),
                  2);
    }
}

TEST_F(AccountingDatabase, RefusesAManagerOfAnAgentThatDoesNotExist)
{
    try {
        db().execute(QStringLiteral("INSERT INTO MORPA_GESTOR (CODIGO, CODIGO_AG, UNIDADE)"
                                    " VALUES (0, 99, '020101')"));
        FAIL() << "the foreign key did not refuse the row";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().toUpper().contains(QStringLiteral("FK_MORPA_GESTOR_1")))
            << e.message().toStdString();
    }
}

TEST_F(AccountingDatabase, SetsTheEntityNumberOfTheSession)
{
    db::Connection c = db().connect();
    db::Transaction t(c);
    t.execute(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '-1')"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB')"
                                      " FROM RDB$DATABASE")),
              Value(QStringLiteral("-1")));
}

class OpenCommitments : public AccountingDatabase
{
protected:
    void SetUp() override
    {
        AccountingDatabase::SetUp();
        db().insert(QStringLiteral("DESDIS"),
                    {{QStringLiteral("FICHA"), 9001},
                     {QStringLiteral("EMPRESA"), 1},
                     {QStringLiteral("EXTRA"), QStringLiteral("S")},
                     {QStringLiteral("BALCO"), QStringLiteral("321110000")}});
        commitment(1, QDate(2022, 5, 10), "1000.00", "100.00");
        payment(1, 1, QDate(2023, 3, 10), "300.00");
        commitment(2, QDate(2022, 6, 1), "50.00", "0");
        payment(2, 1, QDate(2022, 12, 20), "50.00");
        commitment(3, QDate(2023, 4, 2), "70.00", "0");
    }

    void commitment(int pkemp, const QDate& date, const char* value, const char* cancelled)
    {
        db().insert(QStringLiteral("DESPES"),
                    {{QStringLiteral("PKEMP"), pkemp},
                     {QStringLiteral("FICHA"), 9001},
                     {QStringLiteral("NEMPG"), QString::number(pkemp)},
                     {QStringLiteral("DATAE"), date},
                     {QStringLiteral("VADEM"), *Currency::parse(QString::fromLatin1(value))},
                     {QStringLiteral("ANULA"), *Currency::parse(QString::fromLatin1(cancelled))}});
    }

    void payment(int pkemp, int sub, const QDate& date, const char* value)
    {
        db().insert(QStringLiteral("DESSUB"),
                    {{QStringLiteral("PKEMP"), pkemp},
                     {QStringLiteral("NUMSUB"), sub},
                     {QStringLiteral("DATAL"), date},
                     {QStringLiteral("DTPAG"), date},
                     {QStringLiteral("VALIQ"), *Currency::parse(QString::fromLatin1(value))},
                     {QStringLiteral("VAPAG"), *Currency::parse(QString::fromLatin1(value))}});
    }

    QStringList open(const QString& day)
    {
        db::Connection c = db().connect();
        return rows(c, QStringLiteral("SELECT PKEMP, FICHA, VADEM FROM CALCULA_APAGAR('%1')"
                                      " ORDER BY PKEMP")
                           .arg(day));
    }
};

TEST_F(OpenCommitments, AreWhatIsNeitherCancelledNorPaidAtTheEndOfTheDay)
{
    // The generator passes its dates as 'dd.mm.yyyy' literals.
    EXPECT_EQ(lines(open(QStringLiteral("01.01.2023"))), "1|9001|900");
    EXPECT_EQ(lines(open(QStringLiteral("10.03.2023"))), "1|9001|600");
    EXPECT_EQ(lines(open(QStringLiteral("30.04.2023"))), "1|9001|600\n3|9001|70");
}

// A cancellation recorded as a commitment of kind AN of its own counts from
// its date, not before; it is no commitment of its own in the situation.
TEST_F(OpenCommitments, CountACancellationOfKindANFromItsDate)
{
    commitment(4, QDate(2022, 7, 1), "400.00", "150.00");
    db().insert(QStringLiteral("DESPES"),
                {{QStringLiteral("PKEMP"), 5},
                 {QStringLiteral("FICHA"), 9001},
                 {QStringLiteral("NEMPG"), QStringLiteral("AN4")},
                 {QStringLiteral("TPEM"), QStringLiteral("AN")},
                 {QStringLiteral("PKEMPA"), 4},
                 {QStringLiteral("DATAE"), QDate(2023, 3, 20)},
                 {QStringLiteral("VADEM"), *Currency::parse(QStringLiteral("-150.00"))},
                 {QStringLiteral("ANULA"), *Currency::parse(QStringLiteral("0"))}});
    EXPECT_EQ(lines(open(QStringLiteral("10.03.2023"))), "1|9001|600\n4|9001|400");
    EXPECT_EQ(lines(open(QStringLiteral("31.03.2023"))), "1|9001|600\n4|9001|250");
    db::Connection c = db().connect();
    EXPECT_EQ(lines(rows(c, QStringLiteral("SELECT PKEMP, VADEM FROM CALCULA_SITUACAO('10.03.2023')"
                                           " WHERE PKEMP >= 4 ORDER BY PKEMP"))),
              "4|400");
    EXPECT_EQ(lines(rows(c, QStringLiteral("SELECT PKEMP, VADEM FROM CALCULA_SITUACAO('31.03.2023')"
                                           " WHERE PKEMP >= 4 ORDER BY PKEMP"))),
              "4|250");
}

TEST_F(OpenCommitments, HaveTheirSituationAtTheEndOfTheDay)
{
    db::Connection c = db().connect();
    EXPECT_EQ(lines(rows(c, QStringLiteral("SELECT PKEMP, VADEM, VALIQ, VAPAG"
                                           " FROM CALCULA_SITUACAO('31.12.2022') ORDER BY PKEMP"))),
              "1|900|0|0\n2|50|50|50");
}

TEST_F(AccountingDatabase, ReconciliationListsTheItemsStillOpenThatDay)
{
    db().insert(QStringLiteral("DESCON"), {{QStringLiteral("PK_DESCON"), 0},
                                           {QStringLiteral("CONTA"), 10},
                                           {QStringLiteral("EMPRESA"), 1},
                                           {QStringLiteral("CONTA_XML"), QStringLiteral("12345")},
                                           {QStringLiteral("CLASSPI"), QStringLiteral("1")}});
    db().insert(QStringLiteral("ORDCAI"),
                {{QStringLiteral("REG"), 1},
                 {QStringLiteral("CONTA"), 10},
                 {QStringLiteral("DTLAN"), QDate(2023, 3, 1)},
                 {QStringLiteral("DEBIT"), *Currency::parse(QStringLiteral("0"))},
                 {QStringLiteral("CREDI"), *Currency::parse(QStringLiteral("500.00"))}});
    const auto item = [&](const char* name, const QDate& date, const QDate& cleared) {
        db().insert(QStringLiteral("DESCON_CONCILIA"),
                    {{QStringLiteral("CONTA"), 10},
                     {QStringLiteral("DATA"), date},
                     {QStringLiteral("DTBAIXA"), cleared.isValid() ? Value(cleared) : Value()},
                     {QStringLiteral("NOME"), QString::fromUtf8(name)},
                     {QStringLiteral("CREDI"), *Currency::parse(QStringLiteral("80.00"))}});
    };
    item("CHEQUE 101 NÃO COMPENSADO", QDate(2023, 3, 20), QDate());
    item("CHEQUE 99 COMPENSADO", QDate(2023, 2, 10), QDate(2023, 3, 5));
    item("DEPÓSITO DE ABRIL", QDate(2023, 4, 3), QDate());

    db::Connection c = db().connect();
    EXPECT_EQ(lines(rows(c, QStringLiteral("SELECT CONTA_XML, CLASSPI, GRUPO, NOME, DEBIT, CREDI,"
                                           " SALDO FROM CONCILIA_SAGRES('31.03.2023')"))),
              "12345|1|1|SALDO CONTÁBIL|0|0|500\n"
              "12345|1|0|CHEQUE 101 NÃO COMPENSADO|0|80|500");
}

TEST_F(AccountingDatabase, RefusesACommitmentBelowWhatWasCancelled)
{
    db().insert(QStringLiteral("DESPES"),
                {{QStringLiteral("PKEMP"), 1},
                 {QStringLiteral("VADEM"), *Currency::parse(QStringLiteral("100.00"))},
                 {QStringLiteral("ANULA"), *Currency::parse(QStringLiteral("40.00"))}});
    try {
        db().execute(QStringLiteral("UPDATE DESPES SET VADEM = 30 WHERE PKEMP = 1"));
        FAIL() << "the commitment was lowered below its cancellation";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().toUpper().contains(QStringLiteral("VALOR_MENOR_ANULADO")))
            << e.message().toStdString();
    }
}

// The sample exercises of the demo, one per year, loaded the way the tests
// load fixtures: each must hold what a generation run of its year checks
// before it writes anything, so that the demo's run gets to the files.
class SampleExercise : public ::testing::TestWithParam<int>
{
protected:
    // The year's database, built once for all the cases of that year; its
    // trial balances computed as the demo's build computes them.
    TestDatabase& db()
    {
        std::unique_ptr<TestDatabase>& db = s_dbs[GetParam()];
        if (!db) {
            db = std::make_unique<TestDatabase>(
                TestDatabase::fromScriptText(scriptAmostra(GetParam())));
            db::Connection conexao = db->connect();
            QString erro;
            EXPECT_TRUE(CalculaExercicio(conexao, &erro)) << erro.toStdString();
        }
        return *db;
    }
    // The SQL with {ANO} standing for the year.
    QString sql(const char* text) const
    {
        return QString::fromLatin1(text).replace(QStringLiteral("{ANO}"),
                                                 QString::number(GetParam()));
    }
    static void TearDownTestSuite() { s_dbs.clear(); }

    static std::map<int, std::unique_ptr<TestDatabase>> s_dbs;
};

std::map<int, std::unique_ptr<TestDatabase>> SampleExercise::s_dbs;

INSTANTIATE_TEST_SUITE_P(Years, SampleExercise, ::testing::ValuesIn(kAnosAmostra),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param);
                         });

TEST_P(SampleExercise, HoldsWhatTheGeneratorChecksBeforeWriting)
{
    // Each query lists what would make a run stop, ask, or log an error.
    struct Check
    {
        const char* what;
        const char* sql;
    };
    const Check checks[] = {
        {"court entries that do not balance",
         "SELECT SEQ_SAGRES FROM CONDIA_TCE GROUP BY 1 HAVING SUM(DEBIT) <> SUM(CREDI)"},
        {"postings without court entry or on a title or unknown account",
         "SELECT J.SEQUENCIA FROM CONDIA_TCE J LEFT JOIN CONPLA_TCE A ON A.BALCO = J.BALCO"
         " WHERE J.SEQ_SAGRES IS NULL OR A.BALCO IS NULL OR A.TIPO <> 'A'"},
        {"accounts whose ancestors are missing from the chart",
         "SELECT A.BALCO FROM CONPLA_TCE A WHERE A.N1 IS NULL OR EXISTS (SELECT 1 FROM"
         " (SELECT A.N1 AS N FROM RDB$DATABASE UNION ALL SELECT A.N2 FROM RDB$DATABASE"
         "  UNION ALL SELECT A.N3 FROM RDB$DATABASE UNION ALL SELECT A.N4 FROM RDB$DATABASE"
         "  UNION ALL SELECT A.N5 FROM RDB$DATABASE UNION ALL SELECT A.N6 FROM RDB$DATABASE) X"
         " WHERE NOT EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = X.N))"},
        {"month codes 0 to 15 without the entity's trial balance",
         "WITH RECURSIVE X (M) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT M + 1 FROM X"
         " WHERE M < 15) SELECT M FROM X"
         " WHERE NOT EXISTS (SELECT 1 FROM CONPLA_TCE_MES B WHERE B.MES = X.M AND B.UG = 1)"},
        {"months 1 to 12 without movement, or the journal past December",
         "WITH RECURSIVE X (M) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT M + 1 FROM X"
         " WHERE M < 12) SELECT M FROM X WHERE NOT EXISTS (SELECT 1 FROM CONDIA_TCE J"
         " WHERE J.IE = 4 AND EXTRACT(MONTH FROM J.DATAE) = X.M)"
         " UNION ALL SELECT SEQUENCIA FROM CONDIA_TCE WHERE DATAE > '31.12.{ANO}'"},
        {"closing entries off 31 December or of an unknown kind",
         "SELECT SEQUENCIA FROM CONDIA_TCE WHERE IE >= 32 AND (DATAE <> '31.12.{ANO}' OR IE > 34)"},
        {"trial-balance rows whose final balance is not the previous one plus the movement",
         "SELECT MES, BALCO FROM CONPLA_TCE_MES"
         " WHERE ABS(SALDO_INICIAL + DEBIT - CREDI - SALDO_FINAL) > 0.001"},
        {"trial balances that do not start where the month before ended",
         "SELECT M.MES, M.BALCO, M.ISF FROM CONPLA_TCE_MES M LEFT JOIN CONPLA_TCE_MES P"
         " ON P.UG = M.UG AND P.BALCO = M.BALCO AND P.ISF = M.ISF"
         " AND P.MES = IIF(M.MES = 15, 0, M.MES - 1)"
         " WHERE M.MES > 0 AND ABS(M.SALDO_INICIAL - COALESCE(P.SALDO_FINAL, 0)) > 0.001"
         " UNION ALL SELECT P.MES, P.BALCO, P.ISF FROM CONPLA_TCE_MES P WHERE P.MES < 14"
         " AND ABS(P.SALDO_FINAL) > 0.001 AND NOT EXISTS (SELECT 1 FROM CONPLA_TCE_MES M"
         " WHERE M.UG = P.UG AND M.BALCO = P.BALCO AND M.ISF = P.ISF AND M.MES = P.MES + 1)"},
        {"monthly movement of an account that differs from its postings of the month",
         "SELECT M.MES, M.BALCO FROM (SELECT MES, UG, BALCO, SUM(DEBIT) AS D, SUM(CREDI) AS C"
         " FROM CONPLA_TCE_MES WHERE MES BETWEEN 1 AND 12 GROUP BY 1, 2, 3) M"
         " JOIN CONPLA_TCE A ON A.BALCO = M.BALCO AND A.TIPO = 'A'"
         " LEFT JOIN (SELECT EXTRACT(MONTH FROM DATAE) AS MES, UG, BALCO, SUM(DEBIT) AS D,"
         " SUM(CREDI) AS C FROM CONDIA_TCE WHERE IE < 32 AND DATAE > '01.01.{ANO}'"
         " GROUP BY 1, 2, 3) J ON J.MES = M.MES AND J.UG = M.UG AND J.BALCO = M.BALCO"
         " WHERE ABS(M.D - COALESCE(J.D, 0)) > 0.001 OR ABS(M.C - COALESCE(J.C, 0)) > 0.001"
         " UNION ALL SELECT EXTRACT(MONTH FROM J.DATAE), J.BALCO FROM CONDIA_TCE J"
         " WHERE J.IE < 32 AND J.DATAE > '01.01.{ANO}' AND NOT EXISTS (SELECT 1 FROM"
         " CONPLA_TCE_MES M WHERE M.MES = EXTRACT(MONTH FROM J.DATAE) AND M.UG = J.UG"
         " AND M.BALCO = J.BALCO)"},
        {"accounts the closing leaves with a balance: variations, budget, resources used",
         "SELECT BALCO FROM CONPLA_TCE_MES WHERE MES = 14 AND ABS(SALDO_FINAL) > 0.001"
         " AND (SUBSTRING(BALCO FROM 1 FOR 1) IN ('3', '4', '5', '6') OR BALCO = '821140000')"},
        {"bank accounts below zero at the end of a month",
         "WITH RECURSIVE X (M) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT M + 1 FROM X"
         " WHERE M < 12) SELECT X.M, D.CONTA FROM X CROSS JOIN DESCON D WHERE (SELECT"
         " SUM(O.CREDI - O.DEBIT) FROM ORDCAI O WHERE O.CONTA = D.CONTA AND EXTRACT(MONTH FROM"
         " O.DTLAN) <= X.M) < 0"},
        {"commitments liquidated beyond their value or paid beyond their liquidations",
         "SELECT PKEMP FROM DESPES WHERE VALIQ > VADEM - ANULA OR VAPAG > VALIQ"},
        {"monthly trial balances whose analytic accounts do not sum to zero",
         "SELECT M.MES FROM CONPLA_TCE_MES M JOIN CONPLA_TCE C ON C.BALCO = M.BALCO"
         " WHERE C.TIPO = 'A' GROUP BY M.MES HAVING ABS(SUM(M.SALDO_FINAL)) > 0.001"},
        {"cleared payment orders without allocation",
         "SELECT P.ORDPG FROM ORDPAG P WHERE P.COMP = 'S' AND NOT EXISTS (SELECT 1 FROM"
         " RATEIO_PAGAMENTO R WHERE R.ORDPG = P.ORDPG AND R.ID IS NOT NULL)"},
        {"commitments whose allocations of a month differ from their payments",
         "SELECT R.PKEMP FROM RATEIO_PAGAMENTO R WHERE R.ITEM <> '99999'"
         " GROUP BY R.PKEMP, EXTRACT(MONTH FROM R.DTLAN) HAVING SUM(R.VALOR) <> (SELECT"
         " SUM(S.VAPAG) FROM DESSUB S WHERE S.PKEMP = R.PKEMP AND S.DTPAG >= '01.01.{ANO}'"
         " AND EXTRACT(MONTH FROM S.DTPAG) = EXTRACT(MONTH FROM R.DTLAN))"},
        {"expense categories without court code",
         "SELECT A.PKEMP FROM DESPES A LEFT JOIN TABCATEC T ON T.CATEC = A.CATEC"
         " LEFT JOIN TABCATEC U ON U.CATEC = A.CATEC_ANT WHERE COALESCE(T.COD_TCE, '') = ''"
         " OR (A.CATEC_ANT IS NOT NULL AND COALESCE(U.COD_TCE, '') = '')"},
        {"restos a pagar dated in the exercise",
         "SELECT A.PKEMP FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA"
         " WHERE B.BALCO LIKE '3211%' AND EXTRACT(YEAR FROM A.DATAE) = {ANO} AND A.VADEM > 0"},
        {"budget units in use without an expense authoriser",
         "SELECT U.CODLO FROM (SELECT CODLO FROM DESDIS WHERE EXTRA = 'N' UNION"
         " SELECT CODLO_ANT FROM DESPES WHERE CODLO_ANT IS NOT NULL) U WHERE NOT EXISTS"
         " (SELECT 1 FROM MORPA_ORDENADOR O WHERE O.UNIDADE = U.CODLO AND O.DTFIM >= "
         "'31.12.{ANO}')"},
        {"revenue fichas whose court code is not an imported revenue code",
         "SELECT D.FICHA FROM RECDIS D WHERE D.EXTRA = 'N' AND NOT EXISTS (SELECT 1 FROM RECTAB T"
         " WHERE T.IMPORTADO = 'S' AND T.CODRE_ORIGEM = D.COD_TCE)"},
        {"entity not related to the court or not registered as a supplier",
         "SELECT E.EMPRESA FROM TABEMPRESA E WHERE COALESCE(E.CODAUDESP, 0) = 0"
         " OR COALESCE(E.CODLO_TCE, '0') = '0' OR E.TIPO IS NULL"
         " OR NOT EXISTS (SELECT 1 FROM DESFOR F WHERE F.INSMF = E.CGC)"},
        {"bank accounts without court classification",
         "SELECT CONTA FROM DESCON WHERE CLASSPI IS NULL"},
        {"funding sources whose revenue forecast is not the appropriation of their fichas",
         "SELECT G.FONGRUPO FROM (SELECT FONGRUPO, SUM(TOTOR) AS VALOR FROM RECORC GROUP BY 1"
         " UNION ALL SELECT FONGRUPO, -SUM(DOTAC) FROM DESORC GROUP BY 1) G GROUP BY 1"
         " HAVING SUM(G.VALOR) <> 0"},
    };
    db::Connection c = db().connect();
    for (const Check& check : checks) {
        SCOPED_TRACE(check.what);
        EXPECT_EQ(lines(rows(c, sql(check.sql))), "");
    }
}

TEST_P(SampleExercise, MarchPostsOnEveryCurrentAccountTypeOfTheLayout)
{
    db::Connection c = db().connect();
    const QStringList types =
        rows(c, sql("SELECT DISTINCT TRIM(SUBSTRING(A.ESPECIFIC FROM 1 FOR"
                    " POSITION(')' IN A.ESPECIFIC))) FROM CONDIA_TCE J"
                    " JOIN CONPLA_TCE A ON A.BALCO = J.BALCO"
                    " WHERE J.DATAE BETWEEN '01.03.{ANO}' AND '31.03.{ANO}'"));
    QStringList missing;
    for (int type = 1; type <= 21; ++type) {
        if (!types.contains(QStringLiteral("(%1)").arg(type)))
            missing << QString::number(type);
    }
    EXPECT_EQ(missing.join(QLatin1Char(' ')).toStdString(), "");
}

// The codes of a court code list (a client-dataset packet of db/sample/grenda),
// the fields of a row joined by ".".
QSet<QString> codeList(const QString& file, const QStringList& fields)
{
    QFile f(sourcePath(QStringLiteral("db/sample/grenda/") + file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QXmlStreamReader xml(&f);
    QSet<QString> codes;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("ROW")) {
            QStringList values;
            for (const QString& field : fields)
                values << xml.attributes().value(field).toString();
            codes.insert(values.join(u'.'));
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return codes;
}

// The lists the year's generator reads (its profile names them) hold every
// code of the sample that the generator looks up in them.
TEST_P(SampleExercise, CourtCodeListsHoldTheCodesItUses)
{
    const PerfilGerador* perfil = PerfilGerador::DoAno(GetParam());
    ASSERT_NE(perfil, nullptr) << "no generator profile for " << GetParam();
    struct List
    {
        QString file;
        QStringList fields;
        const char* sql;
    };
    const QStringList codigo{QStringLiteral("CODIGO")};
    const List lists[] = {
        {perfil->arquivoReceitaOrcamentaria, codigo,
         "SELECT COD_TCE FROM RECDIS WHERE EXTRA = 'N'"},
        {perfil->arquivoCodigoAplicacao, codigo, "SELECT DISTINCT VINGRUPO FROM DESPES"},
        {perfil->arquivoFonteRecurso, codigo,
         "SELECT DISTINCT COALESCE(B.FONINDUSO, '1') || B.FONGRUPO"
         " || COALESCE(B.FONCODIGO, '0000') FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA"},
        {perfil->arquivoSubElemento,
         {QStringLiteral("ELEMENTO"), QStringLiteral("SUB")},
         "SELECT DISTINCT T.ELEMENTO || '.0' || T.DESDOBRO FROM DESPES A"
         " JOIN TABCATEC T ON T.CATEC = A.CATEC"},
    };
    db::Connection c = db().connect();
    for (const List& list : lists) {
        SCOPED_TRACE(list.file.toStdString());
        const QSet<QString> codes = codeList(list.file, list.fields);
        const QStringList used = rows(c, QString::fromLatin1(list.sql));
        EXPECT_FALSE(used.isEmpty());
        for (const QString& code : used)
            EXPECT_TRUE(codes.contains(code)) << code.toStdString();
    }
}

TEST_P(SampleExercise, NamesItsEntityWithTheAccentsAsWritten)
{
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CLNT1 FROM CADCLI")),
              Value(QStringLiteral("PREFEITURA MUNICIPAL DE SANTA LUZIA DO TAQUARÁ")));
}

} // namespace
} // namespace velta::test
