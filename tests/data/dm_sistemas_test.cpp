/*
 * Tests which state's audit system the module recognises for a client, and the SQL it builds for
 * the current-account types of the AUDESP system. The client's state comes from the CADCLI table,
 * so the tests change it by SQL and close the client dataset to have it read again. The recognised
 * system name and the year of the trial balance are globals, set by the tests before the calls
 * that depend on them. The SQL is compared as exact text and in most cases also run against the
 * test schema.
 */
#include "instalacao.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "shell/erros.h"

#include <gtest/gtest.h>

namespace velta::test {
namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

using Predicado = bool (Tdm::*)();

// Ties a predicate to the state it answers for and to the text it leaves in vSistemaTCE.
struct Sistema
{
    Predicado predicado;
    const char* uf;
    const char* nome;
};

// Names repeat: SAGRES stands for PE, PI and PB, ECONTAS for PA and AM. An entry is therefore
// identified by its address in the test, not by its name.
const Sistema kSistemas[] = {
    {&Tdm::SistemaAUDESP_SP, "SP", "AUDESP"},   {&Tdm::SistemaSIGAP_RO, "RO", "SIGAP"},
    {&Tdm::SistemaSIGA_BA, "BA", "SIGA"},       {&Tdm::SistemaSIMAM_PR, "PR", "SIM-AM"},
    {&Tdm::SistemaSICAP_TO, "TO", "SICAP-TO"},  {&Tdm::SistemaSAGRES_PE, "PE", "SAGRES"},
    {&Tdm::SistemaSIAPC_RS, "RS", "SIAPC"},     {&Tdm::SistemaECONTAS_PA, "PA", "ECONTAS"},
    {&Tdm::SistemaECONTAS_AM, "AM", "ECONTAS"}, {&Tdm::SistemaSICAP_AL, "AL", "SICAP"},
    {&Tdm::SistemaAPLIC_MT, "MT", "APLIC"},     {&Tdm::SistemaSAGRES_PI, "PI", "SAGRES"},
    {&Tdm::SistemaSAGRES_PB, "PB", "SAGRES"},   {&Tdm::SistemaTCE_RR, "RR", "TCE/RR"},
};

using Sistemas = ComDm;

// Asks all 14 predicates for each of the 14 states, 196 pairs, of which only the 14 matching ones
// may answer true.
TEST_F(Sistemas, EachPredicateAnswersForItsStateAndNamesItsSystem)
{
    for (const Sistema& alvo : kSistemas) {
        instalacao.executa(QStringLiteral("UPDATE CADCLI SET EST = ?"),
                           {QString::fromLatin1(alvo.uf)});
        // Without closing, the dataset would go on answering with the state of the previous turn.
        dm->qrCliente.close();
        for (const Sistema& outro : kSistemas) {
            // Set anew before each call, so a predicate that answers false but still writes the
            // name is noticed.
            vSistemaTCE = QStringLiteral("antes");
            const bool resposta = ((*dm).*outro.predicado)();
            const bool mesmo = &outro == &alvo;
            EXPECT_EQ(resposta, mesmo) << alvo.uf << " asked as " << outro.uf;
            EXPECT_EQ(s(vSistemaTCE), mesmo ? alvo.nome : "antes")
                << alvo.uf << " asked as " << outro.uf;
        }
    }
    // The client record and the shell's rules service carry no state here.
    instalacao.executa(QStringLiteral("UPDATE CADCLI SET EST = 'RJ'"));
    dm->qrCliente.close();
    vSistemaTCE = QStringLiteral("antes");
    EXPECT_FALSE(dm->SistemaSIGFIS_RJ());
    EXPECT_FALSE(dm->SistemaMCASP());
    EXPECT_EQ(s(vSistemaTCE), "antes");
}

TEST_F(Sistemas, AClientOfZodevorGetsNoAudespQuery)
{
    // The year is late enough for AUDESP, so the empty statements below come from the client's
    // state, which the next line confirms to be RR.
    vAnoBalancete = QStringLiteral("2023");
    EXPECT_TRUE(dm->SistemaTCE_RR());
    for (int tipo = 1; tipo <= 35; ++tipo) {
        // Starts with a text, so the empty result shows that the call clears the output instead of
        // leaving it alone.
        QString sql = QStringLiteral("antes");
        dm->RETORNA_SQL_CONTA_CORRENTE(QStringLiteral("(%1)").arg(tipo), QString(), true, sql,
                                       QString(), false, QString());
        EXPECT_EQ(s(sql), "") << tipo;
    }
}

// The part shared by the expected statements. It begins with a comma because it follows the column
// list, and its spaces count, since the comparison is exact.
const QString kSomas = QStringLiteral(
    ",CAST(SUM(CONDIA_TCE.DEBIT) AS NUMERIC(14,2)) DEBIT,CAST(SUM(CONDIA_TCE.CREDI) AS "
    "NUMERIC(14,2)) "
    "CREDI,CAST(SUM(CONDIA_TCE.DEBIT-CONDIA_TCE.CREDI) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE "
    "INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO=CONDIA_TCE.BALCO INNER JOIN TABEMPRESA C ON "
    "C.EMPRESA = CONDIA_TCE.UG ");
// Expected only when naoZerados is true: a group with 100 debit and 100 credit nets to 0 and is
// dropped.
const QString kNaoZerados = QStringLiteral(
    " HAVING CAST(SUM(CONDIA_TCE.DEBIT)-SUM(CONDIA_TCE.CREDI) AS NUMERIC(14,2)) <>0 ");

// Builds its own installation with a client of SP, which has to exist before the module is created
// and connects.
class Audesp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instalacao.cliente(QStringLiteral("SP"));
        instalacao.executa(
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'P')"));
        dm = std::make_unique<Tdm>(teste.opcoes());
        // 2010 is the first year that gives a statement; the first test moves it back by one to
        // get none.
        vAnoBalancete = QStringLiteral("2010");
    }

    // Puts the specification first and defaults the rest, so a test states only the filters it is
    // about. Note that naoZerados is on unless switched off, and brings the HAVING clause with it.
    QString monta(const QString& especificacao, bool naoZerados = true, const QString& ug = {},
                  bool restringe = false, const QString& conta = {}, const QString& condicao = {})
    {
        QString sql;
        dm->RETORNA_SQL_CONTA_CORRENTE(especificacao, conta, naoZerados, sql, ug, restringe,
                                       condicao);
        return sql;
    }

    // The statement is one the engine accepts on the schema.
    void executavel(const QString& sql)
    {
        db::Connection c = instalacao.conecta();
        db::Transaction t(c, {db::Isolation::ReadCommitted, true});
        db::ResultSet rs = t.query(sql);
        // Fetches to the end, because an error in evaluating a row may show up only when that row
        // is read.
        while (rs.next()) {
        }
    }

    void lancamento(int sequencia, const char* conta, const char* debito, const char* credito)
    {
        instalacao.executa(
            QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, IE, BALCO, DEBIT, "
                           "CREDI) VALUES (?, 1, 1, ?, ?, ?)"),
            {sequencia, QString::fromLatin1(conta), Currency::parse(debito).value(),
             Currency::parse(credito).value()});
    }

    Instalacao instalacao;
    DmDeTeste teste;
    // Declared last so that it is destroyed first, while the installation and the test options are
    // still there.
    std::unique_ptr<Tdm> dm;
};

TEST_F(Audesp, TheYearMustBeAfter2009)
{
    vAnoBalancete = QStringLiteral("2009");
    EXPECT_EQ(s(monta(QStringLiteral("(14)"))), "");
}

TEST_F(Audesp, ATypeGroupsByItsDetailColumns)
{
    // The same list serves SELECT and GROUP BY, as each plain column must be grouped. It starts
    // with a space that the expected text needs.
    const QString G = QStringLiteral(" CONDIA_TCE.UG ,CONDIA_TCE.BALCO,CONDIA_TCE.UO,CONDIA_TCE.UE,"
                                     "CONDIA_TCE.DATA_XML,CONDIA_TCE.ANO_DOC,CONDIA_TCE.NDOC");
    const QString sql = monta(QStringLiteral("(14)"));
    EXPECT_EQ(s(sql), s(QStringLiteral("SELECT ") + G + kSomas +
                        QStringLiteral(" WHERE CONPLA_TCE.ESPECIFIC LIKE '%(14)%' GROUP BY ") + G +
                        kNaoZerados));
    executavel(sql);

    // A type without columns groups by the entity alone.
    EXPECT_EQ(
        s(monta(QStringLiteral("(13)"), false)),
        s(QStringLiteral("SELECT  CONDIA_TCE.UG ") + kSomas +
          QStringLiteral(" WHERE CONPLA_TCE.ESPECIFIC LIKE '%(13)%' GROUP BY  CONDIA_TCE.UG ")));
}

TEST_F(Audesp, TheStatementOfEveryTypeRunsOnTheSchema)
{
    for (int tipo = 1; tipo <= 35; ++tipo) {
        // The number is followed by words, as in a full specification, so the type has to be taken
        // from the parentheses.
        const QString sql = monta(QStringLiteral("(%1) CONTA CORRENTE").arg(tipo));
        ASSERT_FALSE(sql.isEmpty()) << tipo;
        // Catching the error here reports each type that fails, instead of ending the loop at the
        // first.
        try {
            executavel(sql);
        } catch (const db::Error& e) {
            ADD_FAILURE() << "type " << tipo << ": " << e.message().toStdString();
        }
    }
}

TEST_F(Audesp, TheEntityConditionAndTheConsolidatedClient)
{
    instalacao.executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 5"));
    // The conditions are expected in a fixed order: the caller's own, the type, the account, then
    // the entity. Entity 1 appears both in the direct comparison and in the list, which holds only
    // 1 here.
    const QString sql = monta(QStringLiteral("(4)"), false, QStringLiteral("1"), false,
                              QStringLiteral("1.1.1"), QStringLiteral("CONDIA_TCE.IE < 32"));
    EXPECT_EQ(
        s(sql),
        s(QStringLiteral("SELECT  CONDIA_TCE.UG ,CONDIA_TCE.BALCO,CONDIA_TCE.CODRE") + kSomas +
          QStringLiteral(" WHERE CONDIA_TCE.IE < 32 AND CONPLA_TCE.ESPECIFIC LIKE '%(4)%' AND "
                         "CONDIA_TCE.BALCO='1.1.1' AND ( CONDIA_TCE.UG=1 OR CONDIA_TCE.UG IN "
                         "(1)) GROUP BY  CONDIA_TCE.UG ,CONDIA_TCE.BALCO,CONDIA_TCE.CODRE")));
    executavel(sql);
    // The entity goes into the SQL as a number, so a text that does not convert raises an error
    // instead of becoming part of the statement.
    EXPECT_THROW(monta(QStringLiteral("(4)"), false, QStringLiteral("1) OR (1=1")), ErroConversao);

    // For this client the entity column becomes a subquery on CADCLI and leaves the GROUP BY, so
    // the sums run across entities.
    instalacao.executa(QStringLiteral("UPDATE CADCLI SET ADP_TIPOBALANC = 'G'"));
    dm->qrCliente.close();
    EXPECT_EQ(s(monta(QStringLiteral("(4)"), false)),
              s(QStringLiteral("SELECT  (SELECT CADCLI.EMPRESA FROM CADCLI) AS UG,CONDIA_TCE.BALCO,"
                               "CONDIA_TCE.CODRE") +
                kSomas +
                QStringLiteral(" WHERE CONPLA_TCE.ESPECIFIC LIKE '%(4)%' GROUP BY  "
                               "CONDIA_TCE.BALCO,CONDIA_TCE.CODRE")));
}

TEST_F(Audesp, RestrictedToTheAccountsWithAZeroBalance)
{
    // With no account to list, '0' fills the IN list, because an empty list would not be valid
    // SQL.
    const QString semConta = monta(QStringLiteral("(3)"), false, QString(), true);
    EXPECT_NE(semConta.indexOf(
                  QStringLiteral(" WHERE CONPLA_TCE.BALCO IN ('0')  AND CONPLA_TCE.ESPECIFIC")),
              -1)
        << s(semConta);
    executavel(semConta);

    for (const char* conta : {"2.1.1", "2.1.2"})
        instalacao.executa(
            QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, GRUPO, ESPECIFIC) VALUES (?, "
                           "'P', '(3) FORNECEDORES')"),
            {QString::fromLatin1(conta)});
    // Account 2.1.1 nets to 100 - 100 = 0 and is listed; 2.1.2 nets to 50 and stays out.
    lancamento(1, "2.1.1", "100", "0");
    lancamento(2, "2.1.1", "0", "100");
    lancamento(3, "2.1.2", "50", "0");
    const QString zerada = monta(QStringLiteral("(3)"), false, QString(), true);
    EXPECT_NE(zerada.indexOf(QStringLiteral(" WHERE CONPLA_TCE.BALCO IN ('2.1.1')  AND ")), -1)
        << s(zerada);
    executavel(zerada);
}

} // namespace
} // namespace velta::test
