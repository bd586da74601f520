// Values written through parameters and read back, on the embedded engine
// and through the test server.

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "schema.h"

#include <gtest/gtest.h>
#include <QDateTime>

namespace velta::test {
namespace {

using db::Charset;
using db::Connection;
using db::Transaction;

// The tests are parameterised: each one runs against every target listed at the end, so an
// expectation has to hold on all of them alike. The base fixture supplies m_db.
class Types : public SchemaDbTest
{
protected:
    // Writes one column of a new ORGAO row and reads it back.
    Value roundTrip(const QString& column, const Value& value, Charset charset = Charset::Win1252)
    {
        // The charset governs both directions, as the row is written and read over this one
        // connection.
        Connection c = m_db->connect(charset);
        Transaction t(c);
        // A fresh key for each call, 101 first, lets one test write many rows without a duplicate.
        // The counter stays on the last row, so a test can look that row up again after the call.
        const int code = ++m_code;
        // A column name cannot be a parameter, so it is put into the text of the statement; the
        // value itself is bound.
        t.execute(QStringLiteral("INSERT INTO ORGAO (CODIGO, %1) VALUES (?, ?)").arg(column),
                  {code, value});
        // The read below runs in a transaction of its own, which sees the row only once it is
        // committed.
        t.commit();
        Transaction r(c);
        return r.scalar(QStringLiteral("SELECT %1 FROM ORGAO WHERE CODIGO = ?").arg(column),
                        {code});
    }

    // CODIGO of the last row roundTrip wrote; the first one gets 101.
    int m_code = 100;
};

TEST_P(Types, AccentedTextRoundTripsOnEveryConnectionCharset)
{
    for (Charset cs : {Charset::Win1252, Charset::Utf8, Charset::None}) {
        SCOPED_TRACE(static_cast<int>(cs));
        // SIGLA is 12 wide, so the 11 letters of CONCILIAÇÃO come back with one blank. The same
        // texts are expected under all three charsets.
        EXPECT_EQ(roundTrip(QStringLiteral("NOME"), QStringLiteral("Ação Social"), cs),
                  Value(QStringLiteral("Ação Social")));
        // CHAR keeps the blanks that pad it to its declared length.
        EXPECT_EQ(roundTrip(QStringLiteral("SIGLA"), QStringLiteral("CONCILIAÇÃO"), cs),
                  Value(QStringLiteral("CONCILIAÇÃO ")));
        // The euro sign, the dash and the curly quotes sit between 0x80 and 0x9F in WIN1252, where
        // Latin-1 has control characters. A conversion through Latin-1 would pass the two checks
        // above and fail here.
        EXPECT_EQ(roundTrip(QStringLiteral("OBS"), QStringLiteral("Exercício € – “ok”"), cs),
                  Value(QStringLiteral("Exercício € – “ok”")));
    }
}

TEST_P(Types, TextWrittenAsUtf8ReadsTheSameAsWin1252)
{
    // Only the write matters here; m_code still names the row afterwards, and the second
    // connection reads it under the other charset.
    roundTrip(QStringLiteral("NOME"), QStringLiteral("Contribuição à Previdência"), Charset::Utf8);
    Connection c = m_db->connect(Charset::Win1252);
    Transaction t(c);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT NOME FROM ORGAO WHERE CODIGO = ?"), {m_code}),
              Value(QStringLiteral("Contribuição à Previdência")));
    // The database holds WIN1252 bytes: one per character.
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT OCTET_LENGTH(NOME) FROM ORGAO WHERE CODIGO = ?"), {m_code}),
        Value(26));
}

TEST_P(Types, NumericIsExact)
{
    const struct
    {
        const char* column;
        const char* text;
    } cases[] = {
        {"VALOR", "1234567890123.45"},  {"VALOR", "-0.01"}, {"VALOR", "0"},
        {"SALDO", "-92233720368.5477"}, {"PERC", "999.99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The result of parse is dereferenced unchecked, so a text added to the cases must be a
        // valid decimal.
        const Currency expected = *Currency::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(roundTrip(QString::fromLatin1(c.column), expected), Value(expected));
        // Text to a NUMERIC parameter is read as the decimal it spells.
        EXPECT_EQ(roundTrip(QString::fromLatin1(c.column), QString::fromLatin1(c.text)),
                  Value(expected));
    }
    // An integer counts whole units and not the digits of the scaled column: 42 is stored as
    // 42.00, not as 0.42.
    EXPECT_EQ(roundTrip(QStringLiteral("VALOR"), 42), Value(Currency::fromInt(42)));
    // A double has no exact 0.1; the value has to be rounded to the two decimals of VALOR to equal
    // the decimal one.
    EXPECT_EQ(roundTrip(QStringLiteral("VALOR"), 0.1),
              Value(*Currency::parse(QStringLiteral("0.1"))));
}

TEST_P(Types, NumericParameterRoundsBeyondItsScaleAndRefusesOverflow)
{
    // A half rounds away from zero on both sides: 0.005 gives 0.01 and -2.345 gives -2.35.
    // Rounding halves to the even digit would give 0.00 and -2.34.
    EXPECT_EQ(roundTrip(QStringLiteral("VALOR"), *Currency::parse(QStringLiteral("0.005"))),
              Value(*Currency::parse(QStringLiteral("0.01"))));
    EXPECT_EQ(roundTrip(QStringLiteral("VALOR"), QStringLiteral("-2.345")),
              Value(*Currency::parse(QStringLiteral("-2.35"))));
    try {
        // A SMALLINT ends at 32767, so 40000 must raise an error and not wrap round to a negative
        // number.
        roundTrip(QStringLiteral("QTD"), 40000);
        FAIL() << "40000 went into a SMALLINT";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.hasCode(335544321)) << e.what();
    }
}

TEST_P(Types, NullIsNeitherEmptyTextNorZero)
{
    EXPECT_TRUE(roundTrip(QStringLiteral("NOME"), Value()).isNull());
    // Qt calls a default QString null, yet it has to be stored as empty text. Only a default Value
    // stands for SQL NULL.
    const Value empty = roundTrip(QStringLiteral("NOME"), QString());
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty, Value(QString()));
    const Value zero = roundTrip(QStringLiteral("VALOR"), Currency());
    EXPECT_FALSE(zero.isNull());
    EXPECT_EQ(zero, Value(Currency()));
    EXPECT_TRUE(roundTrip(QStringLiteral("VALOR"), Value()).isNull());
    EXPECT_TRUE(roundTrip(QStringLiteral("OBS"), Value()).isNull());
    // The same distinction holds for a memo: the empty text comes back as a value, while the line
    // above reads NULL from the same column.
    EXPECT_EQ(roundTrip(QStringLiteral("OBS"), QString()), Value(QString()));
}

TEST_P(Types, TextOutsideTheCodePageIsRefusedNamingTheCharacter)
{
    // The second text ends in a four-byte UTF-8 character, which QString holds as two UTF-16
    // units, so the refusal must also work for a surrogate pair.
    for (const QString& text :
         {QStringLiteral("Resistência Ω"), QString::fromUtf8("Festa \xF0\x9F\x8E\x89")}) {
        SCOPED_TRACE(text.toStdString());
        Connection c = m_db->connect();
        Transaction t(c);
        try {
            // Both rounds use CODIGO 500, which works because neither may leave a row behind.
            t.execute(QStringLiteral("INSERT INTO ORGAO (CODIGO, NOME) VALUES (500, ?)"), {text});
            FAIL() << "written without error";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("WIN1252"))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("U+"))) << e.what();
            // Parameters are numbered from 1, and CODIGO is a literal here, so the text is the
            // first one.
            EXPECT_TRUE(e.context().contains(QStringLiteral("parâmetro 1"))) << e.what();
        }
        // The commit shows that the transaction can go on after the refusal; the null read from
        // outside it then shows that no text reached row 500.
        t.commit();
        EXPECT_TRUE(
            m_db->scalar(QStringLiteral("SELECT NOME FROM ORGAO WHERE CODIGO = 500")).isNull());
    }
}

TEST_P(Types, UndefinedBytesOfTheCodePageSurvive)
{
    QString controls;
    // WIN1252 assigns no character to these five bytes. They must pass as the control characters
    // of the same number in both directions, instead of being refused or replaced.
    for (char16_t c : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        controls.append(QChar(c));
    EXPECT_EQ(roundTrip(QStringLiteral("NOME"), controls), Value(controls));
}

TEST_P(Types, EveryColumnTypeReadsBackTyped)
{
    // Set in UTC, so the comparison does not depend on the time zone of the machine; the 123
    // milliseconds must survive too.
    const QDateTime moment(QDate(2023, 12, 31), QTime(23, 59, 58, 123), Qt::UTC);
    QByteArray photo;
    // All 256 byte values, zero included, so a text conversion or a stop at a zero byte would
    // show.
    for (int i = 0; i < 256; ++i)
        photo.append(static_cast<char>(i));

    Connection c = m_db->connect();
    Transaction t(c);
    // The value for GRANDE is 2^53 + 1, the first whole number a double cannot hold; passing
    // through one would change it.
    t.execute(QStringLiteral("INSERT INTO ORGAO (CODIGO, NOME, SIGLA, VALOR, SALDO, PERC, TAXA, "
                             "QTD, GRANDE, DATA, HORA, MOMENTO, OBS, FOTO, ATIVO) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {7, QStringLiteral("Fundo"), QStringLiteral("FMS"), Currency::fromInt(10),
               *Currency::parse(QStringLiteral("1.2345")), *Currency::parse(QStringLiteral("12.5")),
               0.25, 12, 9007199254740993LL, QDate(2023, 2, 28), QTime(8, 30, 15), moment,
               QStringLiteral("Observação"), photo, true});
    db::ResultSet rs =
        t.query(QStringLiteral("SELECT CODIGO, NOME, SIGLA, VALOR, SALDO, PERC, TAXA, "
                               "QTD, GRANDE, DATA, HORA, MOMENTO, OBS, FOTO, ATIVO, "
                               "CODIGO * 2 AS DOBRO FROM ORGAO WHERE CODIGO = 7"));
    // The values checked below need a current row, so the test stops here without one.
    ASSERT_TRUE(rs.next());

    struct Expected
    {
        const char* alias;
        FieldType type;
        // The declared width for text, 60 and 12, and the storage size for numbers and dates: PERC
        // takes 4 where VALOR takes 8. OBS and FOTO give 8 whatever they hold.
        int length;
        // Decimal places as a positive count, 2 for VALOR and 4 for SALDO.
        int scale;
        bool nullable;
        Value value;
    };
    // In the order of the SELECT, since the loop pairs them by index. DOBRO shows what an
    // expression yields: the product of an Integer is a BigInt, and it is not nullable because
    // CODIGO is not.
    const Expected expected[] = {
        {"CODIGO", FieldType::Integer, 4, 0, false, 7},
        {"NOME", FieldType::String, 60, 0, true, QStringLiteral("Fundo")},
        {"SIGLA", FieldType::FixedChar, 12, 0, true, QStringLiteral("FMS         ")},
        {"VALOR", FieldType::Currency, 8, 2, true, Currency::fromInt(10)},
        {"SALDO", FieldType::Currency, 8, 4, true, *Currency::parse(QStringLiteral("1.2345"))},
        {"PERC", FieldType::Currency, 4, 2, true, *Currency::parse(QStringLiteral("12.5"))},
        {"TAXA", FieldType::Double, 8, 0, true, 0.25},
        {"QTD", FieldType::SmallInt, 2, 0, true, 12},
        {"GRANDE", FieldType::BigInt, 8, 0, true, 9007199254740993LL},
        {"DATA", FieldType::Date, 4, 0, true, QDate(2023, 2, 28)},
        {"HORA", FieldType::Time, 4, 0, true, QTime(8, 30, 15)},
        {"MOMENTO", FieldType::DateTime, 8, 0, true, moment},
        {"OBS", FieldType::Memo, 8, 0, true, QStringLiteral("Observação")},
        {"FOTO", FieldType::Blob, 8, 0, true, photo},
        {"ATIVO", FieldType::Boolean, 1, 0, true, true},
        {"DOBRO", FieldType::BigInt, 8, 0, false, 14},
    };
    // A different count ends the test here, as the loop would otherwise index past the array.
    ASSERT_EQ(rs.columnCount(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < rs.columnCount(); ++i) {
        const Expected& e = expected[i];
        const db::Column& col = rs.columns()[static_cast<std::size_t>(i)];
        SCOPED_TRACE(e.alias);
        EXPECT_EQ(col.alias, QString::fromLatin1(e.alias));
        EXPECT_EQ(col.type, e.type) << fieldTypeName(col.type);
        EXPECT_EQ(col.length, e.length);
        EXPECT_EQ(col.scale, e.scale);
        EXPECT_EQ(col.nullable, e.nullable);
        EXPECT_EQ(rs.value(i), e.value) << rs.value(i).toString().toStdString();
        // A computed column belongs to no table, so its relation is empty; the others name their
        // column and ORGAO.
        if (QLatin1String(e.alias) == QLatin1String("DOBRO")) {
            EXPECT_TRUE(col.relation.isEmpty())
                << col.relation.toStdString() << " " << col.name.toStdString();
        } else {
            EXPECT_EQ(col.name, QString::fromLatin1(e.alias));
            EXPECT_EQ(col.relation, QStringLiteral("ORGAO"));
        }
    }
    // Lookup by name ignores letter case: the alias is VALOR.
    EXPECT_EQ(rs.value(u"valor"), Value(Currency::fromInt(10)));
    EXPECT_FALSE(rs.next());
}

TEST_P(Types, DatesAndTimesAcceptTheirTextForms)
{
    // Text is taken in ISO order or with the day first; 31/12/2022 could not be read month first.
    EXPECT_EQ(roundTrip(QStringLiteral("DATA"), QStringLiteral("2023-01-31")),
              Value(QDate(2023, 1, 31)));
    EXPECT_EQ(roundTrip(QStringLiteral("DATA"), QStringLiteral("31/12/2022")),
              Value(QDate(2022, 12, 31)));
    // A DATE column drops the time of day; further down, a plain date written to MOMENTO gets
    // midnight.
    EXPECT_EQ(roundTrip(QStringLiteral("DATA"), QDateTime(QDate(2021, 6, 1), QTime(13, 0))),
              Value(QDate(2021, 6, 1)));
    EXPECT_EQ(roundTrip(QStringLiteral("MOMENTO"), QStringLiteral("2023-05-06 07:08:09")),
              Value(QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9), Qt::UTC)));
    EXPECT_EQ(roundTrip(QStringLiteral("MOMENTO"), QDate(2023, 5, 6)),
              Value(QDateTime(QDate(2023, 5, 6), QTime(0, 0), Qt::UTC)));
    EXPECT_EQ(roundTrip(QStringLiteral("HORA"), QStringLiteral("23:59:59")),
              Value(QTime(23, 59, 59)));
    // Dates far from today keep their day.
    EXPECT_EQ(roundTrip(QStringLiteral("DATA"), QDate(1858, 11, 17)), Value(QDate(1858, 11, 17)));
    // The date above is day zero of the Modified Julian Date, so this one also tries a negative
    // day count.
    EXPECT_EQ(roundTrip(QStringLiteral("DATA"), QDate(1, 1, 1)), Value(QDate(1, 1, 1)));

    // February 30 must be refused, not moved on to March 2, and the message has to quote the text
    // as given.
    try {
        roundTrip(QStringLiteral("DATA"), QStringLiteral("2023-02-30"));
        FAIL() << "an impossible date was written";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.errorCode(), 335544334) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("2023-02-30")));
    }
}

TEST_P(Types, BlobsRoundTripTextAndBinaryOfAnySize)
{
    QString longText;
    // About 489,000 characters, far more than a 16-bit length can count, so the memo has to travel
    // in several pieces.
    for (int i = 0; i < 20000; ++i)
        longText += QStringLiteral("linha %1: conciliação\n").arg(i);
    EXPECT_EQ(roundTrip(QStringLiteral("OBS"), longText), Value(longText));

    // 204,807 bytes: the odd 7 leaves a partial last piece for buffers of a round size.
    QByteArray bytes(200 * 1024 + 7, '\0');
    // The factor is odd, so 256 neighbouring bytes are all different and a lost or swapped piece
    // shows. The product still fits an int here; from index 271,182 on it would overflow.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919) & 0xFF);
    EXPECT_EQ(roundTrip(QStringLiteral("FOTO"), bytes), Value(bytes));
    // Empty binary data is a value too, not NULL.
    EXPECT_EQ(roundTrip(QStringLiteral("FOTO"), QByteArray()), Value(QByteArray()));
}

TEST_P(Types, TooLongTextIsRefusedLikeTheEngineDoes)
{
    Connection c = m_db->connect();
    Transaction t(c);
    try {
        // Thirteen letters for a width of 12: the last one is not a blank, so cutting it off would
        // lose text.
        t.execute(QStringLiteral("INSERT INTO ORGAO (CODIGO, SIGLA) VALUES (9, ?)"),
                  {QStringLiteral("ABCDEFGHIJKLM")});
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.errorCode(), 335544321);
        EXPECT_EQ(e.sqlCode(), -802);
        EXPECT_TRUE(e.message().contains(QStringLiteral("string right truncation")));
    }
    // Blanks beyond the width are what CHAR pads with anyway.
    t.execute(QStringLiteral("INSERT INTO ORGAO (CODIGO, SIGLA) VALUES (9, ?)"),
              {QStringLiteral("ABCDEFGHIJKL    ")});
    // Twelve letters and four blanks were accepted, with the blanks cut. The same transaction and
    // the same CODIGO 9 serve again, so the refused insert left neither a row nor a dead
    // transaction.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT SIGLA FROM ORGAO WHERE CODIGO = 9")),
              Value(QStringLiteral("ABCDEFGHIJKL")));
}

// TEST_P bodies run only through an instantiation; this one repeats them for each target.
INSTANTIATE_TEST_SUITE_P(Targets, Types, VELTA_DB_TARGETS);

} // namespace
} // namespace velta::test
