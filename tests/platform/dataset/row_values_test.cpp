/*
 * Checks a row container in which unset fields read as null, first alone and then inside a client
 * dataset. The first test builds rows from full value lists and from field and value pairs and
 * expects both to agree. The second loads a 600-field XML packet with almost empty rows and takes
 * it through search, filter, sort, save, edit and cancel.
 */
#include "platform/dataset/client_dataset.h"
#include "platform/dataset/data_packet_xml.h"
#include "platform/dataset/row_values.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

TEST(RowValues, HoldsWhatIsSetAndReadsNullForEveryOtherField)
{
    struct Caso
    {
        const char* nome;
        std::vector<Value> valores;
        // One past the last field that is not null, or 0 when there is none. With values at 3 and
        // 400 it is 401; trailing nulls do not count.
        std::size_t extent;
    };
    std::vector<Value> largoNoFim(600);
    largoNoFim.back() = Value(7);
    std::vector<Value> poucos(600);
    poucos[3] = Value("três");
    poucos[400] = Value(QDate(2024, 2, 29));
    const Caso casos[] = {
        {"nada", {}, 0},
        {"só NULLs", std::vector<Value>(50), 0},
        {"todos", {Value(1), Value("dois"), Value(3.5)}, 3},
        {"NULL no meio e no fim", {Value(1), Value(), Value("três"), Value(), Value()}, 3},
        {"só o último de 600", largoNoFim, 600},
        {"dois de 600", poucos, 401},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const RowValues linha(caso.valores);
        EXPECT_EQ(linha.extent(), caso.extent);
        EXPECT_EQ(linha.empty(), caso.extent == 0);
        // Goes three fields past the given values, because reading beyond the extent must give
        // null and not fail.
        for (std::size_t i = 0; i < caso.valores.size() + 3; ++i)
            ASSERT_EQ(linha[i], i < caso.valores.size() ? caso.valores[i] : Value()) << i;
        // The row does not remember its trailing nulls, so the caller passes the width it wants
        // back.
        EXPECT_EQ(linha.dense(caso.valores.size()), caso.valores);
        EXPECT_TRUE(linha.sameAs(caso.valores));

        // The same values given by field, out of order and one of them
        // twice, make the same row.
        std::vector<std::pair<std::size_t, Value>> dados;
        // Counts down without letting the unsigned index wrap: the test happens before the
        // decrement, so the body sees size - 1 down to 0.
        for (std::size_t i = caso.valores.size(); i-- > 0;)
            if (!caso.valores[i].isNull())
                dados.emplace_back(i, caso.valores[i]);
        // The pairs were added from the highest field down, so back() is the lowest one set. A
        // second value for it goes in front, and the row must keep the later one instead of
        // "antes".
        if (!dados.empty())
            dados.insert(dados.begin(), {dados.back().first, Value("antes")});
        EXPECT_TRUE(RowValues::fromSet(dados) == linha);

        std::vector<std::pair<std::size_t, Value>> vistos;
        linha.forEach([&](std::size_t f, const Value& v) { vistos.emplace_back(f, v); });
        EXPECT_EQ(vistos.size(), static_cast<std::size_t>(
                                     std::count_if(caso.valores.begin(), caso.valores.end(),
                                                   [](const Value& v) { return !v.isNull(); })));
    }
    // Both come from 600 values but differ in which fields are set.
    EXPECT_FALSE(RowValues(poucos) == RowValues(largoNoFim));
    EXPECT_FALSE(RowValues(poucos).sameAs(largoNoFim));
}

// A packet wider than any screen's, of rows carrying none, one or a few of
// its fields, as the suite's programs may write one: the dataset reads,
// finds, filters, edits and saves it as any other, and what it writes reads
// back to the same bytes.
TEST(RowValues, AWidePacketOfFewValuesWorksAsAnyOther)
{
    constexpr int kCampos = 600;
    QByteArray campos;
    for (int i = 0; i < kCampos; ++i)
        campos += "<FIELD attrname=\"C" + QByteArray::number(i) + "\" fieldtype=\"i4\"/>";
    // Four records: one without values, one with only the last field, one with two fields, and
    // another without values.
    const QByteArray pacote = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET "
                              "Version=\"2.0\"><METADATA><FIELDS>" +
                              campos +
                              "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW/>"
                              "<ROW C599=\"7\"/><ROW C3=\"5\" C400=\"9\"/><ROW/>"
                              "</ROWDATA></DATAPACKET>";
    ClientDataSet ds("cdsLargo");
    ds.loadFromBytes(pacote, "largo.xml");
    ASSERT_EQ(ds.recordCount(), 4);
    // Record numbers start at 1, so this is the row with C3 and C400.
    ds.setRecNo(3);
    EXPECT_EQ(ds.fieldByName("C400").asInteger(), 9);
    EXPECT_TRUE(ds.fieldByName("C401").isNull());
    EXPECT_TRUE(ds.locate("C599", Value(7)));
    EXPECT_EQ(ds.recNo(), 2);

    ds.setFilter("C599 = 7 OR C3 = 5");
    ds.setFiltered(true);
    // The two rows without values match neither condition, as null equals neither 7 nor 5.
    EXPECT_EQ(ds.recordCount(), 2);
    ds.setFiltered(false);
    ds.setIndexFieldNames("C400");
    // Nulls sort before values, so the only record with a C400 comes last.
    ds.last();
    EXPECT_EQ(ds.fieldByName("C400").asInteger(), 9);
    ds.setIndexFieldNames({});

    const QByteArray lido = ds.saveToBytes();
    // Rows without values are written as bare elements and keep their place in the record count.
    EXPECT_EQ(lido.count("<ROW/>"), 2);
    EXPECT_TRUE(lido.contains("<ROW C3=\"5\" C400=\"9\"/>"));
    ClientDataSet outro;
    outro.loadFromBytes(lido, "lido.xml");
    EXPECT_EQ(outro.saveToBytes(), lido) << "a file read and written again is the same file";

    // An edit of a sparse record: the change log keeps its original.
    ds.first();
    ds.edit();
    ds.fieldByName("C250").setValue(42);
    ds.post();
    EXPECT_EQ(ds.updateStatus(), RowState::Modified);
    // The first record had no values at all, so the old value is null.
    EXPECT_TRUE(ds.fieldByName("C250").oldValue().isNull());
    ds.edit();
    ds.post();
    EXPECT_EQ(ds.changeCount(), 1) << "posting an unchanged edit adds nothing";
    const DataPacket salvo = datapacket::fromXml(ds.saveToBytes(), "salvo.xml");
    ASSERT_EQ(salvo.rows.size(), 4u);
    EXPECT_EQ(salvo.rows[0].state, RowState::Modified);
    EXPECT_EQ(salvo.rows[0].values[250], Value(42));
    // The original is the row before the edit, and that one held nothing.
    EXPECT_TRUE(salvo.rows[0].original.empty());
    // Cancelling puts the original back, so the value 42 disappears.
    ds.cancelUpdates();
    ds.first();
    EXPECT_TRUE(ds.fieldByName("C250").isNull());
}

} // namespace
} // namespace velta
