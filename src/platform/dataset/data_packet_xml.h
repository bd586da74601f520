#pragma once

#include "platform/dataset/data_packet.h"

#include <QByteArray>
#include <QString>

namespace velta::datapacket {

// The client-dataset XML data packet:
//   <?xml version="1.0" standalone="yes"?>
//   <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname=... fieldtype=...
//   WIDTH=... DECIMALS=... SUBTYPE=... required="true"/>...</FIELDS>
//   <PARAMS LCID=... PRIMARY_KEY=... CHANGE_LOG=.../></METADATA>
//   <ROWDATA><ROW FIELD="value" .../>...</ROWDATA></DATAPACKET>
// with one attribute per non-NULL value, dates yyyymmdd, times hh:nn:ssmmm,
// date-times yyyymmddThh:nn:ssmmm, memos as text, binary blobs in base64
// and, for a packet that carries a change log, RowState on the changed rows
// (4 inserted, 1 original and 8 new values of a modified record, 2 deleted).
//
// Written as pure ASCII (every other character as a numeric character
// reference), which the suite's programs and this one read whatever code
// page they assume. Read in UTF-8 or in the Windows code page, with or
// without an encoding declaration: a file without one whose bytes are not
// valid UTF-8 is taken as Windows-1252.
QByteArray toXml(const DataPacket& packet);

// sourceName names the packet in the error: a damaged or truncated packet,
// or a value that does not fit its field, throws DataSetError in Portuguese
// naming it and saying what is wrong.
DataPacket fromXml(const QByteArray& bytes, const QString& sourceName);

// Writes to a temporary file beside path and renames it over path, so that
// a failed save leaves the previous file untouched.
void saveFile(const QString& path, const DataPacket& packet);
DataPacket loadFile(const QString& path);

} // namespace velta::datapacket
