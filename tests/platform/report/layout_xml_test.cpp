/*
 * Checks the XML form of a report layout in both directions: what loading refuses and with which
 * message, and that an accepted layout is written back unchanged. The round trips compare the XML
 * before and after a load. A setting missing from the XML on both sides would pass that
 * comparison, so the tests also read chosen fields of the loaded report. Expected messages are
 * fragments, which leaves the rest of the wording free to change.
 */
#include "platform/report/engine.h"
#include "platform/report/report_error.h"
#include "sample_report.h"
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace velta::report;

namespace {

// Returns the message of the refusal, or an empty string when the layout loads. An accepted layout
// therefore fails the callers too, since no fragment is found in empty text. Exceptions other than
// ReportError pass through and fail the test.
std::string loadError(const QByteArray& xml)
{
    Report r;
    try {
        r.loadLayout(xml);
    } catch (const ReportError& e) {
        return e.message().toStdString();
    }
    return {};
}

TEST(LayoutXml, RefusesBrokenOrUnknownDescriptionsWithAClearMessage)
{
    const struct
    {
        const char* xml;
        const char* message;
    } cases[] = {
        {"", "vazio"},
        {"<report version=\"1\"><detail height=\"5\">", "danificado"},
        {"<report version=\"1\">\n<detail height=\"5\">\n<barcode x=\"0\"/></detail></report>",
         "elemento desconhecido <barcode> (linha 3)"},
        {"<report version=\"1\"><detail height=\"5\"><label x=\"1\" "
         "colour=\"red\"/></detail></report>",
         "atributo desconhecido \"colour\""},
        {"<report version=\"1\"><detail height=\"5\"><label x=\"dez\"/></detail></report>",
         "Valor inválido \"dez\" no atributo \"x\""},
        {"<report version=\"1\"><detail height=\"5\"><label align=\"justify\"/></detail></report>",
         "Valor inválido \"justify\""},
        {"<report version=\"1\"><detail height=\"-5\"/></report>", "atributo \"height\""},
        {"<report version=\"1\"><detail height=\"5\"><image>***</image></detail></report>",
         "imagem do elemento <image>"},
        {"<report version=\"1\"><detail height=\"5\"><subreport/></detail></report>", "<report>"},
        {"<report version=\"1\"><group name=\"G\"/><group name=\"G\"/></report>",
         "atributo \"name\""},
        {"<report version=\"1\"><detail height=\"5\">texto solto</detail></report>",
         "texto fora de lugar"},
        {"<report version=\"2\"/>", "Versão de layout"},
        {"<relatorio/>", "<relatorio>"},
        {"TPF0\x0bTppReport\x08ppReport1", "formato binário"},
    };
    for (const auto& c : cases) {
        const std::string error = loadError(QByteArray(c.xml));
        EXPECT_NE(error.find(c.message), std::string::npos) << c.xml << "\n  gave: " << error;
    }
}

TEST(LayoutXml, AFailedLoadLeavesTheReportAsItWas)
{
    // The refused layout starts validly and fails at an element inside the detail band, so a
    // loader that changed the report while reading would leave traces in the second XML.
    const auto report = sample::makeReport();
    const QByteArray before = report->toXml();
    EXPECT_THROW(report->loadLayout("<report version=\"1\"><detail><nada/></detail></report>"),
                 ReportError);
    EXPECT_EQ(report->toXml(), before);
}

TEST(LayoutXml, RecognisesTheOldDesignersBinaryTemplates)
{
    // The explicit length of 15 counts the literal's closing zero: 4 + 1 + 9 bytes come before it.
    EXPECT_TRUE(Report::isForeignLayout(QByteArray("TPF0\x0bTppReport", 15)));
    EXPECT_TRUE(Report::isForeignLayout("object ppReport1: TppReport"));
    // Leading blanks or a UTF-8 byte order mark must not make XML look foreign. Empty input is not
    // foreign either; loading reports it as empty instead.
    EXPECT_FALSE(Report::isForeignLayout("  <?xml version=\"1.0\"?><report/>"));
    EXPECT_FALSE(Report::isForeignLayout("\xEF\xBB\xBF<report/>"));
    EXPECT_FALSE(Report::isForeignLayout(""));
    EXPECT_FALSE(Report::foreignLayoutMessage().isEmpty());
}

TEST(LayoutXml, KeepsEverySettingOfTheDescription)
{
    // Sets values that are easy to lose in writing: fractional margins, a colour with alpha, a
    // hidden element, a nested report. A new layout setting belongs here as well, or its loss
    // would go unnoticed.
    Report r;
    r.name = "Completo";
    r.page = PageSetup::letter(Orientation::Landscape).margins(6.35, 8, 6.35, 9.5);
    r.addTotal("DEB", Aggregate::Max, "DEBIT", "CONTA").expression = "debito";
    Group& g = r.group("CONTA", "BALCO").startsNewPage().keepsTogether().repeatsHeader();
    g.headerBand(6)
        .label("Conta:", {0, 0, 20, 5})
        .bold()
        .italic()
        .underline()
        .textColor(QColor(10, 20, 30));
    g.footerBand(5).sumOf("debito", {0, 0, 20, 5}).format("#,0.00;(#,0.00)").alignRight();
    Band& d = r.detail(5);
    d.visibleWhen("temValor").shaded(QColor(239, 239, 239), "par");
    // The order of these calls fixes the indexes checked below: 0 memoField, 1 memo, 2 field, 3
    // box, 4 line, 5 variable, 6 imageField, 7 image, 8 subReport.
    d.memoField("HIST", {0, 0, 50, 5}).fontFamily("Times New Roman").fontSize(7.5).alignCenter();
    // Quotes, ampersand and angle brackets need escaping in XML, and an unescaped line break
    // inside an attribute would be read back as a space.
    d.memo("linha 1\nlinha 2 \"com aspas\" & <sinais>", {50, 0, 50, 5}).wrap(false);
    d.field("BALCO", {100, 0, 30, 5})
        .format("!9.9.9.99.99.99;0;_")
        .adjustWith("recuo")
        .named("fldConta");
    d.box({0, 0, 190, 5}, ShapeKind::RoundedRectangle)
        .outline(0.5, Qt::red)
        .fill(QColor(1, 2, 3, 128));
    d.line(0, 5, 190, 5).visibleWhen("ultimo").hidden();
    d.variable(SystemVariable::PrintTime, {0, 0, 10, 5}).format("hh:nn");
    d.imageField("LOGO", {0, 0, 10, 10}).keepAspect = false;
    d.image(sample::logoPng(), {10, 0, 10, 10});
    auto child = std::make_shared<Report>();
    child->detail(4).field("CORRENTE", {0, 0, 60, 4});
    d.subReport(child, {0, 5, 190, 4}, "DETALHE").linkedBy({"BALCO", "UG"}, {"BALCO", "UG"});
    r.pageFooter(5).pageNofM({0, 0, 50, 5}, "pag %1 de %2").format("#00");

    const QByteArray xml = r.toXml();
    const auto loaded = Report::fromXml(xml);
    EXPECT_EQ(loaded->toXml(), xml);
    EXPECT_EQ(loaded->page.paper, Paper::Letter);
    EXPECT_DOUBLE_EQ(loaded->page.leftMargin, 6.35);
    // Fatal, because the next lines index the first group; the check on the child report below is
    // fatal for the same reason.
    ASSERT_EQ(loaded->groups.size(), 1u);
    EXPECT_TRUE(loaded->groups[0].reprintHeader);
    EXPECT_EQ(loaded->groups[0].field, "BALCO");
    EXPECT_EQ(loaded->totals.front(), r.totals.front());
    const Band& ld = loaded->detail();
    EXPECT_EQ(ld.shadeIf, "par");
    EXPECT_EQ(ld.elements[1].text, "linha 1\nlinha 2 \"com aspas\" & <sinais>");
    EXPECT_FALSE(ld.elements[1].wordWrap);
    EXPECT_EQ(ld.elements[0].font.family, "Times New Roman");
    EXPECT_DOUBLE_EQ(ld.elements[0].font.size, 7.5);
    EXPECT_EQ(ld.elements[3].brush, QColor(1, 2, 3, 128));
    EXPECT_FALSE(ld.elements[4].visible);
    EXPECT_EQ(ld.elements[7].imageData, sample::logoPng());
    ASSERT_TRUE(ld.elements[8].child);
    EXPECT_EQ(ld.elements[8].detailFields, QStringList({"BALCO", "UG"}));
    EXPECT_EQ(ld.elements[8].child->detail().elements[0].field, "CORRENTE");
}

// Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. If the
// file does not open, the failure is recorded and the result is empty.
QByteArray layoutFile(const char* name)
{
    QFile f(velta::test::sourcePath(QStringLiteral("tests/platform/report/dados/%1").arg(name)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Sub-reports inside one another, levels deep.
QByteArray nested(int levels)
{
    // The count is of sub-reports, not reports: nested(2) opens two reports that each hold a
    // sub-report and puts an empty third one in the middle.
    QByteArray open, close;
    for (int i = 0; i < levels; ++i) {
        open += "<report version=\"1\"><detail height=\"5\"><subreport>";
        close.prepend("</subreport></detail></report>");
    }
    return open + "<report version=\"1\"/>" + close;
}

TEST(LayoutXml, RefusesSubReportsNestedBeyondWhatAReportPrints)
{
    // Sixteen levels is the deepest nesting accepted and must also survive being written and read
    // again.
    const auto sensible = Report::fromXml(nested(16));
    EXPECT_EQ(Report::fromXml(sensible->toXml())->toXml(), sensible->toXml());
    // 17 is the first depth refused. 10000 shows that the limit also answers with a message at a
    // depth where unchecked recursion could exhaust the stack.
    for (const int levels : {17, 10000}) {
        SCOPED_TRACE(levels);
        EXPECT_NE(loadError(nested(levels))
                      .find("sub-relatórios dentro de sub-relatórios em mais "
                            "de 16 níveis"),
                  std::string::npos);
    }
}

TEST(LayoutXml, WhatWasReadIsWrittenBackTheSame)
{
    // An empty font family has to stay empty through reading and writing, not be replaced by a
    // default name.
    const auto noFont = Report::fromXml(layoutFile("fonte_vazia.xml"));
    EXPECT_EQ(noFont->detail().elements.at(0).font.family, "");
    EXPECT_EQ(Report::fromXml(noFont->toXml())->detail().elements.at(0).font.family, "");

    // Here U+FEFF is part of the name and the text, so it must be kept, unlike a mark at the very
    // start of a file.
    const QString mark(QChar(0xFEFF));
    const auto marked = Report::fromXml(layoutFile("marca_de_ordem.xml"));
    const auto again = Report::fromXml(marked->toXml());
    for (const Report* r : {marked.get(), again.get()}) {
        EXPECT_EQ(r->name, mark + "Resumo");
        EXPECT_EQ(r->detail().elements.at(0).text, mark + "Total");
    }
}

} // namespace
