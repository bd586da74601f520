/*
 * Checks that the database login is put together from three sources in order: environment, suite
 * ini, built-in default. The fixture points the program folder at a temporary directory, ini()
 * writes KOVA.INI there, and LoginBanco() or ParametrosBanco() is then called and its result
 * compared. The folder and the environment are process-wide, so the fixture clears both.
 */
#include "shell/acesso_banco.h"
#include "shell/suite.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace velta {
namespace {

// The login settings come from the environment first, then from the suite
// ini, then from their defaults; the password has no default.
class LoginDoBanco : public ::testing::Test
{
protected:
    LoginDoBanco() { DefinePastaPrograma(programa.path()); }
    ~LoginDoBanco() override
    {
        // A variable left set would win over the ini of the next test.
        for (const char* v : {"VELTA_FB_USUARIO", "VELTA_FB_SENHA", "VELTA_FB_PAPEL"})
            qunsetenv(v);
        DefinePastaPrograma(QString());
    }

    void ini(const QByteArray& linhas)
    {
        QFile f(programa.filePath(QStringLiteral("KOVA.INI")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[KOVA]\r\n" + linhas);
    }

    QTemporaryDir programa;
};

TEST_F(LoginDoBanco, DefaultsToTheSchemaOwnerWithoutAPassword)
{
    ini("Ano=2023\r\n");
    const db::ConnectionParams p = LoginBanco();
    EXPECT_EQ(p.user.toStdString(), "DRVKOVA8");
    EXPECT_TRUE(p.password.isEmpty());
    EXPECT_EQ(p.role.toStdString(), "RoleName");
    EXPECT_EQ(p.charset, db::Charset::Win1252);
}

TEST_F(LoginDoBanco, TheIniAndThenTheEnvironmentDecide)
{
    ini("Usuario_Banco=OUTRO\r\nSenha_Banco=daini\r\nPapel_Banco=LEITOR\r\nDLL=gds32.dll\r\n");
    db::ConnectionParams p = ParametrosBanco(QStringLiteral("/dados/KOVA2023.FDB"));
    EXPECT_EQ(p.user.toStdString(), "OUTRO");
    EXPECT_EQ(p.password.toStdString(), "daini");
    EXPECT_EQ(p.role.toStdString(), "LEITOR");
    EXPECT_EQ(p.database.toStdString(), "/dados/KOVA2023.FDB");
    // The DLL line of the ini is not taken up as the client library.
    EXPECT_TRUE(p.clientLibrary.isEmpty());
    // What identifies the connection in a message never holds the password.
    EXPECT_EQ(p.describe().indexOf(QStringLiteral("daini")), -1);

    // VELTA_FB_PAPEL stays unset, so the role still comes from the ini while the other two change.
    qputenv("VELTA_FB_SENHA", "doambiente");
    qputenv("VELTA_FB_USUARIO", "TERCEIRO");
    p = LoginBanco();
    EXPECT_EQ(p.user.toStdString(), "TERCEIRO");
    EXPECT_EQ(p.password.toStdString(), "doambiente");
    EXPECT_EQ(p.role.toStdString(), "LEITOR");
}

} // namespace
} // namespace velta
