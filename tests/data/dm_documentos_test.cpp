/*
 * Checks how dm keeps XML documents in the table XMLFORFILES and takes over local files of the
 * same name. The helpers make a one-row document and put it either in the table, through
 * SAVE_XML_DB, or in the data folder as a plain file; the tests then load it or ask for it and
 * look at the row, the file and its _IMPORTADO_ copy. Loading and the existence test both import a
 * waiting file, so a call that looks like a read can change the table and the folder. The last two
 * tests cover documents built on this storage: the report signatures and the list of recent files.
 */
#include "instalacao.h"
#include "shell/erros.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

namespace velta::test {
namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

// A small document: one row with a code and a name.
void documento(ClientDataSet& cds, int codigo, const QString& nome)
{
    // Closing and clearing the fields first lets a dataset that already has a structure be used
    // again. The record's values follow the order in which the fields are declared.
    cds.close();
    cds.clearDeclaredFields();
    cds.declareField(QStringLiteral("CODIGO"), FieldType::Integer);
    cds.declareField(QStringLiteral("NOME"), FieldType::String, 40);
    cds.createDataSet();
    cds.appendRecord({codigo, nome});
}

// A closed or empty dataset gives "", which the tests read as "nothing was loaded". The active()
// test comes first so that a closed dataset is not asked for its records.
QString nomeNo(ClientDataSet& cds)
{
    return cds.active() && !cds.isEmpty() ? cds.fieldByName(QStringLiteral("NOME")).asString()
                                          : QString();
}

class Documentos : public ComDm
{
protected:
    // The name is added directly to the folder, so pastaDados() has to end with a separator.
    QString local(const char* nome) const
    {
        return instalacao.pastaDados() + QString::fromLatin1(nome);
    }
    // The name a file gets once it has been taken over: ANEXOVA.XML becomes _IMPORTADO_ANEXOVA.XML
    // in the same folder.
    QString importado(const char* nome) const
    {
        return instalacao.pastaDados() + QStringLiteral("_IMPORTADO_") + QString::fromLatin1(nome);
    }

    // A local file of the document, written as another program of the
    // suite leaves it.
    void arquivoLocal(const char* nome, const QString& conteudo)
    {
        ClientDataSet cds;
        documento(cds, 9, conteudo);
        cds.saveToFile(local(nome));
    }

    // Takes a full path, but the table keeps only the file name in upper case. This goes straight
    // to the table, whereas arquivoLocal() leaves only a file.
    void armazena(const char* nome, const QString& conteudo)
    {
        ClientDataSet cds;
        documento(cds, 1, conteudo);
        dm->SAVE_XML_DB(cds, local(nome));
    }

    // Uses a new dataset each time, so the name can come only from this load. The load also
    // imports a local file of that name if there is one.
    QString armazenado(const char* nome)
    {
        ClientDataSet cds;
        dm->LOAD_XML_DB(cds, local(nome));
        return nomeNo(cds);
    }

    // Counts the whole table, so an expected 1 or 0 holds only while the test stores no other
    // document.
    int linhasGuardadas()
    {
        return instalacao.valor(QStringLiteral("SELECT COUNT(*) FROM XMLFORFILES")).toInt();
    }
};

TEST_F(Documentos, SavedLoadedAndDeletedByTheirUpperCaseName)
{
    EXPECT_FALSE(dm->XML_DB_EXISTE(local("anexova.xml")));
    armazena("anexova.xml", QStringLiteral("Educação básica"));
    EXPECT_EQ(s(instalacao.valor(QStringLiteral("SELECT NOMEARQUIVO FROM XMLFORFILES")).toString()),
              "ANEXOVA.XML");
    EXPECT_TRUE(dm->XML_DB_EXISTE(local("ANEXOVA.XML")));
    EXPECT_EQ(s(armazenado("anexova.xml")), "Educação básica");

    // Saved again, the one stored row is replaced.
    armazena("ANEXOVA.XML", QStringLiteral("Segunda versão"));
    EXPECT_EQ(linhasGuardadas(), 1);
    EXPECT_EQ(s(armazenado("anexova.xml")), "Segunda versão");

    EXPECT_TRUE(dm->XML_DB_DELETE(local("anexova.xml")));
    // Deleting must remove the row itself, so both the existence test and the row count are
    // checked.
    EXPECT_FALSE(dm->XML_DB_EXISTE(local("anexova.xml")));
    EXPECT_EQ(linhasGuardadas(), 0);
    // A name too long for the table makes the statement fail: false, no
    // exception.
    EXPECT_FALSE(dm->XML_DB_DELETE(local("a") + QString(120, u'b') + QStringLiteral(".XML")));
}

TEST_F(Documentos, LoadingAnUnstoredDocumentLeavesTheDatasetAlone)
{
    ClientDataSet cds;
    // The dataset is filled beforehand to show that a load that finds nothing neither clears nor
    // closes it. A caller cannot tell from the dataset alone whether the load found anything.
    documento(cds, 1, QStringLiteral("meu"));
    dm->LOAD_XML_DB(cds, local("NADA.XML"));
    EXPECT_EQ(s(nomeNo(cds)), "meu");
}

TEST_F(Documentos, ALocalFileReplacesTheStoredDocumentOnce)
{
    armazena("ANEXOVA.XML", QStringLiteral("no banco"));
    arquivoLocal("ANEXOVA.XML", QStringLiteral("do arquivo"));
    // One load does it all: the file's content wins over the stored one, replaces it in the same
    // row, and the file is renamed.
    EXPECT_EQ(s(armazenado("ANEXOVA.XML")), "do arquivo");
    EXPECT_FALSE(QFileInfo::exists(local("ANEXOVA.XML")));
    EXPECT_TRUE(QFileInfo::exists(importado("ANEXOVA.XML")));
    EXPECT_EQ(linhasGuardadas(), 1);
}

TEST_F(Documentos, AnOlderImportedCopyIsReplacedOnlyByTheExistenceTest)
{
    armazena("ANEXOVA.XML", QStringLiteral("no banco"));
    arquivoLocal("_IMPORTADO_ANEXOVA.XML", QStringLiteral("cópia antiga"));

    // The target name is already taken by the older copy. Loading stores and returns the new
    // content but leaves the file where it is and the old copy as it was, so the same file will be
    // met again by the next call.
    arquivoLocal("ANEXOVA.XML", QStringLiteral("primeiro arquivo"));
    EXPECT_EQ(s(armazenado("ANEXOVA.XML")), "primeiro arquivo");
    EXPECT_TRUE(QFileInfo::exists(local("ANEXOVA.XML")));
    ClientDataSet copia;
    copia.loadFromFile(importado("ANEXOVA.XML"));
    EXPECT_EQ(s(nomeNo(copia)), "cópia antiga");

    // The existence test goes further than the load: it overwrites the older copy, and the local
    // file is gone afterwards. The last load then gets "segundo arquivo" from the table.
    arquivoLocal("ANEXOVA.XML", QStringLiteral("segundo arquivo"));
    EXPECT_TRUE(dm->XML_DB_EXISTE(local("ANEXOVA.XML")));
    EXPECT_FALSE(QFileInfo::exists(local("ANEXOVA.XML")));
    copia.loadFromFile(importado("ANEXOVA.XML"));
    EXPECT_EQ(s(nomeNo(copia)), "segundo arquivo");
    EXPECT_EQ(s(armazenado("ANEXOVA.XML")), "segundo arquivo");
}

TEST_F(Documentos, AFileIsMovedAsideOnlyOnceTheDatabaseHoldsIt)
{
    // The trigger refuses only RECUSA.XML, which gives a write that fails in the database itself
    // and leaves other documents alone.
    instalacao.executa(QStringLiteral("CREATE EXCEPTION E_RECUSA 'documento recusado'"));
    instalacao.executa(QStringLiteral(
        "CREATE TRIGGER XMLFORFILES_RECUSA FOR XMLFORFILES BEFORE INSERT OR UPDATE AS BEGIN IF "
        "(NEW.NOMEARQUIVO = 'RECUSA.XML') THEN EXCEPTION E_RECUSA; END"));
    // Reconnects after the trigger is made, so that the writes below run on a connection opened
    // when it already existed.
    dm->ReconectaConexao();

    arquivoLocal("RECUSA.XML", QStringLiteral("do arquivo"));
    // The failed import raises nothing here: the load gives no document, and the file keeps its
    // name, so its content is not lost. The existence test behaves the same way and answers false.
    EXPECT_EQ(s(armazenado("RECUSA.XML")), "");
    EXPECT_TRUE(QFileInfo::exists(local("RECUSA.XML")));
    EXPECT_FALSE(QFileInfo::exists(importado("RECUSA.XML")));
    EXPECT_FALSE(dm->XML_DB_EXISTE(local("RECUSA.XML")));
    EXPECT_TRUE(QFileInfo::exists(local("RECUSA.XML")));
    // The refused write must not leave a transaction open, or later work on dm would run inside
    // it.
    EXPECT_FALSE(dm->EmTransacao());
    // The refusal reached the user through the translator.
    ASSERT_FALSE(teste.mensagens.registros().isEmpty());
    EXPECT_NE(
        teste.mensagens.registros().front().texto.indexOf(QStringLiteral("documento recusado")),
        -1);

    ClientDataSet cds;
    documento(cds, 1, QStringLiteral("x"));
    // Unlike the load and the existence test, a direct save passes the failure on to its caller.
    EXPECT_THROW(dm->SAVE_XML_DB(cds, local("RECUSA.XML")), Erro);
    EXPECT_TRUE(QFileInfo::exists(local("RECUSA.XML")));
    EXPECT_EQ(linhasGuardadas(), 0);
}

TEST_F(Documentos, WithoutSignaturesTheUserIsAsked)
{
    // The entity appears without its leading zeros: "0012" is asked about as "12".
    const QString pergunta = QStringLiteral(
        "Relatório sem Assinatura definida para a Entidade: \"12\" \rDeseja definir as assinaturas "
        "agora?\r\rObs.: Caso escolha \"NÃO\" o relatório será apresentado sem as assinaturas.");
    // The answer is set before the call that shows the box. Yes gives false, as the user wants to
    // define the signatures first; No gives true, and the report goes on without them.
    teste.mensagens.responde(Botao::Sim);
    EXPECT_FALSE(dm->VerificaAssinatura(QStringLiteral("0012")));
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    const auto& caixa = teste.mensagens.registros().front();
    EXPECT_EQ(s(caixa.titulo), "Definir Assinaturas?");
    EXPECT_EQ(caixa.tipo, TipoMensagem::Confirmacao);
    EXPECT_EQ(caixa.botoes, Botao::Sim | Botao::Nao);
    EXPECT_EQ(caixa.padrao, Botao::Nao);
    EXPECT_EQ(s(caixa.texto), s(pergunta));
    // An empty document was stored first, with its seventeen fields.
    EXPECT_TRUE(dm->XML_DB_EXISTE(local("ASSINATURA_RELATORIO.XML")));
    EXPECT_EQ(dm->CdsAssinatura.fieldCount(), 17);

    teste.mensagens.responde(Botao::Nao);
    EXPECT_TRUE(dm->VerificaAssinatura(QStringLiteral("12")));

    // VerificaAssinatura() leaves the dataset filtered by entity, as checked further down, so the
    // filter is taken off before a row is added.
    dm->CdsAssinatura.setFiltered(false);
    dm->CdsAssinatura.append();
    dm->CdsAssinatura.fieldByName(QStringLiteral("COD_EMPRESA")).setValue(QStringLiteral("12"));
    dm->CdsAssinatura.fieldByName(QStringLiteral("FAZ_CENTRO")).setValue(true);
    dm->CdsAssinatura.post();
    dm->SAVE_XML_DB(dm->CdsAssinatura, local("ASSINATURA_RELATORIO.XML"));
    // Clears the earlier boxes, so that an empty list after the next call means that no question
    // was asked.
    teste.mensagens.limpa();
    // "012" and the stored "12" are the same entity. With a signature found, the dataset stays
    // filtered, ready for the report to read its fields.
    EXPECT_TRUE(dm->VerificaAssinatura(QStringLiteral("012")));
    EXPECT_TRUE(teste.mensagens.registros().isEmpty());
    EXPECT_TRUE(dm->CdsAssinatura.filtered());
    EXPECT_TRUE(dm->CdsAssinatura.fieldByName(QStringLiteral("FAZ_CENTRO")).asBoolean());
    EXPECT_THROW(dm->VerificaAssinatura(QStringLiteral("1A")), ErroConversao);

    // A number of five digits is not cut to the entity of its first four.
    dm->CdsAssinatura.setFiltered(false);
    dm->CdsAssinatura.append();
    // This row is the trap: if "12345" were cut to "1234", it would match and no question would be
    // asked. The box must appear, quote all five digits, and leave no row in the filtered dataset.
    dm->CdsAssinatura.fieldByName(QStringLiteral("COD_EMPRESA")).setValue(QStringLiteral("1234"));
    dm->CdsAssinatura.post();
    dm->SAVE_XML_DB(dm->CdsAssinatura, local("ASSINATURA_RELATORIO.XML"));
    teste.mensagens.limpa();
    teste.mensagens.responde(Botao::Nao);
    EXPECT_TRUE(dm->VerificaAssinatura(QStringLiteral("12345")));
    ASSERT_EQ(teste.mensagens.registros().size(), 1);
    EXPECT_TRUE(dm->CdsAssinatura.isEmpty());
    EXPECT_NE(teste.mensagens.registros().front().texto.indexOf(QStringLiteral("\"12345\"")), -1);
}

TEST_F(Documentos, TheRecentFilesListKeepsEachFileOnceLastUsedLast)
{
    // Using a, b and then a again leaves two records, b first and a last: the repeated file moves
    // to the end and is not added twice.
    dm->XML_RECENTES(QStringLiteral("C:\\a.xml"));
    dm->XML_RECENTES(QStringLiteral("C:\\b.xml"));
    dm->XML_RECENTES(QStringLiteral("C:\\a.xml"));
    ClientDataSet lista;
    lista.loadFromFile(local("ARQAUDESPRECENTE.XML"));
    // An ASSERT, because the reads below need both records to be there.
    ASSERT_EQ(lista.recordCount(), 2);
    lista.first();
    EXPECT_EQ(s(lista.fieldByName(QStringLiteral("ARQUIVO")).asString()), "C:\\b.xml");
    lista.next();
    EXPECT_EQ(s(lista.fieldByName(QStringLiteral("ARQUIVO")).asString()), "C:\\a.xml");
    // The time of use is kept in whole seconds.
    EXPECT_EQ(lista.fieldByName(QStringLiteral("DATAHORA")).asDateTime().time().msec(), 0);
}

} // namespace
} // namespace velta::test
