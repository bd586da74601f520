/*
 * Evaluates a compiled filter against one row. compile hands the text to parseFilter and keeps the
 * resulting tree, which is shared and constant; matches builds a short-lived Evaluator over the
 * row and the options and walks that tree. Inside it, truth answers for conditions and value for
 * operands, and each calls the other when a node of the other sort turns up. A NULL travels
 * upwards as "unknown" and becomes "no match" only at the root. The wildcard matcher and the ASCII
 * case helpers at the end hold no state.
 */
#include "platform/dataset/filter_expression.h"

#include "platform/dataset/filter_node.h"
#include "platform/dataset/value_compare.h"

#include <optional>

namespace velta {

namespace {

using Node = FilterExpression::Node;
using K = Node::K;

// Three-valued logic: true, false, unknown (a NULL took part).
using Truth = std::optional<bool>;

// Holds references to the row and the options, so it must not outlive the call that made it.
// Walking the tree changes nothing, and the same tree can serve row after row.
class Evaluator
{
public:
    Evaluator(const RowValues& values, const FilterOptions& options)
        : m_values(values), m_options(options)
    {
    }

    Truth truth(const Node& n) const
    {
        switch (n.kind) {
        case K::And: {
            // False decides the result even beside an unknown, so the right side is still
            // evaluated when the left is unknown: NULL AND false is false, NULL AND true is
            // unknown. Only a false left side skips the right.
            const Truth a = truth(*n.args[0]);
            if (a == false)
                return false;
            const Truth b = truth(*n.args[1]);
            if (b == false)
                return false;
            if (a && b)
                return true;
            return std::nullopt;
        }
        case K::Or: {
            // The mirror of And: true decides, so NULL OR true is true and NULL OR false is
            // unknown.
            const Truth a = truth(*n.args[0]);
            if (a == true)
                return true;
            const Truth b = truth(*n.args[1]);
            if (b == true)
                return true;
            if (a && b)
                return false;
            return std::nullopt;
        }
        case K::Not: {
            const Truth a = truth(*n.args[0]);
            // Unknown stays unknown, so NOT (NAME = 'X') also leaves out a record whose NAME is
            // NULL.
            if (!a)
                return std::nullopt;
            return !*a;
        }
        case K::Compare:
            return compare(n);
        case K::Like: {
            const Value v = value(*n.args[0]);
            const Value p = value(*n.args[1]);
            if (v.isNull() || p.isNull())
                return std::nullopt;
            QString text = v.toString();
            // Without this the fill blanks of a CHAR value would count as characters: "AB   "
            // would fail against '%B'. The pattern keeps its own blanks.
            if (n.args[0]->padded)
                text = rtrim(text);
            const bool m = likeMatch(text, p.toString(), m_options.caseInsensitive);
            return n.negated ? !m : m;
        }
        case K::In: {
            const Value v = value(*n.args[0]);
            if (v.isNull())
                return std::nullopt;
            // args[0] is the tested value and the list starts at 1. A NULL item is skipped and
            // does not make the result unknown; only a NULL tested value does.
            for (std::size_t i = 1; i < n.args.size(); ++i) {
                const Value item = value(*n.args[i]);
                if (!item.isNull() && equalValues(v, item, n.args[0]->padded))
                    return !n.negated;
            }
            return n.negated;
        }
        // Always true or false, never unknown.
        case K::IsNull: {
            const bool isNull = value(*n.args[0]).isNull();
            return n.negated ? !isNull : isNull;
        }
        // A plain value used as a condition, such as a boolean field standing alone.
        default: {
            const Value v = value(n);
            if (v.isNull())
                return std::nullopt;
            return v.toBool();
        }
        }
    }

private:
    // Removes blanks only, not tabs or other white space; text made up of blanks becomes empty.
    static QString rtrim(const QString& s)
    {
        qsizetype e = s.size();
        while (e > 0 && s[e - 1] == QLatin1Char(' '))
            --e;
        return s.left(e);
    }

    bool equalValues(const Value& a, const Value& b, bool padded) const
    {
        return compareForFilter(a, b, padded) == 0;
    }

    int compareForFilter(const Value& a, const Value& b, bool padded) const
    {
        // One text side is enough to compare both as text, character by character: a text field
        // holding "10" sorts below the number 9. Text literals set directly against a date, number
        // or boolean field were already converted by the parser and so usually reach
        // compareValues.
        if (a.holds<QString>() || b.holds<QString>()) {
            QString x = a.toString();
            QString y = b.toString();
            if (padded) {
                x = rtrim(x);
                y = rtrim(y);
            }
            return x.compare(y,
                             m_options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        }
        return compareValues(a, b, false);
    }

    Truth compare(const Node& n) const
    {
        const Value a = value(*n.args[0]);
        const bool usePartial = n.partial && !m_options.noPartialCompare;
        // A partial node has three arguments: the field side, the prefix without its star, and the
        // literal as written. With partial compare on, index 1 is taken; with it off, the last,
        // index 2. An ordinary comparison has two arguments, so its last is index 1 either way.
        const Value b = value(*n.args[usePartial ? 1 : n.args.size() - 1]);
        if (a.isNull() || b.isNull())
            return std::nullopt;
        const bool padded = n.args[0]->padded || n.args[1]->padded;
        int c = 0;
        if (usePartial) {
            QString text = a.toString();
            const QString prefix = b.toString();
            const bool starts = text.startsWith(
                prefix, m_options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
            // Only "=" and "<>" are ever marked partial, so zero or non-zero is all they need:
            // 'ABC' against prefix 'AB' gives 0, which makes "=" true and "<>" false.
            c = starts ? 0 : 1;
        } else {
            c = compareForFilter(a, b, padded);
        }
        if (n.op == QLatin1String("="))
            return c == 0;
        if (n.op == QLatin1String("<>"))
            return c != 0;
        if (n.op == QLatin1String("<"))
            return c < 0;
        if (n.op == QLatin1String(">"))
            return c > 0;
        if (n.op == QLatin1String("<="))
            return c <= 0;
        // What remains is ">="; the parser has already turned "!=" into "<>".
        return c >= 0;
    }

    Value value(const Node& n) const
    {
        switch (n.kind) {
        case K::Literal:
            return n.literal;
        case K::Field:
            // The position was fixed at compile time, so the row must have its values in the order
            // of the fields given to compile.
            return m_values[static_cast<std::size_t>(n.field)];
        case K::Func:
            return function(n);
        case K::Arith:
            return arithmetic(n);
        // Conditions used as operands. The default here and the one in truth hand over to each
        // other, so a new node kind needs its own case in one of them; otherwise the two would
        // call each other without end.
        default: {
            const Truth t = truth(n);
            if (!t)
                return {};
            return *t;
        }
        }
    }

    Value function(const Node& n) const
    {
        if (n.args.empty())
            return {};
        const Value a = value(*n.args[0]);
        if (a.isNull())
            return {};
        const QString& f = n.op;
        if (f == QLatin1String("UPPER"))
            return asciiUpper(a.toString());
        if (f == QLatin1String("LOWER"))
            return asciiLower(a.toString());
        // Strips all white space at both ends, while TRIMRIGHT and TRIMLEFT remove blanks only.
        if (f == QLatin1String("TRIM"))
            return a.toString().trimmed();
        if (f == QLatin1String("TRIMRIGHT"))
            return rtrim(a.toString());
        if (f == QLatin1String("TRIMLEFT")) {
            const QString s = a.toString();
            qsizetype b = 0;
            while (b < s.size() && s[b] == QLatin1Char(' '))
                ++b;
            return s.mid(b);
        }
        if (f == QLatin1String("SUBSTRING")) {
            const QString s = a.toString();
            // Positions count from 1: SUBSTRING('ABCDE', 2, 3) becomes mid(1, 3) and gives "BCD".
            // A start below 1 is taken as 1, and a negative length gives empty text.
            const qsizetype from = n.args.size() > 1 ? value(*n.args[1]).toInt64() : 1;
            const qsizetype len = n.args.size() > 2 ? value(*n.args[2]).toInt64() : s.size();
            return s.mid(std::max<qsizetype>(from - 1, 0), std::max<qsizetype>(len, 0));
        }
        // The remaining names all work on dates; an operand without a valid date gives NULL, so a
        // comparison with it is unknown. DAY is the last one left.
        const QDate d = a.toDate();
        if (!d.isValid())
            return {};
        if (f == QLatin1String("YEAR"))
            return d.year();
        if (f == QLatin1String("MONTH"))
            return d.month();
        return d.day();
    }

    Value arithmetic(const Node& n) const
    {
        // Must be tested first, since a negation has one argument and the code below reads two.
        // Integers and Currency keep their kind.
        if (n.op == QLatin1String("neg")) {
            const Value a = value(*n.args[0]);
            if (a.holds<std::int64_t>())
                return Value(static_cast<long long>(-a.toInt64()));
            if (a.holds<Currency>())
                return Value(-a.toCurrency());
            if (a.isNull())
                return {};
            return Value(-a.toDouble());
        }
        const Value a = value(*n.args[0]);
        const Value b = value(*n.args[1]);
        if (a.isNull() || b.isNull())
            return {};
        if (n.op == QLatin1String("+") && (a.holds<QString>() || b.holds<QString>()))
            return a.toString() + b.toString();
        const bool ints = a.holds<std::int64_t>() && b.holds<std::int64_t>();
        // Division is left out so that 7 / 2 gives 3.5 and not 3. Any other mix, Currency
        // included, is worked out in double.
        if (ints && n.op != QLatin1String("/")) {
            const std::int64_t x = a.toInt64(), y = b.toInt64();
            return Value(static_cast<long long>(n.op == QLatin1String("+")   ? x + y
                                                : n.op == QLatin1String("-") ? x - y
                                                                             : x * y));
        }
        const double x = a.toDouble(), y = b.toDouble();
        if (n.op == QLatin1String("+"))
            return x + y;
        if (n.op == QLatin1String("-"))
            return x - y;
        if (n.op == QLatin1String("*"))
            return x * y;
        // Dividing by zero gives NULL, not an error, and the comparison around it becomes unknown.
        if (y == 0.0)
            return {};
        return x / y;
    }

    const RowValues& m_values;
    const FilterOptions& m_options;
};

} // namespace

FilterExpression FilterExpression::compile(const QString& text, const std::vector<FieldDef>& fields,
                                           const QString& dataSetName)
{
    FilterExpression e;
    // Blank text leaves no root, and matches then accepts every row. The finished tree holds field
    // positions, not the definitions, so a changed layout needs a new compile.
    if (text.trimmed().isEmpty())
        return e;
    e.m_root = parseFilter(text, fields, dataSetName);
    return e;
}

bool FilterExpression::matches(const RowValues& values, const FilterOptions& options) const
{
    if (!m_root)
        return true;
    return Evaluator(values, options).truth(*m_root).value_or(false);
}

bool likeMatch(QStringView text, QStringView pattern, bool caseInsensitive)
{
    const auto cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Only the latest star is remembered. On a mismatch the pattern returns to just after it and
    // the star swallows one more character. For "ABCB" against "*B": the B at 1 matches too early,
    // text is left over, the star grows, and the B at 3 ends both.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() &&
            (pattern[p] == QLatin1Char('%') || pattern[p] == QLatin1Char('*'))) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('_') ||
                                          pattern.mid(p, 1).compare(text.mid(t, 1), cs) == 0)) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Wildcards left at the end match nothing, so "AB" fits "AB%".
    while (p < pattern.size() && (pattern[p] == QLatin1Char('%') || pattern[p] == QLatin1Char('*')))
        ++p;
    return p == pattern.size();
}

QString asciiUpper(QStringView text)
{
    // The two letter ranges lie 32 apart in ASCII: "ação" becomes "AçãO".
    QString out = text.toString();
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

QString asciiLower(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

} // namespace velta
