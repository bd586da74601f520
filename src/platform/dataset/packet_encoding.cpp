/*
 * Brings XML bytes of differing encodings to UTF-8, and rewrites UTF-8 text as plain ASCII with
 * numeric references. toUtf8 tries a byte-order mark first, then the name declaredEncoding finds,
 * and throws when no decoder is known for that name or the decoding reports an error. asciiOnly
 * goes through decodeUtf8 so that a leading U+FEFF survives.
 */
#include "platform/dataset/packet_encoding.h"

#include "platform/dataset/dataset_error.h"
#include "platform/text/win1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace velta::datapacket {

namespace {

// Gives the name in lower case, so the caller can compare it with plain equality. An empty result
// covers a missing or unclosed declaration as well as one without an encoding, and toUtf8 then
// tests the bytes as UTF-8.
QString declaredEncoding(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    // Only the bytes before "?>" are searched, so an encoding attribute further down in the data
    // cannot match.
    const auto m = re.match(QString::fromLatin1(bytes.left(end)));
    return m.hasMatch() ? m.captured(1).trimmed().toLower() : QString();
}

bool validUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result becomes a QString, so this must come before hasError.
    const QString s = decoder(bytes);
    return !decoder.hasError();
}

QByteArray fromWin1252(const QByteArray& bytes)
{
    return win1252::decode(bytes).toUtf8();
}

} // namespace

QByteArray toUtf8(const QByteArray& bytes, const QString& sourceName)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.mid(3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE);
        return QString(decoder(bytes.mid(2))).toUtf8();
    }
    const QString encoding = declaredEncoding(bytes);
    if (encoding.isEmpty() || encoding == QLatin1String("utf-8") ||
        encoding == QLatin1String("utf8"))
        return validUtf8(bytes) ? bytes : fromWin1252(bytes);
    static const char* const windows[] = {"windows-1252", "cp1252",     "iso-8859-1", "iso8859-1",
                                          "latin1",       "latin-1",    "ansi",       "us-ascii",
                                          "ascii",        "iso-8859-15"};
    for (const char* w : windows)
        if (encoding == QLatin1String(w))
            return fromWin1252(bytes);
    if (const auto known = QStringConverter::encodingForName(encoding.toLatin1().constData())) {
        QStringDecoder decoder(*known);
        const QString text = decoder(bytes);
        if (!decoder.hasError())
            return text.toUtf8();
    }
    const QString where = sourceName.isEmpty() ? QStringLiteral("O pacote de dados")
                                               : QStringLiteral("O arquivo \"%1\"").arg(sourceName);
    throw DataSetError(
        QStringLiteral("%1 usa a codificação \"%2\", que o sistema não lê.").arg(where, encoding),
        DataSetError::Kind::Packet);
}

bool isXmlName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        // Digits, '-' and '.' are accepted from the second character on: "A1" passes, "1A" does
        // not.
        if (!(letter || (i > 0 && other)))
            return false;
    }
    return !name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

QString decodeUtf8(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder(utf8);
}

QByteArray asciiOnly(const QByteArray& utf8)
{
    qsizetype i = 0;
    while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80)
        ++i;
    if (i == utf8.size())
        return utf8;
    // The bytes before i are all ASCII, so the cut falls between characters and only the rest
    // needs decoding.
    QByteArray out = utf8.left(i);
    out.reserve(utf8.size() + 64);
    const QString rest = decodeUtf8(QByteArrayView(utf8).sliced(i));
    for (auto it = rest.cbegin(); it != rest.cend(); ++it) {
        char32_t cp = it->unicode();
        // A character above U+FFFF takes two QChars but must become one reference: D83D DE00 gives
        // "&#128512;", while a single "é" gives "&#233;".
        if (it->isHighSurrogate() && it + 1 != rest.cend() && (it + 1)->isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            out += "&#";
            out += QByteArray::number(static_cast<qulonglong>(cp));
            out += ';';
        }
    }
    return out;
}

} // namespace velta::datapacket
