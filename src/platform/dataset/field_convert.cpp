/*
 * Converts values between the kinds a field stores and the kinds callers ask for or users type.
 * toFieldValue is the centre: it switches on the field's type, reads text through the parse
 * functions, and gives back a value for that type, a null, or an exception. The date, time and
 * boolean reads go through it with a temporary FieldDef, while the integer, floating point and
 * currency reads convert directly with the same helpers. The parsers report failure as an empty
 * optional and leave the throwing to their callers. Nothing here keeps state between calls.
 */
#include "platform/dataset/field_convert.h"

#include "platform/dataset/dataset_error.h"

#include <cmath>
#include <limits>
#include <QLocale>

namespace velta::fieldconv {

namespace {

using Kind = DataSetError::Kind;

// For text that cannot be read. The message quotes the text as it was given, untrimmed, and does
// not name the field. Since this never returns, code after a failed check can rely on the parsed
// value.
[[noreturn]] void invalid(const QString& text, const char* what)
{
    throw DataSetError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)),
                       Kind::InvalidValue);
}

// For values whose kind or size the field cannot take; there is no typed text to quote, so the
// field is named instead.
[[noreturn]] void mismatch(const FieldDef& def)
{
    throw DataSetError(QStringLiteral("Invalid value for field '%1'").arg(def.name),
                       Kind::InvalidValue);
}

void checkRange(const FieldDef& def, std::int64_t v)
{
    // The bounds start at the full 64-bit range, so a BigInt always passes; the two smaller types
    // narrow them. 40000 in a SmallInt field fails against -32768 to 32767.
    std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    if (def.type == FieldType::SmallInt) {
        lo = std::numeric_limits<std::int16_t>::min();
        hi = std::numeric_limits<std::int16_t>::max();
    } else if (def.type == FieldType::Integer) {
        lo = std::numeric_limits<std::int32_t>::min();
        hi = std::numeric_limits<std::int32_t>::max();
    }
    if (v < lo || v > hi)
        throw DataSetError(
            QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                .arg(v)
                .arg(def.name)
                .arg(lo)
                .arg(hi),
            Kind::InvalidValue);
}

// Looks down to milliseconds: 00:00:00.500 is not midnight, so displayText still writes a time for
// it.
bool isMidnight(const QTime& t)
{
    return t.hour() == 0 && t.minute() == 0 && t.second() == 0 && t.msec() == 0;
}

QString commaNumber(QString s)
{
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// Shared by toFieldValue and toInt64. It applies no field range; toFieldValue does that afterwards
// with checkRange. Kinds not tested here, dates among them, end in mismatch.
std::int64_t integerOf(const FieldDef& def, const Value& v)
{
    const auto& s = v.storage();
    if (const auto* i = std::get_if<std::int64_t>(&s))
        return *i;
    if (const auto* b = std::get_if<bool>(&s))
        return *b ? 1 : 0;
    if (const auto* d = std::get_if<double>(&s)) {
        // Must come before llround, whose result is unspecified outside the 64-bit range; 9.2e18
        // lies just under the limit of about 9.223e18. Halves round away from zero: 2.5 gives 3
        // and -2.5 gives -3.
        if (!std::isfinite(*d) || std::fabs(*d) > 9.2e18)
            mismatch(def);
        return std::llround(*d);
    }
    // Rounding to whole units first leaves the division by the scale nothing to cut off, so 2.75
    // becomes 3 and not 2.
    if (const auto* c = std::get_if<Currency>(&s))
        return c->rounded(0).raw() / Currency::kFactor;
    if (const auto* t = std::get_if<QString>(&s)) {
        bool ok = false;
        // Whole numbers only: the text "12.5" is refused, although a double of 12.5 would be
        // rounded.
        const qlonglong n = t->trimmed().toLongLong(&ok);
        if (!ok)
            invalid(*t, "integer value");
        return n;
    }
    mismatch(def);
}

} // namespace

std::optional<double> parseNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const bool comma = t.contains(QLatin1Char(','));
    // With both signs present one would have to be a grouping mark, so "1.234,56" is refused. A
    // lone sign is always the decimal one: "1,5" and "1.5" both give 1.5, and "1.234" is a little
    // over one, not a thousand.
    if (comma && t.contains(QLatin1Char('.')))
        return std::nullopt;
    if (comma)
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<Currency> parseCurrency(const QString& text)
{
    // Tried first so that ordinary amounts do not pass through a double. Only text with an
    // exponent falls back to parseNumber, where "1,5e3" gives 1500.
    if (auto c = Currency::parse(text))
        return c;
    const QString t = text.trimmed();
    if (t.contains(QLatin1Char('e')) || t.contains(QLatin1Char('E'))) {
        if (auto d = parseNumber(t); d && std::fabs(*d) < 9.2e14)
            return Currency::fromDouble(*d);
    }
    return std::nullopt;
}

std::optional<QDate> parseDate(const QString& text)
{
    const QString t = text.trimmed();
    static const char* const forms[] = {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd",
                                        "dd.MM.yyyy", "d.M.yyyy", "yyyyMMdd"};
    // The first form that gives a valid date wins. Day comes before month in the slash and point
    // forms, so "03/04/2024" is 3 April; "31/02/2024" fits none and gives nothing.
    for (const char* f : forms) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

std::optional<QTime> parseTime(const QString& text)
{
    const QString t = text.trimmed();
    static const char* const forms[] = {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm", "HH:mm:ss.zzz"};
    for (const char* f : forms) {
        const QTime v = QTime::fromString(t, QLatin1String(f));
        if (v.isValid())
            return v;
    }
    return std::nullopt;
}

std::optional<QDateTime> parseDateTime(const QString& text)
{
    QString t = text.trimmed();
    // A date alone means midnight. Otherwise the text is split at its first blank, a 'T' counting
    // as one: "2024-03-05T10:30" gives "2024-03-05" and "10:30". Both halves must parse.
    if (auto d = parseDate(t))
        return QDateTime(*d, QTime(0, 0));
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return std::nullopt;
    const auto d = parseDate(t.left(blank));
    const auto tm = parseTime(t.mid(blank + 1));
    if (!d || !tm)
        return std::nullopt;
    return QDateTime(*d, *tm);
}

Value toFieldValue(const FieldDef& def, const Value& value)
{
    if (value.isNull())
        return {};
    const auto& s = value.storage();
    const auto* text = std::get_if<QString>(&s);
    // Has to run before the switch, where the parsers would refuse blank text instead of clearing
    // the field. Text and Blob fields keep blanks as data.
    if (text && text->trimmed().isEmpty() && !def.isText() && def.type != FieldType::Blob)
        return {};

    switch (def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: {
        const std::int64_t n = integerOf(def, value);
        checkRange(def, n);
        return Value(static_cast<long long>(n));
    }
    case FieldType::Double: {
        if (text) {
            const auto d = parseNumber(*text);
            if (!d)
                invalid(*text, "floating point value");
            return Value(*d);
        }
        // A date is turned away even if tryDouble gives a number for it.
        if (const auto d = value.tryDouble(); d && !value.holds<QDate>())
            return Value(*d);
        mismatch(def);
    }
    case FieldType::Currency: {
        if (text) {
            const auto c = parseCurrency(*text);
            if (!c)
                invalid(*text, "floating point value");
            return Value(*c);
        }
        // The size test precedes fromDouble; the kinds that remain are left to tryCurrency.
        if (const auto* d = std::get_if<double>(&s)) {
            if (!std::isfinite(*d) || std::fabs(*d) > 9.2e14)
                mismatch(def);
            return Value(Currency::fromDouble(*d));
        }
        if (const auto c = value.tryCurrency())
            return Value(*c);
        mismatch(def);
    }
    case FieldType::Date: {
        if (const auto* d = std::get_if<QDate>(&s))
            return *d;
        if (const auto* dt = std::get_if<QDateTime>(&s))
            return dt->date();
        if (text) {
            if (const auto d = parseDate(*text))
                return *d;
            // Text with a time is accepted and loses it: "05/03/2024 10:30" stores 5 March 2024.
            if (const auto dt = parseDateTime(*text))
                return dt->date();
            invalid(*text, "date");
        }
        mismatch(def);
    }
    case FieldType::Time: {
        if (const auto* t = std::get_if<QTime>(&s))
            return *t;
        if (const auto* dt = std::get_if<QDateTime>(&s))
            return dt->time();
        if (text) {
            if (const auto t = parseTime(*text))
                return *t;
            invalid(*text, "time");
        }
        mismatch(def);
    }
    case FieldType::DateTime: {
        if (const auto* dt = std::get_if<QDateTime>(&s))
            return *dt;
        if (const auto* d = std::get_if<QDate>(&s))
            return QDateTime(*d, QTime(0, 0));
        if (text) {
            if (const auto dt = parseDateTime(*text))
                return *dt;
            invalid(*text, "date and time");
        }
        mismatch(def);
    }
    case FieldType::Boolean: {
        if (const auto* b = std::get_if<bool>(&s))
            return *b;
        if (const auto* i = std::get_if<std::int64_t>(&s))
            return *i != 0;
        // Only these four words are read, in any letter case; the text "1" throws, though the
        // integer 1 converts to true.
        if (text) {
            const QString u = text->trimmed().toUpper();
            if (u == QLatin1String("TRUE") || u == QLatin1String("T"))
                return true;
            if (u == QLatin1String("FALSE") || u == QLatin1String("F"))
                return false;
            invalid(*text, "boolean value");
        }
        mismatch(def);
    }
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        // Other kinds are stored in their display form: 1.5 becomes "1,5". Text that is too long
        // is cut silently, not refused, and the size counts UTF-16 units. Memo fields are exempt.
        QString t = text ? *text : displayText(def, value);
        if (def.type != FieldType::Memo && def.size > 0 && t.size() > def.size)
            t.truncate(def.size);
        return t;
    }
    case FieldType::Blob:
        return value.toBytes();
    case FieldType::Unknown:
        break;
    }
    return value;
}

QString displayText(const FieldDef& def, const Value& value)
{
    const auto& s = value.storage();
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 shows as "0,3".
    if (const auto* d = std::get_if<double>(&s))
        return commaNumber(QString::number(*d, 'g', 15));
    if (const auto* c = std::get_if<Currency>(&s))
        return commaNumber(c->toShortString());
    if (const auto* d = std::get_if<QDate>(&s))
        return d->toString(QStringLiteral("dd/MM/yyyy"));
    if (const auto* t = std::get_if<QTime>(&s))
        return t->toString(QStringLiteral("HH:mm:ss"));
    if (const auto* dt = std::get_if<QDateTime>(&s)) {
        if (isMidnight(dt->time()) || def.type == FieldType::Date)
            return dt->date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return value.toString();
}

std::int64_t toInt64(const FieldDef& def, const Value& value)
{
    // Null reads as zero; a caller that must tell the two apart has to test the value first.
    if (value.isNull())
        return 0;
    return integerOf(def, value);
}

double toDouble(const FieldDef& def, const Value& value)
{
    if (const auto* t = std::get_if<QString>(&value.storage())) {
        if (t->trimmed().isEmpty())
            return 0.0;
        const auto d = parseNumber(*t);
        if (!d)
            invalid(*t, "floating point value");
        return *d;
    }
    // Refused here so that dates, times and bytes do not reach the general conversion below.
    if (value.holds<QDate>() || value.holds<QDateTime>() || value.holds<QTime>() ||
        value.holds<QByteArray>())
        mismatch(def);
    return value.toDouble();
}

Currency toCurrency(const FieldDef& def, const Value& value)
{
    if (const auto* t = std::get_if<QString>(&value.storage())) {
        if (t->trimmed().isEmpty())
            return {};
        const auto c = parseCurrency(*t);
        if (!c)
            invalid(*t, "floating point value");
        return *c;
    }
    if (const auto* d = std::get_if<double>(&value.storage())) {
        if (!std::isfinite(*d) || std::fabs(*d) > 9.2e14)
            mismatch(def);
        return Currency::fromDouble(*d);
    }
    if (const auto c = value.tryCurrency())
        return *c;
    mismatch(def);
}

QDateTime toDateTime(const FieldDef& def, const Value& value)
{
    if (value.isNull())
        return {};
    // The temporary definition keeps the name for error messages but sets the target type, so the
    // result depends on the type asked for and not on def.type. A String field holding
    // "05/03/2024" can therefore be read as a date. toDate, toTime and toBool work the same way.
    return toFieldValue(FieldDef(def.name, FieldType::DateTime), value).toDateTime();
}

QDate toDate(const FieldDef& def, const Value& value)
{
    if (value.isNull())
        return {};
    return toFieldValue(FieldDef(def.name, FieldType::Date), value).toDate();
}

QTime toTime(const FieldDef& def, const Value& value)
{
    if (value.isNull())
        return {};
    return toFieldValue(FieldDef(def.name, FieldType::Time), value).toTime();
}

bool toBool(const FieldDef& def, const Value& value)
{
    if (value.isNull())
        return false;
    return toFieldValue(FieldDef(def.name, FieldType::Boolean), value).toBool();
}

} // namespace velta::fieldconv
