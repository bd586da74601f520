// A send reference corrected from the program reaches the court's files:
// on a copy of the sample exercise (VELTA_AMOSTRA), a program and an action
// moved to April are in April's CadastrosAuxiliares file, and were not
// before.

#include "data/dm.h"
#include "registers/acerto_referencia.h"
#include "registers_ui/apoio_relacoes.h"
#include "shell/mensagens.h"
#include "shell/suite.h"
#include "support/amostra.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

namespace velta::test {
namespace {

// The codes of the elements of April's CadastrosAuxiliares file.
QStringList codigos(const QString& saida, const char* xpath)
{
    pugi::xml_document doc;
    const QString arquivo =
        QDir(saida).filePath(QStringLiteral("10001042023/CadastrosAuxiliares.xml"));
    // A function that returns a value can't use ASSERT, so a failed load marks the test as failed
    // and goes on with an empty document and an empty list.
    EXPECT_TRUE(doc.load_file(arquivo.toUtf8().constData())) << arquivo.toStdString();
    QStringList lidos;
    for (const pugi::xpath_node& no : doc.select_nodes(xpath))
        lidos << QString::fromUtf8(no.node().child_value());
    return lidos;
}

// sagres_run for April of entity 1 on the installation.
void geraAbril(const QString& instalacao, const QString& saida)
{
    QDir().mkpath(saida);
    QProcess processo;
    processo.start(QStringLiteral(SAGRES_RUN),
                   {QStringLiteral("--ini"), instalacao, QStringLiteral("--mes"),
                    QStringLiteral("4"), QStringLiteral("--entidade"), QStringLiteral("1"),
                    QStringLiteral("--pasta"), saida + u'/', QStringLiteral("--contador"),
                    QStringLiteral("52998224725"), QStringLiteral("--gestor"),
                    QStringLiteral("11144477735")});
    // Waits up to five minutes. A failure leaves this helper, not the test that called it.
    ASSERT_TRUE(processo.waitForFinished(300000));
    // The program's output is read and shown only when the exit code isn't 0.
    EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().constData()
                                      << processo.readAllStandardOutput().constData();
}

TEST(ReferenciasDeEnvio, AMovedProgramGoesInTheNextCadastrosAuxiliares)
{
    const QString amostra = qEnvironmentVariable("VELTA_AMOSTRA");
    if (amostra.isEmpty()) {
        GTEST_SKIP() << "VELTA_AMOSTRA não definida";
    }
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString instalacao = pasta.filePath(QStringLiteral("demo"));
    ASSERT_TRUE(copiaAmostra(amostra, instalacao));

    // local-name() matches the elements whatever their namespace prefix.
    const char* const programas = "//*[local-name()='codigoPrograma']";
    const char* const acoes = "//*[local-name()='codigoAcao']";
    // The run before the change proves that both codes are absent, so finding them later can be
    // put down to the correction.
    geraAbril(instalacao, pasta.filePath(QStringLiteral("antes")));
    EXPECT_FALSE(codigos(pasta.filePath(QStringLiteral("antes")), programas)
                     .contains(QStringLiteral("0002")));
    EXPECT_FALSE(
        codigos(pasta.filePath(QStringLiteral("antes")), acoes).contains(QStringLiteral("2011")));

    // Set outside the block so that it holds for the whole life of dm and of the form.
    DefinePastaPrograma(instalacao);
    {
        Tdm::Opcoes opcoes;
        opcoes.finaliza = [] {};
        Tdm dm(opcoes);
        // Declared before the scope object that refers to it, and so destroyed after it.
        MensagensGravadas mensagens;
        MensagensNoEscopo escopo(mensagens);
        // The form receives plain pointers to these widgets. They are declared before it, so they
        // outlive it.
        QLineEdit codigo[4];
        ComboItens referencia[4];
        TAcertoReferencia acerto(dm);
        // All four groups get their widgets before _Show, including the two this test leaves
        // alone.
        for (int g = 0; g < 4; ++g) {
            acerto.Tela.edCodigo[g] = &codigo[g];
            acerto.Tela.cboReferencia[g] = &referencia[g];
        }
        acerto._Show();
        codigo[TAcertoReferencia::Programa].setText(QStringLiteral("0002"));
        // The index counts from zero, so 3 is April.
        referencia[TAcertoReferencia::Programa].setCurrentIndex(3);
        codigo[TAcertoReferencia::Acao].setText(QStringLiteral("2011"));
        referencia[TAcertoReferencia::Acao].setCurrentIndex(3);
        // Each call handles one group, so the program and the action are corrected separately.
        EXPECT_TRUE(acerto.Executar(TAcertoReferencia::Programa));
        EXPECT_TRUE(acerto.Executar(TAcertoReferencia::Acao));
        // Closed before sagres_run, a separate process, opens the same installation again.
        dm.Conexao.close();
    }
    DefinePastaPrograma(QString());

    const QString depois = pasta.filePath(QStringLiteral("depois"));
    geraAbril(instalacao, depois);
    // Compares the whole list, so a repeated code or another program in April's file would fail
    // too.
    EXPECT_EQ(codigos(depois, programas), QStringList{QStringLiteral("0002")});
    EXPECT_EQ(codigos(depois, acoes), QStringList{QStringLiteral("2011")});
}

} // namespace
} // namespace velta::test
