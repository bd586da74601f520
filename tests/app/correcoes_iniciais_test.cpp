#include "app/correcoes_iniciais.h"
#include "platform/db/error.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

class CorrecoesIniciais : public ::testing::Test
{
protected:
    void ficha(const char* tabela, int numero, const Value& codTce, const Value& balcoTce)
    {
        banco.insert(QLatin1String(tabela),
                     {{"FICHA", numero}, {"COD_TCE", codTce}, {"BALCO_TCE", balcoTce}});
    }

    QString coluna(const char* tabela, const char* campo, int numero)
    {
        return banco
            .scalar(QStringLiteral("SELECT COALESCE(%1, '<nulo>') FROM %2 WHERE FICHA = ?")
                        .arg(QLatin1String(campo), QLatin1String(tabela)),
                    {numero})
            .toString();
    }

    TestDatabase banco = TestDatabase::fromScript(QStringLiteral("db/accounting.sql"));
};

TEST_F(CorrecoesIniciais, CodesMoveOnlyInATableWhereNoFichaHasOneYet)
{
    // Some expense fichas already carry a court code: DESDIS stays as it is.
    ficha("DESDIS", 1, "3.1.90.11", Value());
    ficha("DESDIS", 2, Value(), "3.3.90.30");
    // No revenue ficha has one: RECDIS moves its old column.
    ficha("RECDIS", 1, Value(), "11120101");
    ficha("RECDIS", 2, "", "17180121");

    db::Connection conexao = banco.connect();
    CorrigeDadosIniciais(conexao);

    EXPECT_EQ(coluna("DESDIS", "COD_TCE", 2), QStringLiteral("<nulo>"));
    EXPECT_EQ(coluna("DESDIS", "BALCO_TCE", 2), QStringLiteral("3.3.90.30"));
    EXPECT_EQ(coluna("RECDIS", "COD_TCE", 1), QStringLiteral("11120101"));
    EXPECT_EQ(coluna("RECDIS", "COD_TCE", 2), QStringLiteral("17180121"));
    EXPECT_EQ(coluna("RECDIS", "BALCO_TCE", 1), QStringLiteral("<nulo>"));

    // A second start finds the codes in place and changes nothing.
    banco.execute("UPDATE RECDIS SET BALCO_TCE = '99999999' WHERE FICHA = 1");
    CorrigeDadosIniciais(conexao);
    EXPECT_EQ(coluna("RECDIS", "COD_TCE", 1), QStringLiteral("11120101"));
    EXPECT_EQ(coluna("RECDIS", "BALCO_TCE", 1), QStringLiteral("99999999"));
}

TEST_F(CorrecoesIniciais, AuthorisersWithAnEmptyUnitGetNoUnit)
{
    banco.insert("MORPA_AGENTEPOLITICO", {{"CODIGO", 1}, {"NOME", "MARIA"}, {"CPF", "1"}});
    banco.insert("MORPA_ORDENADOR", {{"CODIGO", 1}, {"CODIGO_AG", 1}, {"UNIDADE", ""}});
    banco.insert("MORPA_ORDENADOR", {{"CODIGO", 2}, {"CODIGO_AG", 1}, {"UNIDADE", "020100"}});
    db::Connection conexao = banco.connect();
    CorrigeDadosIniciais(conexao);
    EXPECT_TRUE(banco.scalar("SELECT UNIDADE FROM MORPA_ORDENADOR WHERE CODIGO = 1").isNull());
    EXPECT_EQ(banco.scalar("SELECT UNIDADE FROM MORPA_ORDENADOR WHERE CODIGO = 2").toString(),
              QStringLiteral("020100"));
}

TEST_F(CorrecoesIniciais, AnOlderDatabaseGetsNoFixAtAll)
{
    banco.insert("MORPA_AGENTEPOLITICO", {{"CODIGO", 1}, {"NOME", "MARIA"}, {"CPF", "1"}});
    banco.insert("MORPA_ORDENADOR", {{"CODIGO", 1}, {"CODIGO_AG", 1}, {"UNIDADE", ""}});
    ficha("DESDIS", 1, Value(), "3.3.90.30");
    // A database from before the revenue fichas had their new column.
    banco.execute("ALTER TABLE RECDIS DROP COD_TCE");

    db::Connection conexao = banco.connect();
    EXPECT_THROW(CorrigeDadosIniciais(conexao), db::Error);
    EXPECT_EQ(banco.scalar("SELECT UNIDADE FROM MORPA_ORDENADOR WHERE CODIGO = 1").toString(),
              QString());
    EXPECT_FALSE(banco.scalar("SELECT UNIDADE FROM MORPA_ORDENADOR WHERE CODIGO = 1").isNull());
    EXPECT_EQ(coluna("DESDIS", "BALCO_TCE", 1), QStringLiteral("3.3.90.30"));
}

} // namespace
} // namespace velta::test
