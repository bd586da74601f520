#include "platform/dataset/client_dataset.h"
#include "shell/copia_registros.h"

#include <gtest/gtest.h>

using namespace velta;

namespace {

TEST(CopiaRegistros, CopiesFromTheCurrentRecordOnAndKeepsDefaults)
{
    ClientDataSet origem(QStringLiteral("origem"));
    origem.declareField(QStringLiteral("CODIGO"), FieldType::Integer);
    origem.declareField(QStringLiteral("NOME"), FieldType::String, 40);
    origem.declareField(QStringLiteral("Obs"), FieldType::String, 40);
    origem.declareField(QStringLiteral("SO_NA_ORIGEM"), FieldType::String, 5);
    origem.createDataSet();
    origem.appendRecord({1, QStringLiteral("PRIMEIRO"), QStringLiteral("a"), QStringLiteral("x")});
    origem.appendRecord({2, QString(), QStringLiteral("b"), QStringLiteral("y")});
    origem.appendRecord({3, QStringLiteral("TERCEIRO"), Value(), QStringLiteral("z")});

    ClientDataSet destino(QStringLiteral("destino"));
    destino.declareField(QStringLiteral("codigo"), FieldType::Integer);
    destino.declareField(QStringLiteral("nome"), FieldType::String, 40);
    destino.declareField(QStringLiteral("OBS"), FieldType::String, 40);
    destino.declareField(QStringLiteral("SO_NO_DESTINO"), FieldType::String, 5);
    destino.createDataSet();
    destino.onNewRecord = [](ClientDataSet& d) {
        d.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("SEM NOME"));
        d.fieldByName(QStringLiteral("OBS")).setValue(QStringLiteral("-"));
        d.fieldByName(QStringLiteral("SO_NO_DESTINO")).setValue(QStringLiteral("pad"));
    };
    destino.appendRecord({0, QStringLiteral("JA EXISTIA"), Value(), Value()});

    origem.first();
    origem.next();
    CopiaRegistros(origem, destino);

    EXPECT_TRUE(origem.eof());
    ASSERT_EQ(destino.recordCount(), 3);
    const struct
    {
        int codigo;
        const char* nome;
        const char* obs;
    } esperado[] = {{0, "JA EXISTIA", nullptr}, {2, "SEM NOME", "b"}, {3, "TERCEIRO", "-"}};
    destino.first();
    for (const auto& e : esperado) {
        EXPECT_EQ(destino.fieldByName(QStringLiteral("CODIGO")).value().toInt(), e.codigo);
        EXPECT_EQ(destino.fieldByName(QStringLiteral("NOME")).asString(),
                  QString::fromUtf8(e.nome));
        if (e.codigo != 0) {
            EXPECT_EQ(destino.fieldByName(QStringLiteral("OBS")).asString(),
                      QString::fromUtf8(e.obs));
            EXPECT_EQ(destino.fieldByName(QStringLiteral("SO_NO_DESTINO")).asString(),
                      QStringLiteral("pad"));
        }
        destino.next();
    }
}

TEST(CopiaRegistros, AtTheEndCopiesNothing)
{
    ClientDataSet origem, destino;
    for (ClientDataSet* d : {&origem, &destino}) {
        d->declareField(QStringLiteral("A"), FieldType::Integer);
        d->createDataSet();
    }
    origem.appendRecord({1});
    origem.last();
    origem.next();
    CopiaRegistros(origem, destino);
    EXPECT_EQ(destino.recordCount(), 0);
}

} // namespace
