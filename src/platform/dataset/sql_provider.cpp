/*
 * Runs a SELECT into rows and field definitions, and writes a change log back to one table as
 * INSERT, UPDATE and DELETE statements. A fetch remembers the table it read from and flags each
 * field as key, updatable or usable in a WHERE; an apply turns those flags into a Target and hands
 * the changes one by one to applyOne, which records failures in the result. Without a configured
 * table name, an apply leans on the table left by the last fetch. Both directions use the caller's
 * transaction when it is active, otherwise one of their own, and share one cache of prepared
 * statements.
 */
#include "platform/dataset/sql_provider.h"

#include "platform/dataset/dataset_error.h"
#include "platform/dataset/field_convert.h"
#include "platform/dataset/index_def.h"
#include "platform/dataset/sql_text.h"

#include <optional>

namespace velta {

namespace {

const QString kRecordChanged = QStringLiteral("Record not found or changed by another user");
const QString kRecordDeleted = QStringLiteral("Record/Key deleted");
const QString kNoKey = QStringLiteral("Unable to find record. No key specified");

bool listed(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A plain name as Firebird stores it (upper case); a quoted one as it is.
QString normalisedName(const QString& name)
{
    const QString t = name.trimmed();
    if (t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')) && t.size() >= 2)
        return t.mid(1, t.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return t.toUpper();
}

// The number of decimal digits an integer of that size can always hold: 2 bytes reach 32767, so
// any 4-digit number fits but not any 5-digit one.
int precisionOf(unsigned byteLength)
{
    switch (byteLength) {
    case 2:
        return 4;
    case 4:
        return 9;
    case 8:
        return 18;
    default:
        return 34;
    }
}

ChangeFailure failureOf(std::size_t index, const db::Error& e)
{
    ChangeFailure f;
    f.change = index;
    f.message = e.message();
    f.codes = e.codes();
    f.sqlCode = e.sqlCode();
    return f;
}

} // namespace

// Where each field of the delta goes in the table the changes are applied
// to.
struct SqlProvider::Target
{
    // The vectors below run parallel to the delta's fields: index i means the same field in each
    // of them and in a change's old and new values.
    QString table;               // as written into the statements
    std::vector<QString> column; // the table's column, empty when not in it
    std::vector<bool> key, update, where;

    std::vector<std::size_t> keys() const
    {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < key.size(); ++i)
            if (key[i])
                out.push_back(i);
        return out;
    }
};

SqlProvider::SqlProvider(db::Connection& connection) : m_connection(connection) {}

void SqlProvider::setTableName(const QString& table)
{
    m_tableName = table.trimmed().isEmpty() ? QString() : normalisedName(table);
}

// Prepares each distinct SQL text once and reuses it. The references handed out stay valid while
// others are prepared, because inserting into a std::map does not move its elements.
db::Statement& SqlProvider::statement(const QString& sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, m_connection.prepare(sql)).first;
    return it->second;
}

QStringList SqlProvider::primaryKey(const QString& table)
{
    // An empty answer is cached too, so a table without a primary key is not looked up again; a
    // key added later is not noticed by this provider.
    if (const auto it = m_primaryKeys.constFind(table); it != m_primaryKeys.constEnd())
        return *it;
    db::Transaction tx(m_connection, {db::Isolation::ReadCommitted, true, true, 0});
    QStringList key;
    // The name is compared as the catalogue stores it, so the table must come in that spelling:
    // upper case unless it was created quoted. TRIM removes the padding of the system columns, and
    // the order by position keeps a composite key in its declared order.
    db::ResultSet rs = tx.query(
        QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                       "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                       "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                       "ORDER BY S.RDB$FIELD_POSITION"),
        {table});
    while (rs.next())
        key << rs.value(0).toString();
    rs.close();
    tx.commit();
    m_primaryKeys.insert(table, key);
    return key;
}

FetchResult SqlProvider::fetch(const QString& commandText, const Params& params)
{
    const QString sql =
        m_allowCommandText && !commandText.trimmed().isEmpty() ? commandText : m_sql;
    if (sql.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("SQL statement not specified"));
    const sqltext::PositionalSql positional = sqltext::toPositional(sql);
    std::vector<Value> args;
    // A name used twice in the SQL appears twice here and gives two arguments, one for each
    // question mark.
    for (const QString& name : positional.names) {
        const Param* p = params.find(name);
        if (!p)
            throw DataSetError(QStringLiteral("No value for parameter '%1'").arg(name));
        // A parameter with a declared type is converted to it first; one of unknown type goes to
        // the database as it is.
        args.push_back(p->type == FieldType::Unknown
                           ? p->value
                           : fieldconv::toFieldValue(FieldDef(p->name, p->type), p->value));
    }

    // Set before the columns are described, since their flags depend on it, and kept for a later
    // apply.
    m_lastTable = m_tableName.isEmpty() ? sqltext::firstRelation(sql) : m_tableName;
    QStringList keys = IndexDef::splitFields(m_keyFields);
    if (keys.isEmpty() && m_readPrimaryKey && !m_lastTable.isEmpty())
        keys = primaryKey(m_lastTable);
    const QStringList notInUpdate = IndexDef::splitFields(m_notInUpdate);

    const bool external = m_external && m_external->isActive();
    std::optional<db::Transaction> own;
    if (!external)
        own.emplace(m_connection,
                    db::TransactionOptions{db::Isolation::ReadCommitted, true, true, 0});
    db::Transaction& tx = external ? *m_external : *own;

    db::Statement& st = statement(positional.sql);
    db::ResultSet rs = st.open(tx, args);
    FetchResult out;
    QHash<QString, int> seen;
    for (const db::Column& c : rs.columns()) {
        FieldDef d;
        QString name = c.alias.isEmpty() ? c.name : c.alias;
        // Repeated column names get a suffix, counted without regard to letter case: NAME, Name,
        // NAME become NAME, Name_1, NAME_2.
        const int n = seen.value(name.toUpper(), 0);
        seen.insert(name.toUpper(), n + 1);
        if (n > 0)
            name += QStringLiteral("_%1").arg(n);
        d.name = name;
        d.type = c.type;
        if (c.type == FieldType::String || c.type == FieldType::FixedChar)
            d.size = c.length;
        if (c.type == FieldType::Currency) {
            d.precision = precisionOf(c.byteLength);
            d.decimals = c.scale;
        }
        // An expression or aggregate has no source column, so it gets no origin, is never required
        // and stays out of updates, keys and WHERE clauses.
        const bool fromTable = !c.relation.isEmpty() && !c.name.isEmpty();
        d.required = fromTable && !c.nullable;
        if (fromTable)
            d.origin = c.relation + QLatin1Char('.') + c.name;
        // In a join, fields of the other tables are shown but not written. The comparison is
        // exact, so the table name has to be in its stored spelling.
        const bool inTable = fromTable && c.relation == m_lastTable;
        d.providerFlags.inUpdate = inTable && !listed(notInUpdate, d.name);
        // Memo and blob columns are left out of the WHERE flags, as their contents are not
        // compared to locate a record.
        d.providerFlags.inWhere = inTable && c.type != FieldType::Memo && c.type != FieldType::Blob;
        d.providerFlags.inKey = inTable && listed(keys, c.name);
        out.fields.push_back(std::move(d));
    }
    while (rs.next())
        out.rows.push_back(rs.row());
    rs.close();
    if (own)
        own->commit();
    return out;
}

SqlProvider::Target SqlProvider::target(const Delta& delta) const
{
    // The configured table comes first, then the one of the last fetch, then the table part of the
    // first field origin that has one; without any of these the apply stops with an error before
    // touching the database.
    QString table = m_tableName.isEmpty() ? m_lastTable : m_tableName;
    for (std::size_t i = 0; table.isEmpty() && i < delta.fields.size(); ++i) {
        const QString& origin = delta.fields[i].origin;
        if (origin.contains(QLatin1Char('.')))
            table = origin.section(QLatin1Char('.'), 0, 0);
    }
    if (table.isEmpty())
        throw DataSetError(
            QStringLiteral("Não foi possível saber em que tabela gravar as alterações."));
    const QStringList keys = IndexDef::splitFields(m_keyFields);
    const QStringList notInUpdate = IndexDef::splitFields(m_notInUpdate);
    Target t;
    t.table = sqltext::quoteIdentifier(table);
    for (const FieldDef& d : delta.fields) {
        QString column;
        if (!d.isCalculated()) {
            // A field without an origin is taken to be a column of the same name. One whose origin
            // names another table keeps an empty column and so takes no part in the statements.
            if (d.origin.isEmpty())
                column = d.name;
            else if (d.origin.section(QLatin1Char('.'), 0, 0) == table)
                column = d.origin.section(QLatin1Char('.'), 1);
        }
        const bool in = !column.isEmpty();
        t.column.push_back(sqltext::quoteIdentifier(column));
        // Configured key fields replace the key flags set by the fetch rather than adding to them.
        t.key.push_back(in && (keys.isEmpty() ? d.providerFlags.inKey : listed(keys, d.name)));
        t.update.push_back(in && d.providerFlags.inUpdate && !listed(notInUpdate, d.name));
        t.where.push_back(in && d.providerFlags.inWhere && !d.isBlob());
        // Quoting an empty name yields a pair of quotes, which would no longer test as empty;
        // serverRecord relies on the empty text to skip the field.
        if (!in)
            t.column.back().clear();
    }
    return t;
}

// Reads the record as it now stands in the database, found by its old key values within the same
// transaction. Gives nothing when there are no key fields or the record is gone, which applyOne
// reports as deleted.
std::optional<std::vector<Value>> SqlProvider::serverRecord(db::Transaction& tx, const Target& t,
                                                            const Delta& delta,
                                                            const DeltaChange& change)
{
    const std::vector<std::size_t> keys = t.keys();
    if (keys.empty())
        return std::nullopt;
    QStringList columns, where;
    std::vector<std::size_t> read;
    std::vector<Value> args;
    for (std::size_t i = 0; i < t.column.size(); ++i) {
        if (t.column[i].isEmpty() || delta.fields[i].isCalculated())
            continue;
        columns << t.column[i];
        read.push_back(i);
    }
    for (std::size_t k : keys) {
        const Value& v = change.oldValues[k];
        // In SQL a comparison with NULL is never true, so a NULL key needs IS NULL and brings no
        // argument.
        if (v.isNull()) {
            where << t.column[k] + QStringLiteral(" IS NULL");
        } else {
            where << t.column[k] + QStringLiteral(" = ?");
            args.push_back(v);
        }
    }
    db::ResultSet rs = statement(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                     .arg(columns.join(QStringLiteral(", ")), t.table,
                                          where.join(QStringLiteral(" AND "))))
                           .open(tx, args);
    if (!rs.next())
        return std::nullopt;
    // Starts from the change's own values so that fields not read from the table, such as
    // calculated ones, keep something sensible; a change without new values falls back on the old
    // ones.
    std::vector<Value> out = change.newValues.empty() ? change.oldValues : change.newValues;
    for (std::size_t j = 0; j < read.size(); ++j)
        out[read[j]] =
            fieldconv::toFieldValue(delta.fields[read[j]], rs.value(static_cast<int>(j)));
    rs.close();
    return out;
}

// Applies one change. True means it was written or there was nothing to write; false means exactly
// one failure was added to the result, which apply then passes to onUpdateError as the last one.
// Database and dataset errors become failures here; other exceptions go through to apply.
bool SqlProvider::applyOne(db::Transaction& tx, const Target& t, const Delta& delta,
                           std::size_t index, ApplyResult& result)
{
    const DeltaChange& c = delta.changes[index];
    const auto fail = [&](ChangeFailure f) {
        f.change = index;
        result.failures.push_back(std::move(f));
        return false;
    };
    try {
        if (c.kind == UpdateKind::Insert) {
            QStringList columns, marks;
            std::vector<Value> args;
            for (std::size_t i = 0; i < t.update.size(); ++i) {
                // A NULL is left out of the column list instead of being written, so that a
                // default of the database can take effect.
                if (!t.update[i] || c.newValues[i].isNull())
                    continue;
                columns << t.column[i];
                marks << QStringLiteral("?");
                args.push_back(c.newValues[i]);
            }
            QString sql = columns.isEmpty()
                              ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t.table)
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(t.table, columns.join(QStringLiteral(", ")),
                                         marks.join(QStringLiteral(", ")));
            const std::vector<std::size_t> keys = t.keys();
            QStringList keyColumns;
            for (std::size_t k : keys)
                keyColumns << t.column[k];
            // The keys come back from the insert itself, so values assigned by the database, for
            // example by a trigger, reach the dataset through result.returned.
            if (!keys.empty())
                sql += QStringLiteral(" RETURNING ") + keyColumns.join(QStringLiteral(", "));
            db::Statement& st = statement(sql);
            st.execute(tx, args);
            if (!keys.empty() && st.returned().size() == keys.size()) {
                std::vector<Value> values = c.newValues;
                for (std::size_t j = 0; j < keys.size(); ++j)
                    values[keys[j]] =
                        fieldconv::toFieldValue(delta.fields[keys[j]], st.returned()[j]);
                result.returned.emplace_back(index, std::move(values));
            }
            return true;
        }

        QStringList set;
        std::vector<Value> args;
        std::vector<bool> changed(t.column.size(), false);
        if (c.kind == UpdateKind::Modify) {
            for (std::size_t i = 0; i < t.update.size(); ++i) {
                // Noted even for a field that may not be updated, because the WHERE clause in
                // WhereChanged mode still looks at it.
                changed[i] = !(c.newValues[i] == c.oldValues[i]);
                if (!t.update[i] || !changed[i])
                    continue;
                set << t.column[i] + QStringLiteral(" = ?");
                args.push_back(c.newValues[i]);
            }
            // The fields that changed are not ones this table takes, so the change counts as
            // applied without a statement.
            if (set.isEmpty())
                return true;
        }
        std::vector<std::size_t> located;
        for (std::size_t i = 0; i < t.column.size(); ++i) {
            // With key ID = 7 and NAME changed from A to B, WhereKeyOnly looks for ID = 7,
            // WhereChanged for ID = 7 and NAME = A, and WhereAll adds the remaining comparable
            // fields. For a DELETE nothing is marked as changed, so WhereChanged locates by the
            // key alone.
            const bool use = m_mode == UpdateMode::WhereKeyOnly ? t.key[i]
                             : m_mode == UpdateMode::WhereAll
                                 ? t.where[i] || t.key[i]
                                 : t.key[i] || (t.where[i] && changed[i]);
            if (use)
                located.push_back(i);
        }
        // Without a key field the other modes could hit unrelated records; WhereAll may go on, as
        // the original values stand in for a key.
        if (std::none_of(located.begin(), located.end(), [&](std::size_t i) { return t.key[i]; }) &&
            m_mode != UpdateMode::WhereAll)
            return fail(ChangeFailure{index, kNoKey, {}, 0, std::nullopt});
        // An empty list would leave the WHERE clause without a condition.
        if (located.empty())
            return fail(ChangeFailure{index, kNoKey, {}, 0, std::nullopt});
        QStringList where;
        for (std::size_t i : located) {
            const Value& v = c.oldValues[i];
            if (v.isNull()) {
                where << t.column[i] + QStringLiteral(" IS NULL");
            } else {
                where << t.column[i] + QStringLiteral(" = ?");
                // Follows the SET values already in args, matching the order of the question marks
                // in the UPDATE.
                args.push_back(v);
            }
        }
        const QString sql = c.kind == UpdateKind::Modify
                                ? QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                      .arg(t.table, set.join(QStringLiteral(", ")),
                                           where.join(QStringLiteral(" AND ")))
                                : QStringLiteral("DELETE FROM %1 WHERE %2")
                                      .arg(t.table, where.join(QStringLiteral(" AND ")));
        // Marks the state before this change, so that one reaching several records can be taken
        // back without losing the changes applied earlier in the same transaction.
        statement(QStringLiteral("SAVEPOINT VELTA_CHANGE")).execute(tx);
        const std::int64_t n = statement(sql).execute(tx, args);
        if (n == 1)
            return true;
        if (n > 1) {
            statement(QStringLiteral("ROLLBACK TO SAVEPOINT VELTA_CHANGE")).execute(tx);
            return fail(ChangeFailure{
                index,
                QStringLiteral("A alteração atingiria %1 registros da tabela %2: os campos "
                               "usados para localizar o registro não o identificam.")
                    .arg(n)
                    .arg(t.table),
                {},
                0,
                std::nullopt});
        }
        // No record matched. Looking it up by key alone tells whether it is gone or still there
        // with other values; in the second case its present values go along with the failure.
        auto server = serverRecord(tx, t, delta, c);
        const QString message = server ? kRecordChanged : kRecordDeleted;
        return fail(ChangeFailure{index, message, {}, 0, std::move(server)});
    } catch (const db::Error& e) {
        return fail(failureOf(index, e));
    } catch (const DataSetError& e) {
        return fail(ChangeFailure{index, e.message(), {}, 0, std::nullopt});
    }
}

// Applies the changes in order and decides at the end what stays. In a transaction of its own, up
// to maxErrors failures are tolerated and the other changes are committed; in the caller's
// transaction a single failure undoes the whole apply, and committing is left to the caller.
ApplyResult SqlProvider::apply(const Delta& delta, int maxErrors)
{
    ApplyResult result;
    if (delta.changes.empty()) {
        result.kept = true;
        return result;
    }
    const Target t = target(delta);
    const bool external = m_external && m_external->isActive();
    std::optional<db::Transaction> own;
    if (!external)
        own.emplace(m_connection, m_options);
    db::Transaction& tx = external ? *m_external : *own;
    const QString start = QStringLiteral("SAVEPOINT VELTA_APPLY");
    const QString undo = QStringLiteral("ROLLBACK TO SAVEPOINT VELTA_APPLY");
    // The caller's transaction may hold earlier work, so the undo goes back to this point instead
    // of rolling everything back.
    if (external)
        statement(start).execute(tx);
    const auto tooMany = [&] {
        // A negative limit means no limit. With 0 the first failure stops the loop; with 2 the
        // third one does.
        return maxErrors >= 0 && static_cast<int>(result.failures.size()) > maxErrors;
    };
    try {
        for (std::size_t i = 0; i < delta.changes.size(); ++i) {
            if (applyOne(tx, t, delta, i, result))
                continue;
            if (onUpdateError)
                onUpdateError(delta.changes[i].kind, result.failures.back());
            if (tooMany())
                break;
        }
    } catch (...) {
        // Also reached when onUpdateError throws: the caller's transaction is put back to its
        // state before the apply, then the exception goes on.
        if (external)
            statement(undo).execute(tx);
        throw;
    }
    if (external) {
        result.kept = result.failures.empty();
        if (!result.kept)
            statement(undo).execute(tx);
        return result;
    }
    if (tooMany()) {
        own->rollback();
        result.kept = false;
        return result;
    }
    own->commit();
    result.kept = true;
    return result;
}

} // namespace velta
