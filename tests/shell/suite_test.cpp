#include "imprime_qstring.h"
#include "shell/suite.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

using namespace velta;

namespace {

class Ambiente
{
public:
    explicit Ambiente(const char* nome) : m_nome(nome), m_tinha(qEnvironmentVariableIsSet(nome))
    {
        m_valor = qgetenv(nome);
    }
    ~Ambiente()
    {
        if (m_tinha)
            qputenv(m_nome, m_valor);
        else
            qunsetenv(m_nome);
    }

private:
    const char* m_nome;
    bool m_tinha;
    QByteArray m_valor;
};

void grava(const QString& arquivo, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

QByteArray le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LocalizaIniTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DefinePastaPrograma(m_programa.path());
        qputenv("APPDATA", m_appdata.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    void TearDown() override
    {
        DefinePastaPrograma(QString());
        DefineInstaladorTratadorExcecao(nullptr);
    }

    QString programa() const { return m_programa.path() + u'/'; }
    QString doUsuario() const { return m_appdata.path() + QStringLiteral("/Zanderil/KOVA_8/"); }

    Ambiente m_a{"APPDATA"}, m_x{"XDG_CONFIG_HOME"};
    QTemporaryDir m_programa, m_appdata, m_config;
};

TEST_F(LocalizaIniTest, WithoutTerminalServicesTheProgramFolder)
{
    for (const QByteArray& chave : {QByteArray(), QByteArray("TERMINAL_SERVICES=N\r\n"),
                                    QByteArray("TERMINAL_SERVICES=SIM\r\n")}) {
        grava(programa() + QStringLiteral("KOVA.INI"), "[KOVA]\r\n" + chave);
        grava(doUsuario() + QStringLiteral("KOVA.INI"), "[KOVA]\r\nAno=1999\r\n");
        EXPECT_EQ(LocalizaIni(QStringLiteral("KOVA.INI")), programa()) << chave.constData();
    }
}

TEST_F(LocalizaIniTest, TerminalServicesCopiesTheIniForTheUserOnce)
{
    grava(programa() + QStringLiteral("KOVA.INI"),
          "[KOVA]\r\nTERMINAL_SERVICES= S \r\nAno=2023\r\n");
    EXPECT_EQ(LocalizaIni(QStringLiteral("KOVA.INI")), doUsuario());
    EXPECT_EQ(le(doUsuario() + QStringLiteral("KOVA.INI")),
              le(programa() + QStringLiteral("KOVA.INI")));

    // Later starts keep the user's own copy.
    grava(doUsuario() + QStringLiteral("KOVA.INI"), "[KOVA]\r\nAno=2024\r\n");
    EXPECT_EQ(LocalizaIni(QStringLiteral("KOVA.INI")), doUsuario());
    EXPECT_EQ(le(doUsuario() + QStringLiteral("KOVA.INI")), QByteArray("[KOVA]\r\nAno=2024\r\n"));

    EXPECT_EQ(LocalizaIni(QStringLiteral("KOVA.INI"), true), doUsuario());
    EXPECT_EQ(le(doUsuario() + QStringLiteral("KOVA.INI")),
              le(programa() + QStringLiteral("KOVA.INI")));

    // Another ini of the program folder is copied the same way; one that
    // does not exist leaves the program folder.
    grava(programa() + QStringLiteral("parVELTA.ini"), "[TIRVO]\r\n");
    EXPECT_EQ(LocalizaIni(QStringLiteral("parVELTA.ini")), doUsuario());
    EXPECT_EQ(LocalizaIni(QStringLiteral("NADA.INI")), programa());
}

TEST_F(LocalizaIniTest, ProblemsLeaveTheProgramFolder)
{
    grava(programa() + QStringLiteral("kova.ini"), "[kova]\r\nterminal_services=S\r\n");
    // APPDATA names a file: the user's folder cannot be made.
    grava(m_appdata.filePath(QStringLiteral("arquivo")), "x");
    qputenv("APPDATA", m_appdata.filePath(QStringLiteral("arquivo")).toUtf8());
    EXPECT_EQ(LocalizaIni(QStringLiteral("KOVA.INI")), programa());

    // No APPDATA: the platform's per-user configuration folder.
    qunsetenv("APPDATA");
    EXPECT_EQ(LocalizaIni(QStringLiteral("KOVA.INI")),
              m_config.path() + QStringLiteral("/Zanderil/KOVA_8/"));
}

TEST_F(LocalizaIniTest, EveryCallInstallsTheExceptionHandler)
{
    int chamadas = 0;
    DefineInstaladorTratadorExcecao([&] { ++chamadas; });
    LocalizaIni(QStringLiteral("KOVA.INI"));
    LocalizaIni(QStringLiteral("KOVA.INI"));
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(ArquivoIniSuite(), programa() + QStringLiteral("KOVA.INI"));
    EXPECT_EQ(chamadas, 3);
}

TEST(PastaPrograma, OverriddenByTheEnvironmentOrASetter)
{
    Ambiente a("VELTA_PASTA_PROGRAMA");
    qunsetenv("VELTA_PASTA_PROGRAMA");
    EXPECT_EQ(PastaPrograma(), QCoreApplication::applicationDirPath() + u'/');
    qputenv("VELTA_PASTA_PROGRAMA", "/opt/kova");
    EXPECT_EQ(PastaPrograma(), QStringLiteral("/opt/kova/"));
    DefinePastaPrograma(QStringLiteral("/srv/x/"));
    EXPECT_EQ(PastaPrograma(), QStringLiteral("/srv/x/"));
    DefinePastaPrograma(QString());
    EXPECT_EQ(PastaPrograma(), QStringLiteral("/opt/kova/"));
}

class ExecutaProgramaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_script = m_dir.filePath(QStringLiteral("pasta com espaço/grava args.sh"));
        grava(m_script,
              "#!/bin/sh\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/saida.tmp\"\n"
              "mv \"$(dirname \"$0\")/saida.tmp\" \"$(dirname \"$0\")/saida.txt\"\n");
        QFile::setPermissions(m_script, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }

    QByteArray saida()
    {
        const QString arquivo = m_dir.filePath(QStringLiteral("pasta com espaço/saida.txt"));
        QDeadlineTimer prazo(10000);
        while (!QFile::exists(arquivo) && !prazo.hasExpired())
            QThread::msleep(20);
        return le(arquivo);
    }

    QTemporaryDir m_dir;
    QString m_script;
};

TEST_F(ExecutaProgramaTest, ArgumentsReachTheProgramAsTheyStand)
{
    ASSERT_TRUE(ExecutaPrograma(m_script, {QStringLiteral("a b"), QStringLiteral("c\"d"),
                                           QStringLiteral("; touch invadido")}));
    EXPECT_EQ(saida(), QByteArray("a b\nc\"d\n; touch invadido\n"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("invadido")));
}

TEST_F(ExecutaProgramaTest, CommandLineWithQuotedPaths)
{
    ASSERT_TRUE(
        ExecutaPrograma(u'"' + m_script + QStringLiteral("\" \"C:\\SAGRES\\Meu Arquivo.xml\" x")));
    EXPECT_EQ(saida(), QByteArray("C:\\SAGRES\\Meu Arquivo.xml\nx\n"));
}

TEST(ExecutaPrograma, AMissingProgramIsFalse)
{
    EXPECT_FALSE(ExecutaPrograma(QStringLiteral("/nao/existe/QUILDEX.exe"), {}));
    EXPECT_FALSE(ExecutaPrograma(QStringLiteral("\"/nao/existe/bloco de notas\" arquivo.xml")));
    EXPECT_FALSE(ExecutaPrograma(QString()));
    EXPECT_FALSE(ExecutaPrograma(QStringLiteral("   ")));
}

TEST(Suite, SmallHelpers)
{
    Ambiente a("VELTA_TESTE_VAR");
    qputenv("VELTA_TESTE_VAR", "valor");
    EXPECT_EQ(LeVariavelAmbiente(QStringLiteral("VELTA_TESTE_VAR")), QStringLiteral("valor"));
    qunsetenv("VELTA_TESTE_VAR");
    EXPECT_EQ(LeVariavelAmbiente(QStringLiteral("VELTA_TESTE_VAR")), QString());

    EXPECT_EQ(NomeModulo(), QStringLiteral("test_shell"));

    EXPECT_EQ(FiltroDBCliente(QStringLiteral("A"), QStringLiteral("AND")), QString());
    DefineFiltroDBCliente([](const QString& alias, const QString& tipo) {
        return QStringLiteral(" %1 %2.DB = 0").arg(tipo, alias);
    });
    EXPECT_EQ(FiltroDBCliente(QStringLiteral("A"), QStringLiteral("AND")),
              QStringLiteral(" AND A.DB = 0"));
    DefineFiltroDBCliente(nullptr);
}

} // namespace
