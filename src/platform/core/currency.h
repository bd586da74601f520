#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace velta {

// Exact money: a 64-bit integer of ten-thousandths, as the suite's amounts
// have always been kept. Every amount travels from the database to the court
// files in this type; nothing is computed on double.
class Currency
{
public:
    static constexpr int kScale = 4;
    static constexpr std::int64_t kFactor = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(std::int64_t ticks)
    {
        Currency c;
        c.m_ticks = ticks;
        return c;
    }
    static constexpr Currency fromInt(std::int64_t units) { return fromRaw(units * kFactor); }
    // A scaled integer as the database hands out NUMERIC: value * 10^scale
    // with scale in 0..-18. Digits beyond four decimals are rounded half away
    // from zero.
    static Currency fromScaled(std::int64_t value, int scale);
    // Nearest currency value of a double (half away from zero); only for
    // values that arrive as floating point, such as DOUBLE PRECISION columns.
    static Currency fromDouble(double value);
    // Parses "-1234.56", "1234,56", "1.234,56" is refused (no grouping).
    static std::optional<Currency> parse(const QString& text);

    constexpr std::int64_t raw() const { return m_ticks; }
    double toDouble() const { return static_cast<double>(m_ticks) / kFactor; }

    // Half away from zero at the given number of decimals (0 to 4).
    Currency rounded(int decimals) const;
    Currency abs() const { return fromRaw(m_ticks < 0 ? -m_ticks : m_ticks); }
    bool isZero() const { return m_ticks == 0; }
    bool isNegative() const { return m_ticks < 0; }

    // Fixed decimals, '.' as separator, no grouping: "-1234.56".
    QString toString(int decimals = 2, QChar separator = QLatin1Char('.')) const;
    // Every decimal it holds and no trailing zeros: "1234.5", "-0.0001", "7".
    QString toShortString() const;

    constexpr Currency operator-() const { return fromRaw(-m_ticks); }
    constexpr Currency& operator+=(Currency o)
    {
        m_ticks += o.m_ticks;
        return *this;
    }
    constexpr Currency& operator-=(Currency o)
    {
        m_ticks -= o.m_ticks;
        return *this;
    }
    friend constexpr Currency operator+(Currency a, Currency b) { return a += b; }
    friend constexpr Currency operator-(Currency a, Currency b) { return a -= b; }
    // Product rounded half away from zero to four decimals.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, std::int64_t n) { return fromRaw(a.m_ticks * n); }

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    std::int64_t m_ticks = 0;
};

} // namespace velta
