/*
 * Splits an isql-style script into statements and runs them in order on one connection.
 * splitScript() works on the text alone, handling SET TERM and recording the line where each
 * statement starts; runScript() then takes the whole list through a single Transaction object,
 * which it ends and restarts at COMMIT, ROLLBACK and after DDL. Session commands of isql are
 * skipped, and a database error leaves with the script line in its context.
 */
#include "platform/db/script.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <optional>
#include <QRegularExpression>
#include <QStringList>

namespace velta::db {

namespace {

// Position just after the comments and blanks that start at i.
qsizetype skipBlanksAndComments(const QString& s, qsizetype i)
{
    while (i < s.size()) {
        if (s[i].isSpace()) {
            ++i;
        } else if (s.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? s.size() : end + 1;
        } else if (s.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment takes the rest of the script.
            i = end < 0 ? s.size() : end + 2;
        } else {
            break;
        }
    }
    return i;
}

// "SET TERM ^" (the text before the terminator): the new terminator.
std::optional<QString> newTerminator(const QString& statement)
{
    // With ";" in force, "SET TERM ^ ;" arrives as "SET TERM ^" and gives "^"; a later "SET TERM ;
    // ^" gives ";" back.
    static const QRegularExpression re(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(statement);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

// The first words of a statement in upper case, single-spaced.
QString head(const QString& text, int words)
{
    const QStringList parts = text.simplified().toUpper().split(QLatin1Char(' '));
    return parts.mid(0, words).join(QLatin1Char(' '));
}

bool isSessionCommand(const QString& text)
{
    // isql's own SET commands; SET GENERATOR, SET STATISTICS and SET
    // TRANSACTION are SQL and go to the engine.
    static const QStringList isqlSets = {
        QStringLiteral("NAMES"),
        QStringLiteral("SQL"),
        QStringLiteral("AUTODDL"),
        QStringLiteral("LIST"),
        QStringLiteral("ECHO"),
        QStringLiteral("BAIL"),
        QStringLiteral("STATS"),
        QStringLiteral("PLAN"),
        QStringLiteral("PLANONLY"),
        QStringLiteral("COUNT"),
        QStringLiteral("HEADING"),
        QStringLiteral("WARNINGS"),
        QStringLiteral("WNG"),
        QStringLiteral("BLOBDISPLAY"),
        QStringLiteral("BLOB"),
        QStringLiteral("TIME"),
        QStringLiteral("ROWCOUNT"),
        QStringLiteral("WIDTH"),
        QStringLiteral("EXPLAIN"),
        QStringLiteral("PER_TABLE_STATS"),
        QStringLiteral("KEEP_TRAN_PARAMS"),
        QStringLiteral("EXEC_PATH_DISPLAY"),
    };
    const QStringList words = text.simplified().toUpper().split(QLatin1Char(' '));
    // "SET NAMES UTF8" is skipped while "SET GENERATOR G TO 1" is passed on, because after SET
    // only the second word decides.
    if (words.value(0) == QLatin1String("SET"))
        return isqlSets.contains(words.value(1));
    return words.value(0) == QLatin1String("SHOW") || words.value(0) == QLatin1String("OUTPUT");
}

} // namespace

std::vector<ScriptStatement> splitScript(const QString& script)
{
    std::vector<ScriptStatement> out;
    QString terminator = QStringLiteral(";");
    qsizetype i = 0;
    int line = 1;
    auto advanceLines = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            if (script[k] == QLatin1Char('\n'))
                ++line;
        }
    };

    while (true) {
        const qsizetype start = skipBlanksAndComments(script, i);
        advanceLines(i, start);
        if (start >= script.size())
            break;
        const int startLine = line;
        qsizetype k = start;
        qsizetype end = -1;
        // Quotes and comments are tested before the terminator, so a ";" inside either does not
        // end the statement.
        while (k < script.size()) {
            const QChar c = script[k];
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                const qsizetype close = script.indexOf(c, k + 1);
                // A doubled quote inside is just two quoted runs in a row.
                k = close < 0 ? script.size() : close + 1;
            } else if (script.mid(k, 2) == QLatin1String("--")) {
                const qsizetype nl = script.indexOf(QLatin1Char('\n'), k);
                k = nl < 0 ? script.size() : nl;
            } else if (script.mid(k, 2) == QLatin1String("/*")) {
                const qsizetype close = script.indexOf(QLatin1String("*/"), k + 2);
                k = close < 0 ? script.size() : close + 2;
            } else if (script.mid(k, terminator.size()) == terminator) {
                end = k;
                break;
            } else {
                ++k;
            }
        }
        // The last statement may lack its terminator and then runs to the end of the script.
        const qsizetype stop = end < 0 ? script.size() : end;
        const QString text = script.mid(start, stop - start).trimmed();
        advanceLines(start, end < 0 ? script.size() : end + terminator.size());
        i = end < 0 ? script.size() : end + terminator.size();
        // Two terminators in a row leave nothing between them to run.
        if (text.isEmpty())
            continue;
        // Takes effect from the next statement and is not added to the list, as SET TERM belongs
        // to isql and not to the engine.
        if (const std::optional<QString> t = newTerminator(text)) {
            terminator = *t;
            continue;
        }
        out.push_back({text, startLine});
    }
    return out;
}

void runScript(Connection& connection, const QString& script)
{
    const std::vector<ScriptStatement> statements = splitScript(script);
    Transaction transaction(connection);
    for (const ScriptStatement& s : statements) {
        try {
            const QString first = head(s.text, 1);
            const QString two = head(s.text, 2);
            if (first == QLatin1String("COMMIT")) {
                transaction.commit();
                // The Transaction object is reused, so its end is followed by a start for the
                // statements still to come.
                transaction.start();
            } else if (first == QLatin1String("ROLLBACK") && two != QLatin1String("ROLLBACK TO")) {
                // ROLLBACK TO names a savepoint and goes to the engine as an ordinary statement,
                // so it does not end the transaction here.
                transaction.rollback();
                transaction.start();
            } else if (first == QLatin1String("EXIT")) {
                // Leaves the loop for the final commit, whereas QUIT discards the work since the
                // last commit.
                break;
            } else if (first == QLatin1String("QUIT")) {
                transaction.rollback();
                return;
            } else if (two == QLatin1String("CREATE DATABASE") ||
                       first == QLatin1String("CONNECT") || isSessionCommand(s.text)) {
                // The database is the one this connection is on; session
                // settings are the connection's own.
            } else {
                Statement statement = transaction.prepare(s.text);
                statement.execute(transaction);
                // Firebird makes DDL effective at commit, so a new table must be committed before
                // a later INSERT can use it. Work pending before the DDL is committed with it, and
                // an error further on cannot undo it.
                if (statement.type() == StatementType::Ddl) {
                    transaction.commit();
                    transaction.start();
                }
            }
        } catch (Error& e) {
            // Only the statement's first line, cut to 200 characters, goes into the context;
            // message() keeps the engine's text.
            e.setContext(QStringLiteral("linha %1 do script: %2")
                             .arg(s.line)
                             .arg(s.text.section(QLatin1Char('\n'), 0, 0).left(200)));
            throw;
        }
    }
    transaction.commit();
}

} // namespace velta::db
