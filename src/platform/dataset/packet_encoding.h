#pragma once

#include <QByteArray>
#include <QString>

namespace velta::datapacket {

// The bytes of an XML file turned into UTF-8 for the parser: a byte-order
// mark or the declaration's encoding decides; with neither, valid UTF-8 is
// UTF-8 and anything else is Windows-1252 (as is a file that declares UTF-8
// but is not). Throws DataSetError for an encoding that cannot be read.
QByteArray toUtf8(const QByteArray& bytes, const QString& sourceName);

// Every character outside ASCII as a numeric character reference. Only for
// text whose markup (element and attribute names) is ASCII.
QByteArray asciiOnly(const QByteArray& utf8);

} // namespace velta::datapacket
