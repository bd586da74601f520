/*
 * Tests how a dataset becomes an XML data packet and is read back, through ClientDataSet with
 * files or bytes and through datapacket::toXml and fromXml with a bare DataPacket. Round trips
 * compare the rows before and after, so a value lost on the way shows as a difference. Other tests
 * load hand-written packets in several encodings, or damaged ones that must end in a DataSetError.
 * fillAllTypes supplies the shared rows and rowsOf turns a dataset into vectors that can be
 * compared.
 */
#include "platform/dataset/client_dataset.h"
#include "platform/dataset/data_packet.h"
#include "platform/dataset/data_packet_xml.h"
#include "support/file_size_limit.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velta {
namespace {

// Contains a zero byte and bytes above 0x7F, so a blob cut at a terminator or converted as text
// would not compare equal.
QByteArray binaryBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(static_cast<char>(i));
    return b;
}

// Every field type the packets carry, with NULLs, accents, a memo with line
// breaks and quotes, all 256 byte values in a blob and exact money.
void fillAllTypes(ClientDataSet& ds)
{
    // appendRecord takes its values by position, so this order of declarations is also the order
    // of the values in the rows below. A field added here changes those rows and the count of 14
    // that the damaged-packet test expects.
    ds.declareField("NOME", FieldType::String, 60);
    ds.declareField("SIGLA", FieldType::FixedChar, 4);
    ds.declareField("PEQ", FieldType::SmallInt);
    // SEQ is the required field and differs in each of the three rows, which lets tests find a row
    // with locate.
    ds.declareField("SEQ", FieldType::Integer, 0, true);
    ds.declareField("GRANDE", FieldType::BigInt);
    // VALOR has a precision and decimals and is written as "fixed" with WIDTH 15 and DECIMALS 2;
    // MOEDA has neither, so money without them is covered as well.
    FieldDef valor("VALOR", FieldType::Currency);
    valor.precision = 15;
    valor.decimals = 2;
    ds.declareField(valor);
    ds.declareField("MOEDA", FieldType::Currency);
    ds.declareField("TAXA", FieldType::Double);
    ds.declareField("DATA", FieldType::Date);
    ds.declareField("HORA", FieldType::Time);
    ds.declareField("MOMENTO", FieldType::DateTime);
    ds.declareField("ATIVO", FieldType::Boolean);
    ds.declareField("SOLUCAO", FieldType::Memo);
    ds.declareField("ARQUIVO", FieldType::Blob);
    ds.createDataSet();
    // The values expose lossy conversions: 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, and the raw amounts are 1234567890123.45 and -0.0001. The 7 milliseconds need leading
    // zeros when written.
    ds.appendRecord({"Ação Social – “aspas” & <marcas>", "AB  ", -32768, 1,
                     Value(static_cast<long long>(9007199254740993LL)),
                     Currency::fromRaw(12345678901234500LL), Currency::fromRaw(-1), 0.1,
                     QDate(2023, 12, 31), QTime(23, 59, 58, 7),
                     QDateTime(QDate(2024, 2, 29), QTime(0, 0, 1, 999)), true,
                     "linha 1\r\nlinha 2\tcom \"aspas\" e ç", binaryBytes()});
    // Null in all fields but SEQ, the false, the empty memo and the empty blob, which are the
    // values easiest to confuse with null.
    ds.appendRecord({Value(), Value(), Value(), 2, Value(), Value(), Value(), Value(), Value(),
                     Value(), Value(), false, "", QByteArray()});
    // A row may give fewer values than there are fields; here four of fourteen.
    ds.appendRecord({"três", Value(), 7, 3});
}

// Walks the dataset itself and leaves it at the end, so a test that needs a current record
// afterwards must call first or locate again.
std::vector<std::vector<Value>> rowsOf(ClientDataSet& ds)
{
    std::vector<std::vector<Value>> out;
    for (ds.first(); !ds.eof(); ds.next()) {
        std::vector<Value> row;
        for (int i = 0; i < ds.fieldCount(); ++i)
            row.push_back(ds.field(i).value());
        out.push_back(row);
    }
    return out;
}

// The load fails with a message that names the file and says what is wrong.
void expectRefused(ClientDataSet& ds, const QString& file, const char* detail)
{
    // A different exception type is not caught here and makes the test fail by itself.
    try {
        ds.loadFromFile(file);
        ADD_FAILURE() << "loaded";
    } catch (const DataSetError& e) {
        EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(detail))) << e.message().toStdString();
    }
}

// Gives each test a temporary directory of its own, removed along with the fixture, so equal file
// names in different tests do not meet.
class DataPacketFiles : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // The QFile destructor flushes and closes the file on return, so the bytes are in place when
    // the caller loads the returned path.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }

    QTemporaryDir dir;
};

TEST_F(DataPacketFiles, WhatThisProjectWritesReadsBackTheSame)
{
    ClientDataSet ds("cdsTodos");
    fillAllTypes(ds);
    // Without this the appended rows would travel as pending inserts, and the change count of 0
    // expected after reading would not hold.
    ds.mergeChangeLog();
    const QString file = path("LOG_ERROS.XML");
    ds.saveToFile(file);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The written bytes are checked before the file is read back, since a round trip alone would
    // also pass if writer and reader shared the same mistake about the format.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>"));
    EXPECT_TRUE(bytes.contains("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"));
    EXPECT_TRUE(bytes.contains("fieldtype=\"fixed\" WIDTH=\"15\" DECIMALS=\"2\""));
    EXPECT_TRUE(bytes.contains("fieldtype=\"bin.hex\" SUBTYPE=\"Text\""));
    EXPECT_TRUE(bytes.contains("DATA=\"20231231\""));
    // Milliseconds follow the seconds as three digits without a separator: 58 seconds and 7 ms
    // become 58007.
    EXPECT_TRUE(bytes.contains("HORA=\"23:59:58007\""));
    EXPECT_TRUE(bytes.contains("MOMENTO=\"20240229T00:00:01999\""));
    // The references are decimal code points: ç is U+00E7, or 231, and ã is U+00E3, or 227.
    EXPECT_TRUE(bytes.contains("A&#231;&#227;o Social"));
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
    })) << "pure ASCII, every other character as a reference";

    ClientDataSet back("cdsLido");
    back.loadFromFile(file);
    // Must stop on a difference, because the loop uses one index for both datasets.
    ASSERT_EQ(back.fieldCount(), ds.fieldCount());
    for (int i = 0; i < ds.fieldCount(); ++i) {
        SCOPED_TRACE(ds.field(i).fieldName().toStdString());
        EXPECT_EQ(back.field(i).fieldName(), ds.field(i).fieldName());
        EXPECT_EQ(back.field(i).dataType(), ds.field(i).dataType());
        EXPECT_EQ(back.field(i).size(), ds.field(i).size());
        EXPECT_EQ(back.field(i).required(), ds.field(i).required());
    }
    EXPECT_EQ(back.fieldByName("VALOR").def().precision, 15);
    EXPECT_EQ(back.fieldByName("VALOR").def().decimals, 2);
    EXPECT_EQ(rowsOf(back), rowsOf(ds));
    EXPECT_EQ(back.changeCount(), 0);
}

TEST_F(DataPacketFiles, ChangeLogTravelsWithRowState)
{
    ClientDataSet ds;
    fillAllTypes(ds);
    // Row 3 is deleted before the merge, so the deletion becomes final: it is not among the
    // changes counted later and cancelUpdates does not bring the row back.
    ds.locate("SEQ", 3);
    ds.deleteRecord();
    ds.mergeChangeLog();
    // From here on the changes stay pending: an insert with SEQ 9, a delete of SEQ 2 and an edit
    // of SEQ 1.
    ds.appendRecord({"novo", Value(), Value(), 9});
    ds.locate("SEQ", 2);
    ds.deleteRecord();
    ds.locate("SEQ", 1);
    ds.edit();
    ds.fieldByName("NOME").setValue("mudado");
    // With null as the new value, the old amount can come back later only if the packet carries
    // the original record.
    ds.fieldByName("VALOR").setValue(Value());
    ds.post();

    const QByteArray bytes = ds.saveToBytes();
    // The edited record takes two rows, state 1 for its original and 8 for its new content; the
    // insert has state 4 and the delete 2.
    EXPECT_TRUE(bytes.contains("RowState=\"1\""));
    EXPECT_TRUE(bytes.contains("RowState=\"8\""));
    EXPECT_TRUE(bytes.contains("RowState=\"4\""));
    EXPECT_TRUE(bytes.contains("RowState=\"2\""));
    EXPECT_TRUE(bytes.contains("CHANGE_LOG=\""));

    ClientDataSet back;
    back.loadFromBytes(bytes, "documento");
    // The edit counts once although it is stored as two rows, so insert, delete and edit make 3.
    EXPECT_EQ(back.changeCount(), 3);
    EXPECT_EQ(rowsOf(back), rowsOf(ds));
    ASSERT_TRUE(back.locate("SEQ", 1));
    EXPECT_EQ(back.updateStatus(), RowState::Modified);
    EXPECT_EQ(back.fieldByName("NOME").oldValue().toString(), "Ação Social – “aspas” & <marcas>");
    EXPECT_EQ(back.fieldByName("VALOR").oldValue(), Value(Currency::fromRaw(12345678901234500LL)));
    ASSERT_TRUE(back.locate("SEQ", 9));
    EXPECT_EQ(back.updateStatus(), RowState::Inserted);

    // Undoing the log drops the inserted 9, restores the deleted 2 and gives row 1 its earlier
    // name.
    back.cancelUpdates();
    std::vector<int> seqs;
    for (back.first(); !back.eof(); back.next())
        seqs.push_back(back.fieldByName("SEQ").asInteger());
    EXPECT_EQ(seqs, (std::vector<int>{1, 2})) << "the original records come back";
    back.first();
    EXPECT_EQ(back.fieldByName("NOME").asString(), "Ação Social – “aspas” & <marcas>");
}

TEST_F(DataPacketFiles, PacketsOtherProgramsWriteLoad)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The escapes are windows-1252 bytes for ç, ã and á. A hex escape runs on through each hex
    // digit after it, so text edited here must not put a digit or a letter from a to f right
    // behind one.
    const QByteArray body =
        "<DATAPACKET Version=\"2.0\">\r\n<METADATA><FIELDS>"
        "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"25\"/>"
        "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"256\"/>"
        "<FIELD attrname=\"SOLUCAO\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
        "<FIELD attrname=\"SEQ\" fieldtype=\"i4\" required=\"true\"/>"
        "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" WIDTH=\"15\" DECIMALS=\"2\"/>"
        "<FIELD attrname=\"PRECO\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
        "<FIELD attrname=\"QUANDO\" fieldtype=\"dateTime\"/>"
        "<FIELD attrname=\"OK\" fieldtype=\"boolean\"/>"
        "</FIELDS><PARAMS LCID=\"1046\"/></METADATA>\r\n<ROWDATA>\r\n"
        "<ROW CODIGO=\"1.1.1\" DESCRICAO=\"Educa\xE7\xE3o B\xE1sica\" SOLUCAO=\"l1\r\nl2\" "
        "SEQ=\"7\" VALOR=\"1234.5\" PRECO=\"0.1\" QUANDO=\"20230105T10:20:30000\" OK=\"TRUE\"/>\r\n"
        "<ROW CODIGO=\"2\"/>\r\n</ROWDATA>\r\n</DATAPACKET>\r\n";
    // Latin-1 and windows-1252 differ just in the bytes 0x80 to 0x9F, which the body does not use,
    // so this conversion yields the right characters.
    const QByteArray utf8Body = QString::fromLatin1(body).toUtf8();
    // The same document in eight forms that must load alike. In the last one the declaration
    // contradicts the bytes: 0xE7 followed by 0xE3 is not valid UTF-8, so the declared encoding
    // cannot be taken at its word.
    const Case cases[] = {
        {"windows-1252 without declaration", body},
        {"windows-1252 with standalone declaration",
         "<?xml version=\"1.0\" standalone=\"yes\"?>  " + body},
        {"declared windows-1252",
         "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>" + body},
        {"declared ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body},
        {"UTF-8 without declaration", utf8Body},
        {"declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8Body},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + utf8Body},
        {"declared UTF-8 but windows-1252 bytes",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientDataSet ds;
        ds.loadFromFile(write("VELTA_FONTE_RECURSO_2023.XML", c.bytes));
        ASSERT_EQ(ds.recordCount(), 2);
        EXPECT_EQ(ds.fieldByName("CODIGO").size(), 25);
        EXPECT_EQ(ds.fieldByName("DESCRICAO").asString(), "Educação Básica");
        EXPECT_EQ(ds.fieldByName("SOLUCAO").dataType(), FieldType::Memo);
        // A standard XML parser turns a raw line break inside an attribute into spaces, so a plain
        // parse would not satisfy this check.
        EXPECT_EQ(ds.fieldByName("SOLUCAO").asString(), "l1\r\nl2") << "line breaks kept";
        EXPECT_EQ(ds.fieldByName("SEQ").asInteger(), 7);
        EXPECT_TRUE(ds.fieldByName("SEQ").required());
        // Amounts are compared in ten-thousandths: 1234.5 is raw 12345000.
        EXPECT_EQ(ds.fieldByName("VALOR").asCurrency(), Currency::fromRaw(12345000));
        EXPECT_EQ(ds.fieldByName("PRECO").dataType(), FieldType::Currency);
        // The packet stores this as a floating-point r8, yet 0.1 must land on exactly 1000
        // ten-thousandths.
        EXPECT_EQ(ds.fieldByName("PRECO").asCurrency(), Currency::fromRaw(1000));
        EXPECT_EQ(ds.fieldByName("QUANDO").asDateTime(),
                  QDateTime(QDate(2023, 1, 5), QTime(10, 20, 30)));
        EXPECT_TRUE(ds.fieldByName("OK").asBoolean());
        // The second row carries nothing but CODIGO; an absent attribute loads as null.
        ds.next();
        EXPECT_TRUE(ds.fieldByName("DESCRICAO").isNull());
        // The pattern matches "1.1.1" and not "2", and recordCount counts just the rows that pass
        // the filter.
        ds.setFilter("CODIGO LIKE '1.1%'");
        ds.setFiltered(true);
        EXPECT_EQ(ds.recordCount(), 1);

        // Saved again, the file keeps the form it was read in.
        const QByteArray again = ds.saveToBytes();
        EXPECT_TRUE(again.contains("fieldtype=\"r8\" SUBTYPE=\"Money\""));
        EXPECT_TRUE(again.contains("LCID=\"1046\""));
    }
}

TEST_F(DataPacketFiles, DamagedPacketsFailNamingTheFileAndLeaveTheDatasetAsItWas)
{
    ClientDataSet good;
    fillAllTypes(good);
    const QByteArray valid = good.saveToBytes();
    // head and tail wrap the row under test, so each case has a single thing wrong. The three
    // fields give one target each for a bad integer, date and base64 text.
    const QByteArray head = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">"
                            "<METADATA><FIELDS><FIELD attrname=\"SEQ\" fieldtype=\"i4\"/>"
                            "<FIELD attrname=\"D\" fieldtype=\"date\"/>"
                            "<FIELD attrname=\"B\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>"
                            "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    const QByteArray tail = "</ROWDATA></DATAPACKET>";
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* detail;
    };
    // Cutting 12 bytes takes fewer than the 13 of the closing DATAPACKET tag, so the rows are
    // whole and the document is still refused. Rows in the messages count from 1. The values fail
    // by range as well as by form: 99999999999 exceeds 32 bits and 20231345 means month 13, day
    // 45. Where a good row comes before the bad one, it must not stay behind in the dataset
    // either.
    const Case cases[] = {
        {"truncated", valid.left(valid.size() * 2 / 3), "XML danificado"},
        {"cut after the rows", valid.left(valid.size() - 12), "XML danificado"},
        {"mismatched tags", head + "<ROW SEQ=\"1\"></ROWDATA>" + tail, "XML danificado"},
        {"not XML", "isto não é um pacote", "XML danificado"},
        {"empty", "", "vazio"},
        {"no fields", "<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>", "FIELDS"},
        {"unknown type",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"nested\"/></FIELDS>"
         "</METADATA></DATAPACKET>",
         "nested"},
        {"text in an integer", head + "<ROW SEQ=\"1\"/><ROW SEQ=\"abc\"/>" + tail,
         "o valor \"abc\" do campo SEQ na linha 2"},
        {"integer out of range", head + "<ROW SEQ=\"99999999999\"/>" + tail, "campo SEQ"},
        {"impossible date", head + "<ROW SEQ=\"1\" D=\"20231345\"/>" + tail, "campo D"},
        {"bad base64", head + "<ROW SEQ=\"1\" B=\"@@@@\"/>" + tail, "campo B"},
        {"row state not a number", head + "<ROW SEQ=\"1\"/><ROW RowState=\"oito\"/>" + tail,
         "a linha 2 tem RowState=\"oito\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled anew for each case, so the failed load has something to destroy and no case
        // depends on the one before.
        ClientDataSet ds("cdsSUB");
        fillAllTypes(ds);
        const auto before = rowsOf(ds);
        expectRefused(ds, write(QStringLiteral("VELTA_SUBELEMDESP_2023.XML"), c.bytes), c.detail);
        EXPECT_TRUE(ds.active());
        // The fields of fillAllTypes; the packets built from head declare three, so a half-done
        // load would change this count.
        EXPECT_EQ(ds.fieldCount(), 14);
        EXPECT_EQ(rowsOf(ds), before);
    }
    ClientDataSet ds;
    try {
        ds.loadFromFile(path("NAO_EXISTE.XML"));
        ADD_FAILURE();
    } catch (const DataSetError& e) {
        EXPECT_TRUE(e.message().contains("NAO_EXISTE.XML"));
    }
}

TEST_F(DataPacketFiles, DeclaredFieldsMustBeInThePacket)
{
    // Saves a packet with two columns, which the dataset declared below with a third one, CODLO,
    // must refuse.
    ClientDataSet old;
    old.declareField("COD_EMPRESA", FieldType::String, 6);
    old.declareField("NOME_ESQUERDA", FieldType::String, 200);
    old.createDataSet();
    old.appendRecord({"12", "Fulano"});
    const QByteArray earlierForm = old.saveToBytes();

    ClientDataSet ds("CdsAssinatura");
    ds.declareField("COD_EMPRESA", FieldType::String, 6);
    ds.declareField("NOME_ESQUERDA", FieldType::String, 200);
    ds.declareField("CODLO", FieldType::String, 6);
    ds.createDataSet();
    ds.appendRecord({"1", "Beltrano", "0101"});
    try {
        ds.loadFromBytes(earlierForm, "ASSINATURA_RELATORIO.XML");
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.message(), "CdsAssinatura: Field 'CODLO' not found");
    }
    // The refused load left the open row in place; the packet would have brought "Fulano".
    EXPECT_EQ(ds.fieldByName("NOME_ESQUERDA").asString(), "Beltrano");

    // The name differs in case from the packet's COD_EMPRESA but is still matched, so the
    // complaint is about the type and not about a field that was not found.
    ds.clearDeclaredFields();
    ds.declareField("cod_empresa", FieldType::Integer);
    try {
        ds.loadFromBytes(earlierForm);
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.message(), "CdsAssinatura: Field 'cod_empresa' is not of the expected type");
    }

    // A declared FixedChar accepts the packet's String, unlike the Integer above. The earlier
    // declaration must be cleared first, or its type would still be in force.
    ds.clearDeclaredFields();
    FieldDef code("cod_empresa", FieldType::FixedChar, 6);
    code.displayLabel = "Entidade";
    ds.declareField(code);
    ds.loadFromBytes(earlierForm);
    EXPECT_EQ(ds.fieldByName("COD_EMPRESA").dataType(), FieldType::FixedChar) << "declared wins";
    EXPECT_EQ(ds.fieldByName("COD_EMPRESA").displayLabel(), "Entidade");
    EXPECT_EQ(ds.fieldByName("NOME_ESQUERDA").asString(), "Fulano") << "other fields stay";
}

TEST_F(DataPacketFiles, SaveGoesThroughATemporaryFile)
{
    ClientDataSet ds;
    fillAllTypes(ds);
    const QString file = path("ANEXOVA.XML");
    ds.saveToFile(file);
    // The second save has to replace an existing file, a different case from creating one.
    ds.saveToFile(file);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ANEXOVA.XML"})
        << "no temporary file left behind";
    // A directory already stands at the target path, so the save must fail and name it.
    const QString folder = path("pasta");
    QDir().mkpath(folder);
    try {
        ds.saveToFile(folder);
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_TRUE(e.message().contains(folder));
    }
    // Here the parent folder does not exist; saving is expected to fail and not to create it.
    try {
        ds.saveToFile(path("nao/existe/ARQ.XML"));
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_TRUE(e.message().contains("ARQ.XML"));
    }
}

TEST_F(DataPacketFiles, ASaveWithoutRoomFailsAndLeavesTheFileAsItWas)
{
    const QString file = path("LOG_ERROS.XML");
    // Both functions save to the same path: the first a single short row, the second forty-three
    // rows with all field types, which needs far more room.
    velta::test::expectFailedWriteKeepsEarlierFile(
        file,
        [&] {
            ClientDataSet pequeno;
            pequeno.declareField("NOME", FieldType::String, 20);
            pequeno.createDataSet();
            pequeno.appendRecord({"um"});
            pequeno.saveToFile(file);
        },
        [&] {
            ClientDataSet ds;
            fillAllTypes(ds);
            for (int i = 0; i < 40; ++i)
                ds.appendRecord({QString(40, u'x'), Value(), i, 4});
            ds.saveToFile(file);
        });
}

TEST(DataPacketXml, FieldNamesThatAreNotXmlNamesTravelAsFieldname)
{
    DataPacket p;
    // Attribute names cannot hold character references, so "DESCRIÇÃO" cannot be made ASCII the
    // way values are, and a space is not allowed in an XML name at all. Both names must therefore
    // travel as data.
    p.fields.push_back(FieldDef("DESCRIÇÃO", FieldType::String, 10));
    p.fields.push_back(FieldDef("COM ESPAÇO", FieldType::Integer));
    p.rows.push_back({{Value("ação"), Value(1)}, RowState::Unmodified, {}});
    const QByteArray bytes = datapacket::toXml(p);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    const DataPacket back = datapacket::fromXml(bytes, "x");
    ASSERT_EQ(back.fields.size(), 2u);
    EXPECT_EQ(back.fields[0].name, "DESCRIÇÃO");
    EXPECT_EQ(back.fields[1].name, "COM ESPAÇO");
    EXPECT_EQ(back.rows[0].values, p.rows[0].values);
}

// These packets lie in the source tree, unlike the fixture's temporary files, so tests should read
// them and not write to them.
QString damagedPacket(const char* name)
{
    return test::sourcePath(
        QStringLiteral("tests/platform/dataset/dados/%1").arg(QLatin1String(name)));
}

// Packets that loaded although the program's own save of them could not be
// loaded again, or whose numbers overflowed on reading.
TEST(DamagedPackets, AreRefusedNamingTheFileAndWhatIsWrong)
{
    // The repeated-name cases include one that differs by letter case. The value -2147483648 is
    // the smallest 32-bit int: negating it or subtracting 1 overflows, so it must be refused both
    // as a key field and in a change log entry.
    const struct
    {
        const char* file;
        const char* detail;
    } cases[] = {
        {"campo_repetido.xml", "o campo SEQ aparece mais de uma vez"},
        {"campo_repetido_caixa.xml", "o campo NOME aparece mais de uma vez"},
        {"atributo_repetido.xml", "o campo B aparece mais de uma vez"},
        {"chave_minima.xml", "a chave primária (PRIMARY_KEY) indica o campo \"-2147483648\""},
        {"largura_invalida.xml", "o campo CODIGO tem WIDTH=\"25ç\", que não é um tamanho"},
        {"parametro_invalido.xml", "o parâmetro \"CHANGE_LOÿÿG\" não tem um nome válido"},
        {"alteracoes_minimas.xml",
         "o registro de alterações (CHANGE_LOG) tem a entrada \"-2147483648 1 8\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = damagedPacket(c.file);
        // A missing file would also give an error naming it, so this separates lost test data from
        // a wrong message.
        ASSERT_TRUE(QFile::exists(file));
        ClientDataSet ds;
        expectRefused(ds, file, c.detail);
    }
}

TEST(DataPacketXml, AByteOrderMarkCharacterIsKeptInNamesAndValues)
{
    ClientDataSet ds;
    ds.loadFromFile(damagedPacket("marca_de_ordem.xml"));
    // U+FEFF is a byte-order mark only at the start of a document; inside a name or value it is a
    // character like the others and must survive, even when it is the whole value.
    const QString mark(QChar(0xFEFF));
    // The first pass checks the file as read. The save and load at its end supply the dataset for
    // the second pass, which checks what the program itself wrote.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "read" : "saved and read again");
        ASSERT_EQ(ds.fieldCount(), 2);
        EXPECT_EQ(ds.field(1).fieldName(), mark + "Ra" + mark + "z");
        EXPECT_EQ(ds.field(0).asString(), mark + "José");
        EXPECT_EQ(ds.field(1).asString(), mark);
        const QByteArray again = ds.saveToBytes();
        ds.loadFromBytes(again, "marca_de_ordem.xml");
    }
}

TEST(DataPacketXml, FieldNamesWrittenAsAttributesNeverClash)
{
    DataPacket p;
    // The two names with a space need a substitute attribute name, which must not collide with the
    // real fields F2 and f3. The field rowstate differs just by case from the RowState attribute
    // that the inserted row also has to carry.
    for (const char* name : {"F2", "COM ESPAÇO", "rowstate", "f3", "OUTRO ESPAÇO"})
        p.fields.push_back(FieldDef(QString::fromUtf8(name), FieldType::Integer));
    p.rows.push_back({{Value(1), Value(2), Value(3), Value(4), Value(5)}, RowState::Inserted, {}});
    const DataPacket back = datapacket::fromXml(datapacket::toXml(p), "x");
    ASSERT_EQ(back.fields.size(), p.fields.size());
    for (std::size_t i = 0; i < p.fields.size(); ++i)
        EXPECT_EQ(back.fields[i].name, p.fields[i].name);
    ASSERT_EQ(back.rows.size(), 1u);
    EXPECT_EQ(back.rows[0].values, p.rows[0].values);
    EXPECT_EQ(back.rows[0].state, RowState::Inserted);
}

TEST(DataPacketXml, AModifiedRecordWhoseOriginalWasAllNullKeepsIt)
{
    // The log entry "2 1 8" ties row 2 to its original, row 1, with state 8 for modified. Row 1
    // has no field attributes, so its values are all null, and it must still be kept as an
    // original.
    const QByteArray bytes =
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"SEQ\" fieldtype=\"i4\"/><FIELD attrname=\"NOME\" fieldtype=\"string\" "
        "WIDTH=\"9\"/></FIELDS><PARAMS CHANGE_LOG=\"2 1 8\"/></METADATA><ROWDATA>"
        "<ROW RowState=\"1\"/><ROW RowState=\"8\" SEQ=\"2\"/></ROWDATA></DATAPACKET>";
    ClientDataSet ds;
    ds.loadFromBytes(bytes, "x");
    // The original is not a record of its own, so two ROW elements give one record.
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.updateStatus(), RowState::Modified);
    EXPECT_EQ(ds.fieldByName("SEQ").asInteger(), 2);
    EXPECT_TRUE(ds.fieldByName("SEQ").oldValue().isNull());
    EXPECT_TRUE(ds.fieldByName("NOME").isNull());
    ds.cancelUpdates();
    EXPECT_TRUE(ds.fieldByName("SEQ").isNull()) << "the original comes back";
}

TEST(DataPacketXml, TimesTakeTheirMillisecondsAsThreeDigits)
{
    const QByteArray head = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                            "<FIELD attrname=\"H\" fieldtype=\"time\"/></FIELDS></METADATA>"
                            "<ROWDATA><ROW H=\"";
    const QByteArray tail = "\"/></ROWDATA></DATAPACKET>";
    EXPECT_EQ(datapacket::fromXml(head + "10:20:30007" + tail, "x").rows[0].values[0],
              Value(QTime(10, 20, 30, 7)));
    // After the seconds each text has three characters that a lenient number parser could accept:
    // "-01" as -1, "+01" as 1 and " 07" as 7.
    for (const char* bad : {"00:00:00-01", "00:00:00+01", "10:20:30 07"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(datapacket::fromXml(head + bad + tail, "x"), DataSetError);
    }
}

TEST(DataPacketXml, AFixedFieldWithoutAWidthKeepsItsDecimals)
{
    // Without WIDTH the precision is 0. Writing this field again must not drop its DECIMALS along
    // with the absent width, which the second read shows.
    const DataPacket read = datapacket::fromXml(
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"VALOR\" "
        "fieldtype=\"fixed\" "
        "DECIMALS=\"2\"/></FIELDS></METADATA><ROWDATA><ROW VALOR=\"1.5\"/></ROWDATA></DATAPACKET>",
        "x");
    const DataPacket back = datapacket::fromXml(datapacket::toXml(read), "x");
    EXPECT_EQ(back.fields.at(0).precision, 0);
    EXPECT_EQ(back.fields.at(0).decimals, 2);
    EXPECT_EQ(back.rows.at(0).values, read.rows.at(0).values);
}

} // namespace
} // namespace velta
