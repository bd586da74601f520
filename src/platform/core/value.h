#pragma once

#include "platform/core/currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>
#include <variant>

namespace velta {

// The column and field types the suite's databases and data packets use.
enum class FieldType {
    Unknown,
    SmallInt,  // 16-bit integer
    Integer,   // 32-bit integer
    BigInt,    // 64-bit integer
    Currency,  // NUMERIC/DECIMAL, exact, see Currency
    Double,    // DOUBLE PRECISION / FLOAT
    Date,
    Time,
    DateTime,  // TIMESTAMP
    String,    // VARCHAR
    FixedChar, // CHAR, blank padded
    Memo,      // BLOB SUB_TYPE TEXT
    Blob,      // BLOB SUB_TYPE BINARY
    Boolean,
};

const char* fieldTypeName(FieldType type);

// One nullable cell: what a column of a row or a statement parameter holds.
// The accessors convert the way the suite's field objects did: a NULL reads
// as 0, empty text or an invalid date; text that is not a number reads as
// std::nullopt from the try* forms.
class Value
{
public:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, Currency, QDate, QTime,
                                 QDateTime, QString, QByteArray>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : m_v(v) {}
    Value(int v) : m_v(static_cast<std::int64_t>(v)) {}
    Value(long v) : m_v(static_cast<std::int64_t>(v)) {}
    Value(long long v) : m_v(static_cast<std::int64_t>(v)) {}
    Value(double v) : m_v(v) {}
    Value(Currency v) : m_v(v) {}
    Value(const QDate& v) : m_v(v) {}
    Value(const QTime& v) : m_v(v) {}
    Value(const QDateTime& v) : m_v(v) {}
    Value(const QString& v) : m_v(v) {}
    Value(const char* v) : m_v(QString::fromUtf8(v)) {}
    Value(const QByteArray& v) : m_v(v) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    const Storage& storage() const { return m_v; }

    template <class T> bool holds() const { return std::holds_alternative<T>(m_v); }
    // Makes the cell a text, keeping the one it holds (and its storage),
    // and gives it to be filled in place.
    QString& emplaceText()
    {
        if (!holds<QString>())
            m_v.emplace<QString>();
        return std::get<QString>(m_v);
    }

    // Text form: integers in decimal, Currency and double with '.' as the
    // decimal separator and no grouping (Currency with its 4 decimals
    // trimmed of trailing zeros down to none), dates yyyy-MM-dd, times
    // HH:mm:ss, timestamps yyyy-MM-dd HH:mm:ss.zzz, bytes as Latin-1.
    QString toString() const;
    std::int64_t toInt64() const { return tryInt64().value_or(0); }
    int toInt() const { return static_cast<int>(toInt64()); }
    double toDouble() const { return tryDouble().value_or(0.0); }
    Currency toCurrency() const { return tryCurrency().value_or(Currency()); }
    bool toBool() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const;

    std::optional<std::int64_t> tryInt64() const;
    std::optional<double> tryDouble() const;
    std::optional<Currency> tryCurrency() const;

    // Same kind and same content; NULL equals only NULL.
    friend bool operator==(const Value& a, const Value& b) { return a.m_v == b.m_v; }

private:
    Storage m_v;
};

} // namespace velta
