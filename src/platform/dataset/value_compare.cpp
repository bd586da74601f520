/*
 * Orders two cells by trying the kinds from the most specific to the most general: NULLs, two
 * texts, two numbers, dates and times, bytes, and finally the text of both. Only the sign of the
 * result has meaning, as the text comparisons may return values other than -1 and 1.
 */
#include "platform/dataset/value_compare.h"

namespace velta {

namespace {

template <class T> int cmp(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool isNumber(const Value& v)
{
    return v.holds<std::int64_t>() || v.holds<Currency>() || v.holds<double>() || v.holds<bool>();
}

// Two integers are compared directly; other pairs without a double use the raw Currency amount,
// which avoids floating-point rounding. One double on either side moves both to double.
int compareNumbers(const Value& a, const Value& b)
{
    if (a.holds<std::int64_t>() && b.holds<std::int64_t>())
        return cmp(a.toInt64(), b.toInt64());
    const bool exact = !a.holds<double>() && !b.holds<double>();
    if (exact)
        return cmp(a.toCurrency().raw(), b.toCurrency().raw());
    return cmp(a.toDouble(), b.toDouble());
}

QDateTime asDateTime(const Value& v)
{
    // A plain date counts as midnight, so it sorts before 08:00 of the same day.
    if (v.holds<QDate>())
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

} // namespace

int compareValues(const Value& a, const Value& b, bool caseInsensitive)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (const auto* x = std::get_if<QString>(&a.storage())) {
        if (const auto* y = std::get_if<QString>(&b.storage()))
            return x->compare(*y, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    if (isNumber(a) && isNumber(b))
        return compareNumbers(a, b);
    if (a.holds<QDate>() && b.holds<QDate>())
        return cmp(a.toDate(), b.toDate());
    if (a.holds<QTime>() && b.holds<QTime>())
        return cmp(a.toTime(), b.toTime());
    if ((a.holds<QDate>() || a.holds<QDateTime>()) && (b.holds<QDate>() || b.holds<QDateTime>()))
        return cmp(asDateTime(a), asDateTime(b));
    if (a.holds<QByteArray>() && b.holds<QByteArray>())
        return cmp(a.toBytes(), b.toBytes());
    // The integer 10 against the text "9" compares as "10" and "9", so 10 comes first.
    return a.toString().compare(b.toString(),
                                caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

} // namespace velta
