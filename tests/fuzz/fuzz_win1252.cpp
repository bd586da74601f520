// The Windows-1252 codec: any byte string decodes and encodes back to
// itself, and text is encoded exactly when every character has a byte.
#include "platform/text/win1252.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace velta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const QString decoded = win1252::decode(bytes);
    if (decoded.size() != bytes.size() || win1252::encode(decoded) != bytes)
        std::abort();
    QString appended = QStringLiteral("x");
    win1252::decodeAppend(bytes, appended);
    if (appended != QLatin1Char('x') + decoded)
        std::abort();

    const QString text = QString::fromUtf8(bytes);
    QByteArray encoded("capacidade");
    try {
        win1252::encodeInto(text, encoded);
    } catch (const win1252::EncodingError& e) {
        if (win1252::canEncode(text) || e.position() < 0 || e.position() >= text.size() ||
            win1252::byteOf(e.codePoint()) >= 0)
            std::abort();
        return 0;
    }
    if (!win1252::canEncode(text) || win1252::decode(encoded) != text)
        std::abort();
    return 0;
}
