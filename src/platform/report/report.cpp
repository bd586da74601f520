/*
 * Builds the description of a report: paper, bands with their elements, groups, totals and the
 * code registered under names. Band methods append an element and return a reference to it, so
 * callers can go on setting its properties. Report::columns() lays out a listing and records where
 * each column stands, and columnTotals() depends on that record, so it has to be called
 * afterwards. Nothing is painted or evaluated here.
 */
#include "platform/report/report.h"

#include "platform/report/format.h"
#include "platform/report/report_error.h"

namespace velta::report {

namespace {

constexpr double kColumnGap = 1.5;

// Decides whether a column without its own alignment goes to the right. A single date or time
// letter rules a mask out, even in literal text: "#,##0.00" counts as a number, "dd/mm/yyyy" and
// "#0 dias" do not.
bool isNumberMask(const QString& mask)
{
    if (mask.isEmpty() || isEditMask(mask))
        return false;
    for (QChar ch : mask) {
        if (QStringLiteral("dDmMyYhHnNsS").contains(ch))
            return false;
    }
    return mask.contains(QLatin1Char('0')) || mask.contains(QLatin1Char('#'));
}

} // namespace

PageSetup PageSetup::a4(Orientation o)
{
    PageSetup p;
    p.paper = Paper::A4;
    p.orientation = o;
    return p;
}

PageSetup PageSetup::letter(Orientation o)
{
    PageSetup p;
    p.paper = Paper::Letter;
    p.orientation = o;
    return p;
}

PageSetup& PageSetup::landscape()
{
    orientation = Orientation::Landscape;
    return *this;
}

PageSetup& PageSetup::margins(double all)
{
    return margins(all, all, all, all);
}

PageSetup& PageSetup::margins(double left, double top, double right, double bottom)
{
    leftMargin = left;
    topMargin = top;
    rightMargin = right;
    bottomMargin = bottom;
    return *this;
}

// Starts from the upright size, so customSize must be given upright too. A4 in landscape gives 297
// x 210, which leaves a printable width of 277 with the default margins.
QSizeF PageSetup::size() const
{
    QSizeF portrait;
    switch (paper) {
    case Paper::A4:
        portrait = {210, 297};
        break;
    case Paper::Letter:
        portrait = {215.9, 279.4};
        break;
    case Paper::Legal:
        portrait = {215.9, 355.6};
        break;
    case Paper::Custom:
        portrait = customSize;
        break;
    }
    return orientation == Orientation::Landscape ? portrait.transposed() : portrait;
}

// The other element methods end up here. Adding an element also makes isDefined() true, so a band
// of height 0 counts as defined from then on.
Element& Band::add(ElementKind kind, const QRectF& r)
{
    Element& e = elements.emplace_back();
    e.kind = kind;
    e.rect = r;
    return e;
}

Element& Band::label(const QString& text, const QRectF& r)
{
    Element& e = add(ElementKind::Label, r);
    e.text = text;
    return e;
}

Element& Band::field(const QString& field, const QRectF& r)
{
    Element& e = add(ElementKind::Field, r);
    e.field = field;
    return e;
}

Element& Band::calc(const QString& expression, const QRectF& r)
{
    Element& e = add(ElementKind::Calc, r);
    e.expression = expression;
    return e;
}

// Text starts at the top so that added lines run downwards as the band grows; grow() turns on
// wrapping as well as stretching.
Element& Band::memo(const QString& text, const QRectF& r)
{
    Element& e = add(ElementKind::Memo, r);
    e.text = text;
    e.valign = VAlign::Top;
    return e.grow();
}

Element& Band::memoField(const QString& field, const QRectF& r)
{
    Element& e = memo({}, r);
    e.field = field;
    return e;
}

Element& Band::variable(SystemVariable v, const QRectF& r)
{
    Element& e = add(ElementKind::Variable, r);
    e.variable = v;
    return e;
}

Element& Band::pageNofM(const QRectF& r, const QString& text)
{
    Element& e = variable(SystemVariable::PageNofM, r);
    e.text = text;
    return e;
}

// The band's group is copied now, so it must be set before totals are added. It is empty outside
// group bands, which makes the total cover the whole report.
Element& Band::aggregate(Aggregate f, const QString& field, const QRectF& r)
{
    Element& e = add(ElementKind::Total, r);
    e.total.function = f;
    e.total.field = field;
    e.total.resetGroup = group;
    return e;
}

// Goes through aggregate() with no field so that the band's group is taken over, then names the
// expression to add up.
Element& Band::sumOf(const QString& expression, const QRectF& r)
{
    Element& e = aggregate(Aggregate::Sum, {}, r);
    e.total.expression = expression;
    return e;
}

// Only the name is stored: unlike aggregate(), this does not copy the band's group, since the
// named total has a resetGroup of its own.
Element& Band::total(const QString& name, const QRectF& r)
{
    Element& e = add(ElementKind::Total, r);
    e.total.name = name;
    return e;
}

Element& Band::line(double x1, double y1, double x2, double y2)
{
    // The two points are kept in the order given, so width or height may be negative: (0, 5) to
    // (10, 0) has height -5. Normalizing the rectangle would flip such a diagonal.
    return add(ElementKind::Line, QRectF(QPointF(x1, y1), QPointF(x2, y2)));
}

Element& Band::box(const QRectF& r, ShapeKind shape)
{
    Element& e = add(ElementKind::Shape, r);
    e.shape = shape;
    return e;
}

Element& Band::image(const QByteArray& bytes, const QRectF& r)
{
    Element& e = add(ElementKind::Image, r);
    e.imageData = bytes;
    return e;
}

Element& Band::imageField(const QString& field, const QRectF& r)
{
    Element& e = add(ElementKind::Image, r);
    e.field = field;
    return e;
}

Element& Band::subReport(std::shared_ptr<Report> child, const QRectF& r, const QString& source)
{
    Element& e = add(ElementKind::SubReport, r);
    e.child = std::move(child);
    e.source = source;
    return e;
}

// A negative height, the default, leaves the current one alone, so headerBand() after
// headerBand(8) still has 8, while an explicit 0 is stored.
Band& Group::headerBand(double height)
{
    if (height >= 0)
        header.height = height;
    return header;
}

Band& Group::footerBand(double height)
{
    if (height >= 0)
        footer.height = height;
    return footer;
}

// A Band starts out as Detail, so each fixed band needs its real kind here; group bands get theirs
// in group().
Report::Report()
{
    m_title.kind = BandKind::Title;
    m_pageHeader.kind = BandKind::PageHeader;
    m_columnHeader.kind = BandKind::ColumnHeader;
    m_detail.kind = BandKind::Detail;
    m_summary.kind = BandKind::Summary;
    m_pageFooter.kind = BandKind::PageFooter;
}

Band& Report::sized(Band& band, double height)
{
    if (height >= 0)
        band.height = height;
    return band;
}

// Names match in any letter case, and a group found this way is returned unchanged, with the field
// argument ignored: after group("Cliente"), group("CLIENTE", "Codigo") still breaks on "Cliente".
Group& Report::group(const QString& name, const QString& field)
{
    for (Group& g : groups) {
        if (g.name.compare(name, Qt::CaseInsensitive) == 0)
            return g;
    }
    Group& g = groups.emplace_back();
    g.name = name;
    g.field = field.isEmpty() ? name : field;
    g.header.kind = BandKind::GroupHeader;
    g.footer.kind = BandKind::GroupFooter;
    // Band::aggregate() reads this name to limit totals to the group.
    g.header.group = name;
    g.footer.group = name;
    return g;
}

const Group* Report::findGroup(const QString& name) const
{
    for (const Group& g : groups) {
        if (g.name.compare(name, Qt::CaseInsensitive) == 0)
            return &g;
    }
    return nullptr;
}

// The reference points into a vector, so it holds only until the next total is added, unlike those
// to groups and elements. Names are not checked for duplicates.
TotalSpec& Report::addTotal(const QString& name, Aggregate function, const QString& field,
                            const QString& resetGroup)
{
    TotalSpec& t = totals.emplace_back();
    t.name = name;
    t.function = function;
    t.field = field;
    t.resetGroup = resetGroup;
    return t;
}

Report& Report::columns(std::initializer_list<Column> cols, double headerHeight, double rowHeight)
{
    Band& header = columnHeader();
    Band& row = detail();
    // Heights only grow, so a taller band set earlier keeps its height.
    header.height = std::max(header.height, headerHeight);
    row.height = std::max(row.height, rowHeight);
    m_columnRowHeight = rowHeight;
    double x = 0;
    for (const Column& c : cols) {
        // An alignment given by the column wins over the one derived from its mask; caption and
        // values share the result.
        const HAlign align = c.align.value_or(isNumberMask(c.mask) ? HAlign::Right : HAlign::Left);
        Element& caption = header.label(c.caption, {x, 0, c.width, headerHeight});
        caption.font = columnHeaderFont;
        caption.align = align;
        // The expression wins when a column has both an expression and a field.
        const bool calculated = !c.expression.isEmpty();
        Element& value = calculated ? row.calc(c.expression, {x, 0, c.width, rowHeight})
                                    : row.field(c.field, {x, 0, c.width, rowHeight});
        value.font = detailFont;
        value.align = align;
        value.mask = c.mask;
        // The upper-case key lets columnTotals() find the column in any letter case. A field
        // listed twice keeps its last place.
        m_columnPlaces.insert((calculated ? c.expression : c.field).toUpper(),
                              {x, c.width, c.mask, align, calculated});
        x += c.width + kColumnGap;
    }
    // x has moved one gap past the last column, so the gap is taken off: widths 20 and 30 end the
    // rule at 51.5. Without columns the result would be -1.5, hence the lower limit of 0.
    header.hline(headerHeight - 0.3, 0, std::max(0.0, x - kColumnGap)).outline(0.3);
    return *this;
}

Report& Report::columnTotals(Band& band, const QStringList& fields, const QString& caption)
{
    const double height = m_columnRowHeight + 1;
    band.height = std::max(band.height, height);
    // -1 means no total placed yet, since 0 is the valid position of the first column.
    double first = -1;
    double right = 0;
    for (const QString& f : fields) {
        const auto it = m_columnPlaces.constFind(f.toUpper());
        if (it == m_columnPlaces.constEnd())
            throw ReportError(QStringLiteral("A coluna \"%1\" não faz parte da listagem.").arg(f));
        // Both calls go through aggregate(), so in a group band the totals cover that group.
        // Place, alignment and mask come from the column, which keeps the figures lined up under
        // its values.
        Element& e = it->calculated ? band.sumOf(f, {it->x, 0, it->width, height})
                                    : band.sum(f, {it->x, 0, it->width, height});
        e.font = detailFont;
        e.font.bold = true;
        e.align = it->align;
        e.mask = it->mask;
        first = first < 0 ? it->x : std::min(first, it->x);
        right = std::max(right, it->x + it->width);
    }
    // The caption needs room to the left of the first total: starting at 21.5 leaves it 20 mm,
    // while a total in the first column leaves none and the caption is dropped.
    if (!caption.isEmpty() && first > 0) {
        Element& e = band.label(caption, {0, 0, first - kColumnGap, height});
        e.font = detailFont;
        e.font.bold = true;
    }
    // Unlike the caption, the rule is also drawn when the first total stands at 0. It runs
    // unbroken from the leftmost to the rightmost total, across columns without one.
    if (first >= 0)
        band.hline(0.2, first, right).outline(0.2);
    return *this;
}

// Unknown names give null, and letter case matters here, unlike in findGroup(). The pointer leads
// into the hash, so it should not be kept across later definitions; condition() and adjuster()
// work the same way.
const Expression* Report::expression(const QString& name) const
{
    const auto it = m_expressions.constFind(name);
    return it == m_expressions.constEnd() ? nullptr : &*it;
}

const Condition* Report::condition(const QString& name) const
{
    const auto it = m_conditions.constFind(name);
    return it == m_conditions.constEnd() ? nullptr : &*it;
}

const Adjuster* Report::adjuster(const QString& name) const
{
    const auto it = m_adjusters.constFind(name);
    return it == m_adjusters.constEnd() ? nullptr : &*it;
}

// The report keeps its share of the ownership; callers get a plain pointer, null for an unknown
// name.
DataSource* Report::source(const QString& name) const
{
    const auto it = m_sources.constFind(name);
    return it == m_sources.constEnd() ? nullptr : it->get();
}

// Going through the XML carries over only what the layout describes. Expressions, conditions and
// adjusters it names must be defined on this report as well.
void Report::copyLayoutFrom(const Report& other)
{
    loadLayout(other.toXml());
}

} // namespace velta::report
