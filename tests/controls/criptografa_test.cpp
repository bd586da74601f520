#include "controls/criptografa.h"
#include "platform/text/win1252.h"
#include "shell/erros.h"

#include <gtest/gtest.h>
#include <QSet>

using namespace velta;

namespace {

const QString kChave = QStringLiteral("#$%&");

TEvCriptografa comChave(const QString& chave = kChave)
{
    TEvCriptografa c;
    c.setKey(chave);
    return c;
}

QString deBytes(const QByteArray& bytes)
{
    return win1252::decode(bytes);
}

// Worked out by hand: reverse, then XOR with (K(i) + i) AND 255, where K(i)
// is the key character at (i mod 4) + 1.
TEST(Criptografa, KnownAnswers)
{
    const TEvCriptografa c = comChave();
    const struct
    {
        const char* texto;
        const char* hex;
    } casos[] = {
        {"A", "64"},             // 'A' ^ ('$' + 1)
        {"AB", "6766"},          // 'B' ^ 0x25, 'A' ^ ('%' + 2)
        {"ABCDE", "60636A6568"}, // the key comes round again from its second character
        {"", ""},
    };
    for (const auto& k : casos) {
        EXPECT_EQ(c.TextToCriptoHex(QString::fromLatin1(k.texto)), QString::fromLatin1(k.hex))
            << k.texto;
        EXPECT_EQ(c.CriptoHexToText(QString::fromLatin1(k.hex)), QString::fromLatin1(k.texto))
            << k.hex;
    }
    EXPECT_EQ(c.TextToCriptoBin(u"AB"), QStringLiteral("gf"));
}

TEST(Criptografa, OneCharacterDependsOnlyOnTheSecondKeyCharacter)
{
    const QString a = comChave(QStringLiteral("#$%&")).TextToCriptoBin(u"S");
    EXPECT_EQ(comChave(QStringLiteral("!$?*")).TextToCriptoBin(u"S"), a);
    EXPECT_NE(comChave(QStringLiteral("#%%&")).TextToCriptoBin(u"S"), a);
}

TEST(Criptografa, WorksOnTheBytesTheTableHolds)
{
    const TEvCriptografa c = comChave();
    // "€" is byte 0x80; 0x80 ^ 0x25 = 0xA5, the byte of "¥".
    EXPECT_EQ(c.TextToCriptoBin(u"€"), QStringLiteral("¥"));
    EXPECT_EQ(c.TextToCriptoHex(u"€"), QStringLiteral("A5"));

    // A permission string as the table stores it, read through the codec of
    // the connection, deciphers to what was written.
    const QString permissoes = QStringLiteral("SSNNSNSNNNSSNNSNSNNSáçõ€ŠŒ");
    const QByteArray gravado = win1252::encode(c.TextToCriptoBin(permissoes));
    EXPECT_EQ(gravado.size(), permissoes.size());
    EXPECT_EQ(c.CriptoBinToText(deBytes(gravado)), permissoes);
    EXPECT_EQ(c.CriptoHexToText(c.TextToCriptoHex(permissoes)), permissoes);
}

TEST(Criptografa, RoundTripsBetweenTwoComponents)
{
    for (const QString& texto :
         {QStringLiteral("MASTER"), QStringLiteral("joão.silva"), QStringLiteral("x"),
          QStringLiteral("UM TEXTO BEM MAIS LONGO QUE A CHAVE")}) {
        TEvCriptografa a = comChave();
        a.setText(texto);
        TEvCriptografa b = comChave();
        b.setCriptoBin(a.CriptoBin());
        EXPECT_EQ(b.Text(), texto);
        EXPECT_EQ(b.CriptoHex(), a.CriptoHex());
        TEvCriptografa h = comChave();
        h.setCriptoHex(a.CriptoHex());
        EXPECT_EQ(h.Text(), texto);
        EXPECT_EQ(h.CriptoBin(), a.CriptoBin());
        EXPECT_EQ(a.CriptoHex().size(), 2 * texto.size());
    }
}

TEST(Criptografa, PropertiesAndKey)
{
    TEvCriptografa c = comChave();
    c.setText(QStringLiteral("ADM"));
    const QString bin = c.CriptoBin();
    c.setKey(kChave);
    EXPECT_EQ(c.Text(), QStringLiteral("ADM")); // the same key keeps them
    c.setKey(QStringLiteral("!!!!"));
    EXPECT_TRUE(c.Text().isEmpty());
    EXPECT_TRUE(c.CriptoBin().isEmpty());
    EXPECT_TRUE(c.CriptoHex().isEmpty());
    c.setKey(kChave);
    c.setCriptoBin(bin);
    EXPECT_EQ(c.Text(), QStringLiteral("ADM"));

    // Hex digits are read in any case; an odd last digit is ignored.
    EXPECT_EQ(c.CriptoHexToText(u"6766"), QStringLiteral("AB"));
    EXPECT_EQ(c.CriptoHexToText(u"67667"), QStringLiteral("AB"));
}

TEST(Criptografa, DefaultKeyIsASetting)
{
    TEvCriptografa::DefineChavePadrao(QStringLiteral("@#!&"));
    EXPECT_EQ(TEvCriptografa().Key(), QStringLiteral("@#!&"));
    EXPECT_TRUE(TEvCriptografa::ChavePadraoDefinida());
    TEvCriptografa::DefineChavePadrao(QString());
    EXPECT_FALSE(TEvCriptografa::ChavePadraoDefinida());
    EXPECT_TRUE(TEvCriptografa().Key().isEmpty());
}

TEST(Criptografa, SaltedSchemeDiffersEachTimeAndReadsBack)
{
    const TEvCriptografa c = comChave();
    QSet<QString> vistos;
    for (int i = 0; i < 20; ++i) {
        const QString s = c.TextToCripto128(u"Senha Ação");
        EXPECT_EQ(s.size(), 2 + 2 * 10);
        EXPECT_EQ(c.Cripto128ToText(s), QStringLiteral("Senha Ação"));
        EXPECT_EQ(c.Cripto128ToText(s.toLower()), QStringLiteral("Senha Ação"));
        vistos.insert(s);
    }
    EXPECT_GT(vistos.size(), 1);

    EXPECT_TRUE(c.TextToCripto128(u"   ").isEmpty());
    EXPECT_TRUE(comChave(QStringLiteral("  ")).TextToCripto128(u"abc").isEmpty());
    EXPECT_TRUE(c.Cripto128ToText(u" ").isEmpty());
    // The seed alone, or less, is no salted text.
    EXPECT_THROW(c.Cripto128ToText(u"A5"), ErroConversao);
    EXPECT_THROW(c.Cripto128ToText(u"A"), ErroConversao);
    // A last lone digit is read as a pair of its own.
    EXPECT_EQ(c.Cripto128ToText(c.TextToCripto128(u"Ab").chopped(1)).size(), 2);
    EXPECT_THROW(c.Cripto128ToText(u"A5ZZ"), ErroConversao);
}

} // namespace
