/*
 * Turns a report definition and its data into a Document of positioned items, page after page.
 * render() builds an Engine, which reads a source into a Table, wraps it in a Run with its rows
 * and group bounds, and walks the rows band by band. build() lays a band out relative to its own
 * corner; place() then puts it at m_y and breaks or splits pages as needed. A sub-report repeats
 * the walk with a child Run linked to its master's. A Context carries run, row and band kind to
 * expressions, conditions and totals.
 */
#include "platform/report/engine.h"

#include "platform/report/fonts.h"
#include "platform/report/format.h"
#include "platform/report/report_error.h"
#include "platform/report/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <QFontMetricsF>

namespace velta::report {

namespace {

// Tolerance in millimetres for comparing positions. Sums of offsets and line heights can differ in
// their last digits, and an exact test could push a band that just fits onto the next page.
constexpr double kEps = 0.001;
// A band is not split into a slice thinner than this at the foot of a page.
constexpr double kMinSlice = 3.0;

// A data source read into memory once per rendering.
struct Table
{
    QHash<QString, int> columns; // upper-case name
    std::vector<std::vector<Value>> rows;
    // The outer key is the upper-cased list of detail fields, the inner one the joined key values
    // of a row, so sub-reports that link by different fields can share one table.
    QHash<QString, QHash<QString, std::vector<int>>> linkIndex; // by detail fields

    int column(const QString& field) const { return columns.value(field.toUpper(), -1); }
};

// Each row holds its values in fieldNames() order, the order that columns refers to, so one column
// number serves all rows. done() comes after the last value is taken, because it may move the
// source's cursor.
std::unique_ptr<Table> readTable(DataSource& source)
{
    auto t = std::make_unique<Table>();
    const QStringList fields = source.fieldNames();
    for (int i = 0; i < fields.size(); ++i)
        t->columns.insert(fields[i].toUpper(), i);
    for (source.first(); !source.eof(); source.next()) {
        std::vector<Value> row;
        row.reserve(static_cast<size_t>(fields.size()));
        for (const QString& f : fields)
            row.push_back(source.value(f));
        t->rows.push_back(std::move(row));
    }
    source.done();
    return t;
}

// Master and detail rows are linked by this text, so "12 " and "12" match. A null gets a text of
// its own that starts with a control character, so it links to other nulls and not to an empty
// string.
QString keyText(const Value& v)
{
    return v.isNull() ? QStringLiteral("\x1f<null>") : v.toString().trimmed();
}

// Negative, zero or positive as a comes before, with or after b. Two Currency values are compared
// as such, without a detour through double; a date in a makes both sides dates; other pairs
// compare as numbers when both give one, and as text otherwise.
int compareValues(const Value& a, const Value& b)
{
    if (a.holds<Currency>() && b.holds<Currency>())
        return a.toCurrency() < b.toCurrency() ? -1 : a.toCurrency() > b.toCurrency() ? 1 : 0;
    if (a.holds<QDate>() || a.holds<QDateTime>()) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const auto x = a.tryDouble(), y = b.tryDouble();
    if (x && y)
        return *x < *y ? -1 : *x > *y ? 1 : 0;
    return a.toString().compare(b.toString());
}

// Sum, count, min and max of a run of values, exact for integers and money.
class Accumulator
{
public:
    // Nulls are skipped, so Count over a field counts its non-null values. Text that does not
    // parse as Currency still counts and takes part in Min and Max, but adds nothing to the sum.
    void add(const Value& v)
    {
        if (v.isNull())
            return;
        ++m_count;
        if (m_min.isNull() || compareValues(v, m_min) < 0)
            m_min = v;
        if (m_max.isNull() || compareValues(v, m_max) > 0)
            m_max = v;
        if (const auto* i = std::get_if<std::int64_t>(&v.storage())) {
            addInteger(*i);
        } else if (const auto* c = std::get_if<Currency>(&v.storage())) {
            addCurrency(*c);
        } else if (const auto* d = std::get_if<double>(&v.storage())) {
            toDouble();
            m_double += *d;
        } else if (auto parsed = Currency::parse(v.toString())) {
            addCurrency(*parsed);
        }
    }
    // For a total with neither expression nor field: Count gives the number of rows, while the sum
    // stays 0 and Min and Max stay null.
    void countRow() { ++m_count; }

    Value result(Aggregate f) const
    {
        switch (f) {
        case Aggregate::Count:
            return Value(static_cast<long long>(m_count));
        case Aggregate::Min:
            return m_min;
        case Aggregate::Max:
            return m_max;
        case Aggregate::Sum:
            break;
        }
        // With nothing added the kind is None and the sum is the integer 0, not null.
        switch (m_kind) {
        case Kind::Currency:
            return Value(m_currency);
        case Kind::Double:
            return Value(m_double);
        case Kind::Integer:
        case Kind::None:
            break;
        }
        return Value(static_cast<long long>(m_integer));
    }

private:
    // The sum's type only moves to the right in this list. Integers 2 and 3 followed by the
    // currency 1.50 give the currency 6.50; a double 0.25 after that makes it the double 6.75, and
    // later values are added as doubles.
    enum class Kind { None, Integer, Currency, Double };

    void addInteger(std::int64_t i)
    {
        if (m_kind == Kind::None || m_kind == Kind::Integer) {
            m_kind = Kind::Integer;
            m_integer += i;
        } else if (m_kind == Kind::Currency) {
            m_currency += Currency::fromInt(i);
        } else {
            m_double += static_cast<double>(i);
        }
    }
    void addCurrency(Currency c)
    {
        if (m_kind == Kind::None || m_kind == Kind::Integer) {
            // m_integer is still 0 when the kind is None, so a first currency value can take the
            // same path as the change from integers.
            m_currency = Currency::fromInt(m_integer) + c;
            m_kind = Kind::Currency;
        } else if (m_kind == Kind::Currency) {
            m_currency += c;
        } else {
            m_double += c.toDouble();
        }
    }
    void toDouble()
    {
        // A sum that is already a double matches neither branch and keeps its value.
        if (m_kind == Kind::Integer)
            m_double = static_cast<double>(m_integer);
        else if (m_kind == Kind::Currency)
            m_double = m_currency.toDouble();
        m_kind = Kind::Double;
    }

    Kind m_kind = Kind::None;
    std::int64_t m_integer = 0;
    Currency m_currency;
    double m_double = 0;
    std::int64_t m_count = 0;
    Value m_min, m_max;
};

// One report being printed: the main report or one instance of a
// sub-report under a row of its master.
struct Run
{
    // A new number for each run. The totals cache uses it instead of the run's address, which
    // another child run may get again once this one is freed.
    int serial = 0;
    const Report* report = nullptr;
    std::vector<const Report*> chain; // the report, then its masters
    Table* table = nullptr;           // no table: no source, one row without fields
    std::vector<int> rows;            // rows of the table, after the master link
    // The master's run, not owned. It has to outlive this one, because field lookups read its pos.
    Run* parent = nullptr;
    double x = 0, width = 0;
    // The row being printed, as an index into rows and not into the table; -1 when there is none.
    // Child runs and reprinted headers read it, so it must be set before any band that can lead to
    // either.
    int pos = -1;
    std::vector<std::vector<int>> start, end; // [group][row] first and last row of the instance
    // One flag per group, true from the printing of its header until its footer is due; newPage()
    // reprints only the headers of open groups.
    std::vector<bool> headerOpen;
    bool columnHeaderShown = false;
    QHash<QString, const TotalSpec*> totals;

    int rowCount() const { return table ? static_cast<int>(rows.size()) : 1; }
};

// A band laid out for one row: items relative to the band's top-left corner.
struct Built
{
    double height = 0;
    std::vector<PageItem> items;
};

class Engine;

// One row as expressions, conditions and adjusters see it. The band kind and group level decide
// how many rows a total covers (see totalValue), and pos is -1 when the run has no row.
class Context : public RowContext
{
public:
    Context(Engine& engine, Run& run, int pos, BandKind kind, int level)
        : m_engine(engine), m_run(run), m_pos(pos), m_kind(kind), m_level(level)
    {
    }

    Value value(const QString& field) const override;
    Value calc(const QString& expression) const override;
    Value total(const QString& name) const override;
    int recordNo() const override { return m_pos < 0 ? 0 : m_pos + 1; }
    int pageNo() const override;

    Run& run() const { return m_run; }
    int pos() const { return m_pos; }
    BandKind kind() const { return m_kind; }
    int level() const { return m_level; }

private:
    Engine& m_engine;
    Run& m_run;
    int m_pos;
    BandKind m_kind;
    int m_level;
};

// The state of one rendering, good for a single run(), which moves the document out. m_y is the
// next free position on the page in millimetres from the paper's top; m_bodyTop and m_bodyBottom
// bound the body. Runs and the totals cache keep pointers into the report, so it must stay alive
// and unchanged until run() returns.
class Engine
{
public:
    Engine(const Report& report, const RenderOptions& options)
        : m_report(report), m_options(options)
    {
        // Fixed once here, so that all pages show the same time however long the rendering takes.
        if (!m_options.printTime.isValid())
            m_options.printTime = QDateTime::currentDateTime();
        m_document.page = report.page;
        m_document.title = report.caption.isEmpty() ? report.name : report.caption;
        const QSizeF paper = report.page.size();
        if (report.page.printableWidth() <= 0 ||
            paper.height() - report.page.topMargin - report.page.bottomMargin <= 0)
            throw ReportError(
                QStringLiteral("As margens do relatório não deixam espaço na página."));
        m_pageBottom = paper.height() - report.page.bottomMargin;
        // The footer's design height is kept free on every page, even where its visibleIf hides
        // it, so the body ends at the same place throughout.
        m_bodyBottom =
            m_pageBottom - (report.pageFooter().isDefined() ? report.pageFooter().height : 0);
    }

    Document run();

    int pageNo() const { return static_cast<int>(m_document.pages.size()); }
    Value totalValue(const Context& ctx, const TotalSpec& def);
    const TotalSpec& namedTotal(const Run& run, const QString& name) const;

    // Searches the run's own report first and then its masters, nearest first: a sub-report's
    // definition hides one of the same name further out, and it can still use those it lacks. Null
    // when none has the name, which the callers turn into an error.
    template <class T>
    const T* lookup(const Run& run, const QString& name,
                    const T* (Report::*get)(const QString&) const) const
    {
        for (const Report* r : run.chain) {
            if (const T* found = (r->*get)(name))
                return found;
        }
        return nullptr;
    }
    const Expression& expression(const Run& run, const QString& name) const;
    bool holds(const Context& ctx, const QString& condition) const;

private:
    std::unique_ptr<Run> makeRun(const Report& report, std::vector<const Report*> chain,
                                 Run* parent, DataSource* source, const Element* link);
    Table* table(DataSource* source);
    void groupInstances(Run& run);

    void runBody(Run& run, bool main);
    void runGroupHeaders(Run& run, int first, int pos);
    void emitBand(const Band& band, Run& run, int pos, BandKind kind, int level);
    void runChild(const Element& sub, Run& master);
    void emitFixed(const Band& band, Run& run, BandKind kind, int level);
    double measure(const Band& band, Run& run, int pos, BandKind kind, int level);
    double measureGroup(Run& run, int level, int pos);

    Built build(const Context& ctx, const std::vector<const Element*>& elements, double yOffset,
                double designHeight);
    Built shaded(const Band& band, const Context& ctx, Built built, double width);
    Value valueOf(const Element& e, const Element& design, const Context& ctx);
    QString textOf(const Element& e, const Value& value, const Context& ctx);

    void place(const Built& b, double x);
    void split(const Built& b, double x);
    void putAt(const Built& b, double x, double originY, double from, double to, bool last);
    void ensureSpace(double height);
    void startFirstPage(Run& main);
    void newPage();
    void finishPage();
    double freshCapacity() const { return m_bodyBottom - m_bodyTop; }

    const Report& m_report;
    RenderOptions m_options;
    Document m_document;
    double m_pageBottom = 0, m_bodyBottom = 0, m_bodyTop = 0, m_y = 0;
    // True once place() or split() has put something on the page. Breaks are skipped while it is
    // false, which avoids blank pages and keeps content taller than a page from asking for a new
    // page forever.
    bool m_pageHasBody = false;
    Run* m_main = nullptr;
    // The main run first, then the open sub-reports from outer to inner; newPage() reprints their
    // headers in this order.
    std::vector<Run*> m_active;
    std::map<DataSource*, std::unique_ptr<Table>> m_tables;
    int m_serial = 0;
    // acc holds the rows a to b of one run, both included; b = a - 1 means none yet.
    struct CachedTotal
    {
        int a = 0, b = -1;
        Accumulator acc;
    };
    std::map<std::pair<int, const TotalSpec*>, CachedTotal> m_totalCache;
};

// Looks in the run's own table and then outward through the masters, each at its current pos, so a
// detail field hides a master's field of the same name. The search ends at the first table with
// the column: if that run has no row at the position, the value is null and not the master's. Runs
// without a table are passed over.
Value Context::value(const QString& field) const
{
    const Run* run = &m_run;
    int pos = m_pos;
    while (run) {
        if (run->table) {
            const int column = run->table->column(field);
            if (column >= 0) {
                if (pos < 0 || pos >= static_cast<int>(run->rows.size()))
                    return {};
                return run->table->rows[static_cast<size_t>(run->rows[static_cast<size_t>(pos)])]
                                       [static_cast<size_t>(column)];
            }
        }
        pos = run->parent ? run->parent->pos : -1;
        run = run->parent;
    }
    throw ReportError(
        QStringLiteral("O campo \"%1\" não existe nos dados do relatório.").arg(field));
}

Value Context::calc(const QString& expression) const
{
    return m_engine.expression(m_run, expression)(*this);
}

Value Context::total(const QString& name) const
{
    return m_engine.totalValue(*this, m_engine.namedTotal(m_run, name));
}

int Context::pageNo() const
{
    return m_engine.pageNo();
}

const Expression& Engine::expression(const Run& run, const QString& name) const
{
    if (const Expression* e = lookup(run, name, &Report::expression))
        return *e;
    throw ReportError(
        QStringLiteral("A expressão \"%1\" não foi definida no relatório.").arg(name));
}

bool Engine::holds(const Context& ctx, const QString& condition) const
{
    if (condition.isEmpty())
        return true;
    if (const Condition* c = lookup(ctx.run(), condition, &Report::condition))
        return (*c)(ctx);
    throw ReportError(
        QStringLiteral("A condição \"%1\" não foi definida no relatório.").arg(condition));
}

// Unlike expressions and conditions, totals are looked up in this run alone and not in its
// masters, since the rows a total adds up belong to one run.
const TotalSpec& Engine::namedTotal(const Run& run, const QString& name) const
{
    if (const TotalSpec* t = run.totals.value(name.toUpper()))
        return *t;
    throw ReportError(QStringLiteral("O total \"%1\" não foi definido no relatório.").arg(name));
}

// A total covers the rows a to b, chosen by the band that asks. Title and Summary end at the last
// row, a group header or footer at the last row of its instance, other bands at the current row,
// which gives a running total. a is 0, or the start of the resetGroup instance. With instances on
// rows 0 to 2 and 3 to 5, a detail on row 4 that resets by this group covers 3 to 4, and the
// group's header 3 to 5.
Value Engine::totalValue(const Context& ctx, const TotalSpec& def)
{
    Run& run = ctx.run();
    const int n = run.rowCount();
    int resetLevel = -1;
    if (!def.resetGroup.isEmpty()) {
        for (size_t g = 0; g < run.report->groups.size(); ++g) {
            if (run.report->groups[g].name.compare(def.resetGroup, Qt::CaseInsensitive) == 0)
                resetLevel = static_cast<int>(g);
        }
        if (resetLevel < 0)
            throw ReportError(
                QStringLiteral("O total \"%1\" se refere ao grupo \"%2\", que não existe.")
                    .arg(def.name, def.resetGroup));
    }
    // The anchor is the row whose group instance gives the start a. The summary takes the last
    // row, so a total with a resetGroup printed there covers the last instance alone.
    int anchor = ctx.pos();
    int b = anchor;
    switch (ctx.kind()) {
    case BandKind::Title:
    case BandKind::Summary:
        anchor = ctx.kind() == BandKind::Title ? 0 : n - 1;
        b = n - 1;
        break;
    case BandKind::GroupHeader:
    case BandKind::GroupFooter:
        b = anchor < 0 ? -1
                       : run.end[static_cast<size_t>(ctx.level())][static_cast<size_t>(anchor)];
        break;
    case BandKind::PageHeader:
    case BandKind::ColumnHeader:
    case BandKind::Detail:
    case BandKind::PageFooter:
        break;
    }
    // Without rows Count and Sum give 0, Min and Max null.
    Accumulator none;
    if (n == 0 || anchor < 0 || b < 0)
        return none.result(def.function);
    const int a = resetLevel < 0
                      ? 0
                      : run.start[static_cast<size_t>(resetLevel)][static_cast<size_t>(anchor)];
    // Rows already added are kept: after rows 0 to 2, a request for 0 to 5 adds just 3 to 5.
    // Another start, or an earlier end than the cached one, as after measuring a group ahead,
    // begins again at a. The reference stays valid when a row's expression asks for a further
    // total, because std::map does not move its entries.
    CachedTotal& cache = m_totalCache[{run.serial, &def}];
    if (cache.a != a || cache.b > b) {
        cache = CachedTotal();
        cache.a = a;
        cache.b = a - 1;
    }
    for (int p = cache.b + 1; p <= b; ++p) {
        // Rows are evaluated as Detail rows whatever band asks, so a total used inside the
        // expression runs up to that row.
        const Context row(*this, run, p, BandKind::Detail, -1);
        if (!def.expression.isEmpty())
            cache.acc.add(row.calc(def.expression));
        else if (!def.field.isEmpty())
            cache.acc.add(row.value(def.field));
        else
            cache.acc.countRow();
    }
    cache.b = std::max(cache.b, b);
    return cache.acc.result(def.function);
}

// Reads a source on the first request and reuses the result, so a sub-report under 500 master rows
// still reads its source once. The tables live as long as the engine, which keeps Run::table
// valid.
Table* Engine::table(DataSource* source)
{
    auto& slot = m_tables[source];
    if (!slot)
        slot = readTable(*source);
    return slot.get();
}

// The order matters: rows first, then totals, then group instances, whose key expressions may need
// both. link is the sub-report element and null for the main report; when it has detailFields,
// parent must be set and already stand on the master row.
std::unique_ptr<Run> Engine::makeRun(const Report& report, std::vector<const Report*> chain,
                                     Run* parent, DataSource* source, const Element* link)
{
    auto run = std::make_unique<Run>();
    run->serial = ++m_serial;
    run->report = &report;
    run->chain = std::move(chain);
    run->parent = parent;
    run->table = source ? table(source) : nullptr;
    run->width = report.page.printableWidth();
    if (run->table) {
        const int count = static_cast<int>(run->table->rows.size());
        if (link && !link->detailFields.isEmpty()) {
            QList<int> columns;
            for (const QString& f : link->detailFields) {
                const int c = run->table->column(f);
                if (c < 0)
                    throw ReportError(QStringLiteral("O campo de ligação \"%1\" não existe na "
                                                     "fonte \"%2\" do sub-relatório.")
                                          .arg(f, link->source));
                columns << c;
            }
            // The index is made once for a list of detail fields and then serves each master row
            // with one lookup. A control character joins the values, so "1" with "23" and "12"
            // with "3" give different keys.
            const QString indexKey = link->detailFields.join(QLatin1Char(';')).toUpper();
            auto& index = run->table->linkIndex[indexKey];
            if (index.isEmpty()) {
                for (int r = 0; r < count; ++r) {
                    QStringList key;
                    for (int c : columns)
                        key << keyText(
                            run->table->rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
                    index[key.join(QChar(0x1e))].push_back(r);
                }
            }
            // masterFields pair with detailFields by position. Reading them through a Context lets
            // them name a field of a master further out as well. A key that is not in the index
            // gives a run without rows.
            const Context master(*this, *parent, parent->pos, BandKind::Detail, -1);
            QStringList key;
            for (const QString& f : link->masterFields)
                key << keyText(master.value(f));
            run->rows = index.value(key.join(QChar(0x1e)));
        } else {
            run->rows.resize(static_cast<size_t>(count));
            for (int r = 0; r < count; ++r)
                run->rows[static_cast<size_t>(r)] = r;
        }
    }
    for (const TotalSpec& t : report.totals)
        run->totals.insert(t.name.toUpper(), &t);
    // A Total element without a total name can be reached by its element name. These are inserted
    // after the report's own totals, so on equal names the element's takes the place of the
    // earlier one.
    auto indexBand = [&run](const Band& band) {
        for (const Element& e : band.elements) {
            if (e.kind == ElementKind::Total && e.total.name.isEmpty() && !e.name.isEmpty())
                run->totals.insert(e.name.toUpper(), &e.total);
        }
    };
    for (const Band* b : {&report.title(), &report.pageHeader(), &report.columnHeader(),
                          &report.detail(), &report.summary(), &report.pageFooter()})
        indexBand(*b);
    for (const Group& g : report.groups) {
        indexBand(g.header);
        indexBand(g.footer);
    }
    groupInstances(*run);
    return run;
}

// Finds the first and last row of every group instance before anything prints, so a header can
// show totals of rows still to come. With outer keys A A B B and inner keys 1 2 2 2, the starts
// are 0 0 2 2 and 0 1 2 2, the ends 1 1 3 3 and 0 1 3 3.
void Engine::groupInstances(Run& run)
{
    const size_t groups = run.report->groups.size();
    const int n = run.rowCount();
    run.start.assign(groups, std::vector<int>(static_cast<size_t>(n)));
    run.end.assign(groups, std::vector<int>(static_cast<size_t>(n)));
    run.headerOpen.assign(groups, false);
    std::vector<std::vector<Value>> keys(groups, std::vector<Value>(static_cast<size_t>(n)));
    for (size_t g = 0; g < groups; ++g) {
        const Group& group = run.report->groups[g];
        for (int p = 0; p < n; ++p) {
            const Context ctx(*this, run, p, BandKind::Detail, -1);
            keys[g][static_cast<size_t>(p)] =
                group.expression.isEmpty() ? ctx.value(group.field) : ctx.calc(group.expression);
        }
    }
    for (int p = 0; p < n; ++p) {
        // The outermost group whose key differs from the row before. It and all groups inside it
        // start anew, even if an inner key stays the same. Rows are not sorted here, so a key that
        // comes back later opens another instance.
        size_t changed = groups;
        if (p == 0) {
            changed = 0;
        } else {
            for (size_t g = 0; g < groups && changed == groups; ++g) {
                if (!(keys[g][static_cast<size_t>(p)] == keys[g][static_cast<size_t>(p - 1)]))
                    changed = g;
            }
        }
        for (size_t g = 0; g < groups; ++g)
            run.start[g][static_cast<size_t>(p)] =
                g >= changed ? p : run.start[g][static_cast<size_t>(p - 1)];
    }
    // Goes backwards because a row takes its end from the row after it, unless that row starts a
    // new instance.
    for (int p = n - 1; p >= 0; --p) {
        for (size_t g = 0; g < groups; ++g) {
            const bool last = p == n - 1 || run.start[g][static_cast<size_t>(p + 1)] == p + 1;
            run.end[g][static_cast<size_t>(p)] = last ? p : run.end[g][static_cast<size_t>(p + 1)];
        }
    }
}

Document Engine::run()
{
    auto main = makeRun(m_report, {&m_report}, nullptr, m_report.dataSource(), nullptr);
    m_main = main.get();
    m_active.push_back(m_main);
    // Set before the first page is started, whose headers and title already read the first row.
    m_main->pos = m_main->rowCount() > 0 ? 0 : -1;
    startFirstPage(*m_main);
    runBody(*m_main, true);
    finishPage();
    m_active.clear();
    m_main = nullptr;
    return std::move(m_document);
}

// m_bodyTop is set before the title is emitted, because place() compares the title's height with
// freshCapacity(), which depends on it.
void Engine::startFirstPage(Run& main)
{
    m_document.pages.emplace_back();
    m_y = m_report.page.topMargin;
    emitFixed(m_report.pageHeader(), main, BandKind::PageHeader, -1);
    // What later pages leave for the body: the title prints on this one only.
    m_bodyTop = m_y + measure(m_report.columnHeader(), main, main.pos, BandKind::ColumnHeader, -1);
    emitBand(m_report.title(), main, main.pos, BandKind::Title, -1);
    emitFixed(m_report.columnHeader(), main, BandKind::ColumnHeader, -1);
    if (m_bodyBottom - m_y < 1)
        throw ReportError(
            QStringLiteral("O cabeçalho e o rodapé da página não deixam espaço para o "
                           "conteúdo do relatório."));
}

// Closes the page, opens the next and repeats what belongs above the body: the page header, then
// for each active run its column header and the open groups marked reprintHeader. m_bodyTop is
// taken after them, so freshCapacity() counts only the room left for the body.
void Engine::newPage()
{
    finishPage();
    m_document.pages.emplace_back();
    m_y = m_report.page.topMargin;
    m_pageHasBody = false;
    emitFixed(m_report.pageHeader(), *m_main, BandKind::PageHeader, -1);
    for (Run* run : m_active) {
        if (run == m_main || run->columnHeaderShown)
            emitFixed(run->report->columnHeader(), *run, BandKind::ColumnHeader, -1);
        for (size_t g = 0; g < run->report->groups.size(); ++g) {
            if (run->report->groups[g].reprintHeader && run->headerOpen[g])
                emitFixed(run->report->groups[g].header, *run, BandKind::GroupHeader,
                          static_cast<int>(g));
        }
    }
    m_bodyTop = m_y;
    // Stops a report whose repeated headers use up the page; with no room on any page split()
    // would never come to an end.
    if (m_bodyBottom - m_bodyTop < 1)
        throw ReportError(
            QStringLiteral("O cabeçalho e o rodapé da página não deixam espaço para o "
                           "conteúdo do relatório."));
}

// The footer has a fixed place above the bottom margin and does not depend on m_y. It goes to the
// last page in the list, so newPage() has to call this before it adds the next one.
void Engine::finishPage()
{
    const Band& footer = m_report.pageFooter();
    if (!footer.isDefined())
        return;
    const Context ctx(*this, *m_main, m_main->pos, BandKind::PageFooter, -1);
    if (!holds(ctx, footer.visibleIf))
        return;
    std::vector<const Element*> elements;
    for (const Element& e : footer.elements)
        elements.push_back(&e);
    const Built b = shaded(footer, ctx, build(ctx, elements, 0, footer.height), m_main->width);
    putAt(b, 0, m_pageBottom - footer.height, 0, b.height, true);
}

// Prints for each row the headers of the groups starting there, outer to inner, the detail, and
// the footers of the groups ending there, inner to outer. The main run skips the title and column
// header here, since startFirstPage() has printed them.
void Engine::runBody(Run& run, bool main)
{
    const int n = run.rowCount();
    const int groups = static_cast<int>(run.report->groups.size());
    if (!main) {
        run.pos = n > 0 ? 0 : -1;
        emitBand(run.report->title(), run, run.pos, BandKind::Title, -1);
        if (run.report->columnHeader().isDefined()) {
            const double h =
                measure(run.report->columnHeader(), run, run.pos, BandKind::ColumnHeader, -1);
            // Keeps the column header on one page with the first detail. columnHeaderShown is set
            // only afterwards, so a break made here does not print the header twice.
            ensureSpace(h +
                        (n > 0 ? measure(run.report->detail(), run, 0, BandKind::Detail, -1) : 0));
            emitFixed(run.report->columnHeader(), run, BandKind::ColumnHeader, -1);
        }
        run.columnHeaderShown = true;
    }
    for (int p = 0; p < n; ++p) {
        run.pos = p;
        int first = groups;
        // Counting down without stopping leaves the outermost starting group in first; the groups
        // inside it start on this row too.
        for (int g = groups - 1; g >= 0; --g) {
            if (run.start[static_cast<size_t>(g)][static_cast<size_t>(p)] == p)
                first = g;
        }
        if (first < groups)
            runGroupHeaders(run, first, p);
        emitBand(run.report->detail(), run, p, BandKind::Detail, -1);
        for (int g = groups - 1; g >= 0; --g) {
            if (run.end[static_cast<size_t>(g)][static_cast<size_t>(p)] == p) {
                // Closed before the footer is emitted, so that a page break caused by the footer
                // does not reprint the header of a group with no more rows.
                run.headerOpen[static_cast<size_t>(g)] = false;
                emitBand(run.report->groups[static_cast<size_t>(g)].footer, run, p,
                         BandKind::GroupFooter, g);
            }
        }
    }
    // The summary's fields read the last row; with no rows pos is -1 and the run's own fields are
    // null.
    run.pos = n - 1;
    if (run.report->summary().newPageBefore && run.report->summary().isDefined() && m_pageHasBody)
        newPage();
    emitBand(run.report->summary(), run, run.pos, BandKind::Summary, -1);
    run.columnHeaderShown = false;
}

// Settles the page breaks of all starting groups before any header prints, so that outer and inner
// headers move together. After newPage() m_pageHasBody is false, so a second group with newPage on
// the same row adds no blank page; pos > 0 leaves the first group on the page where the report
// begins.
void Engine::runGroupHeaders(Run& run, int first, int pos)
{
    const int groups = static_cast<int>(run.report->groups.size());
    for (int g = first; g < groups; ++g) {
        const Group& group = run.report->groups[static_cast<size_t>(g)];
        if (group.newPage && pos > 0 && m_pageHasBody) {
            newPage();
        } else if (group.keepTogether) {
            const double h = measureGroup(run, g, pos);
            // A group taller than a fresh page has to break somewhere anyway, so it starts where
            // it is instead of leaving a gap.
            if (h <= freshCapacity())
                ensureSpace(h);
        }
    }
    // A group header never stays alone at the foot of a page.
    double need = measure(run.report->detail(), run, pos, BandKind::Detail, -1);
    for (int g = first; g < groups; ++g)
        need += measure(run.report->groups[static_cast<size_t>(g)].header, run, pos,
                        BandKind::GroupHeader, g);
    ensureSpace(need);
    for (int g = first; g < groups; ++g) {
        emitBand(run.report->groups[static_cast<size_t>(g)].header, run, pos, BandKind::GroupHeader,
                 g);
        // Opened only after the header has printed; otherwise a break while it is being emitted
        // would print it a second time.
        run.headerOpen[static_cast<size_t>(g)] = true;
    }
}

// The height the band would take, from a full build() whose items are dropped. Sub-reports are not
// counted. Adjusters and conditions therefore run more than once for the same row and have to give
// the same result each time.
double Engine::measure(const Band& band, Run& run, int pos, BandKind kind, int level)
{
    if (!band.isDefined())
        return 0;
    const Context ctx(*this, run, pos, kind, level);
    if (!holds(ctx, band.visibleIf))
        return 0;
    std::vector<const Element*> elements;
    for (const Element& e : band.elements) {
        if (e.kind != ElementKind::SubReport)
            elements.push_back(&e);
    }
    return build(ctx, elements, 0, band.height).height;
}

// Adds up headers, details and footers from pos to the end of the instance, inner groups included,
// with the same start and end tests as runBody(). pos has to be the first row of the instance, or
// its header is not counted.
double Engine::measureGroup(Run& run, int level, int pos)
{
    const int groups = static_cast<int>(run.report->groups.size());
    const int last = run.end[static_cast<size_t>(level)][static_cast<size_t>(pos)];
    double h = 0;
    for (int p = pos; p <= last; ++p) {
        for (int g = level; g < groups; ++g) {
            if (run.start[static_cast<size_t>(g)][static_cast<size_t>(p)] == p)
                h += measure(run.report->groups[static_cast<size_t>(g)].header, run, p,
                             BandKind::GroupHeader, g);
        }
        h += measure(run.report->detail(), run, p, BandKind::Detail, -1);
        for (int g = groups - 1; g >= level; --g) {
            if (run.end[static_cast<size_t>(g)][static_cast<size_t>(p)] == p)
                h += measure(run.report->groups[static_cast<size_t>(g)].footer, run, p,
                             BandKind::GroupFooter, g);
        }
    }
    return h;
}

// Prints a band in segments around its sub-reports. In a band 60 mm high with a sub-report from 20
// to 50, elements whose top is above 50 print first, in a segment at least 20 mm high. The
// sub-report then takes the height it needs, and an element at 52 prints 2 mm into a last segment
// of 10 mm.
void Engine::emitBand(const Band& band, Run& run, int pos, BandKind kind, int level)
{
    if (!band.isDefined())
        return;
    const Context ctx(*this, run, pos, kind, level);
    if (!holds(ctx, band.visibleIf))
        return;
    std::vector<const Element*> subs;
    for (const Element& e : band.elements) {
        if (e.kind == ElementKind::SubReport && e.child && e.visible && holds(ctx, e.visibleIf))
            subs.push_back(&e);
    }
    std::stable_sort(subs.begin(), subs.end(), [](const Element* a, const Element* b) {
        return a->rect.top() < b->rect.top();
    });
    // Elements above and beside a sub-report print before it, those under it
    // after it, moved down by what the sub-report took.
    double segmentTop = 0;
    for (const Element* sub : subs) {
        std::vector<const Element*> elements;
        for (const Element& e : band.elements) {
            if (e.kind != ElementKind::SubReport && e.rect.top() >= segmentTop - kEps &&
                e.rect.top() < sub->rect.bottom() - kEps)
                elements.push_back(&e);
        }
        place(shaded(band, ctx,
                     build(ctx, elements, segmentTop, std::max(0.0, sub->rect.top() - segmentTop)),
                     run.width),
              run.x);
        // The child run reads its master row from here, both for its link and for master fields
        // used in its bands.
        run.pos = pos;
        runChild(*sub, run);
        segmentTop = sub->rect.bottom();
    }
    std::vector<const Element*> elements;
    for (const Element& e : band.elements) {
        if (e.kind != ElementKind::SubReport && e.rect.top() >= segmentTop - kEps)
            elements.push_back(&e);
    }
    // Design height left under the last sub-report is printed even without elements, so the blank
    // space there stays.
    if (subs.empty() || !elements.empty() || band.height > segmentTop)
        place(shaded(band, ctx,
                     build(ctx, elements, segmentTop, std::max(0.0, band.height - segmentTop)),
                     run.width),
              run.x);
}

// Prints a sub-report for the master's current row. A source named by the element is searched from
// the child's report outward through its masters; without a name the child's own data source is
// used, and with none at all the child prints one row without fields.
void Engine::runChild(const Element& sub, Run& master)
{
    std::vector<const Report*> chain{sub.child.get()};
    chain.insert(chain.end(), master.chain.begin(), master.chain.end());
    DataSource* source = sub.child->dataSource();
    if (!sub.source.isEmpty()) {
        source = nullptr;
        for (const Report* r : chain) {
            if ((source = r->source(sub.source)))
                break;
        }
        if (!source)
            throw ReportError(
                QStringLiteral("A fonte de dados \"%1\" do sub-relatório não foi informada.")
                    .arg(sub.source));
    }
    auto child = makeRun(*sub.child, std::move(chain), &master, source, &sub);
    child->x = master.x + sub.rect.x();
    child->width = sub.rect.width();
    // While it is on the list, a page break reprints the child's headers. It has to leave the list
    // before this method returns, since the list does not own the run.
    m_active.push_back(child.get());
    runBody(*child, false);
    m_active.pop_back();
}

// Prints a header at m_y without testing the room left: newPage() calls it, and a break from here
// would call newPage() again. m_pageHasBody is left alone, because a page with nothing but headers
// counts as empty.
void Engine::emitFixed(const Band& band, Run& run, BandKind kind, int level)
{
    if (!band.isDefined())
        return;
    const Context ctx(*this, run, run.pos, kind, level);
    if (!holds(ctx, band.visibleIf))
        return;
    std::vector<const Element*> elements;
    for (const Element& e : band.elements) {
        if (e.kind != ElementKind::SubReport)
            elements.push_back(&e);
    }
    const Built b = shaded(band, ctx, build(ctx, elements, 0, band.height), run.width);
    putAt(b, run.x, m_y, 0, b.height, true);
    m_y += b.height;
}

// e is the element as adjusted for this row; totals are kept per element of
// the layout (design), whose address stays the same for the whole run. The
// value a field, calculation or total prints; null for any other element.
Value Engine::valueOf(const Element& e, const Element& design, const Context& ctx)
{
    switch (e.kind) {
    case ElementKind::Field:
        return ctx.value(e.field);
    case ElementKind::Calc:
        return ctx.calc(e.expression);
    case ElementKind::Total:
        return totalValue(ctx, design.total.name.isEmpty()
                                   ? design.total
                                   : namedTotal(ctx.run(), design.total.name));
    case ElementKind::Memo:
        return e.field.isEmpty() ? Value() : ctx.value(e.field);
    default:
        return {};
    }
}

QString Engine::textOf(const Element& e, const Value& value, const Context& ctx)
{
    switch (e.kind) {
    case ElementKind::Label:
        return e.text;
    case ElementKind::Field:
    case ElementKind::Calc:
    case ElementKind::Total:
        return formatValue(value, e.mask);
    case ElementKind::Memo:
        return e.field.isEmpty() ? e.text : formatValue(value);
    case ElementKind::Variable:
        break;
    case ElementKind::Line:
    case ElementKind::Shape:
    case ElementKind::Image:
    case ElementKind::SubReport:
        return {};
    }
    // Only Variable elements get this far; the other kinds have returned above.
    const QString numberMask = e.mask.isEmpty() ? QStringLiteral("0") : e.mask;
    const QString page = formatNumber(Value(pageNo()), numberMask);
    switch (e.variable) {
    case SystemVariable::PageNumber:
        return page;
    case SystemVariable::PageCount:
        return QString(kPageCountMark);
    // The page count is unknown until the last page is closed, so a mark stands in for it until
    // the Document gives out or paints the text. On page 3 the default text becomes "Página 3 de "
    // and the mark.
    case SystemVariable::PageNofM: {
        QString t = e.text.isEmpty() ? QStringLiteral("Página %1 de %2") : e.text;
        return t.replace(QLatin1String("%1"), page)
            .replace(QLatin1String("%2"), QString(kPageCountMark));
    }
    case SystemVariable::PrintDate:
        return formatDateTime(m_options.printTime,
                              e.mask.isEmpty() ? QStringLiteral("dd/mm/yyyy") : e.mask);
    case SystemVariable::PrintTime:
        return formatDateTime(m_options.printTime,
                              e.mask.isEmpty() ? QStringLiteral("hh:nn") : e.mask);
    case SystemVariable::PrintDateTime:
        return formatDateTime(m_options.printTime,
                              e.mask.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn") : e.mask);
    case SystemVariable::RecordNumber:
        return formatNumber(Value(ctx.recordNo()), numberMask);
    }
    return {};
}

// An element during layout. e.rect keeps the designed place within the segment while top and
// height hold the printed one, so the difference between the tops tells how far it was moved.
struct Laid
{
    Element e;
    double top = 0;    // after the move caused by stretched elements above
    double height = 0; // as printed
    QStringList lines;
    double lineHeight = 0;
    QString text;
    Value value; // what a field, calculation or total prints, unformatted
    QImage image;
    double growth = 0;
};

// Lays the elements out for one row, relative to a segment that begins at yOffset: adjust and
// measure each, move down those below stretched text, settle the height, then make the page items.
// Nothing is put on a page here, which is why measure() can use it too.
Built Engine::build(const Context& ctx, const std::vector<const Element*>& elements, double yOffset,
                    double designHeight)
{
    std::vector<Laid> laid;
    for (const Element* source : elements) {
        Laid l;
        // A copy, so that an adjuster's changes last for this row only. The adjuster runs before
        // the visibility test and can therefore show or hide the element.
        l.e = *source;
        Element& e = l.e;
        if (!e.beforePrint.isEmpty()) {
            const Adjuster* adjust = lookup(ctx.run(), e.beforePrint, &Report::adjuster);
            if (!adjust)
                throw ReportError(QStringLiteral("O ajuste \"%1\" não foi definido no relatório.")
                                      .arg(e.beforePrint));
            (*adjust)(ctx, e);
        }
        if (!e.visible || !holds(ctx, e.visibleIf))
            continue;
        e.rect.translate(0, -yOffset);
        l.top = e.rect.top();
        l.height = e.rect.height();
        if (e.kind == ElementKind::Image) {
            const QByteArray bytes = e.field.isEmpty() ? e.imageData : ctx.value(e.field).toBytes();
            l.image = QImage::fromData(bytes);
        } else if (e.kind != ElementKind::Line && e.kind != ElementKind::Shape) {
            l.value = valueOf(e, *source, ctx);
            l.text = textOf(e, l.value, ctx);
            if (e.wordWrap) {
                const QFont font = layoutFont(e.font);
                // Font metrics are in layout units and positions in millimetres, hence the
                // division here and the multiplication for the wrap width.
                l.lineHeight = QFontMetricsF(font).lineSpacing() / kUnitsPerMm;
                l.lines = wrapText(l.text, font, e.rect.width() * kUnitsPerMm);
                const double needed = l.lines.size() * l.lineHeight;
                if (e.stretch) {
                    l.height = std::max(e.rect.height(), needed);
                    l.growth = l.height - e.rect.height();
                } else {
                    // The number of whole lines that fit, but at least one: a box of 10 mm with
                    // lines of 4 mm keeps 2. kEps saves the third line of a 12 mm box when the
                    // line height comes out a trace above 4.
                    const int fit = std::max(
                        1, static_cast<int>(std::floor(e.rect.height() / l.lineHeight + kEps)));
                    if (l.lines.size() > fit)
                        l.lines = l.lines.mid(0, fit);
                }
            }
        }
        laid.push_back(std::move(l));
    }
    // Sorted by top so that the shift of an element is final before those below it are worked out.
    std::stable_sort(laid.begin(), laid.end(),
                     [](const Laid& a, const Laid& b) { return a.top < b.top; });
    double bottomShift = 0;
    for (size_t i = 0; i < laid.size(); ++i) {
        double shift = 0;
        for (size_t j = 0; j < i; ++j) {
            // Only text that grew and was designed wholly above this element pushes it, by its own
            // shift plus its growth. If A grows by 5 mm and B under it by 3, C under both moves by
            // 8; had A and B stood side by side, C would move by 5, the larger growth and not the
            // sum.
            if (laid[j].growth > 0 && laid[j].e.rect.bottom() <= laid[i].e.rect.top() + kEps)
                shift = std::max(shift, laid[j].top - laid[j].e.rect.top() + laid[j].growth);
        }
        laid[i].top += shift;
        if (laid[i].growth > 0)
            bottomShift = std::max(bottomShift, shift + laid[i].growth);
    }
    Built b;
    // The space designed under stretched text is kept: a 10 mm band whose memo grows from 4 to 9
    // mm becomes 15 mm high.
    b.height = designHeight + bottomShift;
    for (const Laid& l : laid) {
        if (l.e.kind != ElementKind::Line)
            b.height = std::max(b.height, l.top + l.height);
    }
    for (const Laid& l : laid) {
        const Element& e = l.e;
        // Shapes and vertical lines drawn over the band's whole height follow
        // it when it grows, as frames and stripes must.
        const bool fullHeight =
            e.rect.top() <= kEps && e.rect.bottom() >= designHeight - kEps && designHeight > 0;
        QRectF r(e.rect.x(), l.top, e.rect.width(), l.height);
        switch (e.kind) {
        case ElementKind::Line: {
            QPointF from = e.rect.topLeft(), to = e.rect.bottomRight();
            from.ry() = l.top;
            to.ry() = l.top + e.rect.height();
            if (fullHeight && std::abs(e.rect.width()) < kEps)
                to.ry() = b.height;
            b.items.push_back(LineItem{from, to, e.pen});
            break;
        }
        case ElementKind::Shape:
            if (fullHeight)
                r.setHeight(b.height);
            b.items.push_back(BoxItem{r, e.pen, e.brush, e.shape, e.radius});
            break;
        case ElementKind::Image:
            // Image data that cannot be decoded leaves a null image, and the element prints
            // nothing.
            if (!l.image.isNull())
                b.items.push_back(ImageItem{r, l.image, e.keepAspect});
            break;
        case ElementKind::SubReport:
            break;
        default: {
            // The background goes in ahead of the text, since items are painted in list order.
            if (e.background.isValid())
                b.items.push_back(BoxItem{r, PenSpec{0, Qt::black, Qt::NoPen}, e.background});
            if (!e.wordWrap) {
                b.items.push_back(
                    TextItem{r, e.font, e.color, e.align, e.valign, l.text, e.mask, l.value});
                break;
            }
            // With 6 mm of text in a height of 10, Middle starts 2 mm down and Bottom 4. Each line
            // becomes an item of its own, which lets split() cut between lines.
            const double block = l.lines.size() * l.lineHeight;
            double y = l.top;
            if (block < l.height && e.valign != VAlign::Top)
                y += e.valign == VAlign::Middle ? (l.height - block) / 2 : l.height - block;
            // A value kept on more than one line is text wherever it goes.
            const Value value = l.lines.size() == 1 ? l.value : Value();
            for (const QString& line : l.lines) {
                b.items.push_back(TextItem{QRectF(e.rect.x(), y, e.rect.width(), l.lineHeight),
                                           e.font, e.color, e.align, VAlign::Middle, line, e.mask,
                                           value});
                y += l.lineHeight;
            }
            break;
        }
        }
    }
    return b;
}

// The shade is put first among the items so that it is painted behind them, over the given width
// and the height reached after stretching.
Built Engine::shaded(const Band& band, const Context& ctx, Built built, double width)
{
    if (band.shade.isValid() && built.height > 0 && holds(ctx, band.shadeIf))
        built.items.insert(built.items.begin(),
                           BoxItem{QRectF(0, 0, width, built.height),
                                   PenSpec{0, Qt::black, Qt::NoPen}, band.shade});
    return built;
}

// Breaks the page when the height does not fit here but would on a fresh page. Anything taller is
// left for place() to split, and a page without body content is never left.
void Engine::ensureSpace(double height)
{
    if (m_y + height > m_bodyBottom + kEps && m_pageHasBody && height <= freshCapacity() + kEps)
        newPage();
}

// A band that fits is put down, one that would fit on a fresh page moves there, and the rest is
// split. After newPage() m_pageHasBody is false, so the second call either fits or goes on to
// split(), even if reprinted headers leave less room than was reckoned.
void Engine::place(const Built& b, double x)
{
    if (b.height <= 0 && b.items.empty())
        return;
    if (m_y + b.height <= m_bodyBottom + kEps) {
        putAt(b, x, m_y, 0, b.height, true);
        m_y += b.height;
        m_pageHasBody = true;
        return;
    }
    if (b.height <= freshCapacity() + kEps && m_pageHasBody) {
        newPage();
        place(b, x);
        return;
    }
    split(b, x);
}

// Prints a band over several pages; start is how much of it is done. With 100 mm left here and 250
// on the next page, a 300 mm band prints 0 to 100 and then 100 to 300; a text line from 98 to 102
// moves the cut to 98.
void Engine::split(const Built& b, double x)
{
    double start = 0;
    for (;;) {
        const double room = m_bodyBottom - m_y;
        // After the break m_pageHasBody is false, so a fresh page is used whatever room it has and
        // the loop cannot keep breaking here.
        if (room < kMinSlice && m_pageHasBody) {
            newPage();
            continue;
        }
        const double end = start + room;
        if (end >= b.height - kEps) {
            putAt(b, x, m_y - start, start, b.height, true);
            m_y += b.height - start;
            m_pageHasBody = true;
            return;
        }
        // Cut above the first text line or picture that would not fit.
        double cut = end;
        for (const PageItem& item : b.items) {
            QRectF r;
            if (const auto* t = std::get_if<TextItem>(&item))
                r = t->rect;
            else if (const auto* i = std::get_if<ImageItem>(&item))
                r = i->rect;
            else
                continue;
            // Only a top beyond start can move the cut, so each slice makes progress. A line or
            // picture that begins at start and is taller than the room prints whole and runs past
            // the end of the body.
            if (r.top() < end && r.bottom() > end + kEps && r.top() > start + kEps)
                cut = std::min(cut, r.top());
        }
        putAt(b, x, m_y - start, start, cut, false);
        m_pageHasBody = true;
        newPage();
        start = cut;
    }
}

// Copies the slice between from and to onto the last page. originY is where the band's own top
// would lie on that page: with start 100 and m_y 30 it is -70, and an item at 105 lands at 35. x
// counts from the left margin.
void Engine::putAt(const Built& b, double x, double originY, double from, double to, bool last)
{
    PageContent& page = m_document.pages.back();
    const double dx = m_report.page.leftMargin + x;
    // Text and pictures go whole into the slice that holds their top. An item right at the cut
    // belongs to the next slice alone, so it prints once; the last slice also takes items at its
    // very end.
    auto starts = [&](double top) {
        return top >= from - kEps && (top < to - kEps || (last && top <= to + kEps));
    };
    for (const PageItem& item : b.items) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            if (!starts(t->rect.top()))
                continue;
            TextItem moved = *t;
            moved.rect.translate(dx, originY);
            page.items.push_back(moved);
        } else if (const auto* i = std::get_if<ImageItem>(&item)) {
            if (!starts(i->rect.top()))
                continue;
            ImageItem moved = *i;
            moved.rect.translate(dx, originY);
            page.items.push_back(moved);
        } else if (const auto* box = std::get_if<BoxItem>(&item)) {
            // Boxes are cut to the slice and go on in the next one. A piece without height is kept
            // only where the box starts, so a box that ends right at the cut leaves nothing on the
            // following page.
            const double top = std::max(box->rect.top(), from);
            const double bottom = std::min(box->rect.bottom(), to);
            if (bottom < top - kEps || (bottom <= top + kEps && !starts(box->rect.top())))
                continue;
            BoxItem moved = *box;
            moved.rect = QRectF(box->rect.x() + dx, top + originY, box->rect.width(), bottom - top);
            page.items.push_back(moved);
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            LineItem moved = *line;
            // A horizontal line goes into one slice by its position, like text. An upright one is
            // cut to each slice like a box, and down keeps its two ends in their order.
            if (std::abs(line->from.y() - line->to.y()) < kEps) {
                if (!starts(line->from.y()))
                    continue;
            } else {
                const double top = std::max(std::min(line->from.y(), line->to.y()), from);
                const double bottom = std::min(std::max(line->from.y(), line->to.y()), to);
                if (bottom <= top)
                    continue;
                const bool down = line->from.y() <= line->to.y();
                moved.from.ry() = down ? top : bottom;
                moved.to.ry() = down ? bottom : top;
            }
            moved.from += QPointF(dx, originY);
            moved.to += QPointF(dx, originY);
            page.items.push_back(moved);
        }
    }
}

} // namespace

// Each call uses an engine of its own. A ReportError thrown on the way leaves the caller without
// any document, not with the pages finished so far.
Document render(const Report& report, const RenderOptions& options)
{
    Engine engine(report, options);
    return engine.run();
}

} // namespace velta::report
