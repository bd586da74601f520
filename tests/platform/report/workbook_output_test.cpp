#include "platform/report/engine.h"
#include "platform/report/report_error.h"
#include "platform/report/workbook_output.h"
#include "support/file_size_limit.h"
#include "support/planilha_tools.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using velta::Currency;
using velta::Value;
using namespace velta::report;

namespace {

Value money(const char* text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

const QString kMoney = QStringLiteral("#,0.00;(#,0.00)");

// A listing with a heading (title and column captions), one detail row per
// commitment and the total under it, and the page count at the foot.
Report listing(int rows = 3)
{
    Report r;
    r.name = QStringLiteral("ppEmpenhos");
    r.caption = QStringLiteral("Relação de empenhos");
    r.page = PageSetup::a4().margins(10);
    auto table = std::make_shared<TableSource>(QStringList{"NUMERO", "DATA", "CREDOR", "VALOR"});
    const char* const credores[] = {"LOJA ALFA", "LOJA BETA", "LOJA GAMA"};
    const char* const valores[] = {"1234.5", "-10", "0"};
    for (int i = 0; i < rows; ++i)
        table->addRow({i + 1, QDate(2023, 3, 15 + i % 10), QString::fromLatin1(credores[i % 3]),
                       money(valores[i % 3])});
    r.setDataSource(table);
    Band& title = r.title(12);
    title.label(QStringLiteral("RELAÇÃO DE EMPENHOS"), {0, 0, 190, 6}).bold().fontSize(11);
    title.label(QStringLiteral("Exercício: 2023"), {0, 6, 60, 5});
    Band& captions = r.columnHeader(6);
    captions.label(QStringLiteral("Número"), {0, 0, 18, 5}).bold();
    captions.label(QStringLiteral("Data"), {20, 0, 28, 5}).bold();
    captions.label(QStringLiteral("Credor"), {50, 0, 78, 5}).bold();
    captions.label(QStringLiteral("Valor"), {130, 0, 40, 5}).bold().alignRight();
    captions.hline(5.5, 0, 190);
    Band& detail = r.detail(5);
    detail.field(QStringLiteral("NUMERO"), {0, 0, 18, 5}).format(QStringLiteral("000"));
    detail.field(QStringLiteral("DATA"), {20, 0, 28, 5}).format(QStringLiteral("dd/mm/yyyy"));
    detail.field(QStringLiteral("CREDOR"), {50, 0, 78, 5});
    detail.field(QStringLiteral("VALOR"), {130, 0, 40, 5}).format(kMoney).alignRight();
    detail.box({0, 0, 190, 5}).outline(0.1);
    Band& summary = r.summary(7);
    summary.label(QStringLiteral("Total"), {50, 1, 30, 5}).bold();
    summary.sum(QStringLiteral("VALOR"), {130, 1, 40, 5}).format(kMoney).alignRight().bold();
    r.pageFooter(6).pageNofM({0, 1, 190, 5}).alignRight();
    return r;
}

QJsonObject cell(const QJsonObject& workbook, const QString& ref)
{
    const QString sheet = workbook[QStringLiteral("ativa")].toString();
    return workbook[QStringLiteral("celulas")][sheet][ref].toObject();
}

TEST(Workbook, TheListingsLinesAreRowsItsLeftEdgesColumnsAndNumbersAndDatesKeepTheirType)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empenhos.xlsx"));
    WorkbookOptions options;
    options.author = QStringLiteral("Zanderil Redadidav Vodiz Rivu. - Software");
    options.application = QStringLiteral("KOVA 8.0");
    writeWorkbook(render(listing()), path, options);

    QString error;
    const QJsonObject w = planilha::le(path, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(w[QStringLiteral("folhas")].toArray(),
              QJsonArray{QStringLiteral("Relação de empenhos")});
    struct Expected
    {
        const char* ref;
        QJsonValue value;
        const char* type; // openpyxl's: s text, n number, d date
        const char* format;
    };
    const Expected expected[] = {
        {"A1", QStringLiteral("RELAÇÃO DE EMPENHOS"), "s", "General"},
        {"A2", QStringLiteral("Exercício: 2023"), "s", "General"},
        {"A3", QStringLiteral("Número"), "s", "General"},
        {"B3", QStringLiteral("Data"), "s", "General"},
        {"C3", QStringLiteral("Credor"), "s", "General"},
        {"D3", QStringLiteral("Valor"), "s", "General"},
        {"A4", 1, "n", "000"},
        {"B4", QStringLiteral("2023-03-15 00:00:00"), "d", "dd/mm/yyyy"},
        {"C4", QStringLiteral("LOJA ALFA"), "s", "General"},
        {"D4", 1234.5, "n", "#,##0.00;\"(\"#,##0.00\")\""},
        {"A5", 2, "n", "000"},
        {"B5", QStringLiteral("2023-03-16 00:00:00"), "d", "dd/mm/yyyy"},
        {"C5", QStringLiteral("LOJA BETA"), "s", "General"},
        {"D5", -10, "n", "#,##0.00;\"(\"#,##0.00\")\""},
        {"A6", 3, "n", "000"},
        {"D6", 0, "n", "#,##0.00;\"(\"#,##0.00\")\""},
        {"C7", QStringLiteral("Total"), "s", "General"},
        {"D7", 1224.5, "n", "#,##0.00;\"(\"#,##0.00\")\""},
        {"A8", QStringLiteral("Página 1 de 1"), "s", "General"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.ref);
        const QJsonObject c = cell(w, QLatin1String(e.ref));
        EXPECT_EQ(c[QStringLiteral("v")], e.value);
        EXPECT_EQ(c[QStringLiteral("tipo")].toString(), QLatin1String(e.type));
        EXPECT_EQ(c[QStringLiteral("formato")].toString(), QLatin1String(e.format));
    }
    EXPECT_TRUE(cell(w, QStringLiteral("D4"))[QStringLiteral("h")] == QStringLiteral("right"));
    EXPECT_TRUE(cell(w, QStringLiteral("A1"))[QStringLiteral("negrito")].toBool());
    // Nothing but the items: the rule under the captions and the rows' boxes
    // leave no cell, no row and no column of their own.
    const QString sheet = w[QStringLiteral("ativa")].toString();
    EXPECT_EQ(w[QStringLiteral("celulas")][sheet].toObject().size(),
              static_cast<qsizetype>(std::size(expected)) + 2);
    EXPECT_TRUE(cell(w, QStringLiteral("E4")).isEmpty());

    // The document's properties: its title, the author and the program.
    const QByteArray properties = planilha::executa(
        QStringLiteral(
            "import json, sys, zipfile, openpyxl\n"
            "import xml.etree.ElementTree as ET\n"
            "wb = openpyxl.load_workbook(sys.argv[1])\n"
            "app = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('docProps/app.xml'))\n"
            "programa = [e.text for e in app if e.tag.endswith('Application')]\n"
            "print(json.dumps({'titulo': wb.properties.title, 'autor': "
            "wb.properties.creator, 'programa': programa}))\n"),
        {path}, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QJsonObject p = QJsonDocument::fromJson(properties).object();
    EXPECT_EQ(p[QStringLiteral("titulo")].toString(), QStringLiteral("Relação de empenhos"));
    EXPECT_EQ(p[QStringLiteral("autor")].toString(), options.author);
    EXPECT_EQ(p[QStringLiteral("programa")].toArray(), QJsonArray{QStringLiteral("KOVA 8.0")});
}

TEST(Workbook, PicturesGoInAtTheirCellUnlessLeftOutAndTextsCanBeLeftOutToo)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    Report r;
    r.name = QStringLiteral("ppLogo");
    Band& title = r.title(22);
    title.image(png, {0, 0, 20, 20});
    title.label(QStringLiteral("PREFEITURA MUNICIPAL"), {24, 1, 100, 6});
    title.line(0, 21, 190, 21);
    const Document document = render(r);
    QTemporaryDir dir;
    struct Case
    {
        bool texts;
        bool images;
        int pictures;
        const char* a1;
        const char* b1;
    };
    const Case cases[] = {{true, true, 1, "", "PREFEITURA MUNICIPAL"},
                          {true, false, 0, "PREFEITURA MUNICIPAL", ""},
                          {false, true, 1, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.texts) + std::to_string(c.images));
        WorkbookOptions options;
        options.texts = c.texts;
        options.images = c.images;
        const QString path = dir.filePath(QStringLiteral("logo.xlsx"));
        writeWorkbook(document, path, options);
        int pictures = 0;
        for (const QJsonValue e : planilha::entradas(path)[QStringLiteral("entradas")].toArray())
            pictures +=
                e[QStringLiteral("nome")].toString().startsWith(QStringLiteral("xl/media/"));
        EXPECT_EQ(pictures, c.pictures);
        const QJsonObject w = planilha::le(path);
        EXPECT_EQ(planilha::valor(w, QStringLiteral("ppLogo"), QStringLiteral("A1")),
                  QLatin1String(c.a1));
        EXPECT_EQ(planilha::valor(w, QStringLiteral("ppLogo"), QStringLiteral("B1")),
                  QLatin1String(c.b1));
    }
}

TEST(Workbook, AFailedWriteLeavesTheEarlierFileAndNoPartOfTheNewOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empenhos.xlsx"));
    const Document small = render(listing(1));
    const Document big = render(listing(3000));
    velta::test::expectFailedWriteKeepsEarlierFile(
        path, [&] { writeWorkbook(small, path); }, [&] { writeWorkbook(big, path); });
    QFile::remove(path);
    EXPECT_EQ(velta::test::runUnderFileSizeLimit(4096, [&] { writeWorkbook(big, path); }), 1);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    try {
        writeWorkbook(small, dir.filePath(QStringLiteral("não/existe/empenhos.xlsx")));
        ADD_FAILURE() << "written into a missing folder";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível gravar a planilha")))
            << e.message().toStdString();
    }
}

} // namespace
