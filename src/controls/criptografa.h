#pragma once

#include <QString>
#include <QStringView>

namespace velta {

// The text scrambling under which the suite keeps the user codes and
// permission strings of its password table SENHA. It is no protection and
// nothing new is scrambled with it: it is here to read and look up what the
// suite stored.
//
// Writing any of Text, CriptoBin and CriptoHex recomputes the other two.
// The characters are taken as the WIN1252 bytes the table holds, so a
// scrambled text read from the database turns back into the clear text the
// suite wrote, byte for byte.
class TEvCriptografa
{
public:
    // Starts with the installation's default key.
    TEvCriptografa();

    // The key under which the suite stored its user table: a setting of the
    // installation, shared with the suite. The application sets it from the
    // installation's configuration; until then it comes from the
    // environment variable VELTA_CHAVE_SENHA, and is empty when neither
    // gives one (the lookups then find no user).
    static QString ChavePadrao();
    static void DefineChavePadrao(const QString& chave);
    static bool ChavePadraoDefinida();

    const QString& Key() const { return m_key; }
    // A new key empties Text, CriptoBin and CriptoHex.
    void setKey(const QString& key);

    const QString& Text() const { return m_text; }
    void setText(const QString& text);
    const QString& CriptoBin() const { return m_criptoBin; }
    void setCriptoBin(const QString& criptoBin);
    const QString& CriptoHex() const { return m_criptoHex; }
    void setCriptoHex(const QString& criptoHex);

    // The conversions under the current key; none changes the properties.
    QString TextToCriptoBin(QStringView texto) const;
    QString CriptoBinToText(QStringView cripto) const;
    // Two upper-case hexadecimal digits per byte of TextToCriptoBin.
    QString TextToCriptoHex(QStringView texto) const;
    // A character that is not a hexadecimal digit gives a wrong byte, not an
    // error; an odd last digit is ignored.
    QString CriptoHexToText(QStringView hex) const;

    // The salted scheme: a random seed first, so the same text gives a
    // different result on every call. Empty when the text or the key is
    // blank. Cripto128ToText throws ErroConversao on a pair that is not
    // hexadecimal and on a text holding nothing after its two seed digits.
    QString TextToCripto128(QStringView texto) const;
    QString Cripto128ToText(QStringView hex) const;

private:
    int chave(qsizetype posicao) const;

    QString m_key;
    QString m_text;
    QString m_criptoBin;
    QString m_criptoHex;
};

} // namespace velta
