/*
 * Starts the headless generator as a separate process with a setup or an option it must refuse,
 * and checks for exit code 2, the exact last line of the error output and no files written. The
 * suite ini test calls it through roda on a bare temporary folder, as it needs no database. The
 * options test goes through InstalacaoGerador, whose installation is complete, so that the option
 * under test is what stops the run.
 */
#include "instalacao_gerador.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace velta::test {
namespace {

// The code stays -1 when the process did not end normally.
struct Execucao
{
    int codigo = -1;
    QString saida;
    QString erros;
};

// Waits up to two minutes. The exit code means something only after a normal exit, so a crash
// gives -1, which no test expects. EXPECT is used because ASSERT cannot return from a function
// that gives a value.
Execucao roda(const QStringList& argumentos)
{
    QProcess processo;
    processo.start(QStringLiteral(SAGRES_RUN), argumentos);
    EXPECT_TRUE(processo.waitForFinished(120000));
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            QString::fromUtf8(processo.readAllStandardOutput()),
            QString::fromUtf8(processo.readAllStandardError())};
}

// Without the suite ini, or with one that gives no exercise, the tool says
// so, naming the file, before it opens any database.
TEST(FerramentaLinhaComando, TheSuiteIniIsNamedWhenItCannotServe)
{
    QTemporaryDir pasta;
    const QString ini = QDir(pasta.path()).absoluteFilePath(QStringLiteral("KOVA.INI"));
    const QStringList argumentos{
        QStringLiteral("--ini"),      pasta.path(),
        QStringLiteral("--mes"),      QStringLiteral("1"),
        QStringLiteral("--entidade"), QStringLiteral("1"),
        QStringLiteral("--pasta"),    pasta.filePath(QStringLiteral("saida"))};
    // The folder is still empty, so this run meets a missing KOVA.INI. Only the last error line is
    // compared; lines before it are allowed.
    Execucao e = roda(argumentos);
    EXPECT_EQ(e.codigo, 2);
    EXPECT_EQ(e.erros.trimmed().split(u'\n').last(),
              QStringLiteral("erro: o arquivo de configuração da suíte %1 não existe (--ini dá a "
                             "pasta do KOVA.INI)")
                  .arg(QDir::toNativeSeparators(ini)));

    // Now the file exists and has its section, but no Ano key, which must give the other message.
    QFile arquivo(ini);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("[KOVA]\nCaminho_Base_Dados=ARQ\n");
    // Closing writes the buffered text to disk before the second process reads it.
    arquivo.close();
    e = roda(argumentos);
    EXPECT_EQ(e.codigo, 2);
    EXPECT_EQ(e.erros.trimmed().split(u'\n').last(),
              QStringLiteral("erro: O arquivo de configuração da suíte %1 não dá o exercício "
                             "([KOVA] Ano).")
                  .arg(QDir::toNativeSeparators(ini)));
    // One check covers both runs: neither may even create the output folder.
    EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("saida"))).exists());
}

// A value an option does not take, or an entity the database does not
// have, is refused by name, with the text given, and nothing is written.
TEST(FerramentaLinhaComando, OptionsAreCheckedBeforeTheRun)
{
    InstalacaoGerador instalacao;
    struct Caso
    {
        QStringList extras;
        QString erro;
    };
    // The whole text must be a number, so "1 OR 1=1" is refused despite its leading digit. The
    // last case, 999, is a well-formed number and fails only on the lookup in TABEMPRESA; its
    // message ends with the database path, known only at run time.
    const Caso casos[] = {
        {{QStringLiteral("--entidade"), QStringLiteral("abc")},
         QStringLiteral("erro: a opção --entidade espera um número inteiro a partir de 0, não "
                        "“abc”")},
        {{QStringLiteral("--entidade"), QStringLiteral("1 OR 1=1")},
         QStringLiteral("erro: a opção --entidade espera um número inteiro a partir de 0, não "
                        "“1 OR 1=1”")},
        {{QStringLiteral("--mes"), QStringLiteral("15")},
         QStringLiteral("erro: a opção --mes espera um mês de 1 a 14 ou uma lista de meses e "
                        "intervalos (1-14, 3,13,14), não “15”")},
        {{QStringLiteral("--responde"), QStringLiteral("talvez")},
         QStringLiteral("erro: a opção --responde espera sim ou nao, não “talvez”")},
        {{QStringLiteral("--resposta-padrao"), QStringLiteral("x")},
         QStringLiteral("erro: a opção --resposta-padrao espera sim ou nao, não “x”")},
        {{QStringLiteral("--leitura"), QStringLiteral("linha")},
         QStringLiteral("erro: a opção --leitura espera lote ou lancamento, não “linha”")},
        {{QStringLiteral("--mess"), QStringLiteral("1")},
         QStringLiteral("erro: opção desconhecida: --mess")},
        {{QStringLiteral("--entidade"), QStringLiteral("999")},
         QStringLiteral("erro: a entidade 999 (--entidade) não está no cadastro de entidades "
                        "(TABEMPRESA) da base de dados ") +
             instalacao.arquivoBanco()},
    };
    // The installation is shared by the cases, so the output folder is checked after each one, and
    // a stray file shows at the case that wrote it.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.extras.join(u' ').toStdString());
        const InstalacaoGerador::Execucao e = instalacao.rodaFerramenta(1, caso.extras);
        EXPECT_EQ(e.codigo, 2);
        EXPECT_EQ(e.erros.trimmed().split(u'\n').last(), caso.erro) << qPrintable(e.erros);
        EXPECT_FALSE(e.saida.contains(QStringLiteral("Arquivos Gerados"))) << qPrintable(e.saida);
        EXPECT_TRUE(QDir(instalacao.pastaSaida()).isEmpty());
    }
}

} // namespace
} // namespace velta::test
