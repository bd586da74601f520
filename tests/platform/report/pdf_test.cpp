/*
 * Renders the sample report to real PDF files and reads back their text, page count and images, so
 * the checks cover what reaches the page. The SamplePdf tests share one file, written once before
 * the first of them, and the text and lines taken from it; they only read these. Positions on the
 * page are judged by line order in the extracted text. The remaining tests write files of their
 * own for layout reloading, PDF bytes, failed writes and printing a page range.
 */
#include "platform/report/engine.h"
#include "platform/report/output.h"
#include "platform/report/report_error.h"
#include "platform/report_ui/print.h"
#include "sample_report.h"
#include "support/file_size_limit.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

using namespace velta::report;

namespace {

// A fixed time makes the printed 17/05/2024 09:30 predictable and lets the texts of two renderings
// be compared for equality.
const QDateTime kPrintTime(QDate(2024, 5, 17), QTime(9, 30));

// A failed write throws from writePdf. Trouble in reading the text back shows as an empty result,
// so callers test for that and print the error.
QString renderToText(const Report& report, const QString& path, QString* error)
{
    writePdf(render(report, {kPrintTime}), path);
    return pdf::text(path, error);
}

// The search includes the line at "from", so looking for the next match means passing the last one
// plus 1. The result is -1 when nothing matches, which lets a check such as "greater than the
// previous line" also prove that the text was found.
int lineOf(const QStringList& lines, const QString& needle, int from = 0)
{
    for (int i = from; i < lines.size(); ++i) {
        if (lines[i].contains(needle))
            return i;
    }
    return -1;
}

class SamplePdf : public ::testing::Test
{
protected:
    // Rendering once for the suite is enough because the tests change nothing. If no text comes
    // out, the assertion stops the setup here and the lines stay empty.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        path = dir->filePath("amostra.pdf");
        QString error;
        text = renderToText(*sample::makeReport(), path, &error);
        ASSERT_FALSE(text.isEmpty()) << error.toStdString();
        lines = text.split('\n');
        // Kept for the newcomers' notes: docs/report_sample.png is page 1 of it.
        const QString out = qEnvironmentVariable("VELTA_BINARY_DIR");
        if (!out.isEmpty()) {
            const QString copy = QDir(out).filePath("report_sample.pdf");
            // QFile::copy does not overwrite, so without this an earlier copy would stay in place.
            QFile::remove(copy);
            QFile::copy(path, copy);
        }
    }
    static void TearDownTestSuite() { delete dir; }

    // A pointer, so that the folder is created with the suite and removed, with its file, by the
    // delete in the teardown.
    static inline QTemporaryDir* dir = nullptr;
    static inline QString path;
    static inline QString text;
    static inline QStringList lines;
};

TEST_F(SamplePdf, HasTwoPagesNumberedNofM)
{
    EXPECT_EQ(pdf::pageCount(path), 2);
    EXPECT_TRUE(text.contains("Página 1 de 2"));
    EXPECT_TRUE(text.contains("Página 2 de 2"));
    EXPECT_FALSE(text.contains("Página 3"));
    EXPECT_TRUE(text.contains("17/05/2024 09:30"));
}

TEST_F(SamplePdf, PrintsHeaderTitleAndGroupCaptions)
{
    EXPECT_EQ(text.count("RELAÇÃO DE CONTAS"), 2); // page header, on both pages
    EXPECT_TRUE(text.contains("PREFEITURA MUNICIPAL DE VILA DO TESTE"));
    // At least once, not exactly once: a caption may be repeated where its group continues on
    // another page.
    for (const char* caption : {"1 - ATIVO", "2 - PASSIVO", "3 - VARIAÇÕES DIMINUTIVAS"})
        EXPECT_GE(text.count(QString::fromUtf8(caption)), 1) << caption;
}

TEST_F(SamplePdf, PrintsEveryRowWithAnAmountInOrderAndSkipsTheOthers)
{
    int previous = -1;
    for (const sample::Account& a : sample::accounts()) {
        // The space after the code keeps it from matching a longer code that begins the same way.
        const int line = lineOf(lines, QString::fromLatin1(a.code) + " ");
        if (QString::fromLatin1(a.amount) == "0") {
            EXPECT_EQ(line, -1) << a.code << " has no amount and its band is hidden";
            continue;
        }
        // Starting from -1, this proves both that the row was printed and that it comes below the
        // previous one. Rows without an amount leave the mark where it was.
        ASSERT_GT(line, previous) << a.code;
        previous = line;
    }
}

TEST_F(SamplePdf, PrintsGroupAndReportTotalsInBrazilianFormat)
{
    // Each search starts below the previous hit, so the three class totals are told apart by
    // order. They add up to the grand total: 345.805,71 + 331.583,43 + 247.817,90 = 925.207,04.
    const int first = lineOf(lines, "Total da classe");
    ASSERT_GE(first, 0);
    EXPECT_TRUE(lines[first].contains("345.805,71")) << lines[first].toStdString();
    const int second = lineOf(lines, "Total da classe", first + 1);
    ASSERT_GT(second, first);
    EXPECT_TRUE(lines[second].contains("331.583,43")) << lines[second].toStdString();
    const int third = lineOf(lines, "Total da classe", second + 1);
    ASSERT_GT(third, second);
    EXPECT_TRUE(lines[third].contains("247.817,90")) << lines[third].toStdString();
    const int total = lineOf(lines, "TOTAL GERAL");
    ASSERT_GT(total, third);
    EXPECT_TRUE(lines[total].contains("925.207,04")) << lines[total].toStdString();
    EXPECT_TRUE(text.contains("1.234,56"));
    EXPECT_TRUE(text.contains("(250,00)"));
}

TEST_F(SamplePdf, ElementConditionShowsOnlyOnNegativeRows)
{
    int negatives = 0;
    for (const sample::Account& a : sample::accounts())
        negatives += QString::fromLatin1(a.amount).startsWith('-');
    // An exact count, so the note may neither be missing from a negative row nor appear on another
    // one.
    EXPECT_EQ(text.count("(negativo)"), negatives);
    const int line = lineOf(lines, "2.04.00 ");
    ASSERT_GE(line, 0);
    EXPECT_TRUE(lines[line].contains("(250,00)"));
    EXPECT_TRUE(lines[line].contains("(negativo)"));
    EXPECT_TRUE(lines[line].contains(" C "));
}

TEST_F(SamplePdf, WrappedTextsGrowTheirBandAndPushWhatFollows)
{
    // The two phrases are the start and end of one title. Finding them on different lines shows
    // that it wrapped, and account 1.07.00 must come below the last of those lines.
    const int start = lineOf(lines, "Conta com um título bem comprido");
    const int end = lineOf(lines, "invadir a linha de baixo");
    ASSERT_GE(start, 0);
    EXPECT_GT(end, start);
    EXPECT_GT(lineOf(lines, "1.07.00 "), end);

    const int memo = lineOf(lines, "Observação:");
    const int memoEnd = lineOf(lines, "depois dela.");
    ASSERT_GE(memo, 0);
    // A distance of 2 between the first and last line means at least three lines.
    EXPECT_GE(memoEnd - memo, 2) << "the note wraps on three lines or more";
    EXPECT_GT(lineOf(lines, "FIM DA OBSERVAÇÃO"), memoEnd);
}

TEST_F(SamplePdf, EndsWithTheSignatureBlockAndShowsTheLogo)
{
    const int total = lineOf(lines, "TOTAL GERAL");
    const int names = lineOf(lines, "MARIA DA SILVA");
    ASSERT_GT(names, total);
    EXPECT_TRUE(lines[names].contains("JOÃO PEREIRA"));
    EXPECT_TRUE(lines[lineOf(lines, "PREFEITA MUNICIPAL")].contains("CONTADOR CRC 1234"));
    EXPECT_GE(pdf::imageCount(path), 1);
}

TEST(LayoutRoundTrip, SavedAndLoadedLayoutPrintsTheSame)
{
    QTemporaryDir dir;
    QString error;
    const auto original = sample::makeReport();
    const QString before = renderToText(*original, dir.filePath("a.pdf"), &error);
    ASSERT_FALSE(before.isEmpty()) << error.toStdString();

    const QByteArray xml = original->toXml();
    Report loaded;
    // Called once, before the first load; the second load into the same report further down still
    // relies on it.
    sample::addCode(loaded);
    loaded.loadLayout(xml);
    EXPECT_EQ(loaded.toXml(), xml);
    EXPECT_EQ(renderToText(loaded, dir.filePath("b.pdf"), &error), before);

    QByteArray changed = xml;
    changed.replace("text=\"RELAÇÃO DE CONTAS\"", "text=\"LISTA DE CONTAS ALTERADA\"");
    // Guards the test itself: if the replacement found nothing, the layout would be unchanged and
    // the checks below would say nothing about reloading.
    ASSERT_NE(changed, xml);
    loaded.loadLayout(changed);
    const QString after = renderToText(loaded, dir.filePath("c.pdf"), &error);
    EXPECT_FALSE(after.contains("RELAÇÃO DE CONTAS"));
    // Twice, because the title stands in the page header and the report has two pages.
    EXPECT_EQ(after.count("LISTA DE CONTAS ALTERADA"), 2);
}

TEST(PdfOutput, PdfAAndBytesAndAFailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const Document doc = render(*sample::makeReport(), {kPrintTime});
    const QByteArray bytes = pdfBytes(doc, {"Balancete", "Velta", true, 1200});
    ASSERT_TRUE(bytes.startsWith("%PDF-"));
    // This XMP metadata entry is how a PDF declares itself PDF/A.
    EXPECT_TRUE(bytes.contains("pdfaid:part"));

    // The folders do not exist and writePdf is not expected to create them: it has to throw and
    // leave no file.
    const QString path = dir.filePath("sub/nao-existe/relatorio.pdf");
    EXPECT_THROW(writePdf(doc, path), ReportError);
    EXPECT_FALSE(QFile::exists(path));

    const QString existente = dir.filePath("relatorio.pdf");
    // The first function puts an earlier file in place and the second tries to replace it. A fatal
    // assertion inside the first leaves that function only, not the test.
    velta::test::expectFailedWriteKeepsEarlierFile(
        existente,
        [&] {
            QFile f(existente);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 anterior\n");
        },
        [&] { writePdf(doc, existente); });
}

} // namespace

namespace {

TEST(PrinterOutput, PrintsThePagesOfTheChosenRange)
{
    QTemporaryDir dir;
    const Document doc = render(*sample::makeReport(), {kPrintTime});
    // Printing to a PDF file needs no real printer and gives a result that can be read back.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("impresso.pdf"));
    // The range counts from 1 and includes both ends, so 2 to 2 is a single page. That page must
    // still say "2 de 2": the total is that of the document, not of the pages printed.
    printer.setFromTo(2, 2);
    printDocument(doc, printer);
    EXPECT_EQ(pdf::pageCount(printer.outputFileName()), 1);
    const QString text = pdf::text(printer.outputFileName());
    EXPECT_TRUE(text.contains("Página 2 de 2"));
    EXPECT_TRUE(text.contains("925.207,04"));
}

} // namespace
