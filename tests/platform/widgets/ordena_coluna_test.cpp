#include "platform/dataset/client_dataset.h"
#include "platform/widgets/ordena_coluna.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

void monta(ClientDataSet& ds)
{
    ds.declareField("CODIGO", FieldType::Integer);
    ds.declareField("NOME", FieldType::String, 10);
    ds.createDataSet();
    const std::pair<int, const char*> linhas[] = {{2, "B"}, {1, "C"}, {3, "A"}};
    for (const auto& [codigo, nome] : linhas)
        ds.appendRecord({codigo, nome});
}

QString ordem(ClientDataSet& ds, const char* campo)
{
    QString texto;
    for (ds.first(); !ds.eof(); ds.next())
        texto += ds.fieldByName(QLatin1String(campo)).asString();
    return texto;
}

TEST(OrdenaPelaColuna, ClicksOnOneColumnAlternateAndAnotherColumnStartsAscending)
{
    ClientDataSet ds;
    monta(ds);
    OrdenaPelaColuna(&ds, QStringLiteral("CODIGO"));
    EXPECT_EQ(ds.indexName(), QStringLiteral("idxCODIGOAsc"));
    EXPECT_EQ(ordem(ds, "CODIGO"), QStringLiteral("123"));
    OrdenaPelaColuna(&ds, QStringLiteral("CODIGO"));
    EXPECT_EQ(ds.indexName(), QStringLiteral("idxCODIGODec"));
    EXPECT_EQ(ordem(ds, "CODIGO"), QStringLiteral("321"));
    OrdenaPelaColuna(&ds, QStringLiteral("CODIGO"));
    EXPECT_EQ(ordem(ds, "CODIGO"), QStringLiteral("123"));
    OrdenaPelaColuna(&ds, QStringLiteral("NOME"));
    EXPECT_EQ(ordem(ds, "NOME"), QStringLiteral("ABC"));
    ASSERT_EQ(ds.indexDefs().size(), 2u);
    EXPECT_EQ(ds.indexDefs()[0].name, QStringLiteral("idxNOMEAsc"));
}

TEST(OrdenaPelaColuna, AlreadyOrderedByTheFieldGoesDescendingAndEndsOnTheFirstRecord)
{
    ClientDataSet ds;
    monta(ds);
    ds.setIndexFieldNames(QStringLiteral("NOME"));
    ds.last();
    OrdenaPelaColuna(&ds, QStringLiteral("NOME"));
    EXPECT_EQ(ds.indexName(), QStringLiteral("idxNOMEDec"));
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.fieldByName("NOME").asString(), QStringLiteral("C"));
}

TEST(OrdenaPelaColuna, AClosedOrMissingDatasetIsLeftAlone)
{
    ClientDataSet fechado;
    fechado.declareField("CODIGO", FieldType::Integer);
    OrdenaPelaColuna(&fechado, QStringLiteral("CODIGO"));
    EXPECT_TRUE(fechado.indexDefs().empty());
    OrdenaPelaColuna(static_cast<ClientDataSet*>(nullptr), QStringLiteral("CODIGO"));
}

} // namespace
} // namespace velta
