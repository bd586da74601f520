/*
 * Turns a DataPacket into XML text and saves it. A first pass over the rows finds the longest text
 * of each field and whether a row was changed. Then the fields are declared, the rows are written,
 * and PARAMS is filled in last, because the change log quotes row numbers that exist only once the
 * rows are written. The same FieldDef picks both the declared type and the text of each value, so
 * xmlTypeOf and valueText have to be changed together.
 */
#include "platform/core/save_file.h"
#include "platform/dataset/data_packet_xml.h"
#include "platform/dataset/dataset_error.h"
#include "platform/dataset/packet_encoding.h"
#include "platform/dataset/packet_format.h"

#include <pugixml.hpp>
#include <QSet>
#include <sstream>

namespace velta::datapacket {

namespace {

// The milliseconds follow the seconds with no separator and are padded to three digits: 42 ms
// after 09:05:07 gives 09:05:07042.
QString timeText(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
}

// How a field is declared. For width 0 or an empty subtype toXml leaves the attribute out, and it
// writes decimals only for types that begin with "fixed".
struct XmlType
{
    QString type;
    QString subtype;
    int width = 0;
    int decimals = 0;
};

// Tells whether the type name kept in packetType may be declared for the field's present type,
// ignoring case. Types not listed, such as Date or Memo, give false and keep the default of
// xmlTypeOf.
bool packetTypeFits(const FieldDef& d)
{
    const QString t = d.packetType.toLower();
    switch (d.type) {
    case FieldType::SmallInt:
        return t == QLatin1String("i1") || t == QLatin1String("i2") || t == QLatin1String("ui1");
    case FieldType::Integer:
        return t == QLatin1String("i4") || t == QLatin1String("ui2");
    case FieldType::BigInt:
        return t == QLatin1String("i8") || t == QLatin1String("ui4") || t == QLatin1String("ui8");
    case FieldType::Currency:
        return t == QLatin1String("fixed") || t == QLatin1String("fixedfmt") ||
               t == QLatin1String("r8");
    case FieldType::Double:
        return t == QLatin1String("r8") || t == QLatin1String("r4");
    case FieldType::DateTime:
        return t == QLatin1String("datetime") || t == QLatin1String("sqldatetime");
    case FieldType::String:
        return t == QLatin1String("string") || t == QLatin1String("string.uni");
    default:
        return false;
    }
}

// Picks a default by field type, then lets a fitting packetType replace it. The argument longest
// counts only for text fields without a size: a longest text of 35 gives width 35, one of 7 gives
// 20.
XmlType xmlTypeOf(const FieldDef& d, int longest)
{
    XmlType x;
    switch (d.type) {
    case FieldType::SmallInt:
        x.type = QStringLiteral("i2");
        break;
    case FieldType::Integer:
        x.type = QStringLiteral("i4");
        break;
    case FieldType::BigInt:
        x.type = QStringLiteral("i8");
        break;
    case FieldType::Double:
        x.type = QStringLiteral("r8");
        break;
    case FieldType::Currency:
        // Precision 15 with 2 decimals is declared as fixed, WIDTH 15, DECIMALS 2. Without a
        // precision there is no width to declare, so the field becomes a float marked Money.
        if (d.precision > 0) {
            x.type = QStringLiteral("fixed");
            x.width = d.precision;
            x.decimals = d.decimals;
        } else {
            x.type = QStringLiteral("r8");
            x.subtype = QStringLiteral("Money");
        }
        break;
    case FieldType::Date:
        x.type = QStringLiteral("date");
        break;
    case FieldType::Time:
        x.type = QStringLiteral("time");
        break;
    case FieldType::DateTime:
        x.type = QStringLiteral("dateTime");
        break;
    case FieldType::Boolean:
        x.type = QStringLiteral("boolean");
        break;
    case FieldType::Memo:
        x.type = QStringLiteral("bin.hex");
        x.subtype = QStringLiteral("Text");
        break;
    case FieldType::Blob:
        x.type = QStringLiteral("bin.hex");
        x.subtype = QStringLiteral("Binary");
        break;
    case FieldType::FixedChar:
        x.type = QStringLiteral("string");
        x.subtype = QStringLiteral("FixedChar");
        x.width = d.size > 0 ? d.size : std::max(20, longest);
        break;
    case FieldType::String:
    case FieldType::Unknown:
        x.type = QStringLiteral("string");
        x.width = d.size > 0 ? d.size : std::max(20, longest);
        break;
    }
    // The subtype is replaced along with the type, even by an empty one, so that the default's
    // subtype is not paired with another type.
    if (!d.packetType.isEmpty() && packetTypeFits(d)) {
        x.type = d.packetType;
        x.subtype = d.packetSubtype;
        // A size of 30 is declared as WIDTH 60 for this type.
        if (d.packetType.compare(QLatin1String("string.uni"), Qt::CaseInsensitive) == 0)
            x.width *= 2;
        // Matters when precision is 0: the default was then r8 with decimals left at 0, but a
        // fixed packetType still has to declare the field's decimals.
        if (d.type == FieldType::Currency) {
            x.width = d.precision;
            x.decimals = d.decimals;
        }
    }
    return x;
}

// The format follows the field's type, not the type the value is stored in.
QString valueText(const FieldDef& d, const Value& v)
{
    const auto& s = v.storage();
    switch (d.type) {
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    case FieldType::Time:
        return timeText(v.toTime());
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('T') +
               timeText(dt.time());
    }
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Blob:
        return QString::fromLatin1(v.toBytes().toBase64());
    case FieldType::Double:
        // The shortest text that reads back as the same double: 0.1 is written as 0.1, with no
        // digits lost or added.
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Currency:
        if (const auto* c = std::get_if<Currency>(&s))
            return c->toShortString();
        return v.toString();
    default:
        return v.toString();
    }
}

std::string utf8(const QString& s)
{
    return s.toStdString();
}

// The attribute that carries each field's values in the rows: the field's
// name where it is an XML name, else "F<n>" with the name in fieldname. No
// two fields share one, without regard to case, and none is RowState.
std::vector<std::string> attributeNames(const std::vector<FieldDef>& fields)
{
    // Keys are kept in upper case, which makes the comparison ignore case.
    QSet<QString> taken{QStringLiteral("ROWSTATE")};
    std::vector<bool> plain(fields.size());
    // Real names are claimed for all fields before a substitute is made up, so a substitute cannot
    // take the name of a later field. With NOME, nome and F2, the second field finds NOME taken,
    // then F2 taken by the third, and becomes F2_2.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QString key = fields[i].name.toUpper();
        plain[i] = isXmlName(fields[i].name) && !taken.contains(key);
        if (plain[i])
            taken.insert(key);
    }
    std::vector<std::string> names(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (plain[i]) {
            names[i] = utf8(fields[i].name);
            continue;
        }
        QString name = QStringLiteral("F%1").arg(i + 1);
        for (int n = 2; taken.contains(name); ++n)
            name = QStringLiteral("F%1_%2").arg(i + 1).arg(n);
        taken.insert(name);
        names[i] = utf8(name);
    }
    return names;
}

} // namespace

QByteArray toXml(const DataPacket& packet)
{
    const std::size_t nf = packet.fields.size();
    std::vector<int> longest(nf, 0);
    bool changeLog = false;
    // Must run before the fields are declared, since xmlTypeOf needs the lengths.
    for (const auto& row : packet.rows) {
        changeLog = changeLog || row.state != RowState::Unmodified;
        row.values.forEach([&](std::size_t i, const Value& v) {
            // Values at positions beyond the declared fields are skipped, here and in writeRow, as
            // they have no entry to index.
            if (const auto* t = std::get_if<QString>(&v.storage()); t && i < nf)
                longest[i] = std::max(longest[i], static_cast<int>(t->size()));
        });
    }

    const std::vector<std::string> attr = attributeNames(packet.fields);
    pugi::xml_document doc;
    // pugixml adds a declaration of its own only when the document has none; this one is needed to
    // carry standalone.
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("standalone") = "yes";
    auto root = doc.append_child("DATAPACKET");
    root.append_attribute("Version") = "2.0";
    auto meta = root.append_child("METADATA");
    auto fields = meta.append_child("FIELDS");
    QStringList keys;
    for (std::size_t i = 0; i < nf; ++i) {
        const FieldDef& d = packet.fields[i];
        const XmlType x = xmlTypeOf(d, longest[i]);
        auto f = fields.append_child("FIELD");
        // pugixml copies the text it is given, so the temporary strings passed here and below may
        // die at the end of the statement.
        f.append_attribute("attrname") = attr[i].c_str();
        if (attr[i] != utf8(d.name))
            f.append_attribute("fieldname") = utf8(d.name).c_str();
        f.append_attribute("fieldtype") = utf8(x.type).c_str();
        if (x.width > 0)
            f.append_attribute("WIDTH") = x.width;
        if (x.type.startsWith(QLatin1String("fixed"), Qt::CaseInsensitive))
            f.append_attribute("DECIMALS") = x.decimals;
        if (!x.subtype.isEmpty())
            f.append_attribute("SUBTYPE") = utf8(x.subtype).c_str();
        if (d.required)
            f.append_attribute("required") = "true";
        if (d.readOnly)
            f.append_attribute("readonly") = "true";
        // Keys are listed by field position counted from 1: flags on the first and third fields
        // give "1 3".
        if (d.providerFlags.inKey)
            keys << QString::number(i + 1);
    }

    auto rowdata = root.append_child("ROWDATA");
    QStringList log;
    int rowNumber = 0;
    // Appends one ROW and returns its number, counted from 1, for use in the change log. State 0
    // leaves RowState out.
    const auto writeRow = [&](const RowValues& values, int state) {
        auto r = rowdata.append_child("ROW");
        if (state != 0)
            r.append_attribute("RowState") = state;
        values.forEach([&](std::size_t i, const Value& v) {
            if (i < nf)
                r.append_attribute(attr[i].c_str()) = utf8(valueText(packet.fields[i], v)).c_str();
        });
        return ++rowNumber;
    };
    for (const auto& row : packet.rows) {
        switch (row.state) {
        case RowState::Unmodified:
            writeRow(row.values, 0);
            break;
        case RowState::Inserted:
            log << QStringLiteral("%1 0 %2").arg(writeRow(row.values, kNew)).arg(kNew);
            break;
        case RowState::Deleted:
            log << QStringLiteral("%1 0 %2").arg(writeRow(row.values, kDeleted)).arg(kDeleted);
            break;
        // A modified record takes two rows, the original first. After one unmodified row they are
        // rows 2 and 3, and the log entry is "3 2" followed by kModified; inserted and deleted
        // rows have 0 in the middle place.
        case RowState::Modified: {
            const int original = writeRow(row.original, kOriginal);
            const int changed = writeRow(row.values, kModified);
            log << QStringLiteral("%1 %2 %3").arg(changed).arg(original).arg(kModified);
            break;
        }
        }
    }

    // Appended to METADATA, so it still comes out ahead of ROWDATA although it is filled in after
    // the rows.
    auto params = meta.append_child("PARAMS");
    if (changeLog)
        params.append_attribute("CHANGE_LOG") = utf8(log.join(QLatin1Char(' '))).c_str();
    if (!keys.isEmpty())
        params.append_attribute("PRIMARY_KEY") = utf8(keys.join(QLatin1Char(' '))).c_str();
    // A parameter whose name cannot be an attribute name is left out, as it would make the XML
    // malformed.
    for (const auto& [name, value] : packet.params)
        if (isXmlName(name))
            params.append_attribute(utf8(name).c_str()) = utf8(value).c_str();
    params.append_attribute("LCID") = packet.lcid != 0 ? packet.lcid : kDefaultLcid;

    // Raw format adds no indentation or line breaks.
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    const std::string text = out.str();
    return asciiOnly(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

void saveFile(const QString& path, const DataPacket& packet)
{
    // The whole text is built before the disk is touched, so a failure while building it leaves
    // the file alone.
    const QByteArray bytes = toXml(packet);
    const QString erro = saveFileBytes(path, bytes);
    // An empty text means success. Passing both arguments in one arg call keeps a "%2" inside the
    // path from being replaced by the error text.
    if (!erro.isEmpty())
        throw DataSetError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, erro),
            DataSetError::Kind::Packet);
}
} // namespace velta::datapacket
