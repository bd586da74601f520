/*
 * Turns the XML form of a data packet into a DataPacket. fromXml() brings the bytes to UTF-8,
 * parses them and reads fields, parameters and rows in that order, because key numbers and row
 * values can only be understood through the field list. The XML may hold a modified record as two
 * rows, so pairOriginals() finds the original of each modified row before the last loop builds the
 * records. Malformed input ends in a DataSetError, and no partial packet is returned.
 */
#include "platform/dataset/data_packet_xml.h"
#include "platform/dataset/dataset_error.h"
#include "platform/dataset/field_convert.h"
#include "platform/dataset/packet_encoding.h"
#include "platform/dataset/packet_format.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <set>

namespace velta::datapacket {

namespace {

// Converts single fields and values; its only state is the source name, which lets the error text
// say which file is at fault.
class Reader
{
public:
    explicit Reader(const QString& source) : m_source(source) {}

    // The detail is put into the middle of a sentence, so callers pass a fragment without a full
    // stop. As it does not return, code after a failed check may rely on the check.
    [[noreturn]] void fail(const QString& detail) const
    {
        const QString where =
            m_source.isEmpty()
                ? QStringLiteral("O pacote de dados não é válido")
                : QStringLiteral("O arquivo \"%1\" não é um pacote de dados válido").arg(m_source);
        throw DataSetError(QStringLiteral("%1: %2.").arg(where, detail),
                           DataSetError::Kind::Packet);
    }

    // attrName receives the name under which the rows carry the value, which may differ from the
    // field name: attrname COD_1 with fieldname COD 1 gives a field COD 1 whose values are read
    // from COD_1.
    FieldDef field(const pugi::xml_node& f, QString& attrName) const
    {
        FieldDef d;
        attrName = decodeUtf8(f.attribute("attrname").value());
        const QString fieldName = decodeUtf8(f.attribute("fieldname").value());
        d.name = fieldName.isEmpty() ? attrName : fieldName;
        if (d.name.isEmpty())
            fail(QStringLiteral("há um campo sem nome"));
        const QString type = decodeUtf8(f.attribute("fieldtype").value());
        const QString subtype = attributeCi(f, "SUBTYPE");
        const int width = size(f, "WIDTH", d.name);
        const int decimals = size(f, "DECIMALS", d.name);
        // Kept as written; the comparisons below use lower-case copies.
        d.packetType = type;
        d.packetSubtype = subtype;
        const QString t = type.toLower();
        const QString st = subtype.toLower();
        if (t == QLatin1String("string") || t == QLatin1String("string.uni")) {
            d.type = st == QLatin1String("fixedchar") ? FieldType::FixedChar : FieldType::String;
            // The width of string.uni is halved, two units to a character: WIDTH 40 gives size 20.
            d.size = t == QLatin1String("string.uni") ? width / 2 : width;
        } else if (t == QLatin1String("i1") || t == QLatin1String("i2") ||
                   t == QLatin1String("ui1")) {
            d.type = FieldType::SmallInt;
        } else if (t == QLatin1String("i4") || t == QLatin1String("ui2")) {
            // ui2 reaches 65535, beyond a SmallInt, and so becomes an Integer; ui4 goes to BigInt
            // for the same reason.
            d.type = FieldType::Integer;
        } else if (t == QLatin1String("i8") || t == QLatin1String("ui4") ||
                   t == QLatin1String("ui8")) {
            d.type = FieldType::BigInt;
        } else if (t == QLatin1String("r8") || t == QLatin1String("r4")) {
            d.type = st == QLatin1String("money") ? FieldType::Currency : FieldType::Double;
        } else if (t == QLatin1String("fixed") || t == QLatin1String("fixedfmt")) {
            // Here the width becomes the precision, not the size, which only text fields receive.
            d.type = FieldType::Currency;
            d.precision = width;
            d.decimals = decimals;
        } else if (t == QLatin1String("date")) {
            d.type = FieldType::Date;
        } else if (t == QLatin1String("time")) {
            d.type = FieldType::Time;
        } else if (t == QLatin1String("datetime") || t == QLatin1String("sqldatetime")) {
            d.type = FieldType::DateTime;
        } else if (t == QLatin1String("boolean")) {
            d.type = FieldType::Boolean;
        } else if (t == QLatin1String("bin.hex")) {
            // The subtype tells text from binary data. A missing or unlisted one gives a Blob,
            // whose values must then be Base64.
            const bool text = st == QLatin1String("text") || st == QLatin1String("widetext") ||
                              st == QLatin1String("formatted") || st == QLatin1String("fmtmemo");
            d.type = text ? FieldType::Memo : FieldType::Blob;
        } else {
            fail(QStringLiteral("o campo %1 tem o tipo \"%2\", que o sistema não lê")
                     .arg(d.name, type));
        }
        d.required = truthy(attributeCi(f, "required"));
        d.readOnly = truthy(attributeCi(f, "readonly"));
        return d;
    }

    // The row number serves only the error message, where a long value is cut to 60 characters.
    Value value(const FieldDef& d, const char* raw, int row) const
    {
        const QString text = decodeUtf8(raw);
        std::optional<Value> v = parse(d, text);
        if (!v)
            fail(
                QStringLiteral("o valor \"%1\" do campo %2 na linha %3 não é válido para o tipo %4")
                    .arg(text.left(60), d.name)
                    .arg(row)
                    .arg(d.packetType));
        return *v;
    }

private:
    // A width or a number of decimals: absent is 0.
    int size(const pugi::xml_node& f, const char* attribute, const QString& field) const
    {
        const QString text = attributeCi(f, attribute);
        if (text.isEmpty())
            return 0;
        bool ok = false;
        const int n = text.toInt(&ok);
        // Only an absent or empty attribute counts as 0; text that is not a number, or a negative
        // one, is an error.
        if (!ok || n < 0)
            fail(QStringLiteral("o campo %1 tem %2=\"%3\", que não é um tamanho")
                     .arg(field, QLatin1String(attribute), text.left(20)));
        return n;
    }

    // Other texts simply count as false, whereas parse() refuses an unknown text in a Boolean
    // field.
    static bool truthy(const QString& s)
    {
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               s == QLatin1String("1");
    }

    // Walks the attributes because pugixml looks names up with regard to case. The first match
    // counts, and an absent attribute gives the same empty text as an empty one.
    static QString attributeCi(const pugi::xml_node& n, const char* name)
    {
        for (auto a = n.first_attribute(); a; a = a.next_attribute())
            if (qstricmp(a.name(), name) == 0)
                return decodeUtf8(a.value());
        return {};
    }

    static std::optional<QTime> time(const QString& s)
    {
        // Eleven characters are read as a time followed directly by three digits of milliseconds:
        // 12:34:56789 is 12:34:56.789. Text of this length is not tried against the formats below.
        if (s.size() == 11) {
            const QTime t = QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
            const QString ms = s.mid(8);
            // isDigit() also accepts digits of other scripts, hence the limit to ASCII.
            const bool digits = std::all_of(
                ms.cbegin(), ms.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; });
            if (t.isValid() && digits)
                return t.addMSecs(ms.toInt());
            return std::nullopt;
        }
        for (const char* f : {"HH:mm:ss", "HH:mm:ss.zzz", "HH:mm"}) {
            const QTime t = QTime::fromString(s, QLatin1String(f));
            if (t.isValid())
                return t;
        }
        return std::nullopt;
    }

    static std::optional<QDate> date(const QString& s)
    {
        for (const char* f : {"yyyyMMdd", "yyyy-MM-dd"}) {
            const QDate d = QDate::fromString(s, QLatin1String(f));
            if (d.isValid())
                return d;
        }
        return std::nullopt;
    }

    // An empty optional means that the text does not fit the type, which value() turns into an
    // error. Empty text in an integer or date field is therefore an error and not NULL; a row
    // leaves out the attribute to say NULL.
    static std::optional<Value> parse(const FieldDef& d, const QString& s)
    {
        switch (d.type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt: {
            bool ok = false;
            const qlonglong n = s.trimmed().toLongLong(&ok);
            if (!ok)
                return std::nullopt;
            // toLongLong() checks the 64-bit range only, so the narrower types need their own
            // limits: 40000 is refused as SmallInt and accepted as Integer.
            if (d.type == FieldType::SmallInt &&
                (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max()))
                return std::nullopt;
            if (d.type == FieldType::Integer &&
                (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()))
                return std::nullopt;
            return Value(n);
        }
        case FieldType::Double: {
            bool ok = false;
            const double v = s.trimmed().toDouble(&ok);
            if (!ok)
                return std::nullopt;
            return Value(v);
        }
        case FieldType::Currency: {
            const auto c = fieldconv::parseCurrency(s);
            if (!c)
                return std::nullopt;
            return Value(*c);
        }
        case FieldType::Date: {
            const auto v = date(s.trimmed());
            if (!v)
                return std::nullopt;
            return Value(*v);
        }
        case FieldType::Time: {
            const auto v = time(s.trimmed());
            if (!v)
                return std::nullopt;
            return Value(*v);
        }
        case FieldType::DateTime: {
            const QString t = s.trimmed();
            // A text without T is a date at midnight. 20240131T10:15:30500 is split into 20240131
            // and 10:15:30500, and time() reads the second part as 10:15:30.500.
            const qsizetype sep = t.indexOf(QLatin1Char('T'));
            const auto dpart = date(sep < 0 ? t : t.left(sep));
            if (!dpart)
                return std::nullopt;
            if (sep < 0)
                return Value(QDateTime(*dpart, QTime(0, 0)));
            const auto tpart = time(t.mid(sep + 1));
            if (!tpart)
                return std::nullopt;
            return Value(QDateTime(*dpart, *tpart));
        }
        case FieldType::Boolean: {
            const QString u = s.trimmed().toUpper();
            if (u == QLatin1String("TRUE") || u == QLatin1String("1"))
                return Value(true);
            if (u == QLatin1String("FALSE") || u == QLatin1String("0"))
                return Value(false);
            return std::nullopt;
        }
        case FieldType::Blob: {
            // With this option a character outside the Base64 alphabet makes the value invalid; by
            // default Qt would skip it.
            const auto r = QByteArray::fromBase64Encoding(s.toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
            if (!r)
                return std::nullopt;
            return Value(*r);
        }
        default:
            // Text is kept as it stands, including blanks at either end.
            return Value(s);
        }
    }

    QString m_source;
};

// A row as the file holds it: the values it carries, so that a row costs
// what it carries.
struct RawRow
{
    RowValues values;
    // The RowState bits as read; a row without the attribute keeps 0 and becomes an unmodified
    // record.
    int state = 0;
};

// A number the packet gives in its parameters or rows (field numbers in
// PRIMARY_KEY and row numbers in CHANGE_LOG count from 1), when it is a
// whole number from first to last.
std::optional<int> numberIn(const QString& text, int first, int last)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < first || n > last)
        return std::nullopt;
    return n;
}

void readFields(const Reader& reader, pugi::xml_node fieldsNode, DataPacket& packet,
                QHash<QString, int>& byAttr)
{
    QSet<QString> names;
    for (auto f = fieldsNode.child("FIELD"); f; f = f.next_sibling("FIELD")) {
        QString attr;
        FieldDef d = reader.field(f, attr);
        // Fields are looked up by name without regard to case, and values by
        // their attribute: a repeat of either would move values between
        // fields on the next save.
        const QString key = d.name.toUpper();
        if (names.contains(key) || byAttr.contains(attr))
            reader.fail(QStringLiteral("o campo %1 aparece mais de uma vez").arg(d.name));
        names.insert(key);
        // Taken before the field is added, so the size is the index the field is about to get.
        byAttr.insert(attr, static_cast<int>(packet.fields.size()));
        packet.fields.push_back(std::move(d));
    }
    if (packet.fields.empty())
        reader.fail(QStringLiteral("não há campos"));
}

// Returns the CHANGE_LOG text unread, because its row numbers can be checked only once the number
// of rows is known. Needs packet.fields filled, for the range of PRIMARY_KEY.
QString readParams(const Reader& reader, pugi::xml_node params, DataPacket& packet)
{
    QString changeLog;
    const int fieldCount = static_cast<int>(packet.fields.size());
    for (auto a = params.first_attribute(); a; a = a.next_attribute()) {
        const QString name = decodeUtf8(a.name());
        const QString value = decodeUtf8(a.value());
        // A value that is not a number gives 0 and no error.
        if (name.compare(QLatin1String("LCID"), Qt::CaseInsensitive) == 0)
            packet.lcid = value.toInt();
        else if (name.compare(QLatin1String("CHANGE_LOG"), Qt::CaseInsensitive) == 0)
            changeLog = value;
        else if (name.compare(QLatin1String("PRIMARY_KEY"), Qt::CaseInsensitive) == 0) {
            for (const QString& k : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const auto n = numberIn(k, 1, fieldCount);
                if (!n)
                    reader.fail(
                        QStringLiteral("a chave primária (PRIMARY_KEY) indica o campo \"%1\", "
                                       "que não existe")
                            .arg(k.left(20)));
                // The numbers count from 1: a PRIMARY_KEY of 1 3 marks fields[0] and fields[2].
                packet.fields[static_cast<std::size_t>(*n - 1)].providerFlags.inKey = true;
            }
        } else if (isXmlName(name))
            packet.params.emplace_back(name, value);
        else
            reader.fail(
                QStringLiteral("o parâmetro \"%1\" não tem um nome válido").arg(name.left(40)));
    }
    return changeLog;
}

std::vector<RawRow> readRows(const Reader& reader, pugi::xml_node rowData, const DataPacket& packet,
                             const QHash<QString, int>& byAttr)
{
    std::vector<RawRow> raw;
    std::vector<std::pair<std::size_t, Value>> carried;
    int rowNumber = 0;
    for (auto r = rowData.child("ROW"); r; r = r.next_sibling("ROW")) {
        // Counts from 1 for the error messages, in step with the row numbers of CHANGE_LOG.
        ++rowNumber;
        RawRow row;
        for (auto a = r.first_attribute(); a; a = a.next_attribute()) {
            if (qstricmp(a.name(), "RowState") == 0) {
                const auto state = numberIn(decodeUtf8(a.value()), 0, 255);
                if (!state)
                    reader.fail(
                        QStringLiteral("a linha %1 tem RowState=\"%2\", que não é um estado")
                            .arg(rowNumber)
                            .arg(decodeUtf8(a.value()).left(20)));
                row.state = *state;
                continue;
            }
            // An attribute that belongs to no field is passed over without an error.
            const int i = byAttr.value(decodeUtf8(a.name()), -1);
            if (i < 0)
                continue;
            const auto f = static_cast<std::size_t>(i);
            carried.emplace_back(f, reader.value(packet.fields[f], a.value(), rowNumber));
        }
        row.values = RowValues::fromSet(carried);
        raw.push_back(std::move(row));
    }
    return raw;
}

// The modified record of CHANGE_LOG "n k 8" has its original in row k
// (0: none named).
QHash<int, int> namedOriginals(const Reader& reader, const QString& changeLog, int rowCount)
{
    QHash<int, int> originalOf;
    const QStringList entries = changeLog.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < entries.size(); i += 3) {
        const QStringList entry = entries.mid(i, 3);
        const auto row = numberIn(entry[0], 1, rowCount);
        // value() gives an empty text past the end of the list, so a log cut off within an entry
        // fails the number check instead of being read out of range.
        const auto original = numberIn(entry.value(1), 0, rowCount);
        if (!row || !original || !numberIn(entry.value(2), 0, 255))
            reader.fail(
                QStringLiteral("o registro de alterações (CHANGE_LOG) tem a entrada \"%1\", "
                               "que não indica linhas do pacote")
                    .arg(entry.join(QLatin1Char(' ')).left(60)));
        // Rows count from 1 in the log and from 0 here: the entry 5 3 8 is stored as 4 to 2. The
        // third number is checked but not kept.
        if (original.value_or(0) > 0)
            originalOf.insert(row.value_or(0) - 1, original.value_or(0) - 1);
    }
    return originalOf;
}

// An original (RowState 1) pairs with the modified record that names it,
// or else with the earliest unpaired one before the modified record; one
// left unpaired stands for itself as an unchanged record.
std::vector<int> pairOriginals(const std::vector<RawRow>& raw, const QHash<int, int>& originalOf)
{
    // Holds for each row the index of its original, or -1.
    std::vector<int> partner(raw.size(), -1);
    std::vector<bool> consumed(raw.size(), false);
    // Originals passed so far that have no partner. The set is ordered, so its first element is
    // the earliest: with originals in rows 0 and 1 and modified records in 2 and 3 that name none,
    // 2 gets 0 and 3 gets 1.
    std::set<int> pending;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const int s = raw[i].state;
        if (s == kOriginal) {
            pending.insert(static_cast<int>(i));
            continue;
        }
        // Only purely modified rows look for an original; a new or deleted one gets none, even
        // with the modified bit set.
        if (!(s & kModified) || (s & (kNew | kDeleted)))
            continue;
        int orig = originalOf.value(static_cast<int>(i), -1);
        // A named row counts only if it is an original and not taken yet. It may also lie after
        // the modified record, where the fallback to pending would not find it.
        if (orig < 0 || consumed[static_cast<std::size_t>(orig)] ||
            raw[static_cast<std::size_t>(orig)].state != kOriginal)
            orig = pending.empty() ? -1 : *pending.begin();
        if (orig >= 0) {
            pending.erase(orig);
            consumed[static_cast<std::size_t>(orig)] = true;
            partner[i] = orig;
        }
    }
    return partner;
}

} // namespace

DataPacket fromXml(const QByteArray& bytes, const QString& sourceName)
{
    Reader reader(sourceName);
    // Tested before parsing, so that an empty file gets a plain message instead of a parser error.
    if (bytes.trimmed().isEmpty())
        reader.fail(QStringLiteral("está vazio"));
    const QByteArray text = toUtf8(bytes, sourceName);
    pugi::xml_document doc;
    // The flags leave out pugixml's default conversion of line ends and of white space in
    // attributes. Row values are attributes, so a memo's line breaks would otherwise turn into
    // blanks. The encoding is fixed because toUtf8() has already run.
    const auto parsed = doc.load_buffer(
        text.constData(), static_cast<std::size_t>(text.size()),
        pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration, pugi::encoding_utf8);
    if (!parsed)
        reader.fail(QStringLiteral("XML danificado (%1, posição %2)")
                        .arg(QString::fromUtf8(parsed.description()))
                        .arg(parsed.offset));
    // Looking for a child of an empty node gives another empty node in pugixml, so the chain needs
    // no checks in between. PARAMS and ROWDATA are read the same way below and may be absent,
    // which gives no parameters or no rows.
    const auto root = doc.child("DATAPACKET");
    const auto fieldsNode = root.child("METADATA").child("FIELDS");
    if (!root || !fieldsNode)
        reader.fail(QStringLiteral("faltam os elementos DATAPACKET, METADATA ou FIELDS"));

    DataPacket packet;
    QHash<QString, int> byAttr;
    readFields(reader, fieldsNode, packet, byAttr);
    const QString changeLog = readParams(reader, root.child("METADATA").child("PARAMS"), packet);
    std::vector<RawRow> raw = readRows(reader, root.child("ROWDATA"), packet, byAttr);
    const std::vector<int> partner =
        pairOriginals(raw, namedOriginals(reader, changeLog, static_cast<int>(raw.size())));

    std::vector<bool> paired(raw.size(), false);
    for (const int p : partner)
        if (p >= 0)
            paired[static_cast<std::size_t>(p)] = true;
    packet.rows.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // This original lives on in the original values of its modified record and is not a record
        // of its own.
        if (paired[i])
            continue;
        const int s = raw[i].state;
        DataPacket::Row row;
        // The order settles rows with several bits: deleted wins over new, and new over modified,
        // so a new row that was changed later stays Inserted.
        if (s & kDeleted)
            row.state = RowState::Deleted;
        else if (s & kNew)
            row.state = RowState::Inserted;
        else if (s & kModified) {
            row.state = RowState::Modified;
            // The partner's values can be moved out because the loop skips paired rows. Without a
            // partner the row's own values are copied, so that a Modified row has an original in
            // either case.
            row.original = partner[i] >= 0
                               ? std::move(raw[static_cast<std::size_t>(partner[i])].values)
                               : raw[i].values;
        }
        // Has to follow the copy above, since the move takes the values out of raw[i].
        row.values = std::move(raw[i].values);
        packet.rows.push_back(std::move(row));
    }
    return packet;
}

DataPacket loadFile(const QString& path)
{
    QFile file(path);
    // Checked apart from opening, so that a missing file and an unreadable one give different
    // messages.
    if (!QFileInfo::exists(path))
        throw DataSetError(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(path),
                           DataSetError::Kind::Packet);
    if (!file.open(QIODevice::ReadOnly))
        throw DataSetError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                               .arg(path, file.errorString()),
                           DataSetError::Kind::Packet);
    // The path is passed on as the source name and so appears in errors about the content.
    return fromXml(file.readAll(), path);
}
} // namespace velta::datapacket
