/*
 * Checks that a report is published as a PDF row in TAB_TRANSP_WEB, both through SALVA_WEB with
 * its confirmation box and directly through GravaRelatorioWeb. The fixture prepares a client
 * marked for publication, a logged-in user with an encrypted permission row and a sample report. A
 * test sets the answer to the box first, then publishes, then reads the table back over a separate
 * connection, so it sees committed data only. When a test ends, the fixture compares the temporary
 * folder with the listing it took at the start.
 */
#include "controls/criptografa.h"
#include "data/publicacao_web.h"
#include "data/relatorio.h"
#include "instalacao.h"
#include "relatorio_exemplo.h"
#include "shell/imprime_qstring.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velta::test {
namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

const QString kUsuario = QStringLiteral("JOSE");
const QString kPergunta =
    QStringLiteral("Deseja publicar ou republicar esse relatório no Portal da Transparência?");

// A permission string of the suite: 19 other rights, then publication.
QString permissoes(QChar publica, int tamanho = 25)
{
    // The right sits at index 19, so a string needs at least 20 characters to hold it. With
    // tamanho 19 the result is nineteen N, whatever publica is.
    QString p = QString(tamanho, u'N');
    if (tamanho >= 20)
        p[19] = publica;
    return p;
}

// What the platform's temporary folder holds that this program made.
QStringList temporariosDoPrograma()
{
    // QTemporaryDir names its folders after the application by default, so the first pattern
    // catches those as well as loose PDFs. The listing is sorted by name, which lets two of them
    // be compared directly.
    return QDir::temp().entryList(
        {QCoreApplication::applicationName() + QStringLiteral("-*"), QStringLiteral("*.PDF")},
        QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Puts the conditions for publishing in place, so a test that expects a refusal has to take one of
// them away.
class Publicacao : public ComDm
{
protected:
    void SetUp() override
    {
        // Must run first: it inserts the client row that the UPDATE below changes and creates the
        // dm that the report heading is read from.
        ComDm::SetUp();
        // usuario sets no key on its cipher object, so the default key has to be in place before
        // the permission row is written.
        TEvCriptografa::DefineChavePadrao(QStringLiteral("@#!&"));
        DefineUsuarioLogado({kUsuario, false});
        instalacao.executa(QStringLiteral("UPDATE CADCLI SET TRANSP_WEB = 'S'"));
        usuario(kUsuario, permissoes(u'S'));
        MontaRelatorioExemplo(relatorio, LeCabecalhoCliente(*dm),
                              FonteAssinatura(dm->CdsAssinatura));
        // Taken last, so that whatever the setup itself leaves in the folder, such as the
        // installation's own directories, counts as already there.
        antes = temporariosDoPrograma();
    }
    void TearDown() override
    {
        // The installation's folders still exist at this point, as they did when antes was taken.
        // Directories local to a test body are gone by now and do not disturb the comparison.
        EXPECT_EQ(temporariosDoPrograma(), antes) << "arquivo temporário deixado para trás";
        // The name is the executable's path with the report code joined on without a separator, so
        // such a file would lie beside the program, outside the folder compared above.
        EXPECT_FALSE(QFile::exists(QCoreApplication::applicationFilePath() +
                                   QStringLiteral("BALANCETE.PDF")));
        // The logged-in user and the default key are set through calls that do not belong to this
        // object, so they are reset here rather than carried into the next test.
        DefineUsuarioLogado({});
        TEvCriptografa::DefineChavePadrao(QString());
    }

    void usuario(const QString& codigo, const QString& permissao)
    {
        // Both columns are stored encrypted. The code's cipher text is taken before setText
        // replaces the text, because one object serves for both values.
        TEvCriptografa c;
        c.setText(codigo);
        const QString cifrado = c.CriptoBin();
        c.setText(permissao);
        instalacao.executa(QStringLiteral("INSERT INTO SENHA (CODIGO, PERMISSAO) VALUES (?, ?)"),
                           {cifrado, c.CriptoBin()});
    }

    // Publishes the same report under fixed codes, so two calls differ only in period and entity.
    // With the entity left empty, the row is expected to carry ENTIDADE 1.
    void publica(const QString& periodo = QStringLiteral("01-JANEIRO"),
                 const QString& entidade = QString())
    {
        SALVA_WEB(*dm, entidade, QStringLiteral("BALANCETE"), QStringLiteral("RELPRESTACAO"),
                  QStringLiteral("BALANCETE MENSAL"), periodo, relatorio);
    }

    int linhas()
    {
        return instalacao.valor(QStringLiteral("SELECT COUNT(*) FROM TAB_TRANSP_WEB")).toInt();
    }
    // There is no WHERE clause, so the answer is clear only while the table holds one row; check
    // linhas first. The name is joined into the SQL because a column name cannot be a parameter.
    Value coluna(const QString& nome)
    {
        return instalacao.valor(QStringLiteral("SELECT ") + nome +
                                QStringLiteral(" FROM TAB_TRANSP_WEB"));
    }
    QString textoDoPdfGuardado()
    {
        // pdf::text reads from a path, so the stored bytes go through a file first. It is closed
        // before the read to have its contents flushed, and the folder disappears on return.
        const QByteArray pdf = coluna(QStringLiteral("PDF")).toBytes();
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("guardado.pdf"));
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        f.write(pdf);
        f.close();
        return pdf::text(arquivo);
    }
    int perguntas() const
    {
        // Counts only the publication question, so that other boxes, such as error messages, do
        // not add to the number.
        int n = 0;
        for (const auto& r : teste.mensagens.registros())
            n += r.texto == kPergunta ? 1 : 0;
        return n;
    }

    TRelatorio relatorio{QStringLiteral("ppBalancete")};
    QStringList antes;
};

TEST_F(Publicacao, UsuarioComDireitoPublicaUmaLinhaComOPdf)
{
    // The box is answered while publica runs, so the answer has to be set beforehand.
    teste.mensagens.responde(Botao::Sim);
    publica();
    // Has to be an ASSERT, since the next line indexes the first record.
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    const auto& pergunta = teste.mensagens.registros()[0];
    EXPECT_EQ(pergunta.texto, kPergunta);
    EXPECT_EQ(pergunta.titulo, QStringLiteral("PUBLICAR WEB ?"));
    EXPECT_EQ(pergunta.tipo, TipoMensagem::Confirmacao);
    // The preselected button is No, so confirming without reading does not publish.
    EXPECT_EQ(pergunta.padrao, Botao::Nao);

    ASSERT_EQ(linhas(), 1);
    EXPECT_EQ(coluna(QStringLiteral("EXERCICIO")).toString(), QStringLiteral("2023"));
    EXPECT_EQ(coluna(QStringLiteral("ENTIDADE")).toString(), QStringLiteral("1"));
    EXPECT_EQ(coluna(QStringLiteral("GRUPO")).toString(), QStringLiteral("PRESTACAO"));
    EXPECT_EQ(coluna(QStringLiteral("SUBGRUPO")).toString(), QStringLiteral("RELPRESTACAO"));
    EXPECT_EQ(coluna(QStringLiteral("CODIGOREL")).toString(), QStringLiteral("BALANCETE"));
    EXPECT_EQ(coluna(QStringLiteral("RELATORIO")).toString(), QStringLiteral("BALANCETE MENSAL"));
    EXPECT_EQ(coluna(QStringLiteral("PERIODO")).toString(), QStringLiteral("01-JANEIRO"));
    // SALVA_WEB takes neither a CODIGO nor an ITEM from its caller; the row is expected to hold 0
    // and NULL for them.
    EXPECT_EQ(coluna(QStringLiteral("CODIGO")).toInt(), 0);
    EXPECT_TRUE(coluna(QStringLiteral("ITEM")).isNull());
    EXPECT_GT(coluna(QStringLiteral("PK_TAB_TRANSP_WEB")).toInt64(), 0);
    EXPECT_TRUE(coluna(QStringLiteral("PDF")).toBytes().startsWith("%PDF"));
    EXPECT_TRUE(textoDoPdfGuardado().contains(kTituloExemplo));
    // The report goes back to the preview for its next print.
    EXPECT_EQ(relatorio.DeviceType, dispositivo::Tela);
}

TEST_F(Publicacao, RepublicarSubstituiALinha)
{
    teste.mensagens.responde(Botao::Sim);
    publica();
    // Changing the title makes the second PDF distinguishable from the first, so the test can tell
    // a replaced document from a row that was merely left alone.
    for (report::Element& e : relatorio.relatorio().pageHeader().elements)
        if (e.name == QLatin1String("lblTitulo"))
            e.text = QStringLiteral("SEGUNDA VERSÃO");
    teste.mensagens.responde(Botao::Sim);
    publica();
    EXPECT_EQ(linhas(), 1);
    const QString texto = textoDoPdfGuardado();
    EXPECT_TRUE(texto.contains(QStringLiteral("SEGUNDA VERSÃO"))) << s(texto);

    // Another period is another document.
    teste.mensagens.responde(Botao::Sim);
    publica(QStringLiteral("02-FEVEREIRO"));
    EXPECT_EQ(linhas(), 2);
}

TEST_F(Publicacao, LinhaSemPeriodoEhAssumidaEGanhaOPeriodo)
{
    // PERIODO is left out and so is NULL, while the year, entity, group, subgroup and report code
    // equal those publica uses. Publishing January must fill in this row instead of adding a
    // second one, and ANTIGO must give way to the new name.
    instalacao.executa(QStringLiteral(
        "INSERT INTO TAB_TRANSP_WEB (PK_TAB_TRANSP_WEB, EXERCICIO, ENTIDADE, GRUPO, SUBGRUPO, "
        "CODIGOREL, RELATORIO) VALUES (0, '2023', '1', 'PRESTACAO', 'RELPRESTACAO', 'BALANCETE', "
        "'ANTIGO')"));
    teste.mensagens.responde(Botao::Sim);
    publica();
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(coluna(QStringLiteral("PERIODO")).toString(), QStringLiteral("01-JANEIRO"));
    EXPECT_EQ(coluna(QStringLiteral("RELATORIO")).toString(), QStringLiteral("BALANCETE MENSAL"));
}

TEST_F(Publicacao, PeriodoVazioCasaComVazioOuNuloEMantemOPeriodo)
{
    // The two spellings of no period are tried in turn, with the table emptied between them so
    // that linhas and coluna see one row.
    for (const char* periodo : {"''", "NULL"}) {
        instalacao.executa(QStringLiteral("DELETE FROM TAB_TRANSP_WEB"));
        instalacao.executa(
            QStringLiteral("INSERT INTO TAB_TRANSP_WEB (PK_TAB_TRANSP_WEB, EXERCICIO, "
                           "ENTIDADE, GRUPO, SUBGRUPO, CODIGOREL, PERIODO) VALUES (0, '2023', "
                           "'1', 'PRESTACAO', 'RELPRESTACAO', 'BALANCETE', ") +
            QString::fromLatin1(periodo) + QStringLiteral(")"));
        teste.mensagens.responde(Botao::Sim);
        publica(QString());
        EXPECT_EQ(linhas(), 1) << periodo;
        // Publishing with an empty period replaces the PDF but leaves the stored period alone: ''
        // must still be not null, and NULL must still be null.
        EXPECT_EQ(coluna(QStringLiteral("PERIODO")).isNull(), QByteArray(periodo) == "NULL");
        EXPECT_TRUE(coluna(QStringLiteral("PDF")).toBytes().startsWith("%PDF"));
    }
}

TEST_F(Publicacao, EntidadeInformadaEValoresComAspas)
{
    // Publishing twice sends the apostrophes through the insert and then through the search for
    // the existing row. A search that missed it would leave two rows.
    teste.mensagens.responde(Botao::Sim);
    publica(QStringLiteral("03-O'MAR"), QStringLiteral("O'BRIEN"));
    teste.mensagens.responde(Botao::Sim);
    publica(QStringLiteral("03-O'MAR"), QStringLiteral("O'BRIEN"));
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(coluna(QStringLiteral("ENTIDADE")).toString(), QStringLiteral("O'BRIEN"));
    EXPECT_EQ(coluna(QStringLiteral("PERIODO")).toString(), QStringLiteral("03-O'MAR"));
}

TEST_F(Publicacao, RespostaNaoNaoPublica)
{
    teste.mensagens.responde(Botao::Nao);
    publica();
    // Shows that the question was asked, so the empty table results from the answer and not from a
    // missing right.
    EXPECT_EQ(perguntas(), 1);
    EXPECT_EQ(linhas(), 0);
}

// Who may not publish is never asked, and nothing is stored or shown.
TEST_F(Publicacao, SemDireitoNaoPergunta)
{
    struct Caso
    {
        const char* nome;
        QString transpWeb;
        QString usuario;
        QString permissao;
    };
    // Each case departs from the working setup in one point: the client's mark is N or NULL, the
    // right is N, the permission string is too short to reach index 19, or the row belongs to
    // another user.
    const Caso casos[] = {
        {"cliente não publica", QStringLiteral("N"), kUsuario, permissoes(u'S')},
        {"cliente sem marca", QString(), kUsuario, permissoes(u'S')},
        {"usuário sem o direito", QStringLiteral("S"), kUsuario, permissoes(u'N')},
        {"permissões curtas", QStringLiteral("S"), kUsuario, permissoes(u'S', 19)},
        {"usuário sem linha", QStringLiteral("S"), QStringLiteral("OUTRO"), permissoes(u'S')},
    };
    for (const Caso& caso : casos) {
        // Clears the row from SetUp or the previous case, so that only this case's permission row
        // can decide.
        instalacao.executa(QStringLiteral("DELETE FROM SENHA"));
        // An empty mark is written as NULL, not as an empty string.
        instalacao.executa(QStringLiteral("UPDATE CADCLI SET TRANSP_WEB = ?"),
                           {caso.transpWeb.isEmpty() ? Value() : Value(caso.transpWeb)});
        usuario(caso.usuario, caso.permissao);
        teste.mensagens.limpa();
        EXPECT_FALSE(PodePublicarWeb(dm->Conexao)) << caso.nome;
        publica();
        EXPECT_TRUE(teste.mensagens.registros().isEmpty()) << caso.nome;
        EXPECT_EQ(linhas(), 0) << caso.nome;
    }
}

TEST_F(Publicacao, ModoDesenvolvedorPerguntaSemOlharAsTabelas)
{
    instalacao.executa(QStringLiteral("UPDATE CADCLI SET TRANSP_WEB = 'N'"));
    instalacao.executa(QStringLiteral("DELETE FROM SENHA"));
    // The second field switches on developer mode. The client's mark is N and SENHA is empty, so
    // either check would refuse if it were still consulted.
    DefineUsuarioLogado({QStringLiteral("kelvox"), true});
    teste.mensagens.responde(Botao::Sim);
    publica();
    EXPECT_EQ(perguntas(), 1);
    EXPECT_EQ(linhas(), 1);
}

TEST_F(Publicacao, SemTabelaSenhaNaoPublicaENaoMostraNada)
{
    instalacao.executa(QStringLiteral("DROP TABLE SENHA"));
    // The failed lookup has to count as a refusal, without an exception reaching the caller or a
    // box reaching the user.
    EXPECT_FALSE(PodePublicarWeb(dm->Conexao));
    publica();
    EXPECT_TRUE(teste.mensagens.registros().isEmpty());
}

// A PDF that could not be made, or a row the database refused, is a
// failure the user is told about; nothing is stored.
TEST_F(Publicacao, FalhaEhMostradaENadaFicaGravado)
{
    // nao.pdf is not created, so the file named in the call is missing when its contents are
    // needed.
    QTemporaryDir pasta;
    EXPECT_FALSE(GravaRelatorioWeb(QStringLiteral("2023"), QStringLiteral("1"),
                                   QStringLiteral("PRESTACAO"), QStringLiteral("RELPRESTACAO"),
                                   QStringLiteral("BALANCETE"), QStringLiteral("B"),
                                   QStringLiteral("01"), pasta.filePath(QStringLiteral("nao.pdf")),
                                   relatorio, dm->DSTABWEB, QString()));
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    EXPECT_TRUE(teste.mensagens.registros()[0].texto.startsWith(
        QStringLiteral("O seguinte erro ocorreu:O PDF do relatório não foi gerado")))
        << s(teste.mensagens.registros()[0].texto);
    EXPECT_EQ(teste.mensagens.registros()[0].tipo, TipoMensagem::Personalizada);

    teste.mensagens.limpa();
    // A field the report's data does not have makes the PDF fail while it is being produced. The
    // question comes first here, so the error is the second record.
    relatorio.relatorio().detail().field(QStringLiteral("CAMPO_INEXISTENTE"), {0, 0, 10, 4});
    teste.mensagens.responde(Botao::Sim);
    publica();
    ASSERT_EQ(teste.mensagens.registros().size(), 2);
    EXPECT_TRUE(teste.mensagens.registros()[1].texto.startsWith(
        QStringLiteral("O seguinte erro ocorreu:")));
    EXPECT_TRUE(teste.mensagens.registros()[1].texto.contains(QStringLiteral("CAMPO_INEXISTENTE")));
    EXPECT_EQ(linhas(), 0);
}

TEST_F(Publicacao, LinhaRecusadaPeloBancoEhFalha)
{
    instalacao.executa(QStringLiteral("CREATE EXCEPTION PORTAL_FECHADO 'portal fechado'"));
    // The trigger raises its exception before any insert, so the failure comes from the database
    // and its text must reach the message box.
    instalacao.executa(QStringLiteral("CREATE TRIGGER RECUSA_PUBLICACAO FOR TAB_TRANSP_WEB "
                                      "BEFORE INSERT AS BEGIN EXCEPTION PORTAL_FECHADO; END"));
    EXPECT_FALSE(GravaRelatorioWeb(
        QStringLiteral("2023"), QStringLiteral("1"), QStringLiteral("PRESTACAO"),
        QStringLiteral("RELPRESTACAO"), QStringLiteral("BALANCETE"), QStringLiteral("B"),
        QStringLiteral("01"), QString(), relatorio, dm->DSTABWEB, QString()));
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    EXPECT_TRUE(teste.mensagens.registros()[0].texto.contains(QStringLiteral("portal fechado")))
        << s(teste.mensagens.registros()[0].texto);
    EXPECT_EQ(linhas(), 0);
    // The refused row must not stay pending in the shared dataset.
    EXPECT_EQ(dm->DSTABWEB.changeCount(), 0);
}

TEST_F(Publicacao, ArquivoInformadoEhGuardadoComItem)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("pronto.pdf"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These 15 bytes are no complete PDF. Finding them unchanged in the row shows that the given
    // file was stored instead of a new rendering of relatorio.
    f.write("%PDF-1.4 pronto");
    f.close();
    EXPECT_TRUE(GravaRelatorioWeb(
        QStringLiteral("2023"), QStringLiteral("1"), QStringLiteral("PRESTACAO"),
        QStringLiteral("RELPRESTACAO"), QStringLiteral("BALANCETE"), QStringLiteral("B"),
        QStringLiteral("01"), arquivo, relatorio, dm->DSTABWEB, QStringLiteral("ITEM 1")));
    EXPECT_EQ(coluna(QStringLiteral("PDF")).toBytes(), QByteArray("%PDF-1.4 pronto"));
    EXPECT_EQ(coluna(QStringLiteral("ITEM")).toString(), QStringLiteral("ITEM 1"));
    // A file the caller gave stays where it is.
    EXPECT_TRUE(QFile::exists(arquivo));
}

} // namespace
} // namespace velta::test
