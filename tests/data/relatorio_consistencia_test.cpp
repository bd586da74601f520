/*
 * Checks the two consistency reports, on funding sources and on the database, by planting faulty
 * rows and comparing both the returned lines and the text of the PDF. The rows are committed
 * through the installation's own connection before the check runs on dm. A database without
 * problems must produce a message box and no file.
 */
#include "data/relatorio_consistencia.h"
#include "instalacao.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace velta::test {
namespace {

// Decodes as UTF-8, which keeps the accents of the expected texts intact.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// Adds nothing to ComDm; it gives these tests a suite name of their own.
class RelatorioConsistencia : public ComDm
{
};

TEST_F(RelatorioConsistencia, FontesPrintsItsLinesUnderTheHeadingAfterTheCorrections)
{
    // Entry 7 has no FONGRUPO; the correction is expected to supply it.
    instalacao.executa(QStringLiteral(
        "INSERT INTO EXTRA (EXTRA, EMPRESA, FONINDUSO, FONCODIGO, VINGRUPO, VINCODIGO, "
        "FONTE_STN, BALCO) VALUES (7, 1, '1', '0000', '100', '000', '1.500', '1111')"));
    // Ficha 9007 points to entry 7 through FICHA_EXTRA and carries group 500, the value the entry
    // should receive. Its VINGRUPO is filled, so it must not be listed.
    instalacao.executa(QStringLiteral(
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, "
        "VINGRUPO, VINCODIGO, FONTE_STN) VALUES (9007, 1, 'S', 7, '1', '500', '0000', '100', "
        "'000', '1.500')"));
    // Ficha 10 leaves VINGRUPO out, which makes it the one ficha reported.
    instalacao.executa(QStringLiteral(
        "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO, VINCODIGO, "
        "FONTE_STN) VALUES (10, 1, 'N', '1', '500', '0000', '000', '1.500')"));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("fontes.pdf"));
    const QStringList linhas = ImprimeVerificacoesFontes(*dm, arquivo);
    EXPECT_EQ(linhas, QStringList({s("As seguintes fichas de receita estão com a vínculo grupo "
                                     "vazio !!!"),
                                   s("Ficha n.º 10 --- Entidade: 1")}));
    // The entry took the group of its revenue ficha.
    EXPECT_EQ(
        instalacao.valor(QStringLiteral("SELECT FONGRUPO FROM EXTRA WHERE EXTRA = 7")).toString(),
        s("500"));

    QString erro;
    const QString texto = pdf::text(arquivo, &erro);
    ASSERT_FALSE(texto.isEmpty()) << erro.toStdString();
    EXPECT_TRUE(texto.contains(s("PREFEITURA MUNICIPAL DE TESTE")));
    EXPECT_TRUE(texto.contains(s("VERIFICAÇÃO DE FONTES DE RECURSO E DETALHAMENTOS DE CONTAS "
                                 "BANCÁRIAS")));
    // The pattern accepts any run of white space, since the gap between label and value depends on
    // the page layout.
    EXPECT_TRUE(texto.contains(QRegularExpression(s("Exercício:\\s+2023"))));
    EXPECT_TRUE(
        texto.contains(s("As seguintes fichas de receita estão com a vínculo grupo vazio")));
    EXPECT_TRUE(texto.contains(s("Ficha n.º 10 --- Entidade: 1")));
    EXPECT_TRUE(texto.contains(s("Página 1 de 1")));
    // Setting this variable to a path keeps a copy of the PDF for viewing, as the temporary folder
    // is deleted when the test ends.
    const QString copia = qEnvironmentVariable("VELTA_CONSISTENCIA_PDF");
    if (!copia.isEmpty()) {
        // QFile::copy refuses an existing target, so an earlier copy is removed first.
        QFile::remove(copia);
        QFile::copy(arquivo, copia);
    }
}

TEST_F(RelatorioConsistencia, ADatabaseWithoutProblemsPrintsNothingAndSaysSo)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("fontes.pdf"));
    EXPECT_TRUE(ImprimeVerificacoesFontes(*dm, arquivo).isEmpty());
    // The path was passed in, yet no empty report may be written to it.
    EXPECT_FALSE(QFile::exists(arquivo));
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    EXPECT_EQ(teste.mensagens.registros()[0].tipo, TipoMensagem::Informacao);
}

TEST_F(RelatorioConsistencia, BancoPrintsItsChecksUnderTheHeading)
{
    // The order is marked 'S' in COMP, and no commitment is inserted for it, which is the
    // situation the check reports.
    instalacao.executa(QStringLiteral(
        "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, COMP) VALUES (1, 11, 1, 'S')"));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("banco.pdf"));
    const QStringList linhas = ImprimeVerificacoesBanco(*dm, arquivo);
    // Guards the access to linhas[2] below, where the order's own line is expected.
    ASSERT_GE(linhas.size(), 3);
    EXPECT_EQ(linhas[2], s("Ordem de Pagamento n.º 11 - Entidade: 1"));
    QString erro;
    const QString texto = pdf::text(arquivo, &erro);
    ASSERT_FALSE(texto.isEmpty()) << erro.toStdString();
    EXPECT_TRUE(texto.contains(s("PREFEITURA MUNICIPAL DE TESTE")));
    EXPECT_TRUE(texto.contains(s("VERIFICAÇÃO DE CONSISTÊNCIA DO BANCO DE DADOS")));
    EXPECT_TRUE(texto.contains(s("As seguintes Ordens de Pagamento estão pagas e não constam os "
                                 "empenhos!!!")));
    EXPECT_TRUE(texto.contains(s("Ordem de Pagamento n.º 11 - Entidade: 1")));
    // The installation has no database of 2022 beside this one.
    EXPECT_TRUE(texto.contains(s("Banco de dados do exercício anterior não encontrado:")));
}

} // namespace
} // namespace velta::test
