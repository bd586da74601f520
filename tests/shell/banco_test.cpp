#include "platform/db/error.h"
#include "shell/banco.h"
#include "shell/suite.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velta::test {
namespace {

// A suite installation in a temporary folder: KOVA.INI in the program's
// folder and the year folders under KOVA_8, local or reached through the
// test server.
class TestaConexao : public DbTargetTest
{
protected:
    void SetUp() override
    {
        DbTargetTest::SetUp();
        if (IsSkipped())
            return;
        DefinePastaPrograma(m_programa.path());
        m_base = m_dados.path() + QStringLiteral("/KOVA_8/");
        QByteArray chaves = "Ano=2023\r\nDLL=fbclient.dll\r\nSO_Servidor=LINUX\r\n"
                            "Caminho_Base_Dados=" +
                            m_base.toUtf8() + "\r\n";
        if (GetParam() == DbTarget::Server)
            chaves += "Servidor=" + testServer()->address.toUtf8() + "\r\n";
        QFile ini(m_programa.filePath(QStringLiteral("KOVA.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[KOVA]\r\n" + chaves);
    }
    void TearDown() override { DefinePastaPrograma(QString()); }

    void criaBanco(const QString& relativo)
    {
        const QString arquivo = m_base + relativo;
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        db::Connection c(TestDatabase::paramsFor(arquivo, GetParam()));
        c.create();
        c.close();
    }

    db::ConnectionParams login() const
    {
        db::ConnectionParams p = TestDatabase::paramsFor(QString(), GetParam());
        p.user = QString::fromLatin1(kSchemaOwner);
        if (GetParam() == DbTarget::Server) {
            p.user = testServer()->user;
            p.password = testServer()->password;
        }
        return p;
    }

    QTemporaryDir m_programa, m_dados;
    QString m_base;
};

TEST_P(TestaConexao, FindsTheDatabaseOfEachFolderCode)
{
    criaBanco(QStringLiteral("ARQ2023/KOVA2023.FDB"));
    criaBanco(QStringLiteral("GRENDA/TCE_PCASP.FDB"));
    criaBanco(QStringLiteral("ARQ2022/KOVA2022.FDB"));

    EXPECT_TRUE(TestaConexaoBanco(QStringLiteral("KOVA2023.FDB"), QStringLiteral("D"), login()));
    EXPECT_TRUE(TestaConexaoBanco(QStringLiteral("TCE_PCASP.FDB"), QStringLiteral("TD"), login()));
    EXPECT_TRUE(TestaConexaoBanco(QStringLiteral("KOVA2022.FDB"), QStringLiteral("DA"), login()));
    EXPECT_TRUE(TestaConexaoBanco(QStringLiteral("KOVA2023.FDB"), QStringLiteral("B"), login()));
}

TEST_P(TestaConexao, AnswersFalseWithoutRaising)
{
    criaBanco(QStringLiteral("ARQ2023/KOVA2023.FDB"));
    EXPECT_FALSE(TestaConexaoBanco(QStringLiteral("KOVA2024.FDB"), QStringLiteral("D"), login()));
    EXPECT_FALSE(TestaConexaoBanco(QStringLiteral("KOVA2023.FDB"), QStringLiteral("DA"), login()));

    QFile lixo(m_base + QStringLiteral("ARQ2023/LIXO.FDB"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto não é um banco de dados");
    lixo.close();
    EXPECT_FALSE(TestaConexaoBanco(QStringLiteral("LIXO.FDB"), QStringLiteral("D"), login()));
}

INSTANTIATE_TEST_SUITE_P(Alvos, TestaConexao, VELTA_DB_TARGETS);

TEST(BibliotecaCliente, WindowsNamesStandForTheSystemLibrary)
{
    EXPECT_EQ(BibliotecaCliente(QStringLiteral("fbclient.dll")), QString());
    EXPECT_EQ(BibliotecaCliente(QStringLiteral("GDS32.DLL")), QString());
    EXPECT_EQ(BibliotecaCliente(QString()), QString());
    EXPECT_EQ(BibliotecaCliente(QStringLiteral(" /opt/firebird/lib/libfbclient.so ")),
              QStringLiteral("/opt/firebird/lib/libfbclient.so"));
}

class NovoAdiantamento : public DbTargetTest
{
};

TEST_P(NovoAdiantamento, IsOnOnlyForExactlyS)
{
    const struct
    {
        const char* valor;
        bool usa;
    } casos[] = {{"'S'", true}, {"'N'", false}, {"'s'", false}, {"NULL", false}, {"'SIM'", false}};
    for (const auto& c : casos) {
        TestDatabase banco = TestDatabase::fromScriptText(
            QStringLiteral("CREATE VIEW GETNOVOADIANTAMENTO (VALOR) AS "
                           "SELECT CAST(%1 AS VARCHAR(3)) FROM RDB$DATABASE;")
                .arg(QString::fromLatin1(c.valor)),
            GetParam());
        db::Connection conexao(banco.params());
        EXPECT_EQ(UsaNovoAdiantamento(conexao), c.usa) << c.valor;
    }
}

TEST_P(NovoAdiantamento, ADatabaseWithoutItRaises)
{
    TestDatabase banco = TestDatabase::empty(GetParam());
    db::Connection conexao = banco.connect();
    EXPECT_THROW(UsaNovoAdiantamento(conexao), db::Error);
}

INSTANTIATE_TEST_SUITE_P(Alvos, NovoAdiantamento, VELTA_DB_TARGETS);

} // namespace
} // namespace velta::test
