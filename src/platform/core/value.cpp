/*
 * Reads a Value as text, number, boolean, date, time or bytes, whatever kind its variant holds.
 * The text and numeric readers visit the variant with one lambda per kind; the others test just
 * the kinds they accept. A kind that does not fit gives std::nullopt from the try forms, which the
 * header's plain forms turn into zero, and an invalid or empty result from the date, time and byte
 * readers.
 */
#include "platform/core/value.h"

#include <cmath>

namespace velta {

const char* fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown: return "Unknown";
    case FieldType::SmallInt: return "SmallInt";
    case FieldType::Integer: return "Integer";
    case FieldType::BigInt: return "BigInt";
    case FieldType::Currency: return "Currency";
    case FieldType::Double: return "Double";
    case FieldType::Date: return "Date";
    case FieldType::Time: return "Time";
    case FieldType::DateTime: return "DateTime";
    case FieldType::String: return "String";
    case FieldType::FixedChar: return "FixedChar";
    case FieldType::Memo: return "Memo";
    case FieldType::Blob: return "Blob";
    case FieldType::Boolean: return "Boolean";
    }
    // Reached only by a value outside the enumerators; without a default case the compiler can
    // warn when a new type has no name here.
    return "Unknown";
}

namespace {

// Joins the lambdas into one visitor, so std::visit picks the overload for the kind held.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

// Doubles keep 15 significant digits, which hides binary noise: 0.1 + 0.2 reads as 0.3. An invalid
// date gives empty text, the same as NULL.
QString Value::toString() const
{
    return std::visit(
        Overloaded{
            [](std::monostate) { return QString(); },
            [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); },
            [](std::int64_t i) { return QString::number(i); },
            [](double d) { return QString::number(d, 'g', 15); },
            [](Currency c) { return c.toShortString(); },
            [](const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); },
            [](const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); },
            [](const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); },
            [](const QString& s) { return s; },
            [](const QByteArray& b) { return QString::fromLatin1(b); },
        },
        m_v);
}

// Fractions round half away from zero: a Currency of 2.5 has raw 25000, rounded(0) makes it 30000,
// and dividing by kFactor gives 3. Text must be a whole number once trimmed, so "12.5" gives
// std::nullopt. The last lambda takes dates, times and bytes; as an exact match it wins over the
// QString one for a QByteArray.
std::optional<std::int64_t> Value::tryInt64() const
{
    return std::visit(
        Overloaded{
            [](std::monostate) -> std::optional<std::int64_t> { return 0; },
            [](bool b) -> std::optional<std::int64_t> { return b ? 1 : 0; },
            [](std::int64_t i) -> std::optional<std::int64_t> { return i; },
            [](double d) -> std::optional<std::int64_t> { return std::llround(d); },
            [](Currency c) -> std::optional<std::int64_t> { return c.rounded(0).raw() / Currency::kFactor; },
            [](const QString& s) -> std::optional<std::int64_t> {
                bool ok = false;
                const qlonglong v = s.trimmed().toLongLong(&ok);
                if (ok)
                    return v;
                return std::nullopt;
            },
            [](const auto&) -> std::optional<std::int64_t> { return std::nullopt; },
        },
        m_v);
}

std::optional<double> Value::tryDouble() const
{
    return std::visit(
        Overloaded{
            [](std::monostate) -> std::optional<double> { return 0.0; },
            [](bool b) -> std::optional<double> { return b ? 1.0 : 0.0; },
            [](std::int64_t i) -> std::optional<double> { return static_cast<double>(i); },
            [](double d) -> std::optional<double> { return d; },
            [](Currency c) -> std::optional<double> { return c.toDouble(); },
            [](const QString& s) -> std::optional<double> {
                bool ok = false;
                // Reads the C locale: "12.5" is a number, "12,5" is not.
                const double v = s.trimmed().toDouble(&ok);
                if (ok)
                    return v;
                return std::nullopt;
            },
            [](const auto&) -> std::optional<double> { return std::nullopt; },
        },
        m_v);
}

std::optional<Currency> Value::tryCurrency() const
{
    return std::visit(
        Overloaded{
            [](std::monostate) -> std::optional<Currency> { return Currency(); },
            [](bool b) -> std::optional<Currency> { return Currency::fromInt(b ? 1 : 0); },
            [](std::int64_t i) -> std::optional<Currency> { return Currency::fromInt(i); },
            [](double d) -> std::optional<Currency> { return Currency::fromDouble(d); },
            [](Currency c) -> std::optional<Currency> { return c; },
            [](const QString& s) -> std::optional<Currency> { return Currency::parse(s); },
            [](const auto&) -> std::optional<Currency> { return std::nullopt; },
        },
        m_v);
}

// Text is true only as TRUE, S or 1, in either case and with outer blanks ignored, so "2" is
// false. Other kinds go through toInt64(): a double 0.4 rounds to 0 and is false, and so is a
// date, which has no integer form.
bool Value::toBool() const
{
    if (const auto* b = std::get_if<bool>(&m_v))
        return *b;
    if (const auto* s = std::get_if<QString>(&m_v)) {
        const QString t = s->trimmed().toUpper();
        return t == QLatin1String("TRUE") || t == QLatin1String("S") || t == QLatin1String("1");
    }
    return toInt64() != 0;
}

QDate Value::toDate() const
{
    if (const auto* d = std::get_if<QDate>(&m_v))
        return *d;
    if (const auto* t = std::get_if<QDateTime>(&m_v))
        return t->date();
    return {};
}

QTime Value::toTime() const
{
    if (const auto* t = std::get_if<QTime>(&m_v))
        return *t;
    if (const auto* dt = std::get_if<QDateTime>(&m_v))
        return dt->time();
    return {};
}

// A plain date becomes midnight of that day; a plain time has no day and gives an invalid
// QDateTime.
QDateTime Value::toDateTime() const
{
    if (const auto* t = std::get_if<QDateTime>(&m_v))
        return *t;
    if (const auto* d = std::get_if<QDate>(&m_v))
        return QDateTime(*d, QTime(0, 0));
    return {};
}

// Text leaves as UTF-8 while toString() reads bytes as Latin-1, so the two undo each other only
// for ASCII.
QByteArray Value::toBytes() const
{
    if (const auto* b = std::get_if<QByteArray>(&m_v))
        return *b;
    if (const auto* s = std::get_if<QString>(&m_v))
        return s->toUtf8();
    return {};
}

} // namespace velta
