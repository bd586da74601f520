#include "platform/text/win1252.h"

#include <gtest/gtest.h>

namespace velta::win1252 {
namespace {

TEST(Win1252, EveryByteSurvivesDecodeThenEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encode(text), all);
}

TEST(Win1252, DecodesTheCodePageCharacters)
{
    struct Case
    {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x41, u'A'},
        {0x80, u'€'},
        {0x8A, u'Š'},
        {0x96, u'–'},
        {0x9F, u'Ÿ'},
        {0xA0, 0x00A0},
        {0xC7, u'Ç'},
        {0xE3, u'ã'},
        {0xFF, u'ÿ'},
        // The undefined bytes read as the C1 control of the same value.
        {0x81, 0x0081},
        {0x8D, 0x008D},
        {0x8F, 0x008F},
        {0x90, 0x0090},
        {0x9D, 0x009D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        const QString s = decode(QByteArray(1, static_cast<char>(c.byte)));
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s[0].unicode(), c.unicode);
    }
}

TEST(Win1252, EncodesPortugueseText)
{
    EXPECT_EQ(encode(u"Ação Social"), QByteArray("A\xE7\xE3o Social"));
    EXPECT_EQ(encode(u"CONCILIAÇÃO"), QByteArray("CONCILIA\xC7\xC3O"));
    EXPECT_EQ(encode(u"€ “aspas”"), QByteArray("\x80 \x93"
                                               "aspas\x94"));
}

TEST(Win1252, RefusesCharactersOutsideTheCodePage)
{
    struct Case
    {
        QString text;
        char32_t codePoint;
        qsizetype position;
    };
    const Case cases[] = {
        {QStringLiteral("Ohm Ω"), 0x03A9, 4},
        {QString::fromUtf8("ok \xF0\x9F\x98\x80"), 0x1F600, 3}, // an emoji: a surrogate pair
        {QString(QChar(0x0080)), 0x0080, 0},                    // a C1 control the page has not
        {QString(QChar(0xD800)), 0xD800, 0},                    // a lone surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_FALSE(canEncode(c.text));
        try {
            encode(c.text);
            ADD_FAILURE() << "encoded without error";
        } catch (const EncodingError& e) {
            EXPECT_EQ(e.codePoint(), c.codePoint);
            EXPECT_EQ(e.position(), c.position);
            EXPECT_TRUE(e.message().contains(
                QStringLiteral("U+%1").arg(uint(c.codePoint), 4, 16, QLatin1Char('0')).toUpper()))
                << e.message().toStdString();
        }
    }
}

TEST(Win1252, ErrorMessageShowsAPrintableCharacter)
{
    try {
        encode(u"Ω");
        FAIL();
    } catch (const EncodingError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"Ω\""))) << e.message().toStdString();
    }
}

TEST(Win1252, EncodeIntoReusesTheBuffer)
{
    QByteArray out;
    out.reserve(64);
    const char* before = out.constData();
    encodeInto(u"Exercício", out);
    EXPECT_EQ(out, QByteArray("Exerc\xED"
                              "cio"));
    encodeInto(u"ab", out);
    EXPECT_EQ(out, QByteArray("ab"));
    EXPECT_EQ(out.constData(), before);
}

} // namespace
} // namespace velta::win1252
