/*
 * Turns the bytes of columns, parameters and engine messages into QString and back. A column's
 * character-set id and the connection's charset go through textFormOf, and the resulting TextForm
 * then picks the branch taken in decodeText and encodeText. Messages carry no such id, so
 * decodeMessage judges them by their bytes. Nothing is kept between calls.
 */
#include "platform/db/text_codec.h"

#include "platform/text/win1252.h"

#include <cstring>

namespace velta::db {

namespace {

bool isUtf8(const unsigned char* s, std::size_t n)
{
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int follow = 0;
        if (c < 0x80)
            follow = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            follow = 3;
        else
            return false;
        // Refuses a sequence cut off by the end before s[i + k] is read. In WIN1252 "não" is 6E E3
        // 6F: E3 at i = 1 asks for two more bytes, and 1 + 2 >= 3, so the text is not UTF-8.
        if (follow > 0 && i + follow >= n)
            return false;
        for (int k = 1; k <= follow; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += follow + 1;
    }
    return true;
}

} // namespace

const char* charsetName(Charset charset)
{
    switch (charset) {
    case Charset::Win1252:
        return "WIN1252";
    case Charset::Utf8:
        return "UTF8";
    case Charset::None:
        return "NONE";
    }
    return "NONE";
}

TextForm textFormOf(unsigned charSetId, Charset connection)
{
    // Only the low byte selects the set: 260 (0x104) is read as 4, kCsUtf8.
    switch (charSetId & 0xFF) {
    case kCsOctets:
        return TextForm::Bytes;
    case kCsUtf8:
    case kCsUnicodeFss:
        return TextForm::Utf8;
    case kCsNone:
        // A NONE column names no set, so the connection's charset decides.
        return connection == Charset::Utf8 ? TextForm::Utf8 : TextForm::Win1252;
    default:
        return TextForm::Win1252;
    }
}

int bytesPerChar(unsigned charSetId)
{
    switch (charSetId & 0xFF) {
    case kCsUtf8:
        return 4;
    case kCsUnicodeFss:
        return 3;
    default:
        return 1;
    }
}

void decodeText(TextForm form, const char* data, qsizetype size, QString& out)
{
    switch (form) {
    case TextForm::Utf8:
        out = QString::fromUtf8(data, size);
        return;
    case TextForm::Win1252:
    case TextForm::Bytes:
        // One allocation at most: the text's own storage when it is not
        // shared and is large enough, else a new one of the exact size.
        if (!out.isDetached() || out.capacity() < size)
            out = QString(size, Qt::Uninitialized);
        // Drops the old text but keeps the storage for decodeAppend to fill.
        out.resize(0);
        win1252::decodeAppend(QByteArrayView(data, size), out);
        return;
    }
}

void encodeText(QStringView text, TextForm form, QByteArray& out)
{
    switch (form) {
    case TextForm::Utf8:
        out = text.toUtf8();
        return;
    case TextForm::Win1252:
    case TextForm::Bytes:
        try {
            win1252::encodeInto(text, out);
        } catch (const win1252::EncodingError& e) {
            // Rethrown as the layer's own Error, so callers need not know win1252's type.
            throw Error(e.message());
        }
        return;
    }
}

QString decodeMessage(const char* text, Charset connection)
{
    const std::size_t n = std::strlen(text);
    // Plain ASCII passes this test too and reads the same either way.
    if (connection == Charset::Utf8 || isUtf8(reinterpret_cast<const unsigned char*>(text), n))
        return QString::fromUtf8(text, static_cast<qsizetype>(n));
    return win1252::decode(QByteArrayView(text, static_cast<qsizetype>(n)));
}

} // namespace velta::db
