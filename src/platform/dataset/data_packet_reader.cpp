#include "platform/dataset/data_packet_xml.h"
#include "platform/dataset/dataset_error.h"
#include "platform/dataset/field_convert.h"
#include "platform/dataset/packet_encoding.h"
#include "platform/dataset/packet_format.h"

#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <QFile>
#include <QFileInfo>

namespace velta::datapacket {

namespace {

class Reader
{
public:
    explicit Reader(const QString& source) : m_source(source) {}

    [[noreturn]] void fail(const QString& detail) const
    {
        const QString where =
            m_source.isEmpty()
                ? QStringLiteral("O pacote de dados não é válido")
                : QStringLiteral("O arquivo \"%1\" não é um pacote de dados válido").arg(m_source);
        throw DataSetError(QStringLiteral("%1: %2.").arg(where, detail),
                           DataSetError::Kind::Packet);
    }

    FieldDef field(const pugi::xml_node& f, QString& attrName) const
    {
        FieldDef d;
        attrName = QString::fromUtf8(f.attribute("attrname").value());
        const QString fieldName = QString::fromUtf8(f.attribute("fieldname").value());
        d.name = fieldName.isEmpty() ? attrName : fieldName;
        if (d.name.isEmpty())
            fail(QStringLiteral("há um campo sem nome"));
        const QString type = QString::fromUtf8(f.attribute("fieldtype").value());
        const QString subtype = attributeCi(f, "SUBTYPE");
        const int width = attributeCi(f, "WIDTH").toInt();
        const int decimals = attributeCi(f, "DECIMALS").toInt();
        d.packetType = type;
        d.packetSubtype = subtype;
        const QString t = type.toLower();
        const QString st = subtype.toLower();
        if (t == QLatin1String("string") || t == QLatin1String("string.uni")) {
            d.type = st == QLatin1String("fixedchar") ? FieldType::FixedChar : FieldType::String;
            d.size = t == QLatin1String("string.uni") ? width / 2 : width;
        } else if (t == QLatin1String("i1") || t == QLatin1String("i2") ||
                   t == QLatin1String("ui1")) {
            d.type = FieldType::SmallInt;
        } else if (t == QLatin1String("i4") || t == QLatin1String("ui2")) {
            d.type = FieldType::Integer;
        } else if (t == QLatin1String("i8") || t == QLatin1String("ui4") ||
                   t == QLatin1String("ui8")) {
            d.type = FieldType::BigInt;
        } else if (t == QLatin1String("r8") || t == QLatin1String("r4")) {
            d.type = st == QLatin1String("money") ? FieldType::Currency : FieldType::Double;
        } else if (t == QLatin1String("fixed") || t == QLatin1String("fixedfmt")) {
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

    Value value(const FieldDef& d, const char* raw, int row) const
    {
        const QString text = QString::fromUtf8(raw);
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
    static bool truthy(const QString& s)
    {
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               s == QLatin1String("1");
    }

    static QString attributeCi(const pugi::xml_node& n, const char* name)
    {
        for (auto a = n.first_attribute(); a; a = a.next_attribute())
            if (qstricmp(a.name(), name) == 0)
                return QString::fromUtf8(a.value());
        return {};
    }

    static std::optional<QTime> time(const QString& s)
    {
        if (s.size() == 11) {
            const QTime t = QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
            bool ok = false;
            const int ms = s.mid(8).toInt(&ok);
            if (t.isValid() && ok)
                return t.addMSecs(ms);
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
            const auto r = QByteArray::fromBase64Encoding(s.toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
            if (!r)
                return std::nullopt;
            return Value(*r);
        }
        default:
            return Value(s);
        }
    }

    QString m_source;
};

struct RawRow
{
    std::vector<Value> values;
    int state = 0;
};

} // namespace

DataPacket fromXml(const QByteArray& bytes, const QString& sourceName)
{
    Reader reader(sourceName);
    if (bytes.trimmed().isEmpty())
        reader.fail(QStringLiteral("está vazio"));
    const QByteArray text = toUtf8(bytes, sourceName);
    pugi::xml_document doc;
    const auto parsed = doc.load_buffer(
        text.constData(), static_cast<std::size_t>(text.size()),
        pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration, pugi::encoding_utf8);
    if (!parsed)
        reader.fail(QStringLiteral("XML danificado (%1, posição %2)")
                        .arg(QString::fromUtf8(parsed.description()))
                        .arg(parsed.offset));
    const auto root = doc.child("DATAPACKET");
    const auto fieldsNode = root.child("METADATA").child("FIELDS");
    if (!root || !fieldsNode)
        reader.fail(QStringLiteral("faltam os elementos DATAPACKET, METADATA ou FIELDS"));

    DataPacket packet;
    std::vector<QString> attrNames;
    for (auto f = fieldsNode.child("FIELD"); f; f = f.next_sibling("FIELD")) {
        QString attr;
        packet.fields.push_back(reader.field(f, attr));
        attrNames.push_back(attr);
    }
    if (packet.fields.empty())
        reader.fail(QStringLiteral("não há campos"));

    QString changeLog;
    for (auto a = root.child("METADATA").child("PARAMS").first_attribute(); a;
         a = a.next_attribute()) {
        const QString name = QString::fromUtf8(a.name());
        const QString value = QString::fromUtf8(a.value());
        if (name.compare(QLatin1String("LCID"), Qt::CaseInsensitive) == 0)
            packet.lcid = value.toInt();
        else if (name.compare(QLatin1String("CHANGE_LOG"), Qt::CaseInsensitive) == 0)
            changeLog = value;
        else if (name.compare(QLatin1String("PRIMARY_KEY"), Qt::CaseInsensitive) == 0) {
            for (const QString& k : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const int i = k.toInt() - 1;
                if (i >= 0 && i < static_cast<int>(packet.fields.size()))
                    packet.fields[static_cast<std::size_t>(i)].providerFlags.inKey = true;
            }
        } else
            packet.params.emplace_back(name, value);
    }

    QHash<QString, int> byAttr;
    for (std::size_t i = 0; i < attrNames.size(); ++i)
        byAttr.insert(attrNames[i], static_cast<int>(i));

    std::vector<RawRow> raw;
    int rowNumber = 0;
    for (auto r = root.child("ROWDATA").child("ROW"); r; r = r.next_sibling("ROW")) {
        ++rowNumber;
        RawRow row;
        row.values.resize(packet.fields.size());
        for (auto a = r.first_attribute(); a; a = a.next_attribute()) {
            if (qstricmp(a.name(), "RowState") == 0) {
                row.state = QByteArray(a.value()).toInt();
                continue;
            }
            const int i = byAttr.value(QString::fromUtf8(a.name()), -1);
            if (i < 0)
                continue;
            row.values[static_cast<std::size_t>(i)] =
                reader.value(packet.fields[static_cast<std::size_t>(i)], a.value(), rowNumber);
        }
        raw.push_back(std::move(row));
    }

    // The modified record of CHANGE_LOG "n k 8" has its original in row k.
    QHash<int, int> originalOf;
    const QStringList entries = changeLog.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 2 < entries.size(); i += 3)
        if (entries[i + 1].toInt() > 0)
            originalOf.insert(entries[i].toInt() - 1, entries[i + 1].toInt() - 1);

    // An original (RowState 1) pairs with the modified record that names it,
    // or else with the next modified record after it; one left unpaired
    // stands for itself as an unchanged record.
    std::vector<bool> consumed(raw.size(), false);
    std::vector<int> partner(raw.size(), -1);
    std::vector<int> pending;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const int s = raw[i].state;
        if (s == kOriginal) {
            pending.push_back(static_cast<int>(i));
            continue;
        }
        if (!(s & kModified) || (s & (kNew | kDeleted)))
            continue;
        int orig = originalOf.value(static_cast<int>(i), -1);
        if (orig < 0 || orig >= static_cast<int>(raw.size()) || consumed[orig] ||
            raw[static_cast<std::size_t>(orig)].state != kOriginal)
            orig = pending.empty() ? -1 : pending.front();
        if (orig >= 0) {
            std::erase(pending, orig);
            consumed[static_cast<std::size_t>(orig)] = true;
            partner[i] = orig;
        }
    }
    std::vector<DataPacket::Row> rows;
    rows.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (consumed[i])
            continue;
        const int s = raw[i].state;
        DataPacket::Row row;
        row.values = raw[i].values;
        if (s & kDeleted)
            row.state = RowState::Deleted;
        else if (s & kNew)
            row.state = RowState::Inserted;
        else if (s & kModified) {
            row.state = RowState::Modified;
            row.original =
                partner[i] >= 0 ? raw[static_cast<std::size_t>(partner[i])].values : raw[i].values;
        }
        rows.push_back(std::move(row));
    }
    packet.rows = std::move(rows);
    return packet;
}

DataPacket loadFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo::exists(path))
        throw DataSetError(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(path),
                           DataSetError::Kind::Packet);
    if (!file.open(QIODevice::ReadOnly))
        throw DataSetError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                               .arg(path, file.errorString()),
                           DataSetError::Kind::Packet);
    return fromXml(file.readAll(), path);
}
} // namespace velta::datapacket
