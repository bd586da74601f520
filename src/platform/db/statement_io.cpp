// Moving Values into the input message and out of the output message of a
// statement, by the layout the engine described.

#include "platform/db/core.h"

#include <cmath>
#include <cstring>
#include <ibase.h>
#include <limits>
#include <QDate>
#include <QDateTime>

namespace velta::db {

namespace {

// Days between the engine's day zero (1858-11-17) and the Julian day count.
constexpr qint64 kJulianOfDayZero = 2400001;
// Bytes moved per blob call, for reading and writing alike; it must stay under the engine's 64 KB
// limit for a segment. A value of 70000 bytes is written as 32768, 32768 and 4464. The read buffer
// of this size sits on the stack.
constexpr unsigned kBlobSegment = 32 * 1024;

// Copies bytes instead of casting the pointer, because a field's address in the byte buffer need
// not meet T's alignment. T must be trivially copyable.
template <class T> T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void store(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// Gives 1 for zero and for negative n. The largest power that fits in 128 bits is 10^38.
__int128 pow10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// a / b rounded half away from zero, b > 0.
__int128 divRound(__int128 a, __int128 b)
{
    __int128 q = a / b;
    const __int128 r = a % b;
    // Compares twice the remainder with b, which avoids halving b. The remainder takes the sign of
    // a, so its magnitude is used and the step follows a: -25 / 10 gives q = -2 and r = -5, and 10
    // >= 10 moves q to -3.
    if (2 * (r < 0 ? -r : r) >= b)
        q += (a < 0) ? -1 : 1;
    return q;
}

// Carries engine codes, so a caller testing an Error by code can treat a range failure found here
// like one raised by the engine.
Error overflowError()
{
    return Error(QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                                "numeric value is out of range"),
                 {isc_arith_except, isc_numeric_out_of_range}, -802, QStringLiteral("22003"));
}

// Both lengths are in bytes of the encoded text, as fillInput() measures them, not in characters.
Error truncationError(qsizetype expected, qsizetype actual)
{
    return Error(QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                                "string right truncation\nexpected length %1, actual %2")
                     .arg(expected)
                     .arg(actual),
                 {isc_arith_except, isc_string_truncation, isc_trunc_limits}, -802,
                 QStringLiteral("22001"));
}

Error conversionError(const QString& text)
{
    return Error(QStringLiteral("conversion error from string \"%1\"").arg(text),
                 {isc_convert_error}, -413, QStringLiteral("22018"));
}

// Expects a type whose nullable bit is already cleared. A negative scale marks NUMERIC or DECIMAL,
// stored as a scaled integer; a positive scale stays an integer type because scaledValue()
// multiplies it out.
FieldType fieldTypeOf(const FieldLayout& f)
{
    switch (f.type) {
    case SQL_SHORT:
        return f.scale < 0 ? FieldType::Currency : FieldType::SmallInt;
    case SQL_LONG:
        return f.scale < 0 ? FieldType::Currency : FieldType::Integer;
    case SQL_INT64:
        return f.scale < 0 ? FieldType::Currency : FieldType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldType::Double;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_VARYING:
        return FieldType::String;
    case SQL_TEXT:
        return FieldType::FixedChar;
    case SQL_BLOB:
        return f.subType == isc_blob_text ? FieldType::Memo : FieldType::Blob;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    default:
        return FieldType::Unknown;
    }
}

bool isText(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

// Serves input and output alike. Fills two lists in step: fields holds the memory layout used to
// move data, columns the description given to callers, and index i means the same field in both.
void describeMessage(ConnectionCore& core, Firebird::IMessageMetadata* meta,
                     std::vector<FieldLayout>& fields, std::vector<Column>& columns)
{
    const unsigned count = meta->getCount(core.st());
    core.check();
    fields.assign(count, {});
    columns.assign(count, {});
    QString name;
    for (unsigned i = 0; i < count; ++i) {
        FieldLayout& f = fields[i];
        // The low bit of an SQL type only says that the field is nullable. Clearing it lets the
        // switches compare with the plain constants: 497 becomes 496, SQL_LONG.
        f.type = meta->getType(core.st(), i) & ~1u;
        f.subType = meta->getSubType(core.st(), i);
        f.scale = meta->getScale(core.st(), i);
        f.length = meta->getLength(core.st(), i);
        f.offset = meta->getOffset(core.st(), i);
        f.nullOffset = meta->getNullOffset(core.st(), i);
        f.charSet = meta->getCharSet(core.st(), i);
        core.check();
        f.form = textFormOf(f.charSet, core.charset());
        // The engine reports widths in bytes. A field of 40 bytes in a set with 4 bytes per
        // character holds 10 characters.
        f.charLength = isText(f.type) ? static_cast<int>(f.length) / bytesPerChar(f.charSet) : 0;

        Column& c = columns[i];
        c.name = decodeMessage(meta->getField(core.st(), i), core.charset());
        c.relation = decodeMessage(meta->getRelation(core.st(), i), core.charset());
        c.owner = decodeMessage(meta->getOwner(core.st(), i), core.charset());
        c.alias = decodeMessage(meta->getAlias(core.st(), i), core.charset());
        c.nullable = meta->isNullable(core.st(), i);
        core.check();
        c.type = fieldTypeOf(f);
        c.length = isText(f.type) ? f.charLength : static_cast<int>(f.length);
        // Callers get the number of decimals as a positive figure: scale -2 is reported as 2.
        // Anything that does not read as Currency reports 0.
        c.scale = f.scale < 0 && c.type == FieldType::Currency ? -f.scale : 0;
        c.sqlType = f.type;
        c.subType = f.subType;
        c.charSet = f.charSet & 0xFF;
        c.byteLength = f.length;
    }
}

// Codes without a case, such as those for commit, rollback or setting a generator, become Other.
StatementType statementTypeOf(unsigned type)
{
    switch (type) {
    case isc_info_sql_stmt_select:
        return StatementType::Select;
    case isc_info_sql_stmt_select_for_upd:
        return StatementType::SelectForUpdate;
    case isc_info_sql_stmt_insert:
        return StatementType::Insert;
    case isc_info_sql_stmt_update:
        return StatementType::Update;
    case isc_info_sql_stmt_delete:
        return StatementType::Delete;
    case isc_info_sql_stmt_exec_procedure:
        return StatementType::ExecProcedure;
    case isc_info_sql_stmt_ddl:
        return StatementType::Ddl;
    default:
        return StatementType::Other;
    }
}

// --- reading -----------------------------------------------------------

Value scaledValue(std::int64_t v, int scale)
{
    if (scale == 0)
        return Value(static_cast<long long>(v));
    // A positive scale means trailing zeros were left out: 12 with scale 2 is 1200. The product is
    // taken in 128 bits so that the range can be tested before narrowing.
    if (scale > 0) {
        const __int128 r = v * pow10(scale);
        if (r > std::numeric_limits<std::int64_t>::max() ||
            r < std::numeric_limits<std::int64_t>::min())
            throw overflowError();
        return Value(static_cast<long long>(r));
    }
    const int decimals = -scale;
    if (decimals >= Currency::kScale)
        return Value(Currency::fromScaled(v, scale));
    // With fewer decimals than Currency holds, the value is multiplied up to raw units without
    // loss: 1234 with scale -2 is multiplied by 10 to the power kScale - 2. Large values may no
    // longer fit in 64 bits, hence the check.
    const __int128 ticks = static_cast<__int128>(v) * pow10(Currency::kScale - decimals);
    if (ticks > std::numeric_limits<std::int64_t>::max() ||
        ticks < std::numeric_limits<std::int64_t>::min())
        throw overflowError();
    return Value(Currency::fromRaw(static_cast<std::int64_t>(ticks)));
}

// Day 51544 becomes Julian day 2451545, which is 2000-01-01. Dates before day zero are negative
// and work the same way.
QDate dateOf(ISC_DATE d)
{
    return QDate::fromJulianDay(static_cast<qint64>(d) + kJulianOfDayZero);
}

// The engine counts ten-thousandths of a second and QTime milliseconds, so the last digit is
// dropped: 123456789 becomes 12345678 ms, 03:25:45.678.
QTime timeOf(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

// Engine CHAR values in a multi-byte set come padded to the byte length;
// the declared length in characters is what the column holds.
void trimPadding(QString& s, int charLength)
{
    // Only blanks are removed, and never below the declared width. A CHAR(3) in a set with 4 bytes
    // per character arrives 12 bytes long: "AB" with ten blanks is cut to "AB" with one.
    if (s.size() <= charLength)
        return;
    qsizetype end = s.size();
    while (end > charLength && s[end - 1] == QLatin1Char(' '))
        --end;
    s.truncate(end);
}

// --- writing -----------------------------------------------------------

// The value as an integer scaled by 10^-scale, exact for integers, Currency
// and decimal text; doubles are rounded to the nearest unit.
std::optional<__int128> scaledFrom(const Value& v, int scale)
{
    // An empty result means that the value has no numeric reading. Whether the number fits the
    // field is for fillInput() to check, because the limits depend on the field type.
    const int decimals = -scale;
    // For scale -2, 5 becomes 500. For scale 2 the value is divided and rounded: 1250 becomes 13.
    if (const auto* i = std::get_if<std::int64_t>(&v.storage()))
        return decimals >= 0 ? *i * pow10(decimals) : divRound(*i, pow10(-decimals));
    if (const auto* b = std::get_if<bool>(&v.storage()))
        return (*b ? 1 : 0) * pow10(std::max(decimals, 0));
    if (const auto* c = std::get_if<Currency>(&v.storage())) {
        const __int128 ticks = c->raw();
        // Raw units are brought to the field's scale; when the field has fewer decimals than
        // Currency, the surplus is rounded half away from zero.
        return decimals >= Currency::kScale ? ticks * pow10(decimals - Currency::kScale)
                                            : divRound(ticks, pow10(Currency::kScale - decimals));
    }
    if (const auto* d = std::get_if<double>(&v.storage())) {
        const long double x =
            static_cast<long double>(*d) * static_cast<long double>(pow10(std::max(decimals, 0)));
        // Converting a floating value outside the integer's range is undefined, so NaN, infinities
        // and anything beyond 1e38 stop here, below the 128-bit limit of about 1.7e38.
        if (!std::isfinite(x) || std::fabs(x) > 1e38L)
            return std::nullopt;
        // The cast drops the fraction, so half a unit is added in the direction of the sign first:
        // 2.5 gives 3 and -2.5 gives -3 at scale 0.
        return static_cast<__int128>(x < 0 ? x - 0.5L : x + 0.5L);
    }
    if (const auto* s = std::get_if<QString>(&v.storage())) {
        const QString t = s->trimmed();
        qsizetype i = 0;
        bool negative = false;
        if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
            negative = t[i++] == QLatin1Char('-');
        __int128 digits = 0;
        int fraction = -1; // digits after the separator, -1 before it
        int count = 0;
        int firstDropped = -1; // the digit after the last one kept decides the rounding
        for (; i < t.size(); ++i) {
            const QChar ch = t[i];
            // Point and comma both serve as decimal separator, but once: "1.234" is a little over
            // one, and "1.234,56" is refused at the comma because grouping is not understood.
            if ((ch == QLatin1Char('.') || ch == QLatin1Char(',')) && fraction < 0) {
                fraction = 0;
                continue;
            }
            if (!ch.isDigit())
                return std::nullopt;
            // Digits past the field's decimals are still checked to be digits, but just the first
            // is remembered. "12.345" with scale -2 collects 1234, remembers 5 and ends as 1235.
            if (fraction >= 0 && fraction >= decimals) {
                if (firstDropped < 0)
                    firstDropped = ch.digitValue();
                continue;
            }
            digits = digits * 10 + ch.digitValue();
            // Keeps the accumulator from overflowing on a long run of digits. Such text is
            // reported as a conversion error, not as an overflow.
            if (digits > static_cast<__int128>(std::numeric_limits<std::int64_t>::max()) * 1000)
                return std::nullopt;
            ++count;
            if (fraction >= 0)
                ++fraction;
        }
        if (count == 0)
            return std::nullopt;
        // Supplies the decimals the text did not write: for scale -2, "7.5" is 75 times 10 and "7"
        // is 7 times 100. Rounding precedes the sign and so goes away from zero: "-0.005" becomes
        // -1.
        digits *= pow10(decimals - std::max(fraction, 0));
        if (firstDropped >= 5)
            digits += 1;
        return negative ? -digits : digits;
    }
    return std::nullopt;
}

// Dates, times and binary values are refused before tryDouble() is asked. In text every comma
// becomes a point, so "3,5" is read as 3.5 while "1.234,5" turns into "1.234.5" and fails.
std::optional<double> doubleFrom(const Value& v)
{
    if (const auto* s = std::get_if<QString>(&v.storage())) {
        QString t = s->trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    if (v.holds<QDate>() || v.holds<QTime>() || v.holds<QDateTime>() || v.holds<QByteArray>())
        return std::nullopt;
    return v.tryDouble();
}

// Looks at the first ten characters only, so a time after the date is ignored. ISO order is tried
// first, then day first: "05/03/2024" is 5 March. Text in neither form gives an invalid date,
// which the caller must test.
QDate dateFromText(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    return d;
}

QTime timeFromText(const QString& text)
{
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QTime::fromString(t, Qt::ISODate);
    return time;
}

QDateTime dateTimeFromText(const QString& text)
{
    const QString t = text.trimmed();
    // Text no longer than a date means midnight of that day. Beyond this point there are at least
    // 11 characters, so reading t[10] is within range; an empty time after it is rejected as
    // invalid.
    if (t.size() <= 10) {
        const QDate d = dateFromText(t);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    const QDate d = dateFromText(t.left(10));
    const QTime time = timeFromText(t.mid(11));
    if (!d.isValid() || !time.isValid() || (t[10] != QLatin1Char(' ') && t[10] != QLatin1Char('T')))
        return {};
    return QDateTime(d, time);
}

// The inverse of dateOf(); both must use the same day zero.
ISC_DATE iscDate(const QDate& d)
{
    return static_cast<ISC_DATE>(d.toJulianDay() - kJulianOfDayZero);
}

// The inverse of timeOf(). The last millisecond of a day gives 863999990, which fits in 32 bits.
ISC_TIME iscTime(const QTime& t)
{
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}

} // namespace

// Runs once per prepare, on a new handle. The two metadata objects stay in members because every
// execution passes them to the engine again; freeHandle() releases them, also when a check here
// throws.
void StatementImpl::describe()
{
    type = statementTypeOf(handle->getType(core->st()));
    core->check();
    // The engine's flag, not the statement type, decides whether execute() and open() work through
    // a cursor.
    hasCursor = (handle->getFlags(core->st()) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
    core->check();
    inMeta = handle->getInputMetadata(core->st());
    core->check();
    outMeta = handle->getOutputMetadata(core->st());
    core->check();
    describeMessage(*core, inMeta, inFields, parameters);
    describeMessage(*core, outMeta, outFields, columns);
    // One buffer per direction, reused by every execution and fetch. The field offsets are
    // relative to the start of these buffers, so their size must come from the same metadata.
    inBuffer.assign(inMeta->getMessageLength(core->st()), 0);
    outBuffer.assign(outMeta->getMessageLength(core->st()), 0);
    core->check();
    // Bindings survive a new prepare after a reconnect.
    bindings.resize(parameters.size());
    row.assign(columns.size(), Value());
}

void StatementImpl::decodeRow(std::vector<Value>& into, TransactionImpl& tr)
{
    // Resizing keeps the cells already there, which lets decodeColumn() reuse their text storage.
    into.resize(outFields.size());
    for (std::size_t i = 0; i < outFields.size(); ++i)
        decodeColumn(i, into[i], tr);
}

// Reads from outBuffer without moving the cursor, so a column can be decoded again until the next
// fetch overwrites the buffer. Blob columns also need the transaction, as their contents are
// fetched here.
void StatementImpl::decodeColumn(std::size_t i, Value& out, TransactionImpl& tr)
{
    const unsigned char* buffer = outBuffer.data();
    const FieldLayout& f = outFields[i];
    // A nonzero indicator means NULL, and the data bytes of the field then carry no value.
    if (load<ISC_SHORT>(buffer + f.nullOffset) != 0) {
        out = Value();
        return;
    }
    const unsigned char* p = buffer + f.offset;
    try {
        switch (f.type) {
        case SQL_SHORT:
            out = scaledValue(load<ISC_SHORT>(p), f.scale);
            break;
        case SQL_LONG:
            out = scaledValue(load<ISC_LONG>(p), f.scale);
            break;
        case SQL_INT64:
            out = scaledValue(load<ISC_INT64>(p), f.scale);
            break;
        case SQL_FLOAT:
            out = Value(static_cast<double>(load<float>(p)));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            out = Value(load<double>(p));
            break;
        case SQL_TYPE_DATE:
            out = Value(dateOf(load<ISC_DATE>(p)));
            break;
        case SQL_TYPE_TIME:
            out = Value(timeOf(load<ISC_TIME>(p)));
            break;
        case SQL_TIMESTAMP:
            // A timestamp is two 4-byte parts, the date and then the time at offset 4; fillInput()
            // writes the same layout.
            out =
                Value(QDateTime(dateOf(load<ISC_DATE>(p)), timeOf(load<ISC_TIME>(p + 4)), Qt::UTC));
            break;
        case SQL_BOOLEAN:
            out = Value(load<FB_BOOLEAN>(p) != 0);
            break;
        case SQL_TEXT:
        case SQL_VARYING: {
            const char* data = reinterpret_cast<const char*>(p);
            qsizetype size = f.length;
            // VARCHAR data starts with a 2-byte length followed by the text. CHAR has no prefix
            // and fills its whole width.
            if (f.type == SQL_VARYING) {
                size = load<ISC_USHORT>(p);
                data += sizeof(ISC_USHORT);
            }
            if (f.form == TextForm::Bytes) {
                out = Value(QByteArray(data, size));
            } else {
                // Into the text the cell holds: a row read after row
                // reuses its storage.
                QString& s = out.emplaceText();
                decodeText(f.form, data, size, s);
                // Only UTF-8 needs this: the engine pads to the byte width, which can exceed the
                // declared number of characters.
                if (f.type == SQL_TEXT && f.form == TextForm::Utf8)
                    trimPadding(s, f.charLength);
            }
            break;
        }
        case SQL_BLOB: {
            // Emptied with resize(0), which keeps the storage for the next blob. The same buffer
            // also serves fillInput().
            scratch.resize(0);
            // The row holds just the blob's id. The contents take further calls to the engine, in
            // the transaction the row was read in.
            ISC_QUAD id = load<ISC_QUAD>(p);
            Firebird::IBlob* blob =
                core->attachment->openBlob(core->st(), tr.require(), &id, 0, nullptr);
            core->check();
            char chunk[kBlobSegment];
            for (;;) {
                unsigned got = 0;
                const int r = blob->getSegment(core->st(), kBlobSegment, chunk, &got);
                if (core->status->failed()) {
                    Error e = core->status->error();
                    blob->release();
                    throw e;
                }
                // Any other result brought data, including a part of a segment longer than the
                // chunk, so all of it is appended and the loop ends only when nothing is left.
                if (r == Firebird::IStatus::RESULT_NO_DATA)
                    break;
                scratch.append(chunk, got);
            }
            // A successful close also gives up the interface; after a failed one it must be
            // released here.
            blob->close(core->st());
            if (core->status->failed()) {
                Error e = core->status->error();
                blob->release();
                throw e;
            }
            // Text is decoded once the whole blob has been gathered, because a segment may end in
            // the middle of a multi-byte character.
            if (f.subType == isc_blob_text && f.form != TextForm::Bytes) {
                QString s;
                decodeText(f.form, scratch.constData(), scratch.size(), s);
                out = Value(s);
            } else {
                // Built from pointer and length, so the bytes are copied and scratch does not
                // share its storage with the Value.
                out = Value(QByteArray(scratch.constData(), scratch.size()));
            }
            break;
        }
        case SQL_NULL:
            out = Value();
            break;
        default:
            throw Error(QStringLiteral("A coluna %1 é de um tipo que este programa não lê "
                                       "(código %2).")
                            .arg(columns[i].alias)
                            .arg(f.type));
        }
    } catch (Error& e) {
        // The Error is caught by reference and rethrown, so it keeps its codes and gains the
        // column and the SQL.
        e.setContext(
            QStringLiteral("coluna %1 de: %2").arg(columns[i].alias, sql.simplified().left(300)));
        throw;
    }
}

// Converts the bindings into inBuffer just before an execution. It relies on describe() having
// made bindings as long as inFields, and leaves the bindings unchanged for the next run. A
// conversion error stops it before the statement is run.
void StatementImpl::fillInput(TransactionImpl& tr)
{
    unsigned char* buffer = inBuffer.data();
    for (std::size_t i = 0; i < inFields.size(); ++i) {
        const FieldLayout& f = inFields[i];
        const Value& v = bindings[i];
        // The indicator is written for every parameter, as the buffer still holds the last
        // execution's. For a null the old data bytes stay and the engine ignores them.
        store<ISC_SHORT>(buffer + f.nullOffset, v.isNull() ? -1 : 0);
        if (v.isNull())
            continue;
        unsigned char* p = buffer + f.offset;
        try {
            switch (f.type) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                const std::optional<__int128> n = scaledFrom(v, f.scale);
                if (!n)
                    throw conversionError(v.toString());
                // The limits apply to the scaled integer, not to the number the caller sees: 400
                // for a SMALLINT-based field with scale -2 becomes 40000, above 32767, and is an
                // overflow.
                const __int128 lo = f.type == SQL_SHORT  ? std::numeric_limits<ISC_SHORT>::min()
                                    : f.type == SQL_LONG ? std::numeric_limits<ISC_LONG>::min()
                                                         : std::numeric_limits<ISC_INT64>::min();
                const __int128 hi = f.type == SQL_SHORT  ? std::numeric_limits<ISC_SHORT>::max()
                                    : f.type == SQL_LONG ? std::numeric_limits<ISC_LONG>::max()
                                                         : std::numeric_limits<ISC_INT64>::max();
                if (*n < lo || *n > hi)
                    throw overflowError();
                if (f.type == SQL_SHORT)
                    store<ISC_SHORT>(p, static_cast<ISC_SHORT>(*n));
                else if (f.type == SQL_LONG)
                    store<ISC_LONG>(p, static_cast<ISC_LONG>(*n));
                else
                    store<ISC_INT64>(p, static_cast<ISC_INT64>(*n));
                break;
            }
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
                const std::optional<double> d = doubleFrom(v);
                if (!d)
                    throw conversionError(v.toString());
                if (f.type == SQL_FLOAT)
                    store<float>(p, static_cast<float>(*d));
                else
                    store<double>(p, *d);
                break;
            }
            case SQL_TYPE_DATE: {
                // Text is parsed by the helper above, so the accepted formats do not depend on
                // what Value's own conversion does; the time and timestamp cases do the same.
                QDate d = v.holds<QString>() ? dateFromText(v.toString()) : v.toDate();
                if (!d.isValid())
                    throw conversionError(v.toString());
                store<ISC_DATE>(p, iscDate(d));
                break;
            }
            case SQL_TYPE_TIME: {
                QTime t = v.holds<QString>() ? timeFromText(v.toString()) : v.toTime();
                if (!t.isValid())
                    throw conversionError(v.toString());
                store<ISC_TIME>(p, iscTime(t));
                break;
            }
            case SQL_TIMESTAMP: {
                QDateTime dt = v.holds<QString>() ? dateTimeFromText(v.toString()) : v.toDateTime();
                if (!dt.isValid())
                    throw conversionError(v.toString());
                // The date and time are taken as displayed by the value, with no conversion
                // between zones.
                store<ISC_DATE>(p, iscDate(dt.date()));
                store<ISC_TIME>(p + 4, iscTime(dt.time()));
                break;
            }
            case SQL_BOOLEAN: {
                bool b = false;
                if (const auto* x = std::get_if<bool>(&v.storage())) {
                    b = *x;
                } else if (const auto* n = std::get_if<std::int64_t>(&v.storage())) {
                    b = *n != 0;
                } else {
                    // Anything other than a bool or an integer is judged by its text: true, 1,
                    // false and 0 are accepted in any letter case, and "yes" is a conversion
                    // error.
                    const QString t = v.toString().trimmed().toLower();
                    if (t == QLatin1String("true") || t == QLatin1String("1"))
                        b = true;
                    else if (t != QLatin1String("false") && t != QLatin1String("0"))
                        throw conversionError(v.toString());
                }
                store<FB_BOOLEAN>(p, b ? FB_TRUE : FB_FALSE);
                break;
            }
            case SQL_TEXT:
            case SQL_VARYING: {
                // Bytes are sent as they are, without encoding; other values are encoded in the
                // field's own text form.
                if (const auto* bytes = std::get_if<QByteArray>(&v.storage()))
                    scratch = *bytes;
                else
                    encodeText(v.holds<QString>() ? std::get<QString>(v.storage()) : v.toString(),
                               f.form, scratch);
                qsizetype size = scratch.size();
                if (f.type == SQL_TEXT) {
                    // Trailing blanks beyond the width are what CHAR adds anyway.
                    while (size > static_cast<qsizetype>(f.length) && scratch[size - 1] == ' ')
                        --size;
                }
                // Too long a value is refused, never cut. For a width of 3 bytes, "ABC" with two
                // blanks fits a CHAR after the trim above, but a VARCHAR counts the blanks and
                // raises the error.
                if (size > static_cast<qsizetype>(f.length))
                    throw truncationError(f.length, size);
                if (f.type == SQL_VARYING) {
                    store<ISC_USHORT>(p, static_cast<ISC_USHORT>(size));
                    std::memcpy(p + sizeof(ISC_USHORT), scratch.constData(),
                                static_cast<std::size_t>(size));
                } else {
                    std::memcpy(p, scratch.constData(), static_cast<std::size_t>(size));
                    // Fills the rest of the width, with zeros for binary sets and blanks for text.
                    // Without it, a shorter value would keep the tail of the one sent before.
                    std::memset(p + size, f.form == TextForm::Bytes ? 0 : ' ', f.length - size);
                }
                break;
            }
            case SQL_BLOB: {
                // Text given to a binary blob has no set of its own to follow, so it is encoded in
                // the form that prepare() uses for the SQL.
                if (const auto* bytes = std::get_if<QByteArray>(&v.storage()))
                    scratch = *bytes;
                else
                    encodeText(v.holds<QString>() ? std::get<QString>(v.storage()) : v.toString(),
                               f.form == TextForm::Bytes ? textFormOf(kCsNone, core->charset())
                                                         : f.form,
                               scratch);
                ISC_QUAD id{};
                Firebird::IBlob* blob =
                    core->attachment->createBlob(core->st(), tr.require(), &id, 0, nullptr);
                core->check();
                // An empty value skips the loop and still creates a blob, so it is stored as empty
                // and not as NULL.
                for (qsizetype at = 0; at < scratch.size(); at += kBlobSegment) {
                    const auto n = static_cast<unsigned>(
                        std::min<qsizetype>(kBlobSegment, scratch.size() - at));
                    blob->putSegment(core->st(), n, scratch.constData() + at);
                    if (core->status->failed()) {
                        // The error is copied first because cancel() reuses the same status
                        // object. cancel() discards the unfinished blob and, when it succeeds,
                        // gives up the interface too.
                        Error e = core->status->error();
                        blob->cancel(core->st());
                        if (core->status->failed())
                            blob->release();
                        throw e;
                    }
                }
                blob->close(core->st());
                if (core->status->failed()) {
                    Error e = core->status->error();
                    blob->release();
                    throw e;
                }
                // The id goes into the message only after a successful close, so the statement
                // refers to a complete blob.
                store<ISC_QUAD>(p, id);
                break;
            }
            // Such a parameter has no data, and the indicator written above is all the engine
            // gets.
            case SQL_NULL:
                break;
            default:
                throw Error(QStringLiteral("O parâmetro é de um tipo que este programa não "
                                           "grava (código %1).")
                                .arg(f.type));
            }
        } catch (Error& e) {
            e.setContext(
                QStringLiteral("parâmetro %1 de: %2").arg(i + 1).arg(sql.simplified().left(300)));
            throw;
        }
    }
}

} // namespace velta::db
