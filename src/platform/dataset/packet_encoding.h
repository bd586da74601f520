#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace velta::datapacket {

// The bytes of an XML file turned into UTF-8 for the parser: a byte-order
// mark or the declaration's encoding decides; with neither, valid UTF-8 is
// UTF-8 and anything else is Windows-1252 (as is a file that declares UTF-8
// but is not). Throws DataSetError for an encoding that cannot be read.
QByteArray toUtf8(const QByteArray& bytes, const QString& sourceName);

// A name the packets write as it stands (ASCII letters, digits, '_', '-'
// and '.', not starting with "xml"); a field of another name travels as
// fieldname.
bool isXmlName(const QString& name);

// UTF-8 text as it stands: unlike QString::fromUtf8, a U+FEFF at the start
// is a character of the text and is kept.
QString decodeUtf8(QByteArrayView utf8);

// Every character outside ASCII as a numeric character reference. Only for
// text whose markup (element and attribute names) is ASCII.
QByteArray asciiOnly(const QByteArray& utf8);

} // namespace velta::datapacket
