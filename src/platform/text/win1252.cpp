/*
 * Converts between WIN1252 bytes and UTF-16 text. The two differ only in the block 0x80..0x9F,
 * which one table serves in both directions; elsewhere byte and code point are equal. Encoding
 * runs through one loop that hands bytes to a sink, so encodeInto, which stores them, and
 * canEncode, which drops them, accept exactly the same text.
 */
#include "platform/text/win1252.h"

#include <array>

namespace velta::win1252 {

namespace {

// 0x80..0x9F; the undefined bytes keep their own value (C1 controls).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Byte 0x80 gives kHigh[0], the euro sign U+20AC, while 0xE7 passes through as U+00E7.
constexpr char16_t toUnicode(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
}

QString hexCode(char32_t cp)
{
    return QStringLiteral("U+%1").arg(static_cast<uint>(cp), 4, 16, QLatin1Char('0')).toUpper();
}

struct Found
{
    char32_t codePoint;
    qsizetype position;
};

// Hands each byte to put; stops at the first character the code page lacks
// and reports it in bad.
template <class Sink> bool encodeTo(QStringView text, Sink&& put, Found& bad)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            put(static_cast<char>(c));
            continue;
        }
        char32_t cp = c;
        // A surrogate pair is joined so that the error names the whole character, not half of it.
        // Such a code point has no byte, so the loop ends here and need not step over the second
        // half; a lone surrogate is refused as itself.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
            cp = QChar::surrogateToUcs4(c, text[i + 1].unicode());
        const int b = byteOf(cp);
        if (b < 0) {
            bad = {cp, i};
            return false;
        }
        put(static_cast<char>(b));
    }
    return true;
}

} // namespace

EncodingError::EncodingError(char32_t codePoint, qsizetype position)
    : std::runtime_error(
          QStringLiteral("character %1 outside WIN1252").arg(hexCode(codePoint)).toStdString()),
      m_codePoint(codePoint), m_position(position)
{
}

QString EncodingError::message() const
{
    // Controls and lone surrogates have nothing to show, so the message then gives their code
    // alone.
    const bool printable = QChar::isPrint(m_codePoint);
    const QString shown =
        printable ? QStringLiteral("\"%1\" ").arg(QString::fromUcs4(&m_codePoint, 1)) : QString();
    return QStringLiteral("O caractere %1(%2) não pode ser gravado: não existe no código de "
                          "página Windows-1252 (WIN1252). Substitua-o e tente novamente.")
        .arg(shown, hexCode(m_codePoint));
}

int byteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    // U+0080 itself finds no entry and gives -1, since byte 0x80 stands for U+20AC; U+0081 finds
    // its own value at index 1 and gives 0x81.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == cp)
            return 0x80 + i;
    }
    return -1;
}

void decodeAppend(QByteArrayView bytes, QString& out)
{
    const qsizetype start = out.size();
    out.resize(start + bytes.size());
    QChar* dst = out.data() + start;
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(toUnicode(src[i]));
}

QString decode(QByteArrayView bytes)
{
    QString out;
    decodeAppend(bytes, out);
    return out;
}

void encodeInto(QStringView text, QByteArray& out)
{
    // One byte per UTF-16 unit is the most that can be written. When the encoding fails, the
    // earlier content of out is already gone.
    out.resize(text.size());
    char* dst = out.data();
    qsizetype n = 0;
    Found bad{};
    if (!encodeTo(
            text, [&](char c) { dst[n++] = c; }, bad))
        throw EncodingError(bad.codePoint, bad.position);
    out.resize(n);
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    encodeInto(text, out);
    return out;
}

bool canEncode(QStringView text)
{
    Found bad{};
    return encodeTo(
        text, [](char) {}, bad);
}

} // namespace velta::win1252
