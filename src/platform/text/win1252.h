#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <stdexcept>

namespace velta::win1252 {

// A character that the Windows code page cannot hold. The suite's databases
// and files are WIN1252: writing '?' in its place would silently change the
// data, so the caller gets this error naming the character instead.
class EncodingError : public std::runtime_error
{
public:
    EncodingError(char32_t codePoint, qsizetype position);

    char32_t codePoint() const { return m_codePoint; }
    // Index in the source text (UTF-16 units) of the refused character.
    qsizetype position() const { return m_position; }
    // Portuguese text for the user, naming the character and its code.
    QString message() const;

private:
    char32_t m_codePoint;
    qsizetype m_position;
};

// Every byte decodes to one character: the five bytes the code page leaves
// undefined (0x81 0x8D 0x8F 0x90 0x9D) become the C1 controls of the same
// value, so any byte string survives decode followed by encode.
QString decode(QByteArrayView bytes);
// Appends the decoded bytes to out (no allocation once out has capacity).
void decodeAppend(QByteArrayView bytes, QString& out);

// Throws EncodingError for the first character outside the code page.
QByteArray encode(QStringView text);
// Replaces the content of out (keeps its capacity).
void encodeInto(QStringView text, QByteArray& out);

// The byte of one character, or -1 when the code page has none.
int byteOf(char32_t codePoint);
bool canEncode(QStringView text);

} // namespace velta::win1252
