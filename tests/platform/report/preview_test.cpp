#include "platform/report/engine.h"
#include "platform/report_ui/preview.h"
#include "support/janela_modal.h"
#include "support/pdf_tools.h"
#include "support/planilha_tools.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUrl>

using namespace velta::report;

namespace {

std::shared_ptr<const Document> threePages(const QString& name = "Prévia")
{
    Report r;
    r.name = name;
    auto rows = std::make_shared<TableSource>(QStringList{"N"});
    for (int i = 1; i <= 200; ++i) // 54 rows a page: four pages
        rows->addRow({i});
    r.setDataSource(rows);
    r.detail(5).field("N", {0, 0, 30, 5}).fontSize(10);
    r.pageFooter(6).pageNofM({0, 1, 190, 5}).alignRight();
    return std::make_shared<const Document>(render(r));
}

class Preview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        preview.resize(900, 700);
        preview.setDocument(threePages());
        preview.show();
        QApplication::processEvents();
        scroll = preview.findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
    }
    QSize canvas() const { return scroll->widget()->size(); }

    ReportPreview preview;
    QScrollArea* scroll = nullptr;
};

TEST_F(Preview, ZoomsToAPercentageThePageWidthOrTheWholePage)
{
    ASSERT_EQ(preview.document()->pageCount(), 4);
    preview.setZoom(ZoomMode::Percent, 100);
    EXPECT_DOUBLE_EQ(preview.pixelsPerMm(), preview.logicalDpiX() / 25.4);
    const double at100 = preview.pixelsPerMm();
    preview.setZoom(ZoomMode::Percent, 150);
    EXPECT_DOUBLE_EQ(preview.pixelsPerMm(), 1.5 * at100);

    preview.setZoom(ZoomMode::PageWidth);
    EXPECT_LE(canvas().width(), scroll->viewport()->width());
    EXPECT_GT(canvas().width(), scroll->viewport()->width() - 60);

    preview.setZoom(ZoomMode::WholePage);
    EXPECT_LE(297 * preview.pixelsPerMm(), scroll->viewport()->height());
}

TEST_F(Preview, NavigatesPagesInContinuousAndSinglePageModes)
{
    preview.setZoom(ZoomMode::Percent, 100);
    preview.setContinuous(true);
    const int allPages = canvas().height();
    preview.goToPage(2);
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_EQ(preview.findChild<QSpinBox*>()->value(), 3);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    preview.nextPage();
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 3);
    preview.firstPage();
    EXPECT_EQ(preview.currentPage(), 0);

    preview.setContinuous(false);
    EXPECT_LT(canvas().height() * 3, allPages);
    preview.lastPage();
    EXPECT_EQ(preview.currentPage(), 3);
    preview.previousPage();
    EXPECT_EQ(preview.currentPage(), 2);
}

TEST_F(Preview, PaintsWhitePagesWithTheirTextOnTheBackdrop)
{
    preview.setZoom(ZoomMode::WholePage);
    preview.setContinuous(false);
    QApplication::processEvents();
    const QImage shot = scroll->widget()->grab().toImage();
    const QSize size = shot.size();
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(128, 128, 128));
    EXPECT_EQ(QColor(shot.pixel(size.width() / 2, size.height() / 2)), QColor(Qt::white));
    int dark = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    }
    EXPECT_GT(dark, 50) << "the rows' numbers are drawn";
}

TEST_F(Preview, SavesThePdfItShows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("previa.pdf");
    ASSERT_TRUE(preview.savePdf(path));
    const QString text = pdf::text(path);
    EXPECT_TRUE(text.contains("Página 4 de 4"));
}

// Records the files the desktop was asked to open.
class Opener : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// The save dialog offers the PDF first and the spreadsheet beside it; the
// spreadsheet, given a name without its extension, is written, read back
// and handed to the desktop to open, and without a program to open it a
// message says where it is.
TEST_F(Preview, SavesASpreadsheetBesideThePdfAndOpensIt)
{
    FileSettings files;
    files.workbook.author = "Autor";
    files.openWorkbook = true;
    preview.setFileSettings(files);
    QTemporaryDir dir;
    const QString path = dir.filePath("previa.xlsx");
    Opener opener;
    QDesktopServices::setUrlHandler("file", &opener, "open");
    QStringList filters;
    velta::test::QuandoAbrir<QFileDialog>([&](QFileDialog& d) {
        filters = d.nameFilters();
        d.selectNameFilter(filters.value(1));
        d.selectFile(dir.filePath("previa"));
        QMetaObject::invokeMethod(&d, "accept");
    });
    preview.saveAs();
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(filters, (QStringList{"Arquivos PDF (*.pdf)", "Planilhas do Excel (*.xlsx)"}));
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    const QJsonObject w = planilha::le(path);
    EXPECT_EQ(planilha::valor(w, "Prévia", "A1"), "1");
    EXPECT_EQ(planilha::valor(w, "Prévia", "A55"), "Página 1 de 4");

    // no handler, and no program of the desktop to be found
    QString message;
    velta::test::QuandoAbrir<QMessageBox>([&](QMessageBox& box) {
        message = box.text();
        box.accept();
    });
    const QByteArray paths = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit());
    EXPECT_TRUE(preview.saveFile(path, FileKind::Workbook));
    qputenv("PATH", paths);
    EXPECT_EQ(message, "A planilha foi gravada em \"" + path +
                           "\", mas não há programa para abri-la neste computador.");
}

// The file name the save dialog proposes is the report's title as a file
// name: a letter-spaced title closes up to its words, blanks around it go,
// characters no file name may hold become "_", and a report without a
// title is "relatorio".
TEST(PreviewFileName, IsTheTitleAsAFileName)
{
    const struct
    {
        QString title;
        QString proposed;
    } cases[] = {
        {"R A Z Ã O ", "RAZÃO.pdf"},
        {"S A G R E S  -  2 0 2 3", "SAGRES - 2023.pdf"},
        {"RELAÇÃO DE RESTOS A PAGAR DO EXERCÍCIO", "RELAÇÃO DE RESTOS A PAGAR DO EXERCÍCIO.pdf"},
        {"  QUADRO 3  ", "QUADRO 3.pdf"},
        {"Anexo I e II", "Anexo I e II.pdf"},
        {"Receita/Despesa: 2023?", "Receita_Despesa_ 2023_.pdf"},
        {"", "relatorio.pdf"},
        {"   ", "relatorio.pdf"},
    };
    const QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ReportPreview preview;
        preview.setPdfFolder(dir.path());
        preview.setDocument(threePages(c.title));
        QString proposed;
        velta::test::QuandoAbrir<QFileDialog>([&](QFileDialog& d) {
            proposed = QFileInfo(d.selectedFiles().value(0)).fileName();
            // with VELTA_CAPTURA naming a folder, the ledger's dialog is kept there
            if (const QString folder = qEnvironmentVariable("VELTA_CAPTURA");
                !folder.isEmpty() && c.title == cases[0].title)
                d.grab().save(folder + "/salvar_razao.png");
            d.reject();
        });
        preview.saveAs();
        EXPECT_EQ(proposed.toStdString(), c.proposed.toStdString());
    }
}

TEST(PreviewDialog, OpensWithTheSettingsOfThePrintRoutine)
{
    PreviewDialog dialog(threePages(), {ZoomMode::Percent, 150, true, false, {}});
    EXPECT_EQ(dialog.preview()->zoomMode(), ZoomMode::Percent);
    EXPECT_EQ(dialog.preview()->zoomPercent(), 150);
    EXPECT_TRUE(dialog.preview()->isContinuous());
    EXPECT_EQ(dialog.windowTitle(), "Prévia");
    EXPECT_EQ(dialog.preview()->fileSettings().first, FileKind::Pdf);

    FileSettings files;
    files.first = FileKind::Workbook;
    files.workbook.application = "KOVA 8.0";
    PreviewDialog spreadsheetFirst(threePages(), {ZoomMode::Percent, 100, true, false, {}, files});
    EXPECT_EQ(spreadsheetFirst.preview()->fileSettings().first, FileKind::Workbook);
    EXPECT_EQ(spreadsheetFirst.preview()->fileSettings().workbook.application, "KOVA 8.0");
    QStringList filters;
    velta::test::QuandoAbrir<QFileDialog>([&](QFileDialog& d) {
        filters = d.nameFilters();
        d.reject();
    });
    spreadsheetFirst.preview()->saveAs();
    EXPECT_EQ(filters, (QStringList{"Planilhas do Excel (*.xlsx)", "Arquivos PDF (*.pdf)"}));
}

} // namespace

#include "preview_test.moc"
