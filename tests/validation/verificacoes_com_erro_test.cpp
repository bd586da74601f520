/*
 * Runs VERIFICACOES_COM_ERRO over two database files, the current year's and the previous one's,
 * and compares the returned lines with a fixed report. The fixture plants the faulty rows; cria
 * names only the current file, and the previous one is found from its path by the rule that the
 * CaminhoBaseAnterior test covers. The report has two blocks, kAntesDaCorrecao and kDivergencias,
 * with the correction of extra commitments running between them. That correction changes data and
 * marks CADCLI.CORR_EXTRA, so the tests read the file again afterwards.
 */
#include "platform/db/transaction.h"
#include "support/test_database.h"
#include "validation/verificacoes_cadastro.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velta {
namespace {

using test::TestDatabase;

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// The year changes in the file name, and in the folder directly above it when that folder is ARQ
// plus the year, in either letter case. So /dados/ARQ2023/KOVA2023.FDB changes twice, while
// /2023/dados/KOVA2023.FDB keeps its first folder and changes only in the file name.
TEST(CaminhoBaseAnterior, OnlyTheFileAndItsYearFolderChange)
{
    const struct
    {
        const char* atual;
        const char* anterior;
    } casos[] = {
        {"/dados/ARQ2023/KOVA2023.FDB", "/dados/ARQ2022/KOVA2022.FDB"},
        {"/home/joao2023/ARQ2023/KOVA2023.FDB", "/home/joao2023/ARQ2022/KOVA2022.FDB"},
        {"/home/joao2023/KOVA2023.FDB", "/home/joao2023/KOVA2022.FDB"},
        {"/2023/dados/KOVA2023.FDB", "/2023/dados/KOVA2022.FDB"},
        {"/dados/arq2023/kova2023.fdb", "/dados/arq2022/kova2022.fdb"},
        {"servidor:/ARQ2023/KOVA2023.FDB", "servidor:/ARQ2022/KOVA2022.FDB"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TVerificacoesCadastro::CaminhoBaseAnterior(s(c.atual), 2023), s(c.anterior));
}

// The exercise's database in ARQ2023 and the previous one in ARQ2022, both
// from the schema script, with rows that trigger every check.
class ConsistenciaBanco : public ::testing::Test
{
protected:
    ConsistenciaBanco()
    {
        atual = copia(QStringLiteral("ARQ2023/KOVA2023.FDB"));
        anterior = copia(QStringLiteral("ARQ2022/KOVA2022.FDB"));
        executa(atual, "DELETE FROM CADCLI");
        // The year 2023 is the yardstick for the dates below: 2022-12-31 and 2024-01-02 fall
        // outside it. CORR_EXTRA is not set, so the correction has yet to run.
        executa(atual, "INSERT INTO CADCLI (EST, MEXER, CGC, PCASP) VALUES ('RR', '2023', "
                       "'1/0001-00', 'S')");
        // Ficha 1 serves several checks. Its balance of -1234.5 is reported as -1.234,500, its
        // EXTRA 'N' makes it a budget ficha, and its FONINDUSO 1 disagrees with the 2 in DESORC.
        executa(atual, "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, SATUA, FONINDUSO) VALUES (1, 1, "
                       "'N', -1234.5, '1')");
        executa(atual, "INSERT INTO DESORC (FICHA, EMPRESA, FONINDUSO) VALUES (1, 1, '2')");
        // Liquidated above the commitment.
        executa(atual, "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, FICHA, DATAE, VADEM) VALUES (42, "
                       "'42', 'OR', 1, '2023-03-01', 100)");
        // Committed 100, liquidated 150, nothing paid: the report line of commitment 42 shows 100
        // to pay, 150 processed and 100 - 150 = -50 not processed.
        executa(atual, "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAL, VALIQ) VALUES (42, 1, "
                       "'2023-03-02', 150)");
        executa(atual, "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, FICHA, DATAE, VADEM) VALUES (43, "
                       "'43', 'OR', 1, '2024-01-02', 1234.5)");
        executa(atual, "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, FICHA, DATAE, VADEM) VALUES (44, "
                       "'44', 'EX', 1, '2023-05-01', 0)");
        executa(atual, "INSERT INTO RECEIT (NLANC, DTLAN, VAREC) VALUES (5, '2022-12-31', 1)");
        // Marked 'S' in COMP with no commitment given for it. The report names it by ORDPGSEQ, 11,
        // and not by ORDPG.
        executa(atual, "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, COMP) VALUES (1, 11, 1, "
                       "'S')");
        executa(atual, "INSERT INTO RECTAB (CODRE) VALUES ('1.1')");
        executa(atual, "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, CONTR_VARIACAO, FONGRUPO, "
                       "VINCODIGO) VALUES (3, 1, '1.1', 'S', '500', '000')");
        // Against the RECDIS row, group 501 differs from 500 and code 001 from 000, the two
        // differences named for ficha 3.
        executa(atual, "INSERT INTO RECORC (FICHA, EMPRESA, CODRE, FONGRUPO, VINCODIGO) VALUES "
                       "(3, 1, '1.1', '501', '001')");
        // A commitment continuing one of the previous year's extra entry 60,
        // which now is entry 70 of ficha 8000.
        executa(atual, "INSERT INTO EXTRA (EXTRA, EMPRESA, EXTRA_ANT) VALUES (70, 1, 60)");
        executa(atual, "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, SATUA) VALUES "
                       "(8000, 1, 'S', 70, 0)");
        executa(atual, "INSERT INTO DESPES (PKEMP, NEMPG, TPEM, FICHA, DATAE, VADEM, PKEMPE) "
                       "VALUES (50, '50', 'EX', 8000, '2023-01-02', 0, 900)");
        // Puts commitment 50 on the wrong ficha, the state the correction has to undo. Being of
        // type EX on budget ficha 1, it is also listed beside commitment 44.
        executa(atual, "UPDATE DESPES SET FICHA = 1 WHERE PKEMP = 50");
        executa(anterior, "INSERT INTO EXTRA (EXTRA, EMPRESA) VALUES (60, 1)");
        executa(anterior, "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, BALCO) VALUES "
                          "(700, 1, 'S', 60, '2188')");
        // Closes the chain to the right ficha: PKEMPE 900 leads to this commitment, its ficha 700
        // to extra entry 60, EXTRA_ANT 60 to entry 70 of the current year, and that entry to ficha
        // 8000.
        executa(anterior, "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, VADEM, VAPAG, ANULA) VALUES "
                          "(900, '900', 700, 100, 0, 0)");
    }

    // Each copy starts from a freshly built script database. The folder is made first because
    // QFile::copy does not create it. The check is an EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    QString copia(const QString& relativo)
    {
        const QString destino = pasta.filePath(relativo);
        QDir().mkpath(QFileInfo(destino).absolutePath());
        TestDatabase banco = TestDatabase::fromScript(QStringLiteral("db/accounting.sql"));
        EXPECT_TRUE(QFile::copy(banco.filePath(), destino));
        return destino;
    }

    // Each statement has its own connection and transaction and is committed before the return, so
    // the object under test, which connects by itself, sees the change.
    static void executa(const QString& banco, const char* sql)
    {
        db::Connection c(TestDatabase::paramsFor(banco, test::DbTarget::Embedded));
        c.open();
        db::Transaction t(c);
        t.execute(QString::fromUtf8(sql));
        t.commit();
    }

    static Value valor(const QString& banco, const char* sql)
    {
        db::Connection c(TestDatabase::paramsFor(banco, test::DbTarget::Embedded));
        c.open();
        db::Transaction t(c);
        const Value v = t.scalar(QString::fromUtf8(sql));
        t.commit();
        return v;
    }

    std::unique_ptr<TVerificacoesCadastro> cria()
    {
        ConfiguracaoVerificacoes c;
        c.acesso = TestDatabase::paramsFor(atual, test::DbTarget::Embedded);
        return std::make_unique<TVerificacoesCadastro>(QString(), atual, QString(), false, -1, c);
    }

    QTemporaryDir pasta;
    QString atual;
    QString anterior;
};

// The order of these lines is part of what is tested, blank lines included. Commitment 50 is
// listed because its check runs while it is still on ficha 1. Formats differ between checks: the
// balance has three decimals and the other amounts two, and the liquidation line pads commitment
// 42 to 000042.
const QStringList kAntesDaCorrecao = {
    s("  ********************    URGENTE ***************************"),
    s("  As seguintes fichas de despesa estão com SALDOS DE DOTAÇÃO NEGATIVOS!!!"),
    s("  Providencie a correção da dotação através de decretos de suplementação ou com anulação "
      "de empenhos!!!"),
    s("  Esse erro só ocorre em casos que o banco de dados esta com problemas estruturais e com "
      "triggers de verificação de saldos desligadas ou com mal funcionamento!!!"),
    s("  O banco deve ser enviado ao suporte técnico ou Representação para correção e inspeção "
      "para verificar possível correção do problema!!!"),
    s("  Após corrigir os saldos o script 8943 deve ser executado novamente até que o banco "
      "possa ser enviado para correção !!!"),
    s("  ********************    URGENTE ***************************"),
    s("Ficha n.º 1 --- Entidade: 1 --SALDO DE DOTAÇÃO -1.234,500"),
    s("Inconsistência encontrada com o valor a pagar dos seguintes empenhos! Tire a situação do "
      "empenho e verifique a possível solução!"),
    s("EMPENHO:42 A PAGAR:100,00 A PAGAR PROCESSADO:150,00 A PAGAR NÃO PROCESSADO: -50,00"),
    s("Inconsistência encontrada com o valor Liquidado maior que o empenhado dos seguintes "
      "empenhos! Tire a situação do empenho e verifique a possível solução!"),
    s("ENTIDADE:1->   EMPENHO:000042/OR\r     EMPENHADO:100,00\r     LIQUIDADO:150,00\r\r"),
    s("Receita Numero 5 no dia 31/12/2022! Não podem haver receitas efetuadas fora do exercício! "
      "Altere a data ou zere a receita!"),
    QString(),
    s("ERRO:EXISTEM EMPENHOS COM DATA FORA DO EXERCÍCIO!"),
    s("SOLUÇÃO: Altere a data dos empenhos abaixo para o data correta ou zere o valor do "
      "empenho!"),
    s("Empenho Numero 43-OR no valor de 1.234,50 !"),
    QString(),
    QString(),
    QString(),
    QString(),
    s("Os seguintes empenhos estão classificadas com fichas Orçamentárias e com o Tipo do "
      "Empenho Extra-Orçamentário!!! "),
    s("Entre na tela de empenho e efetue a alteração ou reincorpore!!! "),
    s("Empenho n.º 44 - Entidade: 1"),
    s("Empenho n.º 50 - Entidade: 1"),
    s("As seguintes Ordens de Pagamento estão pagas e não constam os empenhos!!! "),
    s("Entre na Ordem de Pagamento (tecla F10) e efetue a correção!!! "),
    s("Ordem de Pagamento n.º 11 - Entidade: 1"),
    s("As seguintes Fichas de Receita estão com o Controle de Variação divergente do Orçamento "
      "com o Contas!!! "),
    s("Ficha n.º 3-1.1 --- Entidade: 1"),
};

const QStringList kDivergencias = {
    QString(),
    s("As seguintes Fichas da Despesa estão com informações divergentes no módulo contas e no "
      "módulo orçamento:"),
    s("Ficha 1: \"Identificador de Uso\" da Fonte de Recurso (IDUSO)."),
    QString(),
    s("As seguintes Fichas da Receita estão com informações divergentes no módulo contas e no "
      "módulo orçamento:"),
    s("Ficha 3: \"Grupo\" da Fonte de Recurso, \"Código\" do Código de Aplicação."),
};

std::string junta(const QStringList& l)
{
    return l.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ConsistenciaBanco, ChecksInOrderAndTheCorrectionFromThePreviousYear)
{
    const QStringList linhas = cria()->VERIFICACOES_COM_ERRO();
    EXPECT_EQ(junta(linhas), junta(kAntesDaCorrecao + kDivergencias));
    EXPECT_EQ(valor(atual, "SELECT FICHA FROM DESPES WHERE PKEMP = 50").toInt64(), 8000);
    // The 'C' marks the correction as done and keeps the next run from repeating it.
    EXPECT_EQ(valor(atual, "SELECT CORR_EXTRA FROM CADCLI").toString(), s("C"));
    // Once corrected, the correction does not run again.
    executa(atual, "UPDATE DESPES SET FICHA = 1 WHERE PKEMP = 50");
    cria()->VERIFICACOES_COM_ERRO();
    EXPECT_EQ(valor(atual, "SELECT FICHA FROM DESPES WHERE PKEMP = 50").toInt64(), 1);
}

TEST_F(ConsistenciaBanco, AFailedCorrectionIsRolledBackWholeAndTriedAgainNextTime)
{
    executa(atual, "CREATE EXCEPTION E_RECUSA 'recusado'");
    // Refuses only the move to ficha 8000, so the failure strikes inside the correction and leaves
    // the other checks alone.
    executa(atual, "CREATE TRIGGER T_RECUSA FOR DESPES BEFORE UPDATE AS BEGIN IF (NEW.FICHA = "
                   "8000) THEN EXCEPTION E_RECUSA; END");
    // The failure comes back as one line between the two blocks rather than as an exception, and
    // the later checks still run.
    const QStringList linhas = cria()->VERIFICACOES_COM_ERRO();
    EXPECT_EQ(junta(linhas),
              junta(kAntesDaCorrecao +
                    QStringList{s("*** ERRO ao efetuar a conferência dos empenhos extras ***")} +
                    kDivergencias));
    EXPECT_EQ(valor(atual, "SELECT FICHA FROM DESPES WHERE PKEMP = 50").toInt64(), 1);
    // Still NULL after the rollback, so the run that follows the removal of the trigger tries
    // again and succeeds.
    EXPECT_TRUE(valor(atual, "SELECT CORR_EXTRA FROM CADCLI").isNull());
    executa(atual, "DROP TRIGGER T_RECUSA");
    cria()->VERIFICACOES_COM_ERRO();
    EXPECT_EQ(valor(atual, "SELECT FICHA FROM DESPES WHERE PKEMP = 50").toInt64(), 8000);
}

TEST_F(ConsistenciaBanco, AMissingPreviousYearIsNamed)
{
    ASSERT_TRUE(QFile::remove(anterior));
    const QStringList linhas = cria()->VERIFICACOES_COM_ERRO();
    EXPECT_TRUE(linhas.contains(s("Banco de dados do exercício anterior não encontrado: ") +
                                QDir::toNativeSeparators(anterior)));
    // Without the previous year's file the right ficha cannot be traced, so the correction is not
    // marked as done.
    EXPECT_TRUE(valor(atual, "SELECT CORR_EXTRA FROM CADCLI").isNull());
}

} // namespace
} // namespace velta
