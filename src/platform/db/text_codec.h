#pragma once

#include "platform/db/connection.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace velta::db {

// How the bytes of one text column or parameter are read, chosen once per
// column from the character set the engine reports for it.
// Columns in another single-byte set (ISO8859_1) read as WIN1252, which only
// differs from it in the controls 0x80..0x9F.
enum class TextForm { Win1252, Utf8, Bytes };

// Firebird character-set ids this layer tells apart.
inline constexpr unsigned kCsNone = 0;
inline constexpr unsigned kCsOctets = 1;
inline constexpr unsigned kCsUnicodeFss = 3;
inline constexpr unsigned kCsUtf8 = 4;
inline constexpr unsigned kCsWin1252 = 53;

const char* charsetName(Charset charset);
TextForm textFormOf(unsigned charSetId, Charset connection);
// Bytes one character may take in a column of that character set.
int bytesPerChar(unsigned charSetId);

void decodeText(TextForm form, const char* data, qsizetype size, QString& out);
// Encodes for the connection; throws Error naming the character that the
// connection's code page cannot hold.
void encodeText(QStringView text, TextForm form, QByteArray& out);
// Text the engine sends (messages, names): its bytes are in the connection
// character set, except that the engine's own texts about files may be
// UTF-8 whatever the connection says.
QString decodeMessage(const char* text, Charset connection);

} // namespace velta::db
