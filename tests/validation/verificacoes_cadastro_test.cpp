/*
 * Builds TVerificacoesCadastro over a database made from the accounting script and checks what it
 * takes from the client table CADCLI: state, year, CNPJ, the entity filter and the funding-source
 * rules that depend on them. The fixture empties that table, a test fills it through cliente and
 * then calls cria. Rows must be in place before cria, because the constructor already counts the
 * clients and can refuse them. The entity number, -1 when none is given, ends up in the session
 * context and in the filter text.
 */
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "support/test_database.h"
#include "validation/verificacoes_cadastro.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

using test::TestDatabase;

class Verificacoes : public ::testing::Test
{
protected:
    Verificacoes() : contabil(TestDatabase::fromScript(QStringLiteral("db/accounting.sql")))
    {
        contabil.execute(QStringLiteral("DELETE FROM CADCLI"));
    }

    // A null cgc becomes SQL NULL rather than empty text, and without db the DB column is NULL
    // too, as in a database that serves one entity.
    void cliente(const char* est, const char* mexer, const char* cgc, Value db = {})
    {
        contabil.insert(QStringLiteral("CADCLI"),
                        {{QStringLiteral("EST"), Value(est)},
                         {QStringLiteral("MEXER"), Value(mexer)},
                         {QStringLiteral("CGC"), cgc ? Value(cgc) : Value()},
                         {QStringLiteral("PCASP"), Value("S")},
                         {QStringLiteral("DB"), db}});
    }

    ConfiguracaoVerificacoes configuracao(const QString& cnpjExcecaoMG = {}) const
    {
        ConfiguracaoVerificacoes c;
        c.acesso = contabil.params();
        c.cnpjExcecaoMG = cnpjExcecaoMG;
        return c;
    }

    // Construction has to succeed although nothing opens the PCASP path. The object is new at each
    // call, so it works on the rows as they stand then.
    std::unique_ptr<TVerificacoesCadastro> cria(int db = -1, const QString& cnpjExcecaoMG = {})
    {
        return std::make_unique<TVerificacoesCadastro>(QString(), contabil.params().database,
                                                       QStringLiteral("/nao/aberto/TCE_PCASP.FDB"),
                                                       false, db, configuracao(cnpjExcecaoMG));
    }

    // USER_SESSION variables belong to one connection in Firebird, so the query has to run on the
    // object's own connection; contabil would not see the value.
    static QString contextoDB(TVerificacoesCadastro& v)
    {
        db::Transaction t(v.Conexao());
        return t
            .scalar(
                QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"))
            .toString();
    }

    TestDatabase contabil;
};

TEST_F(Verificacoes, SingleEntityDatabaseReadsTheClientWithoutFilter)
{
    // The state goes in as rr and is expected back as RR, so it is turned to upper case on the
    // way.
    cliente("rr", "2023", "12345678/0001-95");
    const auto v = cria();
    EXPECT_EQ(contextoDB(*v), QStringLiteral("-1"));
    EXPECT_EQ(v->UF(), QStringLiteral("RR"));
    EXPECT_EQ(v->Mexer(), QStringLiteral("2023"));
    EXPECT_EQ(v->CGC(), QStringLiteral("12345678/0001-95"));
    EXPECT_EQ(v->PCASP(), QStringLiteral("S"));
    EXPECT_EQ(v->RetornaFiltroDB(QString(), QStringLiteral("WHERE")), QString());
    EXPECT_EQ(v->RetornaFiltroDB(QStringLiteral("A"), QStringLiteral("AND")), QString());
    EXPECT_EQ(v->Erros(), QString());
    // The reference connection is prepared, not opened.
    EXPECT_FALSE(v->ConexaoPCASP().isOpen());
    EXPECT_FALSE(v->ConexaoAnt().isOpen());
}

TEST_F(Verificacoes, RefusesTwoClientsWithoutAnEntityNumber)
{
    cliente("RR", "2023", "12345678/0001-95");
    cliente("RR", "2023", "98765432/0001-10");
    try {
        cria();
        FAIL() << "two clients were accepted";
    } catch (const ErroVerificacoes& erro) {
        EXPECT_EQ(erro.mensagem(),
                  QStringLiteral("Necessário informar o DB no construtor da classe "
                                 "“TVerificacoesCadastro” do Projeto!"));
    }
}

TEST_F(Verificacoes, ClientWithoutCnpjIsNotCountedAndTheFirstRowIsRead)
{
    cliente("RR", "2022", "12345678/0001-95");
    // Two rows, but only one has a CNPJ, so the count stays at one and cria does not refuse. The
    // expected RR and 2022 belong to the row inserted first.
    cliente("SP", "2023", nullptr);
    const auto v = cria();
    EXPECT_EQ(v->UF(), QStringLiteral("RR"));
    EXPECT_EQ(v->Mexer(), QStringLiteral("2022"));
}

TEST_F(Verificacoes, EntityNumberZeroIsARealEntity)
{
    // Entity 5 goes in first, so a read that ignored the filter could return SP and 2021. Zero
    // must not be taken for the -1 that means no entity.
    cliente("SP", "2021", "11111111/0001-11", Value(5));
    cliente("RR", "2023", "12345678/0001-95", Value(0));
    const auto v = cria(0);
    EXPECT_EQ(contextoDB(*v), QStringLiteral("0"));
    EXPECT_EQ(v->RetornaFiltroDB(QString(), QStringLiteral("WHERE")),
              QStringLiteral("  WHERE DB = 0 "));
    EXPECT_EQ(v->UF(), QStringLiteral("RR"));
    EXPECT_EQ(v->Mexer(), QStringLiteral("2023"));
}

TEST_F(Verificacoes, FundingSourcePartsOfTheClient)
{
    cliente("RR", "2023", "12345678/0001-95");
    const auto v = cria();
    EXPECT_TRUE(v->VALIDA_GRUPO_FR(QStringLiteral("502")));
    EXPECT_FALSE(v->VALIDA_GRUPO_FR(QStringLiteral("")));
    QString motivo;
    EXPECT_FALSE(v->VALIDA_GRUPO_FR(QStringLiteral("A01"), &motivo));
    EXPECT_EQ(motivo, QStringLiteral("'A01' não é um valor inteiro válido"));
    EXPECT_TRUE(v->VALIDA_IDUSO_FR(QStringLiteral("9")));
    EXPECT_TRUE(v->VALIDA_CODIGO_FR(QStringLiteral("3210")));
    EXPECT_FALSE(v->VALIDA_CODIGO_FR(QStringLiteral("0")));
    EXPECT_TRUE(v->VALIDA_FONRO_FR(QStringLiteral("A")));
}

TEST_F(Verificacoes, ClientTableWithoutTheEntityLeavesTheValuesEmpty)
{
    // An empty table is no reason to refuse, unlike two clients: the object is built and its
    // values stay empty.
    const auto v = cria();
    EXPECT_EQ(v->UF(), QString());
    EXPECT_EQ(v->Mexer(), QString());
    // No state: no rules, every part accepted.
    EXPECT_TRUE(v->VALIDA_GRUPO_FR(QStringLiteral("999")));
}

TEST_F(Verificacoes, RrClientWithoutAYearRefusesInsteadOfRaising)
{
    cliente("RR", "", "12345678/0001-95");
    const auto v = cria();
    QString motivo;
    EXPECT_FALSE(v->VALIDA_GRUPO_FR(QStringLiteral("500"), &motivo));
    EXPECT_FALSE(motivo.isEmpty());
}

TEST_F(Verificacoes, EntityExceptionOfMinasGerais)
{
    const QString cnpj = QStringLiteral("18715383/0001-40");
    cliente("MG", "2017", "18715383/0001-40");
    EXPECT_TRUE(cria(-1, cnpj)->Verifica_EntidadeExcecaoMG());
    EXPECT_FALSE(cria(-1, QString())->Verifica_EntidadeExcecaoMG());
    EXPECT_FALSE(cria(-1, QStringLiteral("18715383/0001-41"))->Verifica_EntidadeExcecaoMG());
    // The year decides here: with the same CNPJ, 2017 and 2016 are accepted and 2018 is not. The
    // state becomes RR in this step and stays so for the 2016 case.
    contabil.execute(QStringLiteral("UPDATE CADCLI SET MEXER = '2018', EST = 'RR'"));
    EXPECT_FALSE(cria(-1, cnpj)->Verifica_EntidadeExcecaoMG());
    contabil.execute(QStringLiteral("UPDATE CADCLI SET MEXER = '2016'"));
    // The state is not looked at.
    EXPECT_TRUE(cria(-1, cnpj)->Verifica_EntidadeExcecaoMG());
}

TEST_F(Verificacoes, MissingDatabaseRaisesTheDatabaseError)
{
    // The error has to come out of the constructor itself, which already needs the database.
    EXPECT_THROW(TVerificacoesCadastro(QString(), contabil.params().database + QStringLiteral(".x"),
                                       QString(), false, -1, configuracao()),
                 db::Error);
}

} // namespace
} // namespace velta
