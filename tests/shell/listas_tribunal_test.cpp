// The court's code lists: names, the built-in extra-budget lists, and
// reading well-formed, damaged and missing files.

#include "platform/dataset/client_dataset.h"
#include "platform/dataset/dataset_error.h"
#include "platform/dataset/field.h"
#include "shell/listas_tribunal.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velta {
namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

TEST(ListasTribunal, NamesAndKeys)
{
    EXPECT_EQ(s(ArquivoListaTribunal(QStringLiteral("RECEITAORC"), 2019)),
              "VELTA_RECEITAORC_2019.XML");
    EXPECT_EQ(s(ArquivoListaTribunal(QStringLiteral("FONTE_RECURSO"), 2023)),
              "VELTA_FONTE_RECURSO_2023.XML");
    EXPECT_EQ(s(ChaveListaTribunal(QStringLiteral("VELTA_SUBELEMDESP_2019.XML"))), "ELEMENTO;SUB");
    EXPECT_EQ(s(ChaveListaTribunal(QStringLiteral("DESPESAEXT"))), "CODIGO");
    EXPECT_EQ(s(ArquivoListaEmbutida(ListaEmbutida::ReceitaExtra)), "VELTA_RECEITAEXT_2014.XML");
    EXPECT_EQ(s(ArquivoListaEmbutida(ListaEmbutida::DespesaExtra)), "VELTA_DESPESAEXT_2013.XML");
}

// The two built-in lists, in the court's order, and their trip through a
// file: what is saved is read back whole and found by its key.
TEST(ListasTribunal, BuiltInListsSurviveTheirFile)
{
    struct Caso
    {
        ListaEmbutida lista;
        int linhas;
        const char* primeiro;
        const char* primeiraDescricao;
        const char* ultimo;
        const char* ultimaDescricao;
    };
    const Caso casos[] = {
        {ListaEmbutida::ReceitaExtra, 26, "10000010", "CONSIGNAÇÕES - INSS", "10000075",
         "Transferência para a Câmara"},
        {ListaEmbutida::DespesaExtra, 27, "20000010", "RESTOS A PAGAR", "20000076",
         "Outras transferências"},
    };
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString raiz = pasta.path() + u'/';
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.primeiro);
        ClientDataSet lista;
        CriaListaEmbutida(lista, c.lista);
        EXPECT_EQ(lista.recordCount(), c.linhas);
        EXPECT_EQ(lista.fieldByName(QStringLiteral("CODIGO")).def().size, 256);
        EXPECT_EQ(s(lista.fieldByName(QStringLiteral("CODIGO")).asString().trimmed()), c.primeiro);
        EXPECT_EQ(s(lista.fieldByName(QStringLiteral("DESCRICAO")).asString().trimmed()),
                  c.primeiraDescricao);
        lista.last();
        EXPECT_EQ(s(lista.fieldByName(QStringLiteral("CODIGO")).asString().trimmed()), c.ultimo);
        EXPECT_EQ(s(lista.fieldByName(QStringLiteral("DESCRICAO")).asString().trimmed()),
                  c.ultimaDescricao);
        const QString arquivo = ArquivoListaEmbutida(c.lista);
        lista.saveToFile(raiz + arquivo);

        ClientDataSet lida;
        ASSERT_TRUE(CarregaListaTribunal(lida, raiz, arquivo));
        EXPECT_EQ(lida.recordCount(), c.linhas);
        EXPECT_EQ(lida.recNo(), 1);
        EXPECT_TRUE(lida.findKey({Value(QString::fromLatin1(c.ultimo))}));
        EXPECT_EQ(s(lida.fieldByName(QStringLiteral("DESCRICAO")).asString().trimmed()),
                  c.ultimaDescricao);
        EXPECT_FALSE(lida.findKey({Value(QStringLiteral("99999999"))}));
    }
}

// The sub-element list is ordered on element and sub-element.
TEST(ListasTribunal, SubElementsAreFoundByElementAndUnfolding)
{
    QTemporaryDir pasta;
    const QString raiz = pasta.path() + u'/';
    ClientDataSet lista;
    lista.declareField(QStringLiteral("ELEMENTO"), FieldType::String, 256);
    lista.declareField(QStringLiteral("SUB"), FieldType::String, 256);
    lista.declareField(QStringLiteral("DESCRICAO"), FieldType::String, 256);
    lista.createDataSet();
    lista.appendRecord({Value(QStringLiteral("39")), Value(QStringLiteral("005")),
                        Value(QStringLiteral("SERVICOS TECNICOS"))});
    lista.appendRecord({Value(QStringLiteral("30")), Value(QStringLiteral("007")),
                        Value(QStringLiteral("GENEROS DE ALIMENTACAO"))});
    const QString arquivo = ArquivoListaTribunal(QStringLiteral("SUBELEMDESP"), 2019);
    lista.saveToFile(raiz + arquivo);
    ClientDataSet lida;
    ASSERT_TRUE(CarregaListaTribunal(lida, raiz, arquivo));
    EXPECT_EQ(s(lida.fieldByName(QStringLiteral("ELEMENTO")).asString()), "30");
    EXPECT_TRUE(lida.findKey({Value(QStringLiteral("39")), Value(QStringLiteral("005"))}));
    EXPECT_EQ(s(lida.fieldByName(QStringLiteral("DESCRICAO")).asString()), "SERVICOS TECNICOS");
}

// A missing list is no error: false and the dataset closed. A damaged one
// says which file; the dataset is left closed, never half read.
TEST(ListasTribunal, MissingAndDamagedLists)
{
    QTemporaryDir pasta;
    const QString raiz = pasta.path() + u'/';
    const QString arquivo = ArquivoListaTribunal(QStringLiteral("RECEITAORC"), 2019);
    ClientDataSet lista;
    CriaListaEmbutida(lista, ListaEmbutida::ReceitaExtra);
    EXPECT_FALSE(ExisteListaTribunal(raiz, arquivo));
    EXPECT_FALSE(CarregaListaTribunal(lista, raiz, arquivo));
    EXPECT_FALSE(lista.active());
    EXPECT_FALSE(ExisteListaTribunal(raiz, QString()));
    // A folder of that name is no list either.
    ASSERT_TRUE(QDir(raiz).mkdir(arquivo));
    EXPECT_FALSE(CarregaListaTribunal(lista, raiz, arquivo));
    ASSERT_TRUE(QDir(raiz).rmdir(arquivo));

    // Written whole, then cut in the middle of its rows; then not XML.
    CriaListaEmbutida(lista, ListaEmbutida::DespesaExtra);
    lista.saveToFile(raiz + arquivo);
    QFile arquivoLista(raiz + arquivo);
    ASSERT_TRUE(arquivoLista.open(QIODevice::ReadOnly));
    const QByteArray inteiro = arquivoLista.readAll();
    arquivoLista.close();
    for (const QByteArray& conteudo :
         {inteiro.left(inteiro.size() / 2), QByteArray("isto nao e uma lista"), QByteArray()}) {
        SCOPED_TRACE(conteudo.left(20).toStdString());
        ASSERT_TRUE(arquivoLista.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivoLista.write(conteudo);
        arquivoLista.close();
        ClientDataSet lida;
        EXPECT_TRUE(ExisteListaTribunal(raiz, arquivo));
        try {
            CarregaListaTribunal(lida, raiz, arquivo);
            ADD_FAILURE() << "a damaged list was read";
        } catch (const DataSetError& e) {
            const QString texto = e.message();
            EXPECT_TRUE(texto.startsWith(QStringLiteral("A lista de códigos do tribunal \"") +
                                         raiz + arquivo + QStringLiteral("\" está danificada: ")))
                << s(texto);
        }
        EXPECT_FALSE(lida.active());
    }
}

} // namespace
} // namespace velta
