#pragma once

#include "platform/core/value.h"
#include "platform/report/data_source.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace velta::report {

// Every length of a report is in millimetres; x is counted from the left
// margin and y from the top of the band.

enum class Paper { A4, Letter, Legal, Custom };
enum class Orientation { Portrait, Landscape };

struct PageSetup
{
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    QSizeF customSize; // portrait width and height, for Paper::Custom
    double leftMargin = 10, topMargin = 10, rightMargin = 10, bottomMargin = 10;

    static PageSetup a4(Orientation o = Orientation::Portrait);
    static PageSetup letter(Orientation o = Orientation::Portrait);

    PageSetup& landscape();
    PageSetup& margins(double all);
    PageSetup& margins(double left, double top, double right, double bottom);

    // Paper size as printed, landscape already turned.
    QSizeF size() const;
    double printableWidth() const { return size().width() - leftMargin - rightMargin; }
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct FontSpec
{
    // Any family the layouts name; printing maps it to an installed font of
    // the same metrics where there is one (see fonts.h).
    QString family = QStringLiteral("Arial");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct PenSpec
{
    double width = 0.2; // mm
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;

    friend bool operator==(const PenSpec&, const PenSpec&) = default;
};

enum class ElementKind {
    Label,     // fixed text
    Field,     // a field of the current row
    Calc,      // a named expression over the current row
    Variable,  // page number, page count, print date ...
    Total,     // sum, count, min or max of a group or of the report
    Memo,      // text (fixed or from a field) that wraps and makes its band grow
    Line,      // from the rectangle's top-left to its bottom-right corner
    Shape,     // rectangle, rounded rectangle or ellipse
    Image,     // picture bytes (PNG, JPEG, BMP) kept in the layout or from a field
    SubReport, // a child report over another source, under the current row
};

enum class SystemVariable {
    PageNumber,
    PageCount,
    PageNofM,
    PrintDate,
    PrintTime,
    PrintDateTime,
    RecordNumber
};

enum class ShapeKind { Rectangle, RoundedRectangle, Ellipse };

enum class Aggregate { Sum, Count, Min, Max };

// A total: the aggregate of a field or expression over the rows of the
// current instance of a group (resetGroup), or of the whole report when
// resetGroup is empty. Printed in a group header it already holds the whole
// group; in a detail band it is the running value up to that row.
struct TotalSpec
{
    QString name;
    Aggregate function = Aggregate::Sum;
    QString field;
    QString expression;
    QString resetGroup;

    friend bool operator==(const TotalSpec&, const TotalSpec&) = default;
};

class Report;

class Element
{
public:
    ElementKind kind = ElementKind::Label;
    QString name;
    QRectF rect;
    FontSpec font;
    QColor color = Qt::black; // text
    QColor background;        // invalid: transparent
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wordWrap = false;
    bool stretch = false; // the band grows to show all wrapped lines
    bool visible = true;
    QString text;       // label and memo text; the variable's template ("Página %1 de %2")
    QString field;      // field, memo or image data field
    QString expression; // calc expression name
    QString mask;       // display format, see format.h
    SystemVariable variable = SystemVariable::PageNumber;
    TotalSpec total;     // for ElementKind::Total; total.name may name a report total
    QString visibleIf;   // condition name: the element prints when it holds
    QString beforePrint; // adjuster name: may change this element for one row
    PenSpec pen;
    QColor brush; // shape fill; invalid: none
    ShapeKind shape = ShapeKind::Rectangle;
    double radius = 2;
    QByteArray imageData;
    bool keepAspect = true;
    std::shared_ptr<Report> child; // sub-report
    QString source;                // sub-report data source name
    QStringList masterFields, detailFields;

    Element& named(const QString& n)
    {
        name = n;
        return *this;
    }
    Element& bold(bool on = true)
    {
        font.bold = on;
        return *this;
    }
    Element& italic(bool on = true)
    {
        font.italic = on;
        return *this;
    }
    Element& underline(bool on = true)
    {
        font.underline = on;
        return *this;
    }
    Element& fontSize(double points)
    {
        font.size = points;
        return *this;
    }
    Element& fontFamily(const QString& family)
    {
        font.family = family;
        return *this;
    }
    Element& alignLeft()
    {
        align = HAlign::Left;
        return *this;
    }
    Element& alignCenter()
    {
        align = HAlign::Center;
        return *this;
    }
    Element& alignRight()
    {
        align = HAlign::Right;
        return *this;
    }
    Element& alignTop()
    {
        valign = VAlign::Top;
        return *this;
    }
    Element& alignBottom()
    {
        valign = VAlign::Bottom;
        return *this;
    }
    Element& format(const QString& m)
    {
        mask = m;
        return *this;
    }
    Element& wrap(bool on = true)
    {
        wordWrap = on;
        return *this;
    }
    Element& grow(bool on = true)
    {
        stretch = on;
        wordWrap = wordWrap || on;
        return *this;
    }
    Element& textColor(const QColor& c)
    {
        color = c;
        return *this;
    }
    Element& fill(const QColor& c)
    {
        background = c;
        brush = c;
        return *this;
    }
    Element& outline(double width, const QColor& c = Qt::black)
    {
        pen = {width, c, pen.style};
        return *this;
    }
    Element& hidden()
    {
        visible = false;
        return *this;
    }
    Element& visibleWhen(const QString& condition)
    {
        visibleIf = condition;
        return *this;
    }
    Element& adjustWith(const QString& adjuster)
    {
        beforePrint = adjuster;
        return *this;
    }
    Element& linkedBy(const QStringList& master, const QStringList& detail)
    {
        masterFields = master;
        detailFields = detail;
        return *this;
    }
};

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    Summary,
    PageFooter
};

class Band
{
public:
    BandKind kind = BandKind::Detail;
    double height = 0;
    QString visibleIf;
    QString group;   // owning group of a group header or footer
    QColor shade;    // fills the whole band behind its elements ...
    QString shadeIf; // ... when this condition holds (always when empty)
    // The summary begins on a page of its own when the page already holds
    // rows (other bands ignore it).
    bool newPageBefore = false;
    std::deque<Element> elements; // a deque: references handed out stay valid

    // Defined bands print; a band never given a height or an element does not.
    bool isDefined() const { return height > 0 || !elements.empty(); }
    Band& setHeight(double h)
    {
        height = h;
        return *this;
    }
    Band& visibleWhen(const QString& condition)
    {
        visibleIf = condition;
        return *this;
    }
    Band& startsNewPage(bool on = true)
    {
        newPageBefore = on;
        return *this;
    }
    // A stripe behind the band, e.g. on every second row.
    Band& shaded(const QColor& color, const QString& condition = {})
    {
        shade = color;
        shadeIf = condition;
        return *this;
    }

    Element& label(const QString& text, const QRectF& r);
    Element& field(const QString& field, const QRectF& r);
    Element& calc(const QString& expression, const QRectF& r);
    Element& memo(const QString& text, const QRectF& r);
    Element& memoField(const QString& field, const QRectF& r);
    Element& variable(SystemVariable v, const QRectF& r);
    Element& pageNumber(const QRectF& r) { return variable(SystemVariable::PageNumber, r); }
    Element& pageCount(const QRectF& r) { return variable(SystemVariable::PageCount, r); }
    // "Página 1 de 2"; %1 the page, %2 the count.
    Element& pageNofM(const QRectF& r, const QString& text = QStringLiteral("Página %1 de %2"));
    Element& printDate(const QRectF& r) { return variable(SystemVariable::PrintDate, r); }
    Element& printDateTime(const QRectF& r) { return variable(SystemVariable::PrintDateTime, r); }
    // A total over this band's group (group bands) or the whole report.
    Element& sum(const QString& field, const QRectF& r)
    {
        return aggregate(Aggregate::Sum, field, r);
    }
    Element& count(const QRectF& r) { return aggregate(Aggregate::Count, {}, r); }
    Element& aggregate(Aggregate f, const QString& field, const QRectF& r);
    Element& sumOf(const QString& expression, const QRectF& r);
    // A total defined on the report by name (Report::addTotal).
    Element& total(const QString& name, const QRectF& r);
    Element& line(double x1, double y1, double x2, double y2);
    Element& hline(double y, double x1, double x2) { return line(x1, y, x2, y); }
    Element& box(const QRectF& r, ShapeKind shape = ShapeKind::Rectangle);
    Element& image(const QByteArray& bytes, const QRectF& r);
    Element& imageField(const QString& field, const QRectF& r);
    Element& subReport(std::shared_ptr<Report> child, const QRectF& r, const QString& source = {});

private:
    Element& add(ElementKind kind, const QRectF& r);
};

class Group
{
public:
    QString name;
    QString field;              // the group breaks when this field changes ...
    QString expression;         // ... or when this expression's value changes
    bool newPage = false;       // each instance but the first starts a page
    bool keepTogether = false;  // the whole instance on one page where it fits
    bool reprintHeader = false; // the header again at the top of a continued page
    Band header, footer;

    Band& headerBand(double height = -1);
    Band& footerBand(double height = -1);
    Group& onExpression(const QString& e)
    {
        expression = e;
        field.clear();
        return *this;
    }
    Group& startsNewPage(bool on = true)
    {
        newPage = on;
        return *this;
    }
    Group& keepsTogether(bool on = true)
    {
        keepTogether = on;
        return *this;
    }
    Group& repeatsHeader(bool on = true)
    {
        reprintHeader = on;
        return *this;
    }
};

// What a report's code sees of the row being printed.
class RowContext
{
public:
    virtual ~RowContext() = default;
    virtual Value value(const QString& field) const = 0;
    virtual Value calc(const QString& expression) const = 0;
    virtual Value total(const QString& name) const = 0;
    virtual int recordNo() const = 0; // 1-based within the report's rows; 0 without a row
    virtual int pageNo() const = 0;
};

using Expression = std::function<Value(const RowContext&)>;
using Condition = std::function<bool(const RowContext&)>;
// Changes a copy of an element just before one print of it (font, text,
// position, visibility).
using Adjuster = std::function<void(const RowContext&, Element&)>;

// A listing column for Report::columns.
struct Column
{
    QString caption;
    QString field;
    double width;
    QString mask = {};
    std::optional<HAlign> align = {};
    QString expression = {}; // instead of the field: a calculated column
};

// A report: its page, its bands and groups (the layout, which can be saved
// as XML and loaded back), and what only code can give it: the expressions,
// conditions and adjusters the layout names, and the data sources.
//
// Bands print in this order: page header (every page), title (first page),
// column header (every page), for each row the headers of the groups that
// start there, the detail, the footers of the groups that end there; then
// the summary; the page footer closes every page. In a sub-report only the
// title, column header, groups, detail and summary print.
class Report
{
public:
    Report();

    QString name;
    // What the preview's window and the files made from the report call it,
    // its title as the user reads it; the name when empty. The code gives
    // it, so loading a layout keeps it.
    QString caption;
    PageSetup page;
    std::deque<Group> groups; // outermost first
    std::vector<TotalSpec> totals;
    // Spacing and fonts of the columns() helper.
    FontSpec columnHeaderFont{QStringLiteral("Arial"), 8, true};
    FontSpec detailFont{QStringLiteral("Arial"), 8};

    Band& title(double height = -1) { return sized(m_title, height); }
    Band& pageHeader(double height = -1) { return sized(m_pageHeader, height); }
    Band& columnHeader(double height = -1) { return sized(m_columnHeader, height); }
    Band& detail(double height = -1) { return sized(m_detail, height); }
    Band& summary(double height = -1) { return sized(m_summary, height); }
    Band& pageFooter(double height = -1) { return sized(m_pageFooter, height); }
    const Band& title() const { return m_title; }
    const Band& pageHeader() const { return m_pageHeader; }
    const Band& columnHeader() const { return m_columnHeader; }
    const Band& detail() const { return m_detail; }
    const Band& summary() const { return m_summary; }
    const Band& pageFooter() const { return m_pageFooter; }

    // The group of that name, added as the innermost one when new; it breaks
    // on the field of the same name unless told otherwise.
    Group& group(const QString& name, const QString& field = {});
    const Group* findGroup(const QString& name) const;
    TotalSpec& addTotal(const QString& name, Aggregate function, const QString& field,
                        const QString& resetGroup = {});

    // The common listing in one call: captions in the column header, fields
    // in the detail, side by side from the left margin with a small gap;
    // numeric masks align right.
    Report& columns(std::initializer_list<Column> cols, double headerHeight = 6,
                    double rowHeight = 5);
    // Totals of listed columns, right under them, in a group footer or the
    // summary, with a caption at the left.
    Report& columnTotals(Band& band, const QStringList& fields, const QString& caption = {});

    void defineExpression(const QString& name, Expression e) { m_expressions[name] = std::move(e); }
    void defineCondition(const QString& name, Condition c) { m_conditions[name] = std::move(c); }
    void defineAdjuster(const QString& name, Adjuster a) { m_adjusters[name] = std::move(a); }
    const Expression* expression(const QString& name) const;
    const Condition* condition(const QString& name) const;
    const Adjuster* adjuster(const QString& name) const;

    // The rows of the detail band. A report without a source prints its
    // detail once (a form, a signature block); a source without rows prints
    // a blank report: headers, title, summary and footers only.
    void setDataSource(std::shared_ptr<DataSource> source) { m_source = std::move(source); }
    DataSource* dataSource() const { return m_source.get(); }
    // Sources that sub-reports name.
    void addSource(const QString& name, std::shared_ptr<DataSource> source)
    {
        m_sources[name] = std::move(source);
    }
    DataSource* source(const QString& name) const;

    // The layout as the project's XML description, and back. Loading keeps
    // this report's expressions, conditions, adjusters and sources and
    // replaces everything else; a broken or unknown description throws
    // ReportError and leaves the report as it was.
    QByteArray toXml() const;
    void loadLayout(const QByteArray& xml);
    static std::unique_ptr<Report> fromXml(const QByteArray& xml);
    // Layouts kept in the old designer's binary template format cannot be
    // read; callers refuse them with foreignLayoutMessage().
    static bool isForeignLayout(const QByteArray& bytes);
    static QString foreignLayoutMessage();

    // Copies the layout (not the code or sources) of another report.
    void copyLayoutFrom(const Report& other);

private:
    Band& sized(Band& band, double height);
    struct ColumnPlace
    {
        double x, width;
        QString mask;
        HAlign align;
        bool calculated;
    };

    Band m_title, m_pageHeader, m_columnHeader, m_detail, m_summary, m_pageFooter;
    QHash<QString, ColumnPlace> m_columnPlaces;
    double m_columnRowHeight = 5;
    QHash<QString, Expression> m_expressions;
    QHash<QString, Condition> m_conditions;
    QHash<QString, Adjuster> m_adjusters;
    std::shared_ptr<DataSource> m_source;
    QHash<QString, std::shared_ptr<DataSource>> m_sources;

    friend class LayoutXml;
};

} // namespace velta::report
