/*
 * Renders small reports and checks what lands on which page. Each test builds a Report in code,
 * gives it a table of rows, calls render and looks at the resulting Document, mostly as one string
 * of its texts in print order. Positions are in millimetres, and paper sizes are chosen so that
 * the page breaks can be worked out by hand. Numbers and dates are expected in Brazilian form,
 * with a decimal comma.
 */
#include "platform/report/engine.h"
#include "platform/report/fonts.h"
#include "platform/report/report_error.h"

#include <gtest/gtest.h>
#include <QFontDatabase>

using velta::Currency;
using velta::Value;
using namespace velta::report;

namespace {

// Each row lists its values in the order of the field names.
std::shared_ptr<TableSource> table(const QStringList& fields,
                                   const std::vector<std::vector<Value>>& rows)
{
    auto t = std::make_shared<TableSource>(fields);
    for (const auto& r : rows)
        t->addRow(r);
    return t;
}

// The text must be a valid decimal, since the result of parse is dereferenced unchecked.
Value money(const char* text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

// A bar parts the texts of one page and a double slash the pages, so one comparison covers
// content, order and page breaks.
std::string allText(const Document& doc)
{
    QStringList pages;
    for (int i = 0; i < doc.pageCount(); ++i)
        pages << doc.pageText(i).join('|');
    return pages.join(" // ").toStdString();
}

// A small paper so that a few rows fill a page.
PageSetup smallPage(double height)
{
    PageSetup p;
    p.paper = Paper::Custom;
    p.customSize = {100, height};
    // Margins of 5 mm on each side leave a body 10 mm lower than the paper, less any page header
    // and footer: 50 mm of paper hold eight bands of 5 mm.
    p.margins(5);
    return p;
}

TEST(Totals, GroupFooterHeaderRunningAndReportTotals)
{
    Report r;
    r.setDataSource(table({"G", "V"}, {{"A", money("1")},
                                       {"A", money("2")},
                                       {"A", money("3.5")},
                                       {"B", money("10")},
                                       {"B", money("-20")}}));
    Group& g = r.group("G");
    // Printed in the header, the group's total is already the whole group's.
    g.headerBand(5).sum("V", {0, 0, 20, 5}).format("#,0.00;(#,0.00)");
    r.detail(5).field("V", {0, 0, 20, 5}).format("0.00");
    // Kept as a reference to the element in the band, so its total can still be changed after it
    // was added.
    Element& running = r.detail().aggregate(Aggregate::Sum, "V", {20, 0, 20, 5}).format("0.00");
    // This total starts again with each G. In the first row of B it shows 10,00, while the one
    // beside it, which is not reset, goes on to 16,50.
    running.total.resetGroup = "G";
    r.detail()
        .aggregate(Aggregate::Sum, "V", {40, 0, 20, 5})
        .format("0.00"); // the report's, so far
    // A height sets the band up; the calls without one add further elements to the same band.
    g.footerBand(5).count({0, 0, 10, 5});
    g.footerBand().aggregate(Aggregate::Min, "V", {10, 0, 20, 5}).format("0.00");
    g.footerBand().aggregate(Aggregate::Max, "V", {30, 0, 20, 5}).format("0.00");
    r.summary(5).sum("V", {0, 0, 20, 5}).format("#,0.00;(#,0.00)");

    // Each row prints its value, the group's running sum and the report's: the last one gives
    // -20,00, then 10 - 20 = -10,00, then 16,50 - 20 = -3,50. The part of the format after the
    // semicolon puts negative sums in brackets, as in (10,00). A footer holds count, smallest and
    // largest.
    EXPECT_EQ(allText(render(r)),
              "6,50|1,00|1,00|1,00|2,00|3,00|3,00|3,50|6,50|6,50|3|1,00|3,50|"
              "(10,00)|10,00|10,00|16,50|-20,00|-10,00|-3,50|2|-20,00|10,00|(3,50)");
}

TEST(Summary, StartsANewPageWhenAskedAndTheLayoutKeepsIt)
{
    Report r;
    r.setDataSource(table({"V"}, {{money("1")}, {money("2")}}));
    r.detail(5).field("V", {0, 0, 20, 5}).format("0.00");
    r.summary(5).sum("V", {0, 0, 20, 5}).format("0.00");
    EXPECT_EQ(allText(render(r)), "1,00|2,00|3,00");
    // The same report is rendered a second time, and the sum is again 3,00: totals start from zero
    // in each run.
    r.summary().startsNewPage();
    EXPECT_EQ(allText(render(r)), "1,00|2,00 // 3,00");
    Report copia;
    // A layout carries the bands and the page break of the summary but no rows, so the copy needs
    // a source of its own.
    copia.loadLayout(r.toXml());
    copia.setDataSource(table({"V"}, {{money("4")}}));
    EXPECT_EQ(allText(render(copia)), "4,00 // 4,00");
    // a report without rows has nothing before its summary
    Report vazio;
    vazio.setDataSource(table({"V"}, {}));
    vazio.summary(5).label("fim", {0, 0, 20, 5});
    // The page break needs something ahead of it: the text stands on the first page, not after a
    // blank one.
    vazio.summary().startsNewPage();
    EXPECT_EQ(allText(render(vazio)), "fim");
}

TEST(Totals, NamedTotalsFeedExpressionsAndIntegersStayExact)
{
    Report r;
    r.setDataSource(
        table({"D", "C", "N"}, {{money("100"), money("30"), 1}, {money("5.25"), money("80"), 2}}));
    // These totals are found by name and print nothing themselves until an element or an
    // expression asks for them.
    r.addTotal("DEB", Aggregate::Sum, "D");
    r.addTotal("CRED", Aggregate::Sum, "C");
    r.addTotal("QTD", Aggregate::Sum, "N");
    // Evaluated when the summary prints, after both rows were added up: 105.25 - 110 = -4.75.
    r.defineExpression("saldo", [](const RowContext& row) {
        return Value(row.total("DEB").toCurrency() - row.total("CRED").toCurrency());
    });
    r.summary(5).calc("saldo", {0, 0, 30, 5}).format("#,0.00;-#,0.00");
    r.summary().total("QTD", {30, 0, 10, 5});
    // Whole numbers add up to a whole number, so 1 + 2 prints as 3 and not as 3,00.
    EXPECT_EQ(allText(render(r)), "-4,75|3");
}

TEST(Groups, NestedGroupsCloseInnermostFirstAndStartPagesWhenAsked)
{
    Report r;
    // Rows three and four share B but not A. The change of the outer group must close and reopen
    // the inner one even though its own value stays the same.
    r.setDataSource(table(
        {"A", "B", "X"}, {{"1", "a", "r1"}, {"1", "a", "r2"}, {"1", "b", "r3"}, {"2", "b", "r4"}}));
    Group& outer = r.group("A").startsNewPage();
    outer.headerBand(5).field("A", {0, 0, 10, 5});
    outer.footerBand(5).label("fimA", {0, 0, 10, 5});
    Group& inner = r.group("B");
    inner.headerBand(5).field("B", {0, 0, 10, 5});
    inner.footerBand(5).label("fimB", {0, 0, 10, 5});
    r.detail(5).field("X", {0, 0, 10, 5});
    const Document doc = render(r);
    // Two pages, not three: the first A does not push an empty page ahead of itself.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(allText(doc), "1|a|r1|r2|fimB|b|r3|fimB|fimA // 2|b|r4|fimB|fimA");
}

TEST(Groups, HeaderNeverStaysAloneAtTheFootOfAPage)
{
    Report r;
    r.page = smallPage(50); // 40 mm of body: eight rows of 5 mm
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back({"A", QString("a%1").arg(i)});
    // With 35 mm used, the header and its first row would need 45 of the 40 mm, so both move. The
    // header alone would have fitted.
    rows.push_back({"B", "b0"});
    r.setDataSource(table({"G", "X"}, rows));
    r.group("G").headerBand(5).field("G", {0, 0, 10, 5});
    r.detail(5).field("X", {0, 0, 10, 5});
    // A: header + 6 rows = 35 mm; B's header would be the last 5 mm.
    EXPECT_EQ(allText(render(r)), "A|a0|a1|a2|a3|a4|a5 // B|b0");
}

TEST(Groups, KeepTogetherMovesASmallGroupToTheNextPage)
{
    Report r;
    r.page = smallPage(50);
    r.setDataSource(table({"G", "X"}, {{"A", "a0"},
                                       {"A", "a1"},
                                       {"A", "a2"},
                                       {"A", "a3"},
                                       {"A", "a4"},
                                       {"B", "b0"},
                                       {"B", "b1"},
                                       {"B", "b2"}}));
    // Group A takes 30 mm, and B needs 20 with only 10 left. Without this setting its header and
    // b0 would still fill the first page.
    r.group("G").keepsTogether().headerBand(5).field("G", {0, 0, 10, 5});
    r.detail(5).field("X", {0, 0, 10, 5});
    EXPECT_EQ(allText(render(r)), "A|a0|a1|a2|a3|a4 // B|b0|b1|b2");
}

TEST(Groups, ReprintedHeaderOpensTheContinuedPage)
{
    Report r;
    // The 30 mm between the margins lose 5 each to page header and footer.
    r.page = smallPage(40);
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < 9; ++i)
        rows.push_back({"A", QString("a%1").arg(i)});
    r.setDataSource(table({"G", "X"}, rows));
    r.pageHeader(5).label("cab", {0, 0, 10, 5});
    r.group("G").repeatsHeader().headerBand(5).field("G", {0, 0, 10, 5});
    r.detail(5).field("X", {0, 0, 10, 5});
    // Page 1 already states the total of 3, which is known only once all pages are laid out.
    r.pageFooter(5).pageNofM({0, 0, 50, 5});
    // 20 mm of body: the header and three rows.
    EXPECT_EQ(allText(render(r)), "cab|A|a0|a1|a2|Página 1 de 3 // cab|A|a3|a4|a5|Página 2 de 3 // "
                                  "cab|A|a6|a7|a8|Página 3 de 3");
}

TEST(Memo, LongMemoContinuesOnTheNextPagesWithoutLosingALine)
{
    Report r;
    r.page = smallPage(60);
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QString("linha %1").arg(i);
    // One row with a single text of 40 lines, so the break has to fall inside an element and not
    // between bands.
    r.setDataSource(table({"T"}, {{lines.join('\n')}}));
    r.pageHeader(5).label("cab", {0, 0, 20, 5});
    r.detail(5).memoField("T", {0, 0, 90, 5});
    r.pageFooter(5).pageNumber({0, 0, 10, 5});
    const Document doc = render(r);
    // At least three pages, so that one of them begins and ends in the middle of the memo.
    ASSERT_GT(doc.pageCount(), 2);
    QStringList printed;
    // Paper height less the bottom margin and the page footer. The body starts at 10 mm, below the
    // top margin and the page header.
    const double bodyBottom = 60 - 5 - 5;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const PageItem& item : doc.pages[static_cast<size_t>(p)].items) {
            const auto* t = std::get_if<TextItem>(&item);
            // Passes over the page header, the page number and items that are not text.
            if (!t || t->text.startsWith("linha") == false)
                continue;
            printed << t->text;
            EXPECT_LE(t->rect.bottom(), bodyBottom + 0.01) << t->text.toStdString();
            EXPECT_GE(t->rect.top(), 10 - 0.01) << t->text.toStdString();
        }
    }
    // Equal lists mean that no line was lost, repeated or put out of order at a break.
    EXPECT_EQ(printed, lines);
}

TEST(Memo, WrapsAtTheWidthAndMovesTheElementsBelowIt)
{
    Report r;
    // Without a data source the detail prints once. Nine words do not fit in 30 mm, so the memo
    // outgrows its 5 mm, and each of its lines becomes a text item of its own.
    r.detail(10).memo("palavra palavra palavra palavra palavra palavra palavra palavra palavra",
                      {0, 0, 30, 5});
    r.detail().label("abaixo", {0, 5, 30, 5});
    r.detail().label("ao lado", {40, 0, 30, 5});
    const Document doc = render(r);
    double memoBottom = 0, below = 0, beside = 0;
    int memoLines = 0;
    for (const PageItem& item : doc.pages[0].items) {
        const auto& t = std::get<TextItem>(item);
        if (t.text.startsWith("palavra")) {
            ++memoLines;
            // The lowest edge of all memo lines, where the label designed at 5 mm has to begin.
            memoBottom = std::max(memoBottom, t.rect.bottom());
            EXPECT_LE(t.text.size(), 30) << "a line fits in 30 mm";
        } else if (t.text == "abaixo") {
            below = t.rect.top();
        } else {
            beside = t.rect.top();
        }
    }
    EXPECT_GE(memoLines, 3);
    EXPECT_NEAR(below, memoBottom, 0.01);
    // The label was placed at 0, so its top is the top margin of the default page, 10 mm.
    EXPECT_NEAR(beside, 10, 0.01) << "the label beside the memo stays where it was";
}

TEST(SubReport, DetailLinesFollowTheirOwnMasterRowOnly)
{
    Report r;
    r.setDataSource(table({"ID", "NOME"}, {{1, "um"}, {2, "dois"}, {3, "tres"}}));
    // The items of masters 1 and 3 are mixed on purpose: the link must pick rows by value, not
    // take the next ones in line. Master 2 has none.
    r.addSource("ITENS", table({"MESTRE", "ITEM"}, {{1, "1a"}, {3, "3a"}, {1, "1b"}, {3, "3b"}}));
    auto child = std::make_shared<Report>();
    child->columnHeader(5).label("itens de", {0, 0, 20, 5});
    child->columnHeader().field("NOME", {20, 0, 20, 5}); // the master's field
    child->detail(5).field("ITEM", {0, 0, 20, 5});
    child->summary(5).count({0, 0, 20, 5});
    Band& d = r.detail(10);
    d.field("NOME", {0, 0, 20, 5});
    // The child has no source of its own; it reads the one added to the main report as ITENS,
    // limited to rows whose MESTRE equals the current ID.
    d.subReport(child, {10, 5, 80, 5}, "ITENS").linkedBy({"ID"}, {"MESTRE"});
    const Document doc = render(r);
    // Master 2 still prints the child's header and a count of 0, and each count covers only the
    // items of its own master.
    EXPECT_EQ(allText(doc),
              "um|itens de|um|1a|1b|2|dois|itens de|dois|0|tres|itens de|tres|3a|3b|2");
    // The sub-report prints where it was placed, 10 mm right of the margin.
    const auto& item = std::get<TextItem>(doc.pages[0].items[3]);
    EXPECT_EQ(item.text, "1a");
    // The left margin of 10 mm plus the 10 mm at which the sub-report is placed.
    EXPECT_NEAR(item.rect.left(), 10 + 10, 0.01);
}

TEST(EmptyData, ASourceWithoutRowsPrintsABlankReport)
{
    Report r;
    r.setDataSource(table({"V"}, {}));
    r.pageHeader(5).label("cabeçalho", {0, 0, 30, 5});
    r.columnHeader(5).label("Valor", {0, 0, 30, 5});
    r.detail(5).field("V", {0, 0, 30, 5});
    r.summary(5).sum("V", {0, 0, 30, 5}).format("#,0.00");
    const Document doc = render(r);
    ASSERT_EQ(doc.pageCount(), 1);
    // The detail is missing, but the headers and the summary still print, with a sum of zero and
    // not an empty text.
    EXPECT_EQ(allText(doc), "cabeçalho|Valor|0,00");
}

TEST(EmptyData, AReportWithoutSourcePrintsItsDetailOnce)
{
    Report r;
    // No source differs from an empty one: here the detail prints once, as for a fixed form, while
    // in the test above it prints not at all.
    r.detail(5).label("formulário", {0, 0, 30, 5});
    EXPECT_EQ(allText(render(r)), "formulário");
}

TEST(Errors, UnknownNamesInTheLayoutAreReportedInPortuguese)
{
    const struct
    {
        const char* what;
        std::function<void(Report&)> setup;
        // Only a part of the message, enough to show that it names the culprit.
        const char* message;
    } cases[] = {
        {"field",
         [](Report& r) {
             r.detail(5).field("NAO_EXISTE", {0, 0, 10, 5});
         },
         "O campo \"NAO_EXISTE\""},
        {"expression",
         [](Report& r) {
             r.detail(5).calc("semNome", {0, 0, 10, 5});
         },
         "A expressão \"semNome\""},
        {"condition", [](Report& r) { r.detail(5).visibleWhen("nunca"); }, "A condição \"nunca\""},
        {"adjuster",
         [](Report& r) {
             r.detail(5).label("x", {0, 0, 10, 5}).adjustWith("ajuste");
         },
         "O ajuste \"ajuste\""},
        {"total",
         [](Report& r) {
             r.summary(5).total("TOT", {0, 0, 10, 5});
         },
         "O total \"TOT\""},
        {"reset group",
         [](Report& r) {
             r.summary(5).sum("V", {0, 0, 10, 5}).total.resetGroup = "G";
         },
         "grupo \"G\""},
        {"sub-report source",
         [](Report& r) {
             r.detail(5).subReport(std::make_shared<Report>(), {0, 0, 10, 5}, "FALTA");
         },
         "A fonte de dados \"FALTA\""},
        {"page too full",
         [](Report& r) {
             // A header this high leaves no body on the default page, so no row could ever be
             // placed.
             r.pageHeader(290).label("x", {0, 0, 10, 5});
         },
         "não deixam espaço"},
    };
    for (const auto& c : cases) {
        Report r;
        r.setDataSource(table({"V"}, {{1}}));
        // Stands outside the try: an unknown name is accepted while the report is built and must
        // be refused by render.
        c.setup(r);
        try {
            render(r);
            // Unlike FAIL, this lets the remaining cases run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << c.what << ": " << e.message().toStdString();
        }
    }
}

TEST(Adjuster, ChangesOneElementForOneRow)
{
    Report r;
    r.setDataSource(table({"TIPO", "NOME"}, {{"S", "sintética"}, {"A", "analítica"}}));
    r.defineAdjuster("recuo", [](const RowContext& row, Element& e) {
        const bool title = row.value("TIPO").toString() != "A";
        e.font.bold = title;
        // The title stays at 10 mm and the other row starts at 13. The change counts for the row
        // being printed, which is why both rows set the font explicitly.
        e.rect.translate(title ? 0 : 3, 0);
    });
    r.detail(5).field("NOME", {10, 0, 50, 5}).adjustWith("recuo");
    const Document doc = render(r);
    const auto& first = std::get<TextItem>(doc.pages[0].items[0]);
    const auto& second = std::get<TextItem>(doc.pages[0].items[1]);
    EXPECT_TRUE(first.font.bold);
    EXPECT_FALSE(second.font.bold);
    EXPECT_NEAR(second.rect.left() - first.rect.left(), 3, 0.01);
}

TEST(Fonts, RequestedFamiliesMapToInstalledOnes)
{
    const QStringList installed = QFontDatabase::families();
    for (const char* family :
         {"Arial", "Times New Roman", "Courier New", "Roman 20cpi", "Fonte Que Não Existe"}) {
        const QString resolved = resolveFontFamily(QString::fromUtf8(family));
        // Even a family that does not exist must end in one that is installed.
        EXPECT_TRUE(installed.contains(resolved, Qt::CaseInsensitive))
            << family << " -> " << resolved.toStdString();
    }
    // Which substitute is chosen depends on the fonts of the machine, so exact names are checked
    // only where this family is present.
    if (installed.contains("Liberation Sans")) {
        EXPECT_EQ(resolveFontFamily("Arial"), "Liberation Sans");
        EXPECT_EQ(resolveFontFamily("Roman 20cpi"), "Liberation Mono");
    }
    EXPECT_EQ(resolveFontFamily("DejaVu Sans"), "DejaVu Sans");
}

// The document is called by the report's caption, by its name without one;
// the caption is the code's, so a layout loaded over the report keeps it.
TEST(Document, TakesTheCaptionAsItsTitleAndALoadedLayoutKeepsIt)
{
    Report r;
    r.name = "pperros";
    r.detail(5).label("linha", {0, 0, 20, 5});
    EXPECT_EQ(render(r).title, "pperros");
    r.caption = "Relação de inconsistências";
    EXPECT_EQ(render(r).title, "Relação de inconsistências");
    Report stored;
    stored.name = "pperros";
    stored.detail(5).label("outra", {0, 0, 20, 5});
    // The stored report has no caption. Loading it replaces the detail, so the page shows outra,
    // but must not clear the caption set above.
    r.loadLayout(stored.toXml());
    const Document d = render(r);
    EXPECT_EQ(d.title, "Relação de inconsistências");
    EXPECT_EQ(d.pageText(0), QStringList{"outra"});
}

// A field, calculation or total keeps what it printed, unformatted, beside
// its text; labels, page numbers and text wrapped on several lines keep none.
TEST(Document, PrintedValuesStayBesideTheirText)
{
    Report r;
    r.setDataSource(table({"V", "D", "T"}, {{money("12.5"), QDate(2023, 3, 1), "curto"},
                                            {money("-1"), QDate(2023, 3, 2),
                                             "um texto que não cabe numa linha só da coluna"}}));
    Band& d = r.detail(10);
    d.field("V", {0, 0, 20, 5}).format("#,0.00");
    d.field("D", {20, 0, 20, 5});
    // The column is 20 mm wide: curto stays on one line and keeps its value, while the long text
    // of the second row is wrapped.
    d.field("T", {40, 0, 20, 5}).grow();
    d.label("rótulo", {60, 0, 20, 5});
    r.summary(5).sum("V", {0, 0, 20, 5});
    r.pageFooter(5).pageNumber({0, 0, 10, 5});
    const Document doc = render(r);
    QStringList seen;
    int wrapped = 0;
    for (const PageItem& item : doc.pages[0].items) {
        const auto* t = std::get_if<TextItem>(&item);
        // Picks the wrapped lines by place: the column begins at 10 + 40 = 50 mm, and the first
        // row, printed at 10 mm, is left out by its height on the page.
        if (t && t->rect.left() > 49 && t->rect.left() < 51 && t->rect.top() > 15) {
            ++wrapped;
            EXPECT_TRUE(t->value.isNull()) << t->text.toStdString();
        } else if (t) {
            // A text without a value ends at the equals sign, as the label and the page number do.
            seen << t->text + "=" + (t->value.isNull() ? "" : t->value.toString());
        }
    }
    EXPECT_GT(wrapped, 1);
    // The printed text follows the format and the Brazilian date, while the value stays neutral,
    // such as 2023-03-01. The sum has no format, so 12.5 - 1 prints as 11,5 without a second
    // decimal.
    EXPECT_EQ(seen, (QStringList{"12,50=12.5", "01/03/2023=2023-03-01", "curto=curto",
                                 "rótulo=", "-1,00=-1", "02/03/2023=2023-03-02",
                                 "rótulo=", "11,5=11.5", "1="}))
        << seen.join('|').toStdString();
}

} // namespace
