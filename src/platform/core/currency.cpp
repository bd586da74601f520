/*
 * Converts and rounds money held as a whole number of ticks, kFactor to the unit. Values from
 * databases, doubles and typed text all become ticks, and arithmetic and printing work on those
 * integers. Decimal places that do not fit are rounded half away from zero, through divRound
 * except in fromDouble, where llround does the same.
 */
#include "platform/core/currency.h"

#include <cmath>
#include <limits>

namespace velta {

namespace {

std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// a / b rounded half away from zero, b > 0.
std::int64_t divRound(__int128 a, __int128 b)
{
    // Division truncates towards zero, so the remainder has the sign of a: -5 / 2 gives -2 and -1,
    // and the step away from zero makes it -3.
    __int128 q = a / b;
    __int128 r = a % b;
    if (2 * (r < 0 ? -r : r) >= b)
        q += (a < 0) ? -1 : 1;
    return static_cast<std::int64_t>(q);
}

} // namespace

Currency Currency::fromScaled(std::int64_t value, int scale)
{
    // The scale is a negative power of ten: 1234 with scale -2 means 12.34.
    const int decimals = -scale;
    if (decimals <= kScale)
        return fromRaw(value * pow10(kScale - decimals));
    return fromRaw(divRound(value, pow10(decimals - kScale)));
}

Currency Currency::fromDouble(double value)
{
    return fromRaw(static_cast<std::int64_t>(std::llround(value * kFactor)));
}

std::optional<Currency> Currency::parse(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    __int128 whole = 0;
    int digits = 0;
    for (; i < t.size() && t[i].isDigit(); ++i, ++digits) {
        whole = whole * 10 + t[i].digitValue();
        // Keeps whole * kFactor within 64 bits.
        if (whole > std::numeric_limits<std::int64_t>::max() / kFactor)
            return std::nullopt;
    }
    __int128 frac = 0;
    int fracDigits = 0;
    if (i < t.size() && (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))) {
        ++i;
        for (; i < t.size() && t[i].isDigit(); ++i) {
            // Further digits are still consumed as valid but dropped, which keeps frac within 64
            // bits.
            if (fracDigits < 18) {
                frac = frac * 10 + t[i].digitValue();
                ++fracDigits;
            }
        }
    }
    // Refuses leftovers and a lone separator: "12." and ",5" pass, "1.234,50" does not.
    if (i != t.size() || (digits == 0 && fracDigits == 0))
        return std::nullopt;
    __int128 ticks = whole * kFactor;
    if (fracDigits <= kScale)
        ticks += frac * pow10(kScale - fracDigits);
    else
        ticks += divRound(frac, pow10(fracDigits - kScale));
    return fromRaw(static_cast<std::int64_t>(negative ? -ticks : ticks));
}

Currency Currency::rounded(int decimals) const
{
    if (decimals >= kScale)
        return *this;
    const std::int64_t unit = pow10(kScale - decimals);
    return fromRaw(divRound(m_ticks, unit) * unit);
}

QString Currency::toString(int decimals, QChar separator) const
{
    // Rounding comes before the split and the sign, so with no decimals 9.6 prints as 10 and -0.4
    // as 0 without a minus.
    const Currency r = rounded(decimals);
    const bool negative = r.m_ticks < 0;
    // Negated as unsigned because the lowest 64-bit value has no positive counterpart.
    const unsigned long long mag =
        negative ? 0ULL - static_cast<unsigned long long>(r.m_ticks) : r.m_ticks;
    const unsigned long long whole = mag / kFactor;
    const unsigned long long frac = (mag % kFactor) / pow10(kScale - std::min(decimals, kScale));
    QString s = negative ? QStringLiteral("-") : QString();
    s += QString::number(whole);
    if (decimals > 0) {
        s += separator;
        QString f = QString::number(frac).rightJustified(std::min(decimals, kScale), QLatin1Char('0'));
        if (decimals > kScale)
            f += QString(decimals - kScale, QLatin1Char('0'));
        s += f;
    }
    return s;
}

QString Currency::toShortString() const
{
    QString s = toString(kScale);
    // The full stop ends this loop, so 100.00 becomes 100 and not 1.
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

Currency operator*(Currency a, Currency b)
{
    // The product carries kFactor twice, so one is divided out; 128 bits hold it before that.
    return Currency::fromRaw(divRound(static_cast<__int128>(a.m_ticks) * b.m_ticks, Currency::kFactor));
}

} // namespace velta
