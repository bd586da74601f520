#include "imprime_qstring.h"
#include "platform/ini/ini_file.h"
#include "shell/caminhos.h"
#include "shell/erros.h"
#include "shell/suite.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace velta;

namespace {

struct Caso
{
    const char* codigo;
    const char* caminho;
    const char* criar = "";
};

// The [KOVA] section of a suite ini, read back the way RetornaCaminho reads
// it, so that the fallbacks between keys take part.
ConfiguracaoSuite suite(const QByteArray& chaves)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("KOVA.INI"));
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[KOVA]\r\n" + chaves);
    f.close();
    return ConfiguracaoSuite::le(ini::IniFile(arquivo));
}

void confere(const ConfiguracaoSuite& s, QChar separador, std::initializer_list<Caso> casos)
{
    for (const Caso& c : casos) {
        const ResolucaoCaminho r = ResolveCaminho(QString::fromUtf8(c.codigo), s, separador);
        EXPECT_EQ(r.caminho, QString::fromUtf8(c.caminho)) << c.codigo;
        EXPECT_EQ(r.criar, QString::fromUtf8(c.criar)) << c.codigo;
    }
}

TEST(RetornaCaminho, LocalInstallationOnWindows)
{
    const auto s = suite("Ano=2023\r\nCaminho_Base_Dados=C:\\KOVA_8\\\r\n");
    confere(s, u'\\',
            {
                {"D", "C:\\KOVA_8\\ARQ2023\\"},
                {"d", "C:\\KOVA_8\\ARQ2023\\"},
                {"B", "C:\\KOVA_8\\ARQ2023\\"},
                {"BK", "C:\\KOVA_8\\ARQ2023\\"},
                {"BA", "C:\\KOVA_8\\ARQ2022\\"},
                {"BA3", "C:\\KOVA_8\\ARQ2020\\"},
                {"DA", "C:\\KOVA_8\\ARQ2022\\"},
                {"DA2", "C:\\KOVA_8\\ARQ2021\\"},
                {"B2A", "C:\\KOVA_8\\ARQ2021\\"},
                {"B3A", "C:\\KOVA_8\\ARQ2020\\"},
                {"B4A", "C:\\KOVA_8\\ARQ2019\\"},
                {"B4AXYZ", "C:\\KOVA_8\\ARQ2019\\"},
                {"AP", "C:\\KOVA_8\\"},
                {"EXE", "C:\\KOVA_8\\"},
                {"RTM", "C:\\KOVA_8\\RTM\\", "C:\\KOVA_8\\RTM\\"},
                {"BKAD", "C:\\KOVA_8\\ARQ2023\\BCK\\", "C:\\KOVA_8\\ARQ2023\\BCK\\"},
                {"BKAB", "C:\\KOVA_8\\ARQ2023\\BCK\\", "C:\\KOVA_8\\ARQ2023\\BCK\\"},
                {"TPD", "C:\\KOVA_8\\ARQ2023\\TEMP\\", "C:\\KOVA_8\\ARQ2023\\TEMP\\"},
                {"TPB", "C:\\KOVA_8\\ARQ2023\\TEMP\\", "C:\\KOVA_8\\ARQ2023\\TEMP\\"},
                {"DE", "C:\\KOVA_8\\ARQ2023\\EXPORTA\\", "C:\\KOVA_8\\ARQ2023\\EXPORTA\\"},
                {"DI", "C:\\KOVA_8\\ARQ2023\\IMPORTA\\", "C:\\KOVA_8\\ARQ2023\\IMPORTA\\"},
                // No row of its own in local mode: the table-definitions folder.
                {"TD", "C:\\KOVA_8\\GRENDA\\"},
                {"TB", "C:\\KOVA_8\\GRENDA\\"},
                {"B5A", "C:\\KOVA_8\\GRENDA\\"},
                {"DS", "C:\\KOVA_8\\GRENDA\\"},
                {"BP", "C:\\KOVA_8\\GRENDA\\"},
                {"BS", "C:\\KOVA_8\\GRENDA\\"},
                {"DF", "C:\\KOVA_8\\GRENDA\\"},
                {"BF", "C:\\KOVA_8\\GRENDA\\"},
                {"BKF", "C:\\KOVA_8\\GRENDA\\"},
                {"BKA", "C:\\KOVA_8\\GRENDA\\"},
                {"BKT", "C:\\KOVA_8\\GRENDA\\"},
                {"XYZ", "C:\\KOVA_8\\GRENDA\\"},
                {"", "C:\\KOVA_8\\GRENDA\\"},
            });
}

TEST(RetornaCaminho, TheRootEndsAfterKova8)
{
    confere(suite("Ano=2023\r\nCaminho_Base_Dados=D:\\Sistemas\\kova_8\\Dados\\\r\n"), u'\\',
            {
                {"D", "D:\\Sistemas\\kova_8\\Dados\\ARQ2023\\"},
                {"TD", "D:\\Sistemas\\KOVA_8\\GRENDA\\"},
                {"EXE", "D:\\Sistemas\\KOVA_8\\"},
            });
    confere(suite("Ano=2023\r\nCaminho_Base_Dados=D:\\DADOS\\\r\n"), u'\\',
            {{"TB", "D:\\DADOS\\GRENDA\\"}, {"EXE", "D:\\DADOS\\"}});
    confere(suite("Ano=2023\r\nCaminho_Base_Dados=D:\\DADOS\r\n"), u'\\',
            {{"EXE", "D:\\DADOS\\"}, {"AP", "D:\\DADOS"}});
    EXPECT_EQ(RaizKova(QStringLiteral("c:\\x\\Kova_8\\y\\kova_8\\")),
              QStringLiteral("c:\\x\\KOVA_8"));
}

TEST(RetornaCaminho, ServerInstallationOnWindows)
{
    const auto s = suite("Ano=2023\r\n"
                         "Servidor=srv01\r\n"
                         "ServidorFOTOS=srvfotos\r\n"
                         "Caminho_Base_Dados=C:\\KOVA_8\\\r\n"
                         "Caminho_Base_Fotos=C:\\KOVA_8\\\r\n"
                         "Diretorio_Servidor=\\\\srv01\\KOVA_8\\\r\n"
                         "Diretorio_Servidor_FOTOS=  \r\n");
    confere(s, u'\\',
            {
                {"D", "\\\\srv01\\KOVA_8\\ARQ2023\\"},
                {"DF", "\\\\srv01\\KOVA_8\\FOTOS\\"},
                {"B", "srv01:C:\\KOVA_8\\ARQ2023\\"},
                {"BF", "srvfotos:C:\\KOVA_8\\FOTOS\\KOVAFOTOS.FDB"},
                {"DA", "\\\\srv01\\KOVA_8\\ARQ2022\\"},
                {"DA3", "\\\\srv01\\KOVA_8\\ARQ2020\\"},
                {"DS", "\\\\srv01\\KOVA_8\\ARQ2024\\"},
                {"BA", "srv01:C:\\KOVA_8\\ARQ2022\\"},
                {"BA2", "srv01:C:\\KOVA_8\\ARQ2021\\"},
                {"BP", "srv01:C:\\KOVA_8\\ARQ2024\\"},
                {"BP2", "srv01:C:\\KOVA_8\\ARQ2025\\"},
                {"BS", "srv01:C:\\KOVA_8\\ARQ2024\\"},
                {"B2A", "srv01:C:\\KOVA_8\\ARQ2021\\"},
                {"B4A1", "srv01:C:\\KOVA_8\\ARQ2019\\"},
                {"B5A", "srv01:C:\\KOVA_8\\ARQ2018\\"},
                {"TD", "\\\\srv01\\KOVA_8\\GRENDA\\", "\\\\srv01\\KOVA_8\\GRENDA\\"},
                {"TB", "srv01:C:\\KOVA_8\\GRENDA\\"},
                {"BK", "C:\\KOVA_8\\ARQ2023\\"},
                {"BKF", "C:\\KOVA_8\\FOTOS\\KOVAFOTOS.FDB"},
                {"BKA", "C:\\KOVA_8\\ARQ2022\\"},
                {"BKT", "C:\\KOVA_8\\ARQ2023\\TEMP\\"},
                {"BKAD", "\\\\srv01\\KOVA_8\\ARQ2023\\BCK\\", "\\\\srv01\\KOVA_8\\ARQ2023\\BCK\\"},
                {"BKAB", "C:\\KOVA_8\\ARQ2023\\BCK\\", "\\\\srv01\\KOVA_8\\ARQ2023\\BCK\\"},
                {"AP", "\\\\srv01\\KOVA_8\\"},
                {"TPD", "\\\\srv01\\KOVA_8\\ARQ2023\\TEMP\\", "\\\\srv01\\KOVA_8\\ARQ2023\\TEMP\\"},
                {"TPB", "C:\\KOVA_8\\ARQ2023\\TEMP\\", "\\\\srv01\\KOVA_8\\ARQ2023\\TEMP\\"},
                {"DE", "\\\\srv01\\KOVA_8\\ARQ2023\\EXPORTA\\",
                 "\\\\srv01\\KOVA_8\\ARQ2023\\EXPORTA\\"},
                {"DI", "\\\\srv01\\KOVA_8\\ARQ2023\\IMPORTA\\",
                 "\\\\srv01\\KOVA_8\\ARQ2023\\IMPORTA\\"},
                {"RTM", "\\\\srv01\\KOVA_8\\RTM\\", "\\\\srv01\\KOVA_8\\RTM\\"},
                {"EXE", "\\\\srv01\\KOVA_8\\"},
                {"XYZ", ""},
                {"", ""},
            });

    const auto fdb = suite("Ano=2023\r\nServidor=s\r\nServidorFOTOS=f\r\n"
                           "Caminho_Base_Fotos=E:\\FOTOS\\KOVAFOTOS.fdb\r\n");
    confere(fdb, u'\\',
            {{"BF", "f:E:\\FOTOS\\KOVAFOTOS.fdb"}, {"BKF", "E:\\FOTOS\\KOVAFOTOS.fdb"}});
}

TEST(RetornaCaminho, ServerOnLinuxUsesSlashesWhereTheServerReads)
{
    const auto s = suite("Ano=2023\r\n"
                         "Servidor=srvlinux\r\n"
                         "SO_Servidor=LINUX\r\n"
                         "Caminho_Base_Dados=/dados/KOVA_8/\r\n"
                         "Caminho_Base_Fotos=/dados/fotos/\r\n"
                         "ServidorFOTOS=srvlinux\r\n"
                         "Diretorio_Servidor=K:\\\r\n");
    confere(s, u'\\',
            {
                {"B", "srvlinux:/dados/KOVA_8/ARQ2023/"},
                {"BA", "srvlinux:/dados/KOVA_8/ARQ2022/"},
                {"D", "K:\\ARQ2023\\"},
                {"TB", "srvlinux:/dados/KOVA_8/GRENDA/"},
                {"BF", "srvlinux:/dados/fotos/FOTOS/KOVAFOTOS.FDB"},
                {"BKT", "/dados/KOVA_8/ARQ2023/TEMP/"},
                // Returned with the literal backslashes the suite has always used.
                {"BKAB", "/dados/KOVA_8/ARQ2023\\BCK\\", "K:\\ARQ2023\\BCK\\"},
            });
    // Exactly LINUX: anything else keeps the backslash.
    const auto minusculo = suite("Ano=2023\r\nServidor=s\r\nSO_Servidor=linux\r\n"
                                 "Caminho_Base_Dados=/dados/KOVA_8/\r\n");
    confere(minusculo, u'\\', {{"B", "s:/dados/KOVA_8/ARQ2023\\"}});
}

TEST(RetornaCaminho, TableDefinitionsFolderFallbacks)
{
    confere(suite("Ano=2023\r\nServidor=srv\r\nCaminho_Base_Dados=C:\\KOVA_8\\\r\n"
                  "Diretorio_Servidor=\\\\srv\\KOVA_8\\\r\n"
                  "ServidorGRENDA=srvg\r\nCaminho_Base_Dados_GRENDA=E:\\TABELAS\r\n"
                  "Diretorio_Servidor_GRENDA=\\\\srvg\\tabelas\\\r\n"),
            u'\\',
            {
                {"TB", "srvg:E:\\TABELAS\\GRENDA\\"},
                {"TD", "\\\\srvg\\tabelas\\GRENDA\\", "\\\\srvg\\tabelas\\GRENDA\\"},
            });
    confere(suite("Ano=2023\r\nServidor=srv\r\nCaminho_Base_Dados=C:\\KOVA_8\\ARQ\\\r\n"
                  "Diretorio_Servidor=G:\\KOVA_8\\\r\nServidorGRENDA=\r\n"
                  "Diretorio_Servidor_GRENDA= \r\n"),
            u'\\',
            {
                {"TB", "srv:C:\\KOVA_8\\GRENDA\\"},
                {"TD", "G:\\KOVA_8\\GRENDA\\", "G:\\KOVA_8\\GRENDA\\"},
            });
}

TEST(RetornaCaminho, LinuxWorkstationPathsUseItsSeparator)
{
    confere(suite("Ano=2023\r\nCaminho_Base_Dados=/srv/kova_8/dados/\r\n"), u'/',
            {
                {"D", "/srv/kova_8/dados/ARQ2023/"},
                {"B", "/srv/kova_8/dados/ARQ2023/"},
                {"TD", "/srv/KOVA_8/GRENDA/"},
                {"RTM", "/srv/kova_8/dados/RTM/", "/srv/kova_8/dados/RTM/"},
            });
    confere(suite("Ano=2023\r\nServidor=srv\r\nCaminho_Base_Dados=C:\\KOVA_8\\\r\n"
                  "Diretorio_Servidor=/mnt/kova/KOVA_8/\r\n"),
            u'/',
            {
                {"D", "/mnt/kova/KOVA_8/ARQ2023/"},
                {"B", "srv:C:\\KOVA_8\\ARQ2023\\"},
                {"TD", "/mnt/kova/KOVA_8/GRENDA/", "/mnt/kova/KOVA_8/GRENDA/"},
                {"EXE", "/mnt/kova/KOVA_8/"},
                {"TPB", "C:\\KOVA_8\\ARQ2023\\TEMP\\", "/mnt/kova/KOVA_8/ARQ2023/TEMP/"},
            });
}

TEST(RetornaCaminho, YearArithmeticNeedsAWholeNumber)
{
    const auto local = suite("Ano=20x3\r\nCaminho_Base_Dados=C:\\KOVA_8\\\r\n");
    EXPECT_EQ(ResolveCaminho(QStringLiteral("D"), local, u'\\').caminho,
              QStringLiteral("C:\\KOVA_8\\ARQ20x3\\"));
    for (const char* codigo : {"BA", "DA", "B2A"})
        EXPECT_THROW(ResolveCaminho(QString::fromLatin1(codigo), local, u'\\'), ErroConversao)
            << codigo;
    EXPECT_NO_THROW(ResolveCaminho(QStringLiteral("BP"), local, u'\\'));

    const auto servidor = suite("Ano=2023\r\nServidor=s\r\n");
    for (const char* codigo : {"BAx", "DA1B", "BP-", "DSzz"})
        EXPECT_THROW(ResolveCaminho(QString::fromLatin1(codigo), servidor, u'\\'), ErroConversao)
            << codigo;
    try {
        ResolveCaminho(QStringLiteral("BAx"), servidor, u'\\');
    } catch (const ErroConversao& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("'X' não é um valor inteiro válido"));
    }
}

class RetornaCaminhoNaSuite : public ::testing::Test
{
protected:
    void SetUp() override { DefinePastaPrograma(m_programa.path()); }
    void TearDown() override { DefinePastaPrograma(QString()); }

    void ini(const QByteArray& chaves)
    {
        QFile f(m_programa.filePath(QStringLiteral("kova.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[KOVA]\r\n" + chaves);
    }

    QTemporaryDir m_programa;
    QTemporaryDir m_dados;
};

TEST_F(RetornaCaminhoNaSuite, CreatesTheFolderItNames)
{
    ini("Ano=2023\r\nCaminho_Base_Dados=" + m_dados.path().toUtf8() + "/KOVA_8/\r\n");
    const QString base = m_dados.path() + QStringLiteral("/KOVA_8/");
    EXPECT_EQ(RetornaCaminho(QStringLiteral("D")), base + QStringLiteral("ARQ2023/"));
    EXPECT_FALSE(QDir(base).exists());

    EXPECT_EQ(RetornaCaminho(QStringLiteral("RTM")), base + QStringLiteral("RTM/"));
    EXPECT_TRUE(QDir(base + QStringLiteral("RTM")).exists());
    EXPECT_EQ(RetornaCaminho(QStringLiteral("TPD")), base + QStringLiteral("ARQ2023/TEMP/"));
    EXPECT_TRUE(QDir(base + QStringLiteral("ARQ2023/TEMP")).exists());
    EXPECT_EQ(RetornaCaminho(QStringLiteral("TB")),
              m_dados.path() + QStringLiteral("/KOVA_8/GRENDA/"));
}

TEST_F(RetornaCaminhoNaSuite, AFolderThatCannotBeMadeIsAnError)
{
    QFile arquivo(m_dados.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    ini("Ano=2023\r\nCaminho_Base_Dados=" + m_dados.path().toUtf8() + "/ocupado/\r\n");
    try {
        RetornaCaminho(QStringLiteral("DE"));
        FAIL() << "a folder under a file was made";
    } catch (const Erro& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Não é possível criar o diretório: ") +
                                    m_dados.path() + QStringLiteral("/ocupado/ARQ2023/EXPORTA/"));
    }
}

TEST_F(RetornaCaminhoNaSuite, MissingIniGivesEmptyKeys)
{
    QFile::remove(m_programa.filePath(QStringLiteral("kova.ini")));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("D")), QStringLiteral("ARQ/"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("TB")), QStringLiteral("/GRENDA/"));
}

} // namespace
