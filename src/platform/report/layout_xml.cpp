// The project's own XML description of a report layout: what the stored
// layout table and layout files keep. Lengths in millimetres.
//
// <report version="1" name="...">
//   <page paper="A4" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
//   <total name="DEB" function="sum" field="DEBIT" reset="CONTA"/>
//   <pageHeader height="20"> <label x="0" y="0" width="50" height="5" text="..."/> ...
//   </pageHeader> <group name="CONTA" field="BALCO" newPage="true">
//     <header height="6">...</header> <footer height="6">...</footer>
//   </group>
//   <detail height="5">...</detail>
// </report>
#include "platform/report/report.h"
#include "platform/report/report_error.h"

#include <cmath>
#include <pugixml.hpp>
#include <QSet>
#include <QStringDecoder>
#include <sstream>

namespace velta::report {

namespace {

// Written on each <report>, nested ones included, and compared as exact text in LayoutXml::read. A
// layout carrying another number, or none, is refused, so changing this string shuts out the
// layouts already stored.
const char* const kVersion = "1";

// Pairs the spelling used in the XML with an enum value cast to int, so one lookup in each
// direction serves all the tables below. The spellings are part of the stored format:
// Reader::choice refuses a word it can't find, so renaming an entry makes existing layouts
// unreadable.
struct Name
{
    const char* xml;
    int value;
};

const Name kPapers[] = {{"A4", int(Paper::A4)},
                        {"Letter", int(Paper::Letter)},
                        {"Legal", int(Paper::Legal)},
                        {"custom", int(Paper::Custom)}};
const Name kOrientations[] = {{"portrait", int(Orientation::Portrait)},
                              {"landscape", int(Orientation::Landscape)}};
const Name kHAligns[] = {
    {"left", int(HAlign::Left)}, {"center", int(HAlign::Center)}, {"right", int(HAlign::Right)}};
const Name kVAligns[] = {
    {"top", int(VAlign::Top)}, {"middle", int(VAlign::Middle)}, {"bottom", int(VAlign::Bottom)}};
const Name kVariables[] = {{"pageNumber", int(SystemVariable::PageNumber)},
                           {"pageCount", int(SystemVariable::PageCount)},
                           {"pageNofM", int(SystemVariable::PageNofM)},
                           {"printDate", int(SystemVariable::PrintDate)},
                           {"printTime", int(SystemVariable::PrintTime)},
                           {"printDateTime", int(SystemVariable::PrintDateTime)},
                           {"recordNumber", int(SystemVariable::RecordNumber)}};
const Name kShapes[] = {{"rectangle", int(ShapeKind::Rectangle)},
                        {"rounded", int(ShapeKind::RoundedRectangle)},
                        {"ellipse", int(ShapeKind::Ellipse)}};
const Name kAggregates[] = {{"sum", int(Aggregate::Sum)},
                            {"count", int(Aggregate::Count)},
                            {"min", int(Aggregate::Min)},
                            {"max", int(Aggregate::Max)}};
const Name kPenStyles[] = {{"solid", int(Qt::SolidLine)},
                           {"dash", int(Qt::DashLine)},
                           {"dot", int(Qt::DotLine)},
                           {"none", int(Qt::NoPen)}};
// These are tag names, not attribute values: writeElement names the node from this table and
// readElement picks the kind by the same spelling.
const Name kElements[] = {
    {"label", int(ElementKind::Label)}, {"field", int(ElementKind::Field)},
    {"calc", int(ElementKind::Calc)},   {"variable", int(ElementKind::Variable)},
    {"total", int(ElementKind::Total)}, {"memo", int(ElementKind::Memo)},
    {"line", int(ElementKind::Line)},   {"shape", int(ElementKind::Shape)},
    {"image", int(ElementKind::Image)}, {"subreport", int(ElementKind::SubReport)}};

// A value missing from the table yields the first entry, so the output holds a word the reader
// knows. A pen style of Qt::DashDotLine, for example, is written as "solid". The first entry of a
// table therefore doubles as its fallback.
template <size_t N> const char* nameOf(const Name (&names)[N], int value)
{
    for (const Name& n : names) {
        if (n.value == value)
            return n.xml;
    }
    return names[0].xml;
}

// Unlike QString::fromUtf8, keeps a U+FEFF at the start of a text.
QString fromUtf8(const char* s)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder(s);
}

// Sub-reports inside sub-reports: far more levels than any report prints,
// and few enough that reading, printing and saving a layout never run out
// of stack.
constexpr int kMaxNesting = 16;

// ---------------------------------------------------------------- writing

class Writer
{
public:
    // Holds a light handle to a node of the document tree, so what is written lands there at once.
    // Attributes are appended, not replaced: each name must be written once per node.
    explicit Writer(pugi::xml_node node) : m_node(node) {}

    // An empty text leaves no attribute, which Reader::text turns back into an empty text as long
    // as its caller gives no other fallback.
    void text(const char* name, const QString& value)
    {
        if (!value.isEmpty())
            m_node.append_attribute(name).set_value(value.toUtf8().constData());
    }
    // Ten significant digits with a decimal point whatever the user's locale: 12.5 gives "12.5",
    // one third gives "0.3333333333". Reader::number parses the same notation.
    void number(const char* name, double value)
    {
        m_node.append_attribute(name).set_value(
            QString::number(value, 'g', 10).toUtf8().constData());
    }
    // The usual value must be the one the reader falls back to, since an omitted attribute comes
    // back as that fallback. The same holds for flag, color and choice.
    void numberIf(const char* name, double value, double usual)
    {
        if (value != usual)
            number(name, value);
    }
    void flag(const char* name, bool value, bool usual)
    {
        if (value != usual)
            m_node.append_attribute(name).set_value(value ? "true" : "false");
    }
    // An invalid colour means no colour and becomes "none" when the usual one is a real colour;
    // leaving it out would bring the usual colour back on reading. Opaque colours take the form
    // #rrggbb, others #aarrggbb, so black with alpha 128 is "#80000000".
    void color(const char* name, const QColor& c, const QColor& usual)
    {
        if (c == usual)
            return;
        const QString s = !c.isValid()       ? QStringLiteral("none")
                          : c.alpha() == 255 ? c.name(QColor::HexRgb)
                                             : c.name(QColor::HexArgb);
        text(name, s);
    }
    // Callers pass -1 as the usual value to have the attribute written for the default choice too.
    template <size_t N> void choice(const char* name, const Name (&names)[N], int value, int usual)
    {
        if (value != usual)
            m_node.append_attribute(name).set_value(nameOf(names, value));
    }

private:
    pugi::xml_node m_node;
};

// Declared early because elements and reports contain each other: writeElement calls this for a
// sub-report, and this goes through LayoutXml::write and writeBand back to writeElement.
void writeReport(pugi::xml_node node, const Report& r);

// Counterpart of readElement. The two must agree on attribute names, on which kinds carry them and
// on the defaults left out, because the reader rejects attributes it didn't ask for and fills in
// missing ones by itself.
void writeElement(pugi::xml_node band, const Element& e)
{
    pugi::xml_node node = band.append_child(nameOf(kElements, int(e.kind)));
    Writer w(node);
    // Source of the defaults for colours, pen width and radius. readElement starts from an equally
    // fresh Element, so a value omitted here returns unchanged even if the defaults in the struct
    // are edited, though layouts stored earlier would then take the new default.
    const Element usual;
    w.text("name", e.name);
    w.number("x", e.rect.x());
    w.number("y", e.rect.y());
    w.number("width", e.rect.width());
    w.number("height", e.rect.height());
    // readElement repeats this test. A new kind without text has to be excluded in both places, or
    // its font attributes would be written and then refused as unknown.
    const bool textual = e.kind != ElementKind::Line && e.kind != ElementKind::Shape &&
                         e.kind != ElementKind::Image && e.kind != ElementKind::SubReport;
    if (textual) {
        // Written even when empty, so that it reads back as it was.
        node.append_attribute("font").set_value(e.font.family.toUtf8().constData());
        w.number("size", e.font.size);
        w.flag("bold", e.font.bold, false);
        w.flag("italic", e.font.italic, false);
        w.flag("underline", e.font.underline, false);
        w.color("color", e.color, usual.color);
        w.color("background", e.background, usual.background);
        w.choice("align", kHAligns, int(e.align), int(HAlign::Left));
        // The default depends on the kind: a memo is top-aligned, wraps and stretches, other texts
        // are centred vertically and do neither. A memo that doesn't wrap gets wrap="false", while
        // a label that doesn't wrap gets no attribute.
        w.choice("valign", kVAligns, int(e.valign),
                 int(e.kind == ElementKind::Memo ? VAlign::Top : VAlign::Middle));
        w.flag("wrap", e.wordWrap, e.kind == ElementKind::Memo);
        w.flag("stretch", e.stretch, e.kind == ElementKind::Memo);
        w.text("mask", e.mask);
    }
    w.flag("visible", e.visible, true);
    w.text("visibleIf", e.visibleIf);
    w.text("beforePrint", e.beforePrint);
    switch (e.kind) {
    case ElementKind::Label:
        w.text("text", e.text);
        break;
    case ElementKind::Field:
        w.text("field", e.field);
        break;
    case ElementKind::Calc:
        w.text("expression", e.expression);
        break;
    case ElementKind::Variable:
        w.choice("kind", kVariables, int(e.variable), -1);
        w.text("text", e.text);
        break;
    // A total with a name is stored as a bare "ref". Without one, its whole definition is stored
    // in the element itself. After a round trip the named form has function Sum and empty field,
    // expression and reset, whatever it held before.
    case ElementKind::Total:
        w.text("ref", e.total.name);
        if (e.total.name.isEmpty()) {
            w.choice("function", kAggregates, int(e.total.function), -1);
            w.text("field", e.total.field);
            w.text("expression", e.total.expression);
            w.text("reset", e.total.resetGroup);
        }
        break;
    case ElementKind::Memo:
        w.text("text", e.text);
        w.text("field", e.field);
        break;
    case ElementKind::Line:
    case ElementKind::Shape:
        w.numberIf("penWidth", e.pen.width, usual.pen.width);
        w.color("penColor", e.pen.color, usual.pen.color);
        w.choice("penStyle", kPenStyles, int(e.pen.style), int(Qt::SolidLine));
        if (e.kind == ElementKind::Shape) {
            w.choice("shape", kShapes, int(e.shape), int(ShapeKind::Rectangle));
            w.numberIf("radius", e.radius, usual.radius);
            w.color("brush", e.brush, usual.brush);
        }
        break;
    case ElementKind::Image:
        w.text("field", e.field);
        w.flag("keepAspect", e.keepAspect, true);
        // The picture travels as base64 in the element's own text, which is why readElement
        // exempts images from checkNoText.
        if (!e.imageData.isEmpty())
            node.text().set(e.imageData.toBase64().constData());
        break;
    case ElementKind::SubReport:
        w.text("source", e.source);
        // Reader::list splits at ';' again, so the field names themselves must be free of that
        // character.
        w.text("masterFields", e.masterFields.join(QLatin1Char(';')));
        w.text("detailFields", e.detailFields.join(QLatin1Char(';')));
        // The nested report is written in full, with its own version, page and bands. Reading
        // demands this <report>, so a sub-report needs its child set for the output to load again.
        if (e.child)
            writeReport(node.append_child("report"), *e.child);
        break;
    }
}

// A skipped band has no tag at all, and on loading it keeps the state it has in a fresh Report. A
// band that is written always carries its height, even 0.
void writeBand(pugi::xml_node parent, const char* tag, const Band& band)
{
    if (!band.isDefined() && band.visibleIf.isEmpty() && !band.shade.isValid())
        return;
    pugi::xml_node node = parent.append_child(tag);
    Writer w(node);
    w.number("height", band.height);
    w.text("visibleIf", band.visibleIf);
    w.color("shade", band.shade, QColor());
    w.text("shadeIf", band.shadeIf);
    w.flag("newPage", band.newPageBefore, false);
    for (const Element& e : band.elements)
        writeElement(node, e);
}

// The name has to be non-empty for the total to load again, as readTotal refuses one without it.
void writeTotal(pugi::xml_node parent, const TotalSpec& t)
{
    Writer w(parent.append_child("total"));
    w.text("name", t.name);
    w.choice("function", kAggregates, int(t.function), -1);
    w.text("field", t.field);
    w.text("expression", t.expression);
    w.text("reset", t.resetGroup);
}

} // namespace

// Reads and writes the private bands of a report.
class LayoutXml
{
public:
    // Both are static and recurse through the sub-reports. read adds groups and totals to what r
    // already holds and refuses a group name it finds there, so callers pass a newly made Report.
    static void write(pugi::xml_node node, const Report& r);
    // depth: how many sub-reports enclose this one.
    static void read(pugi::xml_node node, Report& r, const QByteArray& src, int depth);
};

namespace {

void writeReport(pugi::xml_node node, const Report& r)
{
    LayoutXml::write(node, r);
}

// ---------------------------------------------------------------- reading

class Reader
{
public:
    // Keeps a reference to the source bytes, which must outlive the reader. They serve to turn
    // node offsets into line numbers for messages. The usual course is to ask for the attributes
    // by name and then call done().
    Reader(pugi::xml_node node, const QByteArray& source) : m_node(node), m_source(source) {}

    // The fallback stands in for a missing attribute, not an empty one: font="" gives an empty
    // family, while no font attribute gives the default family.
    QString text(const char* name, const QString& fallback = {})
    {
        const pugi::xml_attribute a = take(name);
        return a ? fromUtf8(a.value()) : fallback;
    }
    double number(const char* name, double fallback = 0)
    {
        const pugi::xml_attribute a = take(name);
        if (!a)
            return fallback;
        bool ok = false;
        const double v = QString::fromUtf8(a.value()).toDouble(&ok);
        if (!ok || !std::isfinite(v))
            fail(name, a.value());
        return v;
    }
    // The match is exact: "True" or "yes" raises an error instead of counting as false. The return
    // after fail is never reached.
    bool flag(const char* name, bool fallback)
    {
        const pugi::xml_attribute a = take(name);
        if (!a)
            return fallback;
        const QString v = fromUtf8(a.value());
        if (v == QLatin1String("true") || v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("false") || v == QLatin1String("0"))
            return false;
        fail(name, a.value());
        return fallback;
    }
    // "none" has to be handled before the QColor is built, since it would make an invalid colour
    // and be reported as an error. Besides the # forms, colour names known to Qt such as "red" are
    // accepted.
    QColor color(const char* name, const QColor& fallback)
    {
        const pugi::xml_attribute a = take(name);
        if (!a)
            return fallback;
        const QString v = fromUtf8(a.value());
        if (v == QLatin1String("none"))
            return {};
        const QColor c(v);
        if (!c.isValid())
            fail(name, a.value());
        return c;
    }
    // Compares case-sensitively, so paper="a4" is an error and not A4.
    template <size_t N> int choice(const char* name, const Name (&names)[N], int fallback)
    {
        const pugi::xml_attribute a = take(name);
        if (!a)
            return fallback;
        for (const Name& n : names) {
            if (qstrcmp(n.xml, a.value()) == 0)
                return n.value;
        }
        fail(name, a.value());
        return fallback;
    }
    // Splitting an empty text would give a list with one empty entry. Returning an empty list
    // keeps the count at 0, which the comparison of master and detail fields relies on.
    QStringList list(const char* name)
    {
        const QString v = text(name);
        return v.isEmpty() ? QStringList() : v.split(QLatin1Char(';'));
    }

    // Throws and so abandons the whole load. Callers also use it for values that parse well but
    // break a rule, such as a font size of 0. The line reported is where the element starts, even
    // if the attribute stands further down.
    [[noreturn]] void fail(const char* attribute, const char* value) const
    {
        throw ReportError(
            QStringLiteral("Valor inválido \"%1\" no atributo \"%2\" do elemento <%3> "
                           "do layout (linha %4).")
                .arg(fromUtf8(value), fromUtf8(attribute), fromUtf8(m_node.name()))
                .arg(line()));
    }
    int line() const { return lineOf(m_source, m_node.offset_debug()); }

    static int lineOf(const QByteArray& source, ptrdiff_t offset)
    {
        if (offset < 0)
            return 0;
        return 1 + static_cast<int>(source.left(static_cast<qsizetype>(offset)).count('\n'));
    }

private:
    // Records the name even when the attribute is absent, so that done() knows which names are
    // legal here. Read attributes through this and not from the node directly, or they will be
    // reported as unknown.
    pugi::xml_attribute take(const char* name)
    {
        m_read.insert(QByteArray(name));
        return m_node.attribute(name);
    }

public:
    // Every attribute must have been asked for: an unknown one is an error.
    void done() const
    {
        // Call it after the last attribute has been read. Since names are recorded as they are
        // asked for, an attribute valid for another kind is refused too: "mask" on a <line> ends
        // here.
        for (const pugi::xml_attribute& a : m_node.attributes()) {
            if (!m_read.contains(QByteArray(a.name())))
                throw ReportError(
                    QStringLiteral(
                        "O elemento <%1> do layout tem um atributo desconhecido \"%2\" (linha %3).")
                        .arg(fromUtf8(m_node.name()), fromUtf8(a.name()))
                        .arg(line()));
        }
    }

private:
    pugi::xml_node m_node;
    const QByteArray& m_source;
    QSet<QByteArray> m_read;
};

// Never returns, so callers go on without a further test, as readElement does when it casts the
// kind it found.
[[noreturn]] void unknownElement(pugi::xml_node node, const QByteArray& source)
{
    throw ReportError(
        QStringLiteral("O layout do relatório contém um elemento desconhecido <%1> (linha %2).")
            .arg(fromUtf8(node.name()))
            .arg(Reader::lineOf(source, node.offset_debug())));
}

// Only elements are allowed inside a layout's nodes, apart from blanks.
void checkNoText(pugi::xml_node node, const QByteArray& source)
{
    // Looks at direct children only, since each nested element is checked by its own reader. The
    // line given is that of the stray text, not of the element around it.
    for (pugi::xml_node c : node.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            if (!QString::fromUtf8(c.value()).trimmed().isEmpty())
                throw ReportError(
                    QStringLiteral(
                        "O elemento <%1> do layout contém texto fora de lugar (linha %2).")
                        .arg(fromUtf8(node.name()))
                        .arg(Reader::lineOf(source, c.offset_debug())));
        }
    }
}

// Closes the recursion of reading: readElement, readChild, LayoutXml::read, readBand and
// readElement again, one level deeper.
std::shared_ptr<Report> readChild(pugi::xml_node node, const QByteArray& src, int depth);

// Appends one element to the band and throws on the first thing it can't accept. The half-filled
// element then stays behind in a Report that the caller discards.
void readElement(pugi::xml_node node, Band& band, const QByteArray& src, int depth)
{
    int kind = -1;
    for (const Name& n : kElements) {
        if (qstrcmp(n.xml, node.name()) == 0)
            kind = n.value;
    }
    if (kind < 0)
        unknownElement(node, src);
    // The reference stays valid to the end of the method, because nothing else is added to this
    // band meanwhile: the elements of a nested report go into the bands of that report.
    Element& e = band.elements.emplace_back();
    e.kind = ElementKind(kind);
    Reader r(node, src);
    e.name = r.text("name");
    // Values are looked up by name, so the order in which the four arguments are evaluated doesn't
    // matter. A missing one is 0, and negative ones are accepted.
    e.rect = QRectF(r.number("x"), r.number("y"), r.number("width"), r.number("height"));
    const bool textual = e.kind != ElementKind::Line && e.kind != ElementKind::Shape &&
                         e.kind != ElementKind::Image && e.kind != ElementKind::SubReport;
    const bool memo = e.kind == ElementKind::Memo;
    if (textual) {
        e.font.family = r.text("font", e.font.family);
        e.font.size = r.number("size", e.font.size);
        // Tested after the fallback is applied, so a missing size takes the default while "0" or
        // "-8" is refused.
        if (e.font.size <= 0)
            r.fail("size", node.attribute("size").value());
        e.font.bold = r.flag("bold", false);
        e.font.italic = r.flag("italic", false);
        e.font.underline = r.flag("underline", false);
        e.color = r.color("color", e.color);
        e.background = r.color("background", e.background);
        e.align = HAlign(r.choice("align", kHAligns, int(HAlign::Left)));
        e.valign = VAlign(r.choice("valign", kVAligns, int(memo ? VAlign::Top : VAlign::Middle)));
        e.wordWrap = r.flag("wrap", memo);
        e.stretch = r.flag("stretch", memo);
        e.mask = r.text("mask");
    }
    e.visible = r.flag("visible", true);
    e.visibleIf = r.text("visibleIf");
    e.beforePrint = r.text("beforePrint");
    switch (e.kind) {
    case ElementKind::Label:
        e.text = r.text("text");
        break;
    case ElementKind::Field:
        e.field = r.text("field");
        break;
    case ElementKind::Calc:
        e.expression = r.text("expression");
        break;
    case ElementKind::Variable:
        e.variable = SystemVariable(r.choice("kind", kVariables, int(SystemVariable::PageNumber)));
        e.text = r.text("text");
        break;
    // All five attributes are asked for with or without a "ref", so that done() accepts both forms
    // writeElement produces.
    case ElementKind::Total:
        e.total.name = r.text("ref");
        e.total.function = Aggregate(r.choice("function", kAggregates, int(Aggregate::Sum)));
        e.total.field = r.text("field");
        e.total.expression = r.text("expression");
        e.total.resetGroup = r.text("reset");
        break;
    case ElementKind::Memo:
        e.text = r.text("text");
        e.field = r.text("field");
        break;
    case ElementKind::Line:
    case ElementKind::Shape:
        e.pen.width = r.number("penWidth", e.pen.width);
        e.pen.color = r.color("penColor", e.pen.color);
        e.pen.style = Qt::PenStyle(r.choice("penStyle", kPenStyles, int(Qt::SolidLine)));
        if (e.kind == ElementKind::Shape) {
            e.shape = ShapeKind(r.choice("shape", kShapes, int(ShapeKind::Rectangle)));
            e.radius = r.number("radius", e.radius);
            e.brush = r.color("brush", e.brush);
        }
        break;
    case ElementKind::Image:
        e.field = r.text("field");
        e.keepAspect = r.flag("keepAspect", true);
        break;
    case ElementKind::SubReport:
        e.source = r.text("source");
        e.masterFields = r.list("masterFields");
        e.detailFields = r.list("detailFields");
        // The two lists pair up by position, so they need equal lengths: "A;B" against "X" is
        // refused, and both left out is fine.
        if (e.masterFields.size() != e.detailFields.size())
            r.fail("detailFields", node.attribute("detailFields").value());
        break;
    }
    r.done();
    // Runs after the attributes because only a sub-report may have a child element, and just one.
    // A second <report> finds the child already set and is treated as unknown.
    for (pugi::xml_node c : node.children()) {
        if (c.type() != pugi::node_element)
            continue;
        if (e.kind == ElementKind::SubReport && qstrcmp(c.name(), "report") == 0 && !e.child)
            e.child = readChild(c, src, depth + 1);
        else
            unknownElement(c, src);
    }
    // Blanks and line breaks around the data are trimmed, but a foreign character inside it aborts
    // the decoding and the load. No text at all decodes to empty data, as for a picture that comes
    // from a field.
    if (e.kind == ElementKind::Image) {
        const QByteArray data = QByteArray(node.text().get()).trimmed();
        const auto decoded =
            QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw ReportError(
                QStringLiteral("A imagem do elemento <image> do layout está danificada (linha %1).")
                    .arg(r.line()));
        e.imageData = *decoded;
    } else {
        checkNoText(node, src);
    }
    if (e.kind == ElementKind::SubReport && !e.child)
        throw ReportError(
            QStringLiteral("O sub-relatório do layout não tem o seu <report> (linha %1).")
                .arg(r.line()));
}

// Sets each attribute and empties the element list first, so if the same band tag occurs twice the
// later one replaces the earlier instead of adding to it.
void readBand(pugi::xml_node node, Band& band, const QByteArray& src, int depth)
{
    {
        Reader r(node, src);
        band.height = r.number("height");
        if (band.height < 0)
            r.fail("height", node.attribute("height").value());
        band.visibleIf = r.text("visibleIf");
        band.shade = r.color("shade", QColor());
        band.shadeIf = r.text("shadeIf");
        band.newPageBefore = r.flag("newPage", false);
        r.done();
    }
    band.elements.clear();
    checkNoText(node, src);
    for (pugi::xml_node c : node.children()) {
        if (c.type() == pugi::node_element)
            readElement(c, band, src, depth);
    }
}

// The total is added before its name is checked, which does no harm since the error discards the
// report being filled. toXml puts totals ahead of the groups, so the group named in "reset" is
// usually not loaded yet at this point.
void readTotal(pugi::xml_node node, Report& report, const QByteArray& src)
{
    Reader r(node, src);
    TotalSpec& t = report.addTotal(
        r.text("name"), Aggregate(r.choice("function", kAggregates, int(Aggregate::Sum))),
        r.text("field"), r.text("reset"));
    t.expression = r.text("expression");
    r.done();
    if (t.name.isEmpty())
        r.fail("name", "");
}

// Group names must be non-empty and unique within their own report; a sub-report may use the same
// name again, as it is a separate Report.
void readGroup(pugi::xml_node node, Report& report, const QByteArray& src, int depth)
{
    Group* g = nullptr;
    {
        Reader r(node, src);
        const QString name = r.text("name");
        if (name.isEmpty() || report.findGroup(name))
            r.fail("name", node.attribute("name").value());
        // The field defaults to the group's name, matching LayoutXml::write, which leaves the
        // field out when both are equal. The pointer outlives this block and remains good while
        // the bands are read, as no group is added to this report in between.
        g = &report.group(name, r.text("field", name));
        g->expression = r.text("expression");
        // A group works by expression or by field. One with an expression and no field is stored
        // without "field", so the line above has just filled in the name; clearing it restores the
        // empty field.
        if (!g->expression.isEmpty())
            g->field.clear();
        g->newPage = r.flag("newPage", false);
        g->keepTogether = r.flag("keepTogether", false);
        g->reprintHeader = r.flag("reprintHeader", false);
        r.done();
    }
    checkNoText(node, src);
    for (pugi::xml_node c : node.children()) {
        if (c.type() != pugi::node_element)
            continue;
        if (qstrcmp(c.name(), "header") == 0)
            readBand(c, g->header, src, depth);
        else if (qstrcmp(c.name(), "footer") == 0)
            readBand(c, g->footer, src, depth);
        else
            unknownElement(c, src);
    }
}

void readPage(pugi::xml_node node, PageSetup& page, const QByteArray& src)
{
    Reader r(node, src);
    page.paper = Paper(r.choice("paper", kPapers, int(Paper::A4)));
    page.orientation =
        Orientation(r.choice("orientation", kOrientations, int(Orientation::Portrait)));
    // Asked for whatever the paper, so that a size given along with A4 isn't refused as unknown.
    // Missing sides give 0 by 0, which is empty and thus an error for custom paper.
    page.customSize = QSizeF(r.number("width"), r.number("height"));
    page.leftMargin = r.number("left", 10);
    page.topMargin = r.number("top", 10);
    page.rightMargin = r.number("right", 10);
    page.bottomMargin = r.number("bottom", 10);
    r.done();
    if (page.paper == Paper::Custom && page.customSize.isEmpty())
        r.fail("width", node.attribute("width").value());
    // Comes last because the printable width is worked out from the page settings read above.
    // Margins that leave no width to print on are refused here instead of failing during printing.
    if (page.printableWidth() <= 0)
        r.fail("left", node.attribute("left").value());
}

// The outermost report has depth 0 and its sub-reports 1, so 16 levels are read and a seventeenth
// is refused. The test comes before the descent, which bounds the recursion whatever the input
// holds.
std::shared_ptr<Report> readChild(pugi::xml_node node, const QByteArray& src, int depth)
{
    if (depth > kMaxNesting)
        throw ReportError(
            QStringLiteral("O layout do relatório tem sub-relatórios dentro de sub-relatórios em "
                           "mais de %1 níveis (linha %2).")
                .arg(kMaxNesting)
                .arg(Reader::lineOf(src, node.offset_debug())));
    auto child = std::make_shared<Report>();
    LayoutXml::read(node, *child, src, depth);
    return child;
}

} // namespace

// Fixes the order of the output, though read accepts the children in any order. A band added to
// Report has to be listed both here and in the table in read, or it is lost on saving or refused
// on loading.
void LayoutXml::write(pugi::xml_node node, const Report& r)
{
    Writer w(node);
    node.append_attribute("version").set_value(kVersion);
    w.text("name", r.name);
    pugi::xml_node page = node.append_child("page");
    Writer p(page);
    p.choice("paper", kPapers, int(r.page.paper), -1);
    p.choice("orientation", kOrientations, int(r.page.orientation), -1);
    // For the standard papers the custom size is dropped, and it reads back as 0 by 0.
    if (r.page.paper == Paper::Custom) {
        p.number("width", r.page.customSize.width());
        p.number("height", r.page.customSize.height());
    }
    p.number("left", r.page.leftMargin);
    p.number("top", r.page.topMargin);
    p.number("right", r.page.rightMargin);
    p.number("bottom", r.page.bottomMargin);
    for (const TotalSpec& t : r.totals)
        writeTotal(node, t);
    writeBand(node, "pageHeader", r.m_pageHeader);
    writeBand(node, "title", r.m_title);
    writeBand(node, "columnHeader", r.m_columnHeader);
    for (const Group& g : r.groups) {
        pugi::xml_node gn = node.append_child("group");
        Writer gw(gn);
        gw.text("name", g.name);
        if (g.field != g.name)
            gw.text("field", g.field);
        gw.text("expression", g.expression);
        gw.flag("newPage", g.newPage, false);
        gw.flag("keepTogether", g.keepTogether, false);
        gw.flag("reprintHeader", g.reprintHeader, false);
        writeBand(gn, "header", g.header);
        writeBand(gn, "footer", g.footer);
    }
    writeBand(node, "detail", r.m_detail);
    writeBand(node, "summary", r.m_summary);
    writeBand(node, "pageFooter", r.m_pageFooter);
}

void LayoutXml::read(pugi::xml_node node, Report& r, const QByteArray& src, int depth)
{
    {
        Reader reader(node, src);
        // Checked before anything else, so a layout of another version is reported as such and not
        // as having some unknown attribute. A missing version reads as empty text and fails too.
        if (reader.text("version") != QLatin1String(kVersion))
            throw ReportError(QStringLiteral("Versão de layout de relatório não suportada: \"%1\".")
                                  .arg(fromUtf8(node.attribute("version").value())));
        r.name = reader.text("name");
        reader.done();
    }
    checkNoText(node, src);
    // Maps tags to the bands of r. Parts that don't occur in the XML keep what the Report was
    // created with, the page setup included.
    const struct
    {
        const char* tag;
        Band* band;
    } bands[] = {{"pageHeader", &r.m_pageHeader},     {"title", &r.m_title},
                 {"columnHeader", &r.m_columnHeader}, {"detail", &r.m_detail},
                 {"summary", &r.m_summary},           {"pageFooter", &r.m_pageFooter}};
    for (pugi::xml_node c : node.children()) {
        if (c.type() != pugi::node_element)
            continue;
        bool known = false;
        for (const auto& b : bands) {
            if (qstrcmp(c.name(), b.tag) == 0) {
                readBand(c, *b.band, src, depth);
                known = true;
            }
        }
        if (known)
            continue;
        if (qstrcmp(c.name(), "page") == 0)
            readPage(c, r.page, src);
        else if (qstrcmp(c.name(), "group") == 0)
            readGroup(c, r, src, depth);
        else if (qstrcmp(c.name(), "total") == 0)
            readTotal(c, r, src);
        else
            unknownElement(c, src);
    }
}

// The declaration is added by hand to state the encoding, and pugixml then adds none of its own.
// The result is indented UTF-8 bytes without a byte order mark.
QByteArray Report::toXml() const
{
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value("UTF-8");
    LayoutXml::write(doc.append_child("report"), *this);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

// Decides by the first byte that isn't blank: XML begins with '<', anything else is taken for the
// binary format. The byte order mark goes first, since trimming would leave it and make good XML
// look binary. Empty or blank input isn't foreign; loadLayout has its own message for it.
bool Report::isForeignLayout(const QByteArray& bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    b = b.trimmed();
    return !b.isEmpty() && !b.startsWith('<');
}

QString Report::foreignLayoutMessage()
{
    return QStringLiteral("Este layout foi gravado no formato binário do gerador de relatórios "
                          "anterior e não pode ser lido. Volte ao layout original do relatório.");
}

// Replaces this report's layout as a whole or not at all. Foreign content is ruled out before
// parsing so that the user gets its specific message and not a syntax error.
void Report::loadLayout(const QByteArray& xml)
{
    if (isForeignLayout(xml))
        throw ReportError(foreignLayoutMessage());
    if (xml.trimmed().isEmpty())
        throw ReportError(QStringLiteral("O layout do relatório está vazio."));
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(
        xml.constData(), static_cast<size_t>(xml.size()), pugi::parse_default, pugi::encoding_auto);
    if (!parsed)
        throw ReportError(QStringLiteral("O layout do relatório está danificado: %1 (linha %2).")
                              .arg(fromUtf8(parsed.description()))
                              .arg(Reader::lineOf(xml, parsed.offset)));
    // The first element of the document, past the declaration. Only its name is checked here;
    // LayoutXml::read sees to the version and the contents.
    const pugi::xml_node root = doc.document_element();
    if (qstrcmp(root.name(), "report") != 0)
        throw ReportError(QStringLiteral("O arquivo não contém um layout de relatório: o elemento "
                                         "principal é <%1>, e não <report>.")
                              .arg(fromUtf8(root.name())));
    // Read into a separate Report first: any error leaves by exception before this object is
    // touched. The moves below name each stored member, so a new one must be added there or
    // loading will silently keep its old value.
    Report loaded;
    LayoutXml::read(root, loaded, xml, 0);
    name = loaded.name;
    page = loaded.page;
    groups = std::move(loaded.groups);
    totals = std::move(loaded.totals);
    m_title = std::move(loaded.m_title);
    m_pageHeader = std::move(loaded.m_pageHeader);
    m_columnHeader = std::move(loaded.m_columnHeader);
    m_detail = std::move(loaded.m_detail);
    m_summary = std::move(loaded.m_summary);
    m_pageFooter = std::move(loaded.m_pageFooter);
    // Not part of the stored XML, so entries left from the previous layout have to be dropped
    // along with it.
    m_columnPlaces.clear();
}

// The caller owns the new report. Errors from loadLayout pass through as exceptions, so the result
// is never null.
std::unique_ptr<Report> Report::fromXml(const QByteArray& xml)
{
    auto r = std::make_unique<Report>();
    r->loadLayout(xml);
    return r;
}

} // namespace velta::report
