/*
 * Turns filter text into the tree that the evaluator walks. The Parser's constructor splits the
 * whole text into tokens; parse then descends through one method per level of precedence, from OR
 * down to single operands, each consuming tokens from the shared position m_pos. On the way, field
 * names become positions in the layout and text literals set against typed fields become values of
 * the field's type, so that work is done once and not per row. Any error throws, so a caller gets
 * a complete tree or none.
 */
#include "platform/dataset/dataset_error.h"
#include "platform/dataset/field_convert.h"
#include "platform/dataset/filter_node.h"

namespace velta {

namespace {

// Keywords have no kind of their own: they arrive as Name and are told apart by isKeyword where
// the grammar expects them.
enum class Tok { End, Name, Text, Number, Op, LParen, RParen, Comma };

// text is already stripped of quotes or brackets. pos counts from 0 in the filter; messages add 1
// to it.
struct Token
{
    Tok kind = Tok::End;
    QString text;
    qsizetype pos = 0;
};

// Never returns, which is why factor can end with a call to it instead of a result.
[[noreturn]] void syntaxError(const QString& filter, const QString& what)
{
    throw DataSetError(QStringLiteral("Filtro inválido \"%1\": %2.").arg(filter, what),
                       DataSetError::Kind::Filter);
}

std::vector<Token> tokenize(const QString& s)
{
    // Each branch sets the token and moves i past it, so the loop always advances or throws.
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == c) {
                    // A doubled quote stands for one and does not close the text: 'a''b' gives
                    // a'b. Only the quote that opened the text is special, so the other kind is an
                    // ordinary character inside it.
                    if (j + 1 < n && s[j + 1] == c) {
                        t.text += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                t.text += s[j++];
            }
            if (!closed)
                syntaxError(s, QStringLiteral("texto sem aspas de fechamento"));
            t.kind = Tok::Text;
            i = j;
        } else if (c == QLatin1Char('[')) {
            // Ends at the first closing bracket, so a name cannot contain one; blanks inside are
            // kept.
            const qsizetype e = s.indexOf(QLatin1Char(']'), i + 1);
            if (e < 0)
                syntaxError(s, QStringLiteral("nome de campo sem ']'"));
            t.kind = Tok::Name;
            t.text = s.mid(i + 1, e - i - 1);
            i = e + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            qsizetype j = i;
            // Takes any run of digits and points and leaves it to factor to judge whether it is a
            // number. A sign is not included: "-5" is an operator followed by 5.
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            t.kind = Tok::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') ||
                             s[j] == QLatin1Char('$')))
                ++j;
            t.kind = Tok::Name;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('(')) {
            t.kind = Tok::LParen;
            ++i;
        } else if (c == QLatin1Char(')')) {
            t.kind = Tok::RParen;
            ++i;
        } else if (c == QLatin1Char(',')) {
            t.kind = Tok::Comma;
            ++i;
        } else {
            static const char* const ops[] = {"<>", "!=", "<=", ">=", "=", "<",
                                              ">",  "+",  "-",  "*",  "/"};
            // The two-character operators come first in the table; otherwise "<=" would be split
            // into "<" and "=".
            for (const char* op : ops) {
                if (QStringView(s).mid(i).startsWith(QLatin1String(op))) {
                    t.kind = Tok::Op;
                    t.text = QLatin1String(op);
                    break;
                }
            }
            if (t.kind != Tok::Op)
                syntaxError(s, QStringLiteral("caractere inesperado '%1'").arg(c));
            i += t.text.size();
        }
        out.push_back(std::move(t));
    }
    // The closing End token keeps the list from being empty, which peek and take rely on. Its
    // position is one past the text, so an operand missing after "A =" is reported at position 4.
    out.push_back(Token{Tok::End, {}, n});
    return out;
}

} // namespace

namespace {

using Node = FilterExpression::Node;
using NodePtr = std::shared_ptr<const Node>;
using K = Node::K;

bool isKeyword(const Token& t, const char* word)
{
    return t.kind == Tok::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Good for one text: m_pos only moves forward and is never reset. Nodes are built bottom up and
// are constant once made.
class Parser
{
public:
    Parser(const QString& text, const std::vector<FieldDef>& fields, const QString& dataSetName)
        : m_text(text), m_fields(fields), m_dataSetName(dataSetName), m_tokens(tokenize(text))
    {
    }

    NodePtr parse()
    {
        NodePtr root = orExpr();
        // The grammar stops at the first token it cannot use. Without this test "A = 1 B" would
        // pass as "A = 1" with the rest ignored; instead it is refused at position 7.
        if (peek().kind != Tok::End)
            syntaxError(m_text,
                        QStringLiteral("texto inesperado na posição %1").arg(peek().pos + 1));
        return root;
    }

private:
    const Token& peek(int ahead = 0) const
    {
        // Looking past the end gives the End token again, so lookahead needs no bounds test. take
        // clamps in the same way, although m_pos itself may run on.
        const std::size_t i =
            std::min(m_pos + static_cast<std::size_t>(ahead), m_tokens.size() - 1);
        return m_tokens[i];
    }
    const Token& take() { return m_tokens[std::min(m_pos++, m_tokens.size() - 1)]; }
    void expect(Tok kind, const char* what)
    {
        if (peek().kind != kind)
            syntaxError(m_text, QStringLiteral("esperado %1 na posição %2")
                                    .arg(QLatin1String(what))
                                    .arg(peek().pos + 1));
        take();
    }

    static NodePtr make(Node n) { return std::make_shared<const Node>(std::move(n)); }

    NodePtr orExpr()
    {
        // OR is the outermost level, with AND below it: "A OR B AND C" becomes Or(A, And(B, C)).
        // Repeated operators group from the left, here and in the other loops of this kind.
        NodePtr left = andExpr();
        while (isKeyword(peek(), "OR")) {
            take();
            Node n;
            n.kind = K::Or;
            n.args = {left, andExpr()};
            left = make(std::move(n));
        }
        return left;
    }

    NodePtr andExpr()
    {
        NodePtr left = notExpr();
        while (isKeyword(peek(), "AND")) {
            take();
            Node n;
            n.kind = K::And;
            n.args = {left, notExpr()};
            left = make(std::move(n));
        }
        return left;
    }

    NodePtr notExpr()
    {
        // Sits between AND and the comparisons: "NOT A = 1 AND B = 2" reads as (NOT A = 1) AND B =
        // 2. Calling itself allows NOT NOT.
        if (isKeyword(peek(), "NOT")) {
            take();
            Node n;
            n.kind = K::Not;
            n.args = {notExpr()};
            return make(std::move(n));
        }
        return predicate();
    }

    NodePtr predicate()
    {
        NodePtr left = additive();
        // Stays the current token until something is taken, so the NOT test further down still
        // looks at the right one.
        const Token& t = peek();
        if (t.kind == Tok::Op && (t.text == QLatin1String("=") || t.text == QLatin1String("<>") ||
                                  t.text == QLatin1String("!=") || t.text == QLatin1String("<") ||
                                  t.text == QLatin1String(">") || t.text == QLatin1String("<=") ||
                                  t.text == QLatin1String(">="))) {
            QString op = take().text;
            // One spelling is enough for comparison and for the evaluator, neither of which knows
            // "!=".
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            // Takes at most one comparison: in "A = B = C" the second "=" is left over and ends in
            // a syntax error.
            NodePtr right = additive();
            return comparison(op, left, right);
        }
        bool negated = false;
        // NOT is consumed only when LIKE or IN follows. Anywhere else it stays in place and the
        // caller reports it as unexpected.
        if (isKeyword(t, "NOT") && (isKeyword(peek(1), "LIKE") || isKeyword(peek(1), "IN"))) {
            take();
            negated = true;
        }
        if (isKeyword(peek(), "LIKE")) {
            take();
            Node n;
            n.kind = K::Like;
            n.negated = negated;
            n.args = {left, additive()};
            return make(std::move(n));
        }
        if (isKeyword(peek(), "IN")) {
            take();
            expect(Tok::LParen, "'('");
            Node n;
            n.kind = K::In;
            n.negated = negated;
            n.args.push_back(left);
            for (;;) {
                // Each item is converted to the field's type, as in a comparison, so a date field
                // can be tested against a list of dates in quotes. At least one item is required,
                // because additive throws on an empty list.
                n.args.push_back(convertedFor(left, additive()));
                if (peek().kind != Tok::Comma)
                    break;
                take();
            }
            expect(Tok::RParen, "')'");
            return make(std::move(n));
        }
        if (isKeyword(peek(), "IS")) {
            take();
            Node n;
            n.kind = K::IsNull;
            if (isKeyword(peek(), "NOT")) {
                take();
                n.negated = true;
            }
            if (!isKeyword(peek(), "NULL"))
                syntaxError(m_text, QStringLiteral("esperado NULL após IS"));
            take();
            n.args = {left};
            return make(std::move(n));
        }
        // No operator followed: an operand of a larger expression, a boolean field alone, or a
        // condition that was in parentheses.
        return left;
    }

    // A text literal compared with a date, number or boolean field is read
    // once, here, as a value of the field's type; text that does not
    // convert is the platform's conversion error.
    NodePtr convertedFor(const NodePtr& fieldSide, const NodePtr& other)
    {
        // Works only for a bare field against a bare text literal; an expression such as YEAR(X)
        // or 'a' + 'b' passes unchanged. A date field against '01/03/2024' gets the date 1 March
        // 2024 and so compares by date, not by its text. Blank text converts to NULL, so such a
        // comparison matches no record.
        if (fieldSide->kind != K::Field || other->kind != K::Literal ||
            !other->literal.holds<QString>())
            return other;
        const FieldDef& def = m_fields[static_cast<std::size_t>(fieldSide->field)];
        if (def.isText() || def.type == FieldType::Blob)
            return other;
        // Nodes are constant and may be shared, so the literal is replaced in a copy.
        Node n = *other;
        n.literal = fieldconv::toFieldValue(def, other->literal);
        return make(std::move(n));
    }

    NodePtr comparison(const QString& op, NodePtr left, NodePtr right)
    {
        Node n;
        n.kind = K::Compare;
        n.op = op;
        if (op == QLatin1String("=") || op == QLatin1String("<>")) {
            // Tested before any conversion, because '12*' is not a number and would throw against
            // a numeric field. Only a literal on the right counts.
            const bool starred = right->kind == K::Literal && right->literal.holds<QString>() &&
                                 right->literal.toString().endsWith(QLatin1Char('*'));
            if (starred) {
                // For NAME = 'AB*' the arguments become NAME, 'AB' and 'AB*'; the evaluator
                // chooses the second or the last according to its options.
                Node lit = *right;
                QString prefix = right->literal.toString();
                prefix.chop(1);
                lit.literal = prefix;
                n.partial = true;
                // Kept as well as the cut literal: with partial compare
                // switched off the star is an ordinary character.
                n.args = {left, make(std::move(lit)), right};
                return make(std::move(n));
            }
        }
        n.args = {left, right};
        // Either side may be the field, so '10' < QTY is converted as well. With a field on both
        // sides convertedFor changes nothing.
        if (left->kind == K::Field)
            n.args[1] = convertedFor(left, right);
        else if (right->kind == K::Field)
            n.args[0] = convertedFor(right, left);
        return make(std::move(n));
    }

    NodePtr additive()
    {
        // Grouping from the left matters for minus: 10 - 3 - 2 is (10 - 3) - 2 = 5. Products are
        // gathered one level down in term, so 2 + 3 * 4 gives 14.
        NodePtr left = term();
        while (peek().kind == Tok::Op &&
               (peek().text == QLatin1String("+") || peek().text == QLatin1String("-"))) {
            Node n;
            n.kind = K::Arith;
            n.op = take().text;
            n.args = {left, term()};
            left = make(std::move(n));
        }
        return left;
    }

    NodePtr term()
    {
        NodePtr left = factor();
        while (peek().kind == Tok::Op &&
               (peek().text == QLatin1String("*") || peek().text == QLatin1String("/"))) {
            Node n;
            n.kind = K::Arith;
            n.op = take().text;
            n.args = {left, factor()};
            left = make(std::move(n));
        }
        return left;
    }

    NodePtr factor()
    {
        // Copied, as it is still needed for the error message after more tokens are read.
        const Token t = take();
        switch (t.kind) {
        case Tok::LParen: {
            // Starts again at the top level, so parentheses can hold a whole condition as well as
            // arithmetic.
            NodePtr inner = orExpr();
            expect(Tok::RParen, "')'");
            return inner;
        }
        case Tok::Text: {
            Node n;
            n.literal = t.text;
            return make(std::move(n));
        }
        case Tok::Number: {
            Node n;
            bool ok = false;
            // Chooses the narrowest exact kind: no point gives an integer, up to four decimals a
            // Currency, more a double. "1.5" has 3 - 1 - 1 = 1 decimal and is Currency; "0.12345"
            // has 7 - 1 - 1 = 5 and is a double. An integer beyond 64 bits leaves ok false and is
            // refused.
            if (!t.text.contains(QLatin1Char('.'))) {
                const qlonglong v = t.text.toLongLong(&ok);
                if (ok)
                    n.literal = Value(v);
            } else if (auto c = Currency::parse(t.text);
                       c && t.text.size() - t.text.indexOf(QLatin1Char('.')) - 1 <= 4) {
                n.literal = Value(*c);
                ok = true;
            } else {
                const double d = t.text.toDouble(&ok);
                n.literal = Value(d);
            }
            if (!ok)
                syntaxError(m_text, QStringLiteral("número inválido '%1'").arg(t.text));
            return make(std::move(n));
        }
        case Tok::Op:
            if (t.text == QLatin1String("-")) {
                Node n;
                n.kind = K::Arith;
                n.op = QStringLiteral("neg");
                // Binds tighter than * and /: "-2 * 3" is (-2) * 3. The result is an Arith node
                // and not a literal, so convertedFor leaves it alone. A leading plus is not
                // accepted and falls to the error below.
                n.args = {factor()};
                return make(std::move(n));
            }
            break;
        case Tok::Name:
            return nameOrCall(t);
        default:
            break;
        }
        syntaxError(m_text, QStringLiteral("expressão esperada na posição %1").arg(t.pos + 1));
    }

    NodePtr nameOrCall(const Token& t)
    {
        // A name counts as a function only with a parenthesis after it, so a field called DAY is
        // still found when it stands alone.
        if (peek().kind == Tok::LParen && !isKeyword(t, "IN")) {
            static const char* const functions[] = {"UPPER",    "LOWER",     "TRIM",
                                                    "TRIMLEFT", "TRIMRIGHT", "SUBSTRING",
                                                    "YEAR",     "MONTH",     "DAY"};
            QString name = t.text.toUpper();
            bool known = false;
            for (const char* f : functions)
                known = known || name == QLatin1String(f);
            if (!known)
                syntaxError(m_text, QStringLiteral("função desconhecida %1").arg(t.text));
            take();
            Node n;
            n.kind = K::Func;
            n.op = name;
            // The number of arguments is not checked here; with none, the evaluator gives NULL.
            if (peek().kind != Tok::RParen) {
                for (;;) {
                    n.args.push_back(orExpr());
                    if (peek().kind != Tok::Comma)
                        break;
                    take();
                }
            }
            expect(Tok::RParen, "')'");
            // A function over a CHAR field still carries its fill blanks, so UPPER(CODE) = 'AB'
            // has to ignore them too. TRIM and TRIMRIGHT have already removed them.
            if (!n.args.empty())
                n.padded = n.args[0]->padded && name != QLatin1String("TRIM") &&
                           name != QLatin1String("TRIMRIGHT");
            return make(std::move(n));
        }
        // A default Node is a literal without a value, which serves as NULL. "X = NULL" is
        // therefore never true; IS NULL is the test to use.
        if (isKeyword(t, "NULL"))
            return make(Node{});
        if (isKeyword(t, "TRUE") || isKeyword(t, "FALSE")) {
            Node n;
            n.literal = isKeyword(t, "TRUE");
            return make(std::move(n));
        }
        // The first name that matches in any letter case wins, and its index is what the evaluator
        // later uses to read the row.
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].name.compare(t.text, Qt::CaseInsensitive) == 0) {
                Node n;
                n.kind = K::Field;
                n.field = static_cast<int>(i);
                n.padded = m_fields[i].type == FieldType::FixedChar;
                return make(std::move(n));
            }
        }
        const QString prefix =
            m_dataSetName.isEmpty() ? QString() : m_dataSetName + QLatin1String(": ");
        // Has its own error kind, so a caller can tell an unknown field from text that is not a
        // filter.
        throw DataSetError(prefix + QStringLiteral("Field '%1' not found").arg(t.text),
                           DataSetError::Kind::FieldNotFound);
    }

    QString m_text;
    // Only a reference: the definitions must live as long as the Parser, but the tree it returns
    // does not depend on them.
    const std::vector<FieldDef>& m_fields;
    QString m_dataSetName;
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
};

} // namespace

std::shared_ptr<const FilterExpression::Node>
parseFilter(const QString& text, const std::vector<FieldDef>& fields, const QString& dataSetName)
{
    // The Parser lasts for this one expression; the tree survives it through shared ownership.
    return Parser(text, fields, dataSetName).parse();
}

} // namespace velta
