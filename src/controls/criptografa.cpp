/*
 * Converts text to and from two keyed forms. The first reverses the text and XORs each character
 * with a key character plus its position; the setters keep its plain, binary and hex versions in
 * step, so writing a new value to one recomputes the other two. The second, the Cripto128 pair,
 * starts from a random byte, chains each byte to the one before it and stores nothing in the
 * object.
 */
#include "controls/criptografa.h"

#include "platform/text/win1252.h"
#include "shell/erros.h"

#include <algorithm>
#include <optional>
#include <QRandomGenerator>

namespace velta {

namespace {

// Unset and empty differ: once DefineChavePadrao has run, even with an empty text, the environment
// variable is no longer read.
std::optional<QString> g_chavePadrao;

// The byte of a character as the WIN1252 table stores it; a character
// outside the code page keeps its own code.
int codigo(QChar c)
{
    const int b = win1252::byteOf(c.unicode());
    return b >= 0 ? b : c.unicode();
}

QChar caractere(int codigo)
{
    if (codigo >= 0 && codigo <= 0xFF) {
        const char byte = static_cast<char>(codigo);
        return win1252::decode(QByteArrayView(&byte, 1)).front();
    }
    return QChar(static_cast<char16_t>(codigo));
}

// XOR of the low eight bits; for a WIN1252 character that is its byte, so
// the result is the character of another byte.
QChar mistura(QChar c, int k)
{
    return caractere(codigo(c) ^ (k & 0xFF));
}

constexpr char kHex[] = "0123456789ABCDEF";

int valorHex(QChar c)
{
    const char16_t u = QChar(c).toUpper().unicode();
    for (int i = 0; i < 16; ++i)
        if (kHex[i] == u)
            return i;
    return -1;
}

int parHex(QStringView par)
{
    int valor = 0;
    for (QChar c : par) {
        const int d = valorHex(c);
        if (d < 0)
            throw ErroConversao::inteiroInvalido(u'$' + par.toString());
        valor = valor * 16 + d;
    }
    if (par.isEmpty())
        throw ErroConversao::inteiroInvalido(QStringLiteral("$"));
    return valor;
}

QString hex2(int valor)
{
    return QString(QChar(kHex[(valor >> 4) & 0xF])) + QChar(kHex[valor & 0xF]);
}

int codigoSalgado(QChar c)
{
    const int b = win1252::byteOf(c.unicode());
    // The chained form has one byte per character, so a character outside the code page becomes a
    // question mark.
    return b >= 0 ? b : '?';
}

} // namespace

// The default is read once, here; a later DefineChavePadrao does not reach existing objects.
TEvCriptografa::TEvCriptografa() : m_key(ChavePadrao()) {}

QString TEvCriptografa::ChavePadrao()
{
    if (g_chavePadrao)
        return *g_chavePadrao;
    return qEnvironmentVariable("VELTA_CHAVE_SENHA");
}

void TEvCriptografa::DefineChavePadrao(const QString& chave)
{
    g_chavePadrao = chave;
}

bool TEvCriptografa::ChavePadraoDefinida()
{
    return !ChavePadrao().isEmpty();
}

void TEvCriptografa::setKey(const QString& key)
{
    if (key == m_key)
        return;
    m_key = key;
    // The stored forms belong to the old key, so none of them survives the change.
    m_text.clear();
    m_criptoBin.clear();
    m_criptoHex.clear();
}

void TEvCriptografa::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_criptoBin = TextToCriptoBin(m_text);
    m_criptoHex = TextToCriptoHex(m_text);
}

void TEvCriptografa::setCriptoBin(const QString& criptoBin)
{
    if (criptoBin == m_criptoBin)
        return;
    m_criptoBin = criptoBin;
    m_text = CriptoBinToText(m_criptoBin);
    m_criptoHex = TextToCriptoHex(m_text);
}

void TEvCriptografa::setCriptoHex(const QString& criptoHex)
{
    if (criptoHex == m_criptoHex)
        return;
    m_criptoHex = criptoHex;
    m_text = CriptoHexToText(m_criptoHex);
    m_criptoBin = TextToCriptoBin(m_text);
}

// K(i) + i: the key character at (i mod L) + 1, counting from 1. An empty
// key counts as code 0.
int TEvCriptografa::chave(qsizetype posicao) const
{
    // With a three-character key, position 1 takes the second character and position 3 wraps to
    // the first.
    const int k = m_key.isEmpty() ? 0 : codigo(m_key[posicao % m_key.size()]);
    return k + static_cast<int>(posicao);
}

QString TEvCriptografa::TextToCriptoBin(QStringView texto) const
{
    QString r = texto.toString();
    // Positions count on the reversed text, so CriptoBinToText must XOR first and reverse after.
    // With a one-character key of code 107, "A" (65) is XORed with 107 + 1 = 108 and gives 45, hex
    // "2D".
    std::reverse(r.begin(), r.end());
    for (qsizetype i = 0; i < r.size(); ++i)
        r[i] = mistura(r[i], chave(i + 1));
    return r;
}

QString TEvCriptografa::CriptoBinToText(QStringView cripto) const
{
    QString r = cripto.toString();
    for (qsizetype i = 0; i < r.size(); ++i)
        r[i] = mistura(r[i], chave(i + 1));
    std::reverse(r.begin(), r.end());
    return r;
}

QString TEvCriptografa::TextToCriptoHex(QStringView texto) const
{
    const QString bin = TextToCriptoBin(texto);
    QString r;
    r.reserve(bin.size() * 2);
    for (QChar c : bin)
        r += hex2(codigo(c));
    return r;
}

QString TEvCriptografa::CriptoHexToText(QStringView hex) const
{
    QString bin;
    for (qsizetype k = 0; k + 1 < hex.size(); k += 2)
        bin += caractere((valorHex(hex[k]) * 16 + valorHex(hex[k + 1])) & 0xFF);
    return CriptoBinToText(bin);
}

QString TEvCriptografa::TextToCripto128(QStringView texto) const
{
    if (texto.trimmed().isEmpty() || QStringView(m_key).trimmed().isEmpty())
        return QString();
    int a = static_cast<int>(QRandomGenerator::global()->bounded(256));
    // The seed goes out as the first pair, because Cripto128ToText needs it to start the chain.
    QString r = hex2(a);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // Seed 16, character 65 and key code 107 give 81 XOR 107 = 58, hex "3A", which feeds the
        // next step. Unlike in chave, the key starts at its first character and no position is
        // added.
        a = ((a + codigoSalgado(texto[i])) % 255) ^ codigo(m_key[i % m_key.size()]);
        r += hex2(a);
    }
    return r;
}

QString TEvCriptografa::Cripto128ToText(QStringView hex) const
{
    if (hex.trimmed().isEmpty() || QStringView(m_key).trimmed().isEmpty())
        return QString();
    int a = parHex(hex.left(2));
    QString r;
    qsizetype posicaoChave = 0;
    // At least one pair follows the seed: a text of the seed alone reads an
    // empty pair, which is not a number. A last lone digit is a pair too.
    qsizetype inicio = 2;
    do {
        const int c = parHex(hex.mid(inicio, 2));
        const int e = c ^ codigo(m_key[posicaoChave++ % m_key.size()]);
        // Undoes the sum mod 255: previous byte 16 and e 81 give 65; with 200 and 45 the sum had
        // wrapped, so 45 - 200 + 255 = 100.
        r += caractere(a < e ? e - a : e - a + 255);
        a = c;
        inicio += 2;
    } while (inicio < hex.size());
    return r;
}

} // namespace velta
