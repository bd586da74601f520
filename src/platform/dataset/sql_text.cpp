/*
 * Scans SQL text from left to right to replace named parameters with question marks, to find the
 * table a SELECT reads from, and to quote names. Both scanners call skipInert at each position
 * first, so a colon, parenthesis or FROM inside a quoted text or comment is not taken for syntax.
 * This is a scan of characters and words, not a parser of the statement.
 */
#include "platform/dataset/sql_text.h"

namespace velta::sqltext {

namespace {

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Skips a quoted text, a comment or nothing at position i; returns the
// position after what was skipped, or i itself.
qsizetype skipInert(const QString& s, qsizetype i)
{
    // Expects i to be inside the text. Something left unclosed runs to the end, so the callers'
    // loops still finish.
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                // A doubled quote stands for one quote within the text: 'it''s' is skipped as a
                // single piece of 7 characters.
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        const qsizetype e = s.indexOf(QLatin1Char('\n'), i);
        return e < 0 ? n : e + 1;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        const qsizetype e = s.indexOf(QLatin1String("*/"), i + 2);
        return e < 0 ? n : e + 2;
    }
    return i;
}

} // namespace

// Gives one name per question mark of the output, in order and with repeats, so arguments can be
// bound by position. "A = :ID AND B = ?" becomes "A = ? AND B = ?" with the names ID and 1; the
// numbers count the bare marks alone.
PositionalSql toPositional(const QString& sql)
{
    PositionalSql out;
    out.sql.reserve(sql.size());
    int positional = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype after = skipInert(sql, i);
        if (after != i) {
            out.sql += QStringView(sql).mid(i, after - i);
            i = after;
            continue;
        }
        const QChar c = sql[i];
        if (c == QLatin1Char('?')) {
            out.names << QString::number(++positional);
            out.sql += QLatin1Char('?');
            ++i;
            continue;
        }
        // A colon right after a letter or digit, as in 12:30, does not start a parameter, nor does
        // one with no name character behind it.
        const bool startsName = c == QLatin1Char(':') && i + 1 < n && isIdentChar(sql[i + 1]) &&
                                (i == 0 || !isIdentChar(sql[i - 1]));
        if (startsName) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1);
            out.sql += QLatin1Char('?');
            i = j;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

QStringList parameterNames(const QString& sql)
{
    QStringList names;
    for (const QString& n : toPositional(sql).names) {
        bool seen = false;
        // Names differing just in letter case count as one, and the first spelling stays.
        for (const QString& m : names)
            seen = seen || m.compare(n, Qt::CaseInsensitive) == 0;
        if (!seen)
            names << n;
    }
    return names;
}

QString firstRelation(const QString& sql)
{
    const qsizetype n = sql.size();
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype after = skipInert(sql, i);
        if (after != i) {
            i = after;
            continue;
        }
        const QChar c = sql[i];
        if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
            continue;
        }
        if (c == QLatin1Char(')')) {
            --depth;
            ++i;
            continue;
        }
        if (!isIdentChar(c)) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && isIdentChar(sql[j]))
            ++j;
        // Only a FROM outside parentheses counts: in "SELECT (SELECT MAX(X) FROM A) FROM B" the
        // answer is B, and the FROM of an EXTRACT call is passed over. Whole words are compared,
        // so FROM_DATE does not match.
        const bool from = depth == 0 && QStringView(sql).mid(i, j - i).compare(
                                            QLatin1String("FROM"), Qt::CaseInsensitive) == 0;
        i = j;
        if (!from)
            continue;
        while (i < n) {
            const qsizetype skipped = skipInert(sql, i);
            // Comments before the table name are skipped, but a double quote is not, because here
            // it opens the name itself.
            if (skipped != i && sql[i] != QLatin1Char('"')) {
                i = skipped;
                continue;
            }
            if (!sql[i].isSpace())
                break;
            ++i;
        }
        if (i >= n)
            return {};
        if (sql[i] == QLatin1Char('"')) {
            const qsizetype e = skipInert(sql, i);
            // Takes off the outer quotes: for a name of 4 characters e - i is 6, so 4 are kept,
            // with their letter case.
            return sql.mid(i + 1, e - i - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
        }
        qsizetype e = i;
        while (e < n && isIdentChar(sql[e]))
            ++e;
        // An unquoted name is folded to upper case, the form Firebird stores. When a parenthesis
        // follows FROM, as with a derived table, the result is empty.
        return sql.mid(i, e - i).toUpper();
    }
    return {};
}

QString quoteIdentifier(const QString& name)
{
    // Firebird folds unquoted names to upper case, so a name with small letters must be quoted to
    // be found: ORDER_ID stays bare, Total gets quotes.
    bool plain = !name.isEmpty() && (name[0].isLetter() && name[0].unicode() < 128);
    for (QChar c : name)
        plain = plain && c.unicode() < 128 &&
                (c.isUpper() || c.isDigit() || c == QLatin1Char('_') || c == QLatin1Char('$'));
    if (plain)
        return name;
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace velta::sqltext
