#include "shell/mensagens.h"
#include "validation/catalogo_teste.h"

#include <QFile>
#include <QTemporaryDir>

namespace velta {
namespace {

using test_catalogo::CatalogoFontes;

// A block that follows the one before runs exactly when that one ran; a
// probe that wants n rows finds its rows only when there are n; a block's
// column defaults go to its later rows unless a row names its own.
TEST_F(CatalogoFontes, BlocksThatFollowProbesOfRowsAndColumnDefaults)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const auto escreve = [&](const QString& texto) {
        QFile f(pasta.filePath(QStringLiteral("zz_2023.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    };
    escreve(QStringLiteral("estado\tZZ\tanos\t2023\t*\n"
                           "bloco\tFONGRUPO\n"
                           "sondalinhas\t2\tSELECT 1 FROM FONGRUPO WHERE FONGRUPO IN ('1', '2')\n"
                           "1\tUm\n"
                           "2\tDois\n"
                           "bloco\tFONCODIGO\tsegue\n"
                           "colunas\tTIPO=P\tVINCULADO=S\n"
                           "10\tDez\n"
                           "11\tOnze\tVINCULADO=N\n"
                           "bloco\tFONINDUSO\n"
                           "1\tSempre\n"
                           "fim\n"));
    const auto grupo = [&](const char* codigo) {
        contabil.insert(QStringLiteral("FONGRUPO"), {{QStringLiteral("PK_FONGRUPO"), Value(0)},
                                                     {QStringLiteral("FONGRUPO"), Value(codigo)},
                                                     {QStringLiteral("FONGRUPODESC"), Value("X")}});
    };
    struct Caso
    {
        const char* grupos; // groups there before the call
        const char* codigos;
    };
    const Caso casos[] = {
        // One of the two probed groups: the probe misses, both blocks run.
        {"1", "10PS 11PN"},
        // Both there: the probe finds its rows, and the block after it is
        // skipped with it; the last block has no probe and runs.
        {"12", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.grupos);
        esvazia();
        for (const QChar g : QString::fromLatin1(caso.grupos))
            grupo(QString(g).toLatin1().constData());
        const auto v = cria("ZZ", 2023);
        v->DefinePastaCatalogos(pasta.path());
        v->ATUALIZA_FONTES();
        EXPECT_EQ(v->Erros(), QString());
        EXPECT_EQ(texto(QStringLiteral("SELECT COALESCE(LIST(FONCODIGO || TIPO || VINCULADO, ' '), "
                                       "'') FROM (SELECT * FROM FONCODIGO ORDER BY FONCODIGO)")),
                  QString::fromLatin1(caso.codigos));
        EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM FONINDUSO")), 1);
    }

    // "segue" needs a block before it.
    escreve(QStringLiteral("estado\tZZ\tanos\t2023\t*\nbloco\tFONGRUPO\tsegue\n1\tUm\nfim\n"));
    const auto v = cria("ZZ", 2023);
    v->DefinePastaCatalogos(pasta.path());
    v->ATUALIZA_FONTES();
    EXPECT_EQ(v->Erros(), QStringLiteral("Atualizando Fontes \rErro: Lista de fontes zz_2023.txt, "
                                         "linha 2: \"segue\" no primeiro bloco da lista"));
}

} // namespace
} // namespace velta
