/*
 * Turns report values into text through display masks, and translates the same masks into
 * spreadsheet number and date formats. formatValue chooses the route by stored type: numbers go to
 * formatNumber, dates and times to formatDateTime, and strings to formatEditMask or, when they
 * read as numbers, to formatNumber. On the numeric route a mask section becomes a NumberPattern
 * and the value a Decimal already rounded to the places of that pattern, so the later steps place
 * digits and do no arithmetic. Masks are written with a decimal point and a grouping comma, but
 * the printed text has a decimal comma and points between thousands.
 */
#include "platform/report/format.h"

#include <cmath>
#include <QStringList>

namespace velta::report {

namespace {

// An exact decimal number: digits before and after the point, no sign in
// the digits.
struct Decimal
{
    // toDecimal clears this when all digits are zero, so -0.004 at two places prints without a
    // minus.
    bool negative = false;
    QString whole;    // without leading zeros; empty for zero
    QString fraction; // exactly the requested number of digits

    // Judges the digits after rounding, so 0.004 at two places counts as zero. It relies on
    // toDecimal having stripped the leading zeros: a whole part of "0" would count as not zero.
    bool isZero() const
    {
        if (!whole.isEmpty())
            return false;
        for (QChar ch : fraction) {
            if (ch != QLatin1Char('0'))
                return false;
        }
        return true;
    }
};

Decimal fromCurrency(Currency c, int decimals)
{
    // A Currency carries kScale places at the most. Rounding comes first, so that cutting the text
    // to the requested places below drops nothing but zeros; places beyond kScale are filled with
    // zeros.
    const Currency r = c.rounded(std::min(decimals, Currency::kScale));
    const QString text = r.abs().toString(Currency::kScale);
    const int point = text.indexOf(QLatin1Char('.'));
    Decimal d;
    d.negative = r.isNegative();
    d.whole = text.left(point);
    d.fraction = text.mid(point + 1).left(decimals);
    d.fraction += QString(decimals - d.fraction.size(), QLatin1Char('0'));
    return d;
}

Decimal fromDouble(double v, int decimals)
{
    Decimal d;
    const QString text = QString::number(std::fabs(v), 'f', decimals);
    // With zero decimals the text has no point, and all of it is the integer part.
    const int point = text.indexOf(QLatin1Char('.'));
    d.whole = point < 0 ? text : text.left(point);
    d.fraction = point < 0 ? QString() : text.mid(point + 1);
    d.negative = v < 0;
    return d;
}

Decimal fromInteger(std::int64_t v, int decimals)
{
    Decimal d;
    d.negative = v < 0;
    // The magnitude is taken in unsigned arithmetic because the smallest 64-bit integer has no
    // positive counterpart in the signed type; its negation there would overflow.
    const unsigned long long mag =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    d.whole = QString::number(mag);
    d.fraction = QString(decimals, QLatin1Char('0'));
    return d;
}

// Gives the value as digits rounded to the requested places, or nothing when it is not a number.
// Text is tried as Currency first, which keeps decimal digits exact, and as a double when that
// fails.
std::optional<Decimal> toDecimal(const Value& value, int decimals)
{
    std::optional<Decimal> d;
    if (const auto* c = std::get_if<Currency>(&value.storage()))
        d = fromCurrency(*c, decimals);
    else if (const auto* i = std::get_if<std::int64_t>(&value.storage()))
        d = fromInteger(*i, decimals);
    else if (const auto* f = std::get_if<double>(&value.storage()))
        d = fromDouble(*f, decimals);
    else if (value.holds<QString>()) {
        if (auto c = Currency::parse(value.toString()))
            d = fromCurrency(*c, decimals);
        else if (auto f = value.tryDouble())
            d = fromDouble(*f, decimals);
    }
    if (d) {
        // A whole part of "0" becomes empty here, which leaves the mask to decide whether a zero
        // shows: "0" prints it and "#" prints nothing.
        while (d->whole.startsWith(QLatin1Char('0')))
            d->whole.remove(0, 1);
        if (d->isZero())
            d->negative = false;
    }
    return d;
}

// Splits on ';' outside quotes.
QStringList splitSections(const QString& mask)
{
    // The quotes stay in the parts, because tokenize needs them to recognise literals. An empty
    // mask still yields one empty part, so callers can read the first section without checking.
    // The mask "a;b";0 gives two parts, not three.
    QStringList parts;
    QString current;
    QChar quote;
    for (QChar ch : mask) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            quote = ch;
        } else if (ch == QLatin1Char(';')) {
            parts << current;
            current.clear();
            continue;
        }
        current += ch;
    }
    parts << current;
    return parts;
}

struct Token
{
    // The text is filled in for Literal alone; the other kinds are told apart by kind.
    enum Kind { Zero, Hash, Point, Comma, Literal } kind;
    QString text;
};

QList<Token> tokenize(const QString& section)
{
    QList<Token> tokens;
    for (int i = 0; i < section.size(); ++i) {
        const QChar ch = section[i];
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            const int end = section.indexOf(ch, i + 1);
            // A quote that is never closed runs to the end of the section. Moving i to the closing
            // quote lets the loop's own step pass over it.
            const int stop = end < 0 ? section.size() : end;
            tokens.append(Token{Token::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (ch == QLatin1Char('0')) {
            tokens.append(Token{Token::Zero, {}});
        } else if (ch == QLatin1Char('#')) {
            tokens.append(Token{Token::Hash, {}});
        } else if (ch == QLatin1Char('.')) {
            tokens.append(Token{Token::Point, {}});
        } else if (ch == QLatin1Char(',')) {
            tokens.append(Token{Token::Comma, {}});
        } else {
            tokens.append(Token{Token::Literal, QString(ch)});
        }
    }
    return tokens;
}

// One number section taken apart: literals around the number, the integer
// and fraction patterns between them.
struct NumberPattern
{
    QString prefix, suffix;
    QList<Token> integer, fraction;
    // Set by a comma among the integer places; where the comma stands does not matter.
    bool grouping = false;
    // False for a section of plain text, all of which is then in prefix.
    bool hasPlaceholders = false;

    // The number of places the value is rounded to before it is laid into this pattern.
    int maxDecimals() const
    {
        int n = 0;
        for (const Token& t : fraction)
            n += t.kind == Token::Zero || t.kind == Token::Hash;
        return n;
    }
    // Counts up to the last 0 in the fraction, so "0.0#" needs one decimal but "0.#0" needs two.
    // Zeros beyond this count are trimmed by formatFraction.
    int minDecimals() const
    {
        int n = 0, last = 0;
        for (const Token& t : fraction) {
            if (t.kind == Token::Zero || t.kind == Token::Hash)
                ++n;
            if (t.kind == Token::Zero)
                last = n;
        }
        return last;
    }
};

NumberPattern parsePattern(const QString& section)
{
    const QList<Token> tokens = tokenize(section);
    // Bounds of the number: from the first to the last token that is not a literal. Literals
    // outside become prefix and suffix, while those inside keep their place among the digits. "R$
    // #,##0.00" gives the prefix "R$ ", the integer places ###0, the fraction 00 and grouping.
    int first = -1, last = -1;
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != Token::Literal) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    NumberPattern p;
    if (first < 0) {
        for (const Token& t : tokens)
            p.prefix += t.text;
        return p;
    }
    p.hasPlaceholders = true;
    for (int i = 0; i < first; ++i)
        p.prefix += tokens[i].text;
    for (int i = last + 1; i < tokens.size(); ++i)
        p.suffix += tokens[i].text;
    bool afterPoint = false;
    for (int i = first; i <= last; ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Point && !afterPoint) {
            // The first point splits integer from fraction. Further points, and commas after it,
            // leave no trace in the pattern.
            afterPoint = true;
        } else if (t.kind == Token::Comma || t.kind == Token::Point) {
            p.grouping = p.grouping || (t.kind == Token::Comma && !afterPoint);
        } else {
            (afterPoint ? p.fraction : p.integer).append(t);
        }
    }
    return p;
}

QString groupThousands(const QString& digits)
{
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A point goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before the 2 and one before the 5. The test on i keeps 123 from starting with a
        // point.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

QString formatInteger(const NumberPattern& p, const QString& digits)
{
    bool literals = false;
    int zeros = 0;
    for (const Token& t : p.integer) {
        literals = literals || t.kind == Token::Literal;
        zeros += t.kind == Token::Zero;
    }
    if (!literals) {
        // Padding sets a minimum width and never cuts: 5 in "000" gives 005, and 1234 in "0" stays
        // whole. An empty whole part gives "0" for one zero place and nothing for "#".
        QString d = digits.rightJustified(zeros, QLatin1Char('0'));
        return p.grouping ? groupThousands(d) : d;
    }
    // Literals among the digit places ("00-00"): fill the places from the
    // right; digits beyond the places go in front.
    QString out;
    int next = digits.size() - 1;
    for (int i = p.integer.size() - 1; i >= 0; --i) {
        const Token& t = p.integer[i];
        if (t.kind == Token::Literal) {
            // A literal is kept while digits remain for its left side, or when a 0 further left
            // will print there. So 123 in "00-00" gives 01-23, while 12 in "##-##" gives 12
            // without the dash.
            bool zeroLeft = false;
            for (int j = 0; j < i; ++j)
                zeroLeft = zeroLeft || p.integer[j].kind == Token::Zero;
            if (next >= 0 || zeroLeft)
                out.prepend(t.text);
        } else if (next >= 0) {
            out.prepend(digits[next--]);
        } else if (t.kind == Token::Zero) {
            out.prepend(QLatin1Char('0'));
        }
    }
    // With 12345 in "00-00" the places take 2345 and the remaining 1 goes in front, giving 123-45.
    if (next >= 0)
        out.prepend(digits.left(next + 1));
    return out;
}

QString formatFraction(const NumberPattern& p, QString digits)
{
    const int min = p.minDecimals();
    // Optional places lose their trailing zeros: 2.50 in "0.0#" keeps the 5 alone. In "0.##" the
    // value 2.00 keeps no fraction digit, and applyPattern then leaves out the decimal comma as
    // well.
    while (digits.size() > min && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString out;
    int next = 0;
    for (const Token& t : p.fraction) {
        if (t.kind == Token::Literal) {
            if (next < digits.size())
                out += t.text;
        } else if (next < digits.size()) {
            out += digits[next++];
        }
    }
    return out;
}

// Joins the parts of one section and ignores the sign, which formatNumber adds. Without a 0 among
// the integer places nothing stands before the comma: 0.5 in "#.00" prints ",50".
QString applyPattern(const NumberPattern& p, const Decimal& d)
{
    if (!p.hasPlaceholders)
        return p.prefix;
    const QString integer = formatInteger(p, d.whole);
    const QString fraction = formatFraction(p, d.fraction);
    QString number = integer;
    if (!fraction.isEmpty())
        number += QLatin1Char(',') + fraction;
    return p.prefix + number + p.suffix;
}

const char* const kMonths[] = {"janeiro",  "fevereiro", "março",    "abril",
                               "maio",     "junho",     "julho",    "agosto",
                               "setembro", "outubro",   "novembro", "dezembro"};
// Starts on Monday to match QDate::dayOfWeek, which runs from 1 for Monday to 7 for Sunday.
const char* const kDays[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                             "sexta-feira",   "sábado",      "domingo"};

QString shortName(const char* name)
{
    // The cut is made after decoding, so that it counts characters; in bytes it would end "sábado"
    // after "sá".
    return QString::fromUtf8(name).left(3);
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Length of the run of one letter starting at i, whatever its case. It is at least 1, which is
// what moves the mask loops forward. The index must lie within the mask.
int runLength(const QString& mask, int i)
{
    int n = 1;
    while (i + n < mask.size() && mask[i + n].toLower() == mask[i].toLower())
        ++n;
    return n;
}

// Text a spreadsheet format shows as it stands.
QString quotedLiteral(const QString& text)
{
    QString t = text;
    // The text is itself wrapped in double quotes, so any inside it would end the literal early.
    t.remove(QLatin1Char('"'));
    return t.isEmpty() ? QString() : QLatin1Char('"') + t + QLatin1Char('"');
}

// The digit placeholders of a part of a number pattern, without its
// literals.
QString placeholders(const QList<Token>& tokens)
{
    QString out;
    for (const Token& t : tokens) {
        if (t.kind == Token::Zero)
            out += QLatin1Char('0');
        else if (t.kind == Token::Hash)
            out += QLatin1Char('#');
    }
    return out;
}

QString spreadsheetSection(const QString& section)
{
    const NumberPattern p = parsePattern(section);
    if (!p.hasPlaceholders)
        return quotedLiteral(p.prefix);
    QString integer = placeholders(p.integer);
    if (p.grouping) {
        const int zeros = static_cast<int>(integer.count(QLatin1Char('0')));
        // One comma in the format makes a spreadsheet group every thousand, but it needs a digit
        // place before it and three after. The places are therefore rebuilt to at least four,
        // keeping the count of zeros: one zero gives ###0 and then #,##0.
        integer =
            QString(std::max(0, 4 - zeros), QLatin1Char('#')) + QString(zeros, QLatin1Char('0'));
        integer.insert(integer.size() - 3, QLatin1Char(','));
    }
    const QString fraction = placeholders(p.fraction);
    if (!fraction.isEmpty())
        integer += QLatin1Char('.') + fraction;
    return quotedLiteral(p.prefix) + integer + quotedLiteral(p.suffix);
}

} // namespace

QString spreadsheetNumberFormat(const QString& mask)
{
    if (mask.isEmpty())
        return {};
    const QStringList sections = splitSections(mask);
    // Sections follow the rules of formatNumber. The mask 0.00;(0.00) comes out with each bracket
    // quoted as literal text around the second 0.00.
    const QString first = spreadsheetSection(sections[0]);
    if (sections.size() == 1)
        return first;
    // A negative without a section of its own prints the first with a sign.
    QString out =
        first + QLatin1Char(';') +
        (sections[1].isEmpty() ? QLatin1Char('-') + first : spreadsheetSection(sections[1]));
    // An empty zero section falls back to the first, and sections after the third are not used.
    if (sections.size() >= 3)
        out += QLatin1Char(';') + (sections[2].isEmpty() ? first : spreadsheetSection(sections[2]));
    return out;
}

QString spreadsheetDateFormat(const QString& mask, bool withTime)
{
    if (mask.isEmpty())
        return withTime ? QStringLiteral("dd/mm/yyyy hh:mm:ss") : QStringLiteral("dd/mm/yyyy");
    QString out;
    for (int i = 0; i < mask.size();) {
        const QChar ch = mask[i];
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            const int end = mask.indexOf(ch, i + 1);
            const int stop = end < 0 ? mask.size() : end;
            out += quotedLiteral(mask.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // Tested before the single letters, or the m of the marker would be taken for a month.
        if (mask.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += QStringLiteral("AM/PM");
            i += 5;
            continue;
        }
        const int n = runLength(mask, i);
        const QChar lower = ch.toLower();
        // Five or more d stand for the whole date, as in formatDateTime.
        if (lower == QLatin1Char('d') && n >= 5)
            out += QStringLiteral("dd/mm/yyyy");
        else if (QStringLiteral("dmyhs").contains(lower))
            out += QString(n, lower);
        else if (lower == QLatin1Char('n'))
            out += QString(std::min(n, 2), QLatin1Char('m'));
        else if (lower == QLatin1Char('z'))
            out += QLatin1Char('.') + QString(std::min(n, 3), QLatin1Char('0'));
        else if (QStringLiteral("/:-., ").contains(ch))
            out += QString(n, ch);
        else
            out += quotedLiteral(QString(n, ch));
        i += n;
    }
    return out;
}

QString formatNumber(const Value& value, const QString& mask)
{
    const QStringList sections = splitSections(mask);
    const NumberPattern positive = parsePattern(sections[0]);
    // The first section sets the rounding that decides which section applies. With
    // 0.00;(0.00);"none" the value -0.004 rounds to zero and prints none, not (0,00).
    const std::optional<Decimal> d = toDecimal(value, positive.maxDecimals());
    if (!d)
        return value.toString();
    if (d->isZero() && sections.size() >= 3 && !sections[2].isEmpty()) {
        const NumberPattern zero = parsePattern(sections[2]);
        // Formats a true zero instead of the value, since a zero section with more places could
        // bring back digits that were rounded away.
        return applyPattern(zero, *toDecimal(Value(0), zero.maxDecimals()));
    }
    if (d->negative && sections.size() >= 2 && !sections[1].isEmpty()) {
        const NumberPattern negative = parsePattern(sections[1]);
        // Rounded again from the value, because the negative section may have a different number
        // of decimals. That section shows the sign in its own way, so no minus is added.
        Decimal abs = *toDecimal(value, negative.maxDecimals());
        abs.negative = false;
        return applyPattern(negative, abs);
    }
    const QString text = applyPattern(positive, *d);
    // The minus goes before the prefix: -5 in "R$ 0.00" prints -R$ 5,00.
    return d->negative ? QLatin1Char('-') + text : text;
}

QString formatDateTime(const QDateTime& value, const QString& mask)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    // Searched in the whole mask beforehand, because the hour is normally written before the
    // marker that changes it.
    const bool twelveHour = mask.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                            mask.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    QString out;
    // Tells minutes from months, as both may be written with m. An hour sets it and separators
    // leave it alone, so in "dd/mm/yyyy hh:mm" the first mm is the month and the second the
    // minutes. A day or the minutes themselves clear it.
    bool afterHour = false;
    for (int i = 0; i < mask.size();) {
        const QChar ch = mask[i];
        const QChar lower = ch.toLower();
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            const int end = mask.indexOf(ch, i + 1);
            const int stop = end < 0 ? mask.size() : end;
            out += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (mask.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (mask.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        const int n = runLength(mask, i);
        if (lower == QLatin1Char('d')) {
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += twoDigits(date.day());
            else if (n == 3)
                out += shortName(kDays[date.dayOfWeek() - 1]);
            else if (n == 4)
                out += QString::fromUtf8(kDays[date.dayOfWeek() - 1]);
            else
                out += twoDigits(date.day()) + QLatin1Char('/') + twoDigits(date.month()) +
                       QLatin1Char('/') + QString::number(date.year());
            afterHour = false;
        } else if (lower == QLatin1Char('m') && afterHour && n <= 2) {
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            afterHour = false;
        } else if (lower == QLatin1Char('m')) {
            if (n == 1)
                out += QString::number(date.month());
            else if (n == 2)
                out += twoDigits(date.month());
            else if (n == 3)
                out += shortName(kMonths[date.month() - 1]);
            else
                out += QString::fromUtf8(kMonths[date.month() - 1]);
        } else if (lower == QLatin1Char('y')) {
            out += n <= 2 ? twoDigits(date.year() % 100)
                          : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
        } else if (lower == QLatin1Char('h')) {
            int hour = time.hour();
            if (twelveHour) {
                // On the twelve-hour clock 13 becomes 1, while 0 and 12 both show as 12.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += n == 1 ? QString::number(hour) : twoDigits(hour);
            afterHour = true;
        } else if (lower == QLatin1Char('n')) {
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
        } else if (lower == QLatin1Char('s')) {
            out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
        } else if (lower == QLatin1Char('z')) {
            out += n >= 3 ? QString::number(time.msec()).rightJustified(3, QLatin1Char('0'))
                          : QString::number(time.msec());
        } else {
            out += QString(n, ch);
        }
        i += n;
    }
    return out;
}

// Tells the edit mask of a text from a number mask. The signs 0 and # occur in both kinds, so a
// mask such as "00000-000" counts as a number mask unless its sections or a leading sign say
// otherwise.
bool isEditMask(const QString& mask)
{
    const QStringList sections = splitSections(mask);
    if (sections.size() == 3 &&
        (sections[1] == QLatin1String("0") || sections[1] == QLatin1String("1")))
        return true;
    if (mask.startsWith(QLatin1Char('!')) || mask.startsWith(QLatin1Char('>')) ||
        mask.startsWith(QLatin1Char('<')))
        return true;
    for (QChar ch : mask) {
        if (QStringLiteral("9LlAaCc").contains(ch))
            return true;
    }
    return false;
}

QString formatEditMask(const QString& text, const QString& mask)
{
    const QStringList sections = splitSections(mask);
    // A second section of "1" means the text already contains the literals, and placing it again
    // would double them.
    if (sections.size() >= 2 && sections[1] == QLatin1String("1"))
        return text;
    const QString pattern = sections[0];
    QString out;
    int next = 0;
    enum { Keep, Upper, Lower } caseMode = Keep;
    // Literals wait here until a character follows them, so a text that ends early is not trailed
    // by separators. With "999.999.999-99" the text 12345678901 becomes 123.456.789-01.
    QString pendingLiterals;
    for (int i = 0; i < pattern.size() && next < text.size(); ++i) {
        const QChar ch = pattern[i];
        if (ch == QLatin1Char('!'))
            continue;
        if (ch == QLatin1Char('>')) {
            caseMode = Upper;
            continue;
        }
        if (ch == QLatin1Char('<')) {
            // "<>" ends the case conversion and takes two characters, while a lone "<" switches to
            // lower case.
            const bool pair = i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('>');
            caseMode = pair ? Keep : Lower;
            i += pair ? 1 : 0;
            continue;
        }
        // A backslash makes the next character a literal even when it is a mask sign.
        if (ch == QLatin1Char('\\') && i + 1 < pattern.size()) {
            pendingLiterals += pattern[++i];
            continue;
        }
        if (QStringLiteral("09#LlAaCc").contains(ch)) {
            // Each place takes the next character as it is, without checking that it suits the
            // sign; a letter under a 9 is kept.
            QChar c = text[next++];
            c = caseMode == Upper ? c.toUpper() : caseMode == Lower ? c.toLower() : c;
            out += pendingLiterals + c;
            pendingLiterals.clear();
        } else {
            pendingLiterals += ch;
        }
    }
    // Text longer than the mask keeps its tail rather than losing digits.
    return out + text.mid(next);
}

QString formatValue(const Value& value, const QString& mask)
{
    if (value.isNull())
        return {};
    const auto& v = value.storage();
    if (std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v) ||
        std::holds_alternative<Currency>(v)) {
        if (!mask.isEmpty())
            return formatNumber(value, mask);
        if (const auto* f = std::get_if<double>(&v))
            return QString::number(*f, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        return value.toString().replace(QLatin1Char('.'), QLatin1Char(','));
    }
    if (const auto* d = std::get_if<QDate>(&v))
        return formatDateTime(QDateTime(*d, QTime(0, 0)),
                              mask.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mask);
    if (const auto* t = std::get_if<QDateTime>(&v))
        return formatDateTime(*t, mask.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : mask);
    if (const auto* t = std::get_if<QTime>(&v))
        return formatDateTime(QDateTime(QDate(1899, 12, 30), *t),
                              mask.isEmpty() ? QStringLiteral("hh:nn:ss") : mask);
    if (const auto* s = std::get_if<QString>(&v)) {
        if (mask.isEmpty())
            return *s;
        // Checked before the numeric reading, so that a code made of digits is laid into its mask
        // and not treated as an amount.
        if (isEditMask(mask))
            return formatEditMask(*s, mask);
        // Asks only whether the text is a number; formatNumber does its own rounding. Other text
        // is printed unchanged, without the mask.
        if (toDecimal(value, 0))
            return formatNumber(value, mask);
        return *s;
    }
    return value.toString();
}

} // namespace velta::report
