/*
 * Checks TCadCli against a scratch database built from an SQL script. The fixture fills CADCLI
 * with two client rows, and each of its tests makes its own TCadCli, for one entity number or for
 * -1, and compares what the accessors return with what was put in the tables. Rows are also
 * changed or read through the TestDatabase helper, beside the object, which is how values the
 * object keeps are told apart from values in the table. Where the structure number matters, it is
 * set before the object is made. The last test leaves the fixture aside and starts from a small
 * old schema.
 */
#include "data/cad_cli.h"
#include "platform/db/connection.h"
#include "shell/erros.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using test::TestDatabase;

// Gives UTF-8, so accented results compare with the plain literals of this file. A null and an
// empty QString both become "", so a check against "" does not tell them apart.
std::string s(const QString& texto)
{
    return texto.toStdString();
}

// The accounting schema with two entities' client rows, as a multi-entity
// database holds them.
class CadCliTest : public ::testing::Test
{
protected:
    // The rows go in before the connection is made, and TRAVA is given as a date while the flags
    // are text.
    CadCliTest() : banco(TestDatabase::fromScript(QStringLiteral("db/accounting.sql")))
    {
        // The flags cover three cases: SEMXML holds "S", PCASP a lower-case "s", and CARREGA_XML
        // is left out and stays NULL. ORCAMENTO is left out as well, and Implantado() is expected
        // to be true for this row.
        banco.insert(QStringLiteral("CADCLI"),
                     {{QStringLiteral("DB"), 1},
                      {QStringLiteral("EMPRESA"), 1},
                      {QStringLiteral("EST"), QStringLiteral("RR")},
                      {QStringLiteral("MEXER"), QStringLiteral("2023")},
                      {QStringLiteral("CLNT1"), QStringLiteral("PREFEITURA UM")},
                      {QStringLiteral("SEMXML"), QStringLiteral("S")},
                      {QStringLiteral("PCASP"), QStringLiteral("s")},
                      {QStringLiteral("CICLO_PPA"), 2022},
                      {QStringLiteral("TRAVA"), QDate(2023, 1, 31)}});
        // EMPRESA is 7 while DB is 2, so a test can see that Empresa() comes from the column and
        // not from the entity number. ORCAMENTO is filled here, and Implantado() is expected to be
        // false.
        banco.insert(QStringLiteral("CADCLI"),
                     {{QStringLiteral("DB"), 2},
                      {QStringLiteral("EMPRESA"), 7},
                      {QStringLiteral("EST"), QStringLiteral("RR")},
                      {QStringLiteral("MEXER"), QStringLiteral("2023")},
                      {QStringLiteral("CLNT1"), QStringLiteral("CÂMARA DOIS")},
                      {QStringLiteral("ORCAMENTO"), QStringLiteral("ABERTO")}});
        conexao = banco.connect();
    }

    // The UPDATE has no WHERE and inserts nothing, so it works only if the script has already put
    // a row in VERSAO. The tests call it before they make the TCadCli.
    void versao(int nroscript)
    {
        banco.execute(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = ?"), {nroscript});
    }

    // Declared before the connection on purpose of lifetime: members are destroyed in reverse
    // order, so conexao goes before the database it was opened on.
    TestDatabase banco;
    db::Connection conexao;
};

TEST_F(CadCliTest, FiltraDBFollowsTheEntityNumberAndTheStructure)
{
    struct Caso
    {
        int nroscript;
        int entidade;
        QString alias;
        QString filtro;
        QString esperado;
    };
    // A condition needs both NROSCRIPT 15344 or later and an entity other than -1: 15343 with
    // entity 2 gives nothing, and so does 18700 with entity -1. Entity 0 counts as a real one.
    // Alias and filter are trimmed, so " A " with " AND " gives "  AND A.DB = 3 ". The spaces are
    // part of the contract: two in front when there is a filter word, one when there is none, and
    // one at the end.
    const Caso casos[] = {
        {15344, 3, QStringLiteral("A"), QStringLiteral("WHERE"),
         QStringLiteral("  WHERE A.DB = 3 ")},
        {15344, 3, QStringLiteral(" A "), QStringLiteral(" AND "),
         QStringLiteral("  AND A.DB = 3 ")},
        {15344, 3, QString(), QStringLiteral("WHERE"), QStringLiteral("  WHERE DB = 3 ")},
        {15344, 3, QStringLiteral("A"), QString(), QStringLiteral(" A.DB = 3 ")},
        {15344, 0, QString(), QString(), QStringLiteral(" DB = 0 ")},
        {15344, -1, QStringLiteral("A"), QStringLiteral("WHERE"), QString()},
        {15343, 2, QStringLiteral("A"), QStringLiteral("WHERE"), QString()},
        {18700, -1, QStringLiteral("A"), QStringLiteral("WHERE"), QString()},
    };
    for (const Caso& c : casos) {
        versao(c.nroscript);
        TCadCli cli(conexao, c.entidade);
        EXPECT_EQ(s(cli.FiltraDB(c.alias, c.filtro)), s(c.esperado))
            << "NROSCRIPT " << c.nroscript << ", entity " << c.entidade;
        // DB() must agree with the condition. With NROSCRIPT 15343 the object is made for entity 2
        // but reports -1, because that structure is not filtered by entity.
        EXPECT_EQ(cli.DB(), c.esperado.isEmpty() ? -1 : c.entidade);
    }
}

TEST_F(CadCliTest, LoadsTheClientRowOfItsEntity)
{
    TCadCli cli(conexao, 2);
    EXPECT_TRUE(cli.Atualizado());
    EXPECT_EQ(s(cli.CLNT1()), "CÂMARA DOIS");
    EXPECT_EQ(s(cli.Empresa()), "7");
    EXPECT_FALSE(cli.Implantado());

    // The same object moves from entity 2 to entity 1, and every value checked below must come
    // from the new row, with none kept from the old one.
    cli.refreshConnection(1);
    EXPECT_EQ(s(cli.CLNT1()), "PREFEITURA UM");
    EXPECT_EQ(s(cli.Estado()), "RR");
    EXPECT_EQ(s(cli.Exercicio()), "2023");
    EXPECT_EQ(cli.CICLO_PPA(), 2022);
    EXPECT_TRUE(cli.SEMXML());
    // Flags compare with "S" exactly: lower case and NULL are false.
    EXPECT_FALSE(cli.PCASP());
    EXPECT_FALSE(cli.CARREGAXML());
    EXPECT_TRUE(cli.Implantado());
    EXPECT_EQ(s(cli.Empresa()), "1");
}

TEST_F(CadCliTest, SetsTheEntityNumberAsContextVariable)
{
    TCadCli cli(conexao, 2);
    // USER_SESSION variables belong to one database connection, so the query has to run on the
    // connection given to the object. The value comes back as text, hence "2".
    db::Transaction t(conexao);
    EXPECT_EQ(s(t.scalar(QStringLiteral(
                             "SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"))
                    .toString()),
              "2");
}

TEST_F(CadCliTest, MadeOnAClosedConnectionItNeverLoads)
{
    // Built from the parameters but never opened. Each accessor must then give its empty value,
    // even GetCampo(), which throws for an unknown column on an open connection. The last check
    // shows that none of these calls opened the connection behind the caller's back.
    db::Connection fechada(banco.params());
    TCadCli cli(fechada, -1);
    EXPECT_FALSE(cli.Atualizado());
    EXPECT_EQ(s(cli.Estado()), "");
    EXPECT_EQ(s(cli.Exercicio()), "");
    EXPECT_FALSE(cli.SEMXML());
    EXPECT_EQ(s(cli.FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE"))), "");
    EXPECT_EQ(s(cli.RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("X"))), "");
    EXPECT_EQ(s(cli.Empresa()), "");
    EXPECT_EQ(s(cli.GetCampo(QStringLiteral("EST"))), "");
    EXPECT_FALSE(fechada.isOpen());
}

TEST_F(CadCliTest, ParametersAreReadOnceUntilTheCopyIsClosed)
{
    banco.insert(QStringLiteral("CONFIG_KOVA"),
                 {{QStringLiteral("MODULO"), QStringLiteral("CONTAS")},
                  {QStringLiteral("PARAMETRO"), QStringLiteral("RECEITA_DETALHE")},
                  {QStringLiteral("VALOR"), QStringLiteral("  ME  ")}});
    // The stored value has blanks on both sides and comes back trimmed. Module names match by
    // exact case, so "contas" finds nothing, and a missing parameter gives "" and no error.
    TCadCli cli(conexao, -1);
    EXPECT_EQ(s(cli.RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("RECEITA_DETALHE"))),
              "ME");
    EXPECT_EQ(s(cli.RETORNA_PARAMETRO(QStringLiteral("contas"), QStringLiteral("RECEITA_DETALHE"))),
              "");
    EXPECT_EQ(s(cli.RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("AUSENTE"))), "");

    // The table now holds "N", but the object still answers "ME" from its copy. Only after
    // FECHA_CDS_PARAMETRO() does the next read go back to the table, so code that changes a
    // parameter must close the copy to see the change.
    banco.execute(QStringLiteral("UPDATE CONFIG_KOVA SET VALOR = 'N'"));
    EXPECT_EQ(s(cli.RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("RECEITA_DETALHE"))),
              "ME");
    cli.FECHA_CDS_PARAMETRO();
    EXPECT_EQ(s(cli.RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("RECEITA_DETALHE"))),
              "N");
}

TEST_F(CadCliTest, GetCampoAndSetCampoAcceptOnlyRealColumns)
{
    // From this number on the object filters by entity, which the checks on rows 1 and 2 below
    // depend on.
    versao(15344);
    TCadCli cli(conexao, 1);
    // Column names are accepted in either case, and a date column comes back as day/month/year
    // text.
    EXPECT_EQ(s(cli.GetCampo(QStringLiteral("clnt1"))), "PREFEITURA UM");
    EXPECT_EQ(s(cli.GetCampo(QStringLiteral("TRAVA"))), "31/01/2023");
    // A try block takes the place of EXPECT_THROW because the exact message is checked too.
    // ADD_FAILURE() covers the case where no exception comes.
    try {
        cli.GetCampo(QStringLiteral("NAO_EXISTE"));
        ADD_FAILURE() << "no error for a missing column";
    } catch (const Erro& e) {
        EXPECT_EQ(s(e.mensagem()), "Campo: NAO_EXISTE não encontrado na tabela cadcli.\nPor favor "
                                   "atualizar o sistema ou entra em contato com o nosso suporte");
    }

    // A name that is not a column never reaches the statement.
    EXPECT_THROW(cli.SetCampo(QStringLiteral("CLNT1 = 'X', EST"), QStringLiteral("SP")), Erro);
    // Had the name been pasted into the UPDATE, it would have set CLNT1 and then EST to "SP". EST
    // still reading "RR" shows that nothing was written.
    EXPECT_EQ(s(cli.GetCampo(QStringLiteral("EST"))), "RR");

    // The value travels as a parameter, apostrophes and all, and only the
    // client row of the entity changes.
    cli.SetCampo(QStringLiteral("cid"), QStringLiteral("D'Oeste"));
    EXPECT_EQ(s(cli.GetCampo(QStringLiteral("CID"))), "D'Oeste");
    EXPECT_TRUE(banco.scalar(QStringLiteral("SELECT CID FROM CADCLI WHERE DB = 2")).isNull());
    // A null string is stored as NULL, not as empty text.
    cli.SetCampo(QStringLiteral("CID"), QString());
    EXPECT_TRUE(banco.scalar(QStringLiteral("SELECT CID FROM CADCLI WHERE DB = 1")).isNull());

    // A write refreshes what the object keeps.
    cli.SetCampo(QStringLiteral("EST"), QStringLiteral("SP"));
    EXPECT_EQ(s(cli.Estado()), "SP");
}

TEST_F(CadCliTest, ALockReadsTheValueLastWritten)
{
    versao(15344);
    TCadCli cli(conexao, 1);
    // Both locks are read as day/month/year text, and one that was never set gives "".
    EXPECT_EQ(s(cli.TRAVA()), "31/01/2023");
    EXPECT_EQ(s(cli.TRAVADIARIO()), "");
    cli.setTRAVA(QStringLiteral("28/02/2023"));
    EXPECT_EQ(s(cli.TRAVA()), "28/02/2023");
    EXPECT_EQ(banco.scalar(QStringLiteral("SELECT TRAVA FROM CADCLI WHERE DB = 1")).toDate(),
              QDate(2023, 2, 28));
    // The setter takes the ISO form as well as day/month/year; either way the getter answers
    // day/month/year, here 15/03/2023.
    cli.setTRAVADIARIO(QStringLiteral("2023-03-15"));
    EXPECT_EQ(s(cli.TRAVADIARIO()), "15/03/2023");
}

// A client table of an old script: none of the columns the module added.
const char* const kCadCliAntigo = R"(
CREATE TABLE CADCLI (CLNT1 VARCHAR(60), ENDERE VARCHAR(60), ORDCRE VARCHAR(1));
CREATE TABLE TABEMPRESA (EMPRESA INTEGER NOT NULL, NOME VARCHAR(60));
CREATE TABLE VERSAO (NROSCRIPT INTEGER);
COMMIT;
INSERT INTO CADCLI (CLNT1, ENDERE) VALUES ('PREFEITURA ANTIGA', 'RUA A');
COMMIT;
)";

// Firebird keeps one RDB$FORMATS row for each record format of a table, so this count grows when
// the structure changes. The table name is compared as a value and must be in upper case, as the
// catalogue stores unquoted names.
int formatos(TestDatabase& banco, const char* tabela)
{
    return banco
        .scalar(
            QStringLiteral("SELECT COUNT(*) FROM RDB$FORMATS F JOIN RDB$RELATIONS R ON "
                           "R.RDB$RELATION_ID = F.RDB$RELATION_ID WHERE R.RDB$RELATION_NAME = ?"),
            {QString::fromLatin1(tabela)})
        .toInt();
}

TEST(CadCliAtualizacao, AddsTheMissingColumnsOnceAndOnlyOnce)
{
    // This schema has no DB column and its VERSAO table is empty, so the first load has to cope
    // with both.
    TestDatabase banco = TestDatabase::fromScriptText(QString::fromLatin1(kCadCliAntigo));
    db::Connection conexao = banco.connect();
    {
        // The first load adds the columns and still reads the old row: CLNT1 and ENDERE keep their
        // values, while EST, just added, is NULL and reads as "". The block ends this object
        // before the catalogue is examined.
        TCadCli cli(conexao, -1);
        EXPECT_EQ(s(cli.CLNT1()), "PREFEITURA ANTIGA");
        EXPECT_EQ(s(cli.ENDERECO()), "RUA A");
        EXPECT_EQ(s(cli.Estado()), "");
    }
    const char* const colunas[] = {
        "EST",    "MEXER",     "CGC",   "CLNT1",       "CONTROLE_RESERVA", "CID",
        "SEMXML", "CICLO_PPA", "PCASP", "CIDADE_IBGE", "CARREGA_XML",      "EMPRESA"};
    // CLNT1 was there from the start and must still appear exactly once. These twelve names and
    // TABEMPRESA.TIPO make up the thirteen statements mentioned below.
    for (const char* coluna : colunas) {
        EXPECT_EQ(banco
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE "
                                             "RDB$RELATION_NAME = 'CADCLI' AND RDB$FIELD_NAME = ?"),
                              {QString::fromLatin1(coluna)})
                      .toInt(),
                  1)
            << coluna;
    }
    EXPECT_EQ(
        banco
            .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE "
                                   "RDB$RELATION_NAME = 'TABEMPRESA' AND RDB$FIELD_NAME = 'TIPO'"))
            .toInt(),
        1);

    // Every ALTER makes a new record format: a second load makes none, and
    // tries none (thirteen statements would be prepared for that).
    const int cadcli = formatos(banco, "CADCLI");
    const int tabempresa = formatos(banco, "TABEMPRESA");
    // Shows that the first load did change the format count. Without this, the two equalities at
    // the end would also hold for a count that never moves.
    EXPECT_GT(cadcli, 1);
    const std::int64_t antes = conexao.prepareCount();
    TCadCli outro(conexao, -1);
    // The limit is on the difference: if the counter stood at 20 before the second object, 24
    // passes and 25 fails. Raise it only if a plain load really needs more statements.
    EXPECT_LE(conexao.prepareCount() - antes, 4);
    EXPECT_EQ(formatos(banco, "CADCLI"), cadcli);
    EXPECT_EQ(formatos(banco, "TABEMPRESA"), tabempresa);
}

} // namespace
} // namespace velta
