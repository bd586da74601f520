#pragma once

#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/workbook_output.h"

#include <memory>
#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QAction;

namespace velta::report {

enum class ZoomMode { WholePage, PageWidth, Percent };

// The kinds of file the preview writes.
enum class FileKind { Pdf, Workbook };

// What a save to a file offers and writes: the kind offered first, the
// settings of each kind, and whether the file opens once written.
struct FileSettings
{
    FileKind first = FileKind::Pdf;
    PdfOptions pdf;
    WorkbookOptions workbook;
    bool openPdf = false;
    bool openWorkbook = false;
};

struct PreviewSettings
{
    ZoomMode zoom = ZoomMode::Percent;
    int percent = 100;
    bool continuous = true; // pages one under the other
    bool maximized = true;
    QString pdfFolder; // where "Salvar arquivo" proposes the file
    FileSettings files = {};
};

class PreviewCanvas;

// The on-screen preview of a laid-out report: page navigation, zoom (whole
// page, page width, a percentage), single or continuous pages, print and
// save as PDF or as a spreadsheet.
class ReportPreview : public QWidget
{
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);
    ~ReportPreview() override;

    void setDocument(std::shared_ptr<const Document> document);
    const Document* document() const { return m_document.get(); }

    void setZoom(ZoomMode mode, int percent = 100);
    ZoomMode zoomMode() const { return m_zoom; }
    int zoomPercent() const { return m_percent; }
    // Screen pixels per millimetre of paper at the present zoom.
    double pixelsPerMm() const;
    void setContinuous(bool on);
    bool isContinuous() const { return m_continuous; }
    void setPdfFolder(const QString& folder) { m_pdfFolder = folder; }
    void setFileSettings(const FileSettings& settings) { m_files = settings; }
    const FileSettings& fileSettings() const { return m_files; }

    int currentPage() const { return m_page; } // 0-based
    void goToPage(int index);

    // Writes the file of that kind and opens it when the settings say so
    // (a message box says where it is when no program opens it); false
    // with a message box when it cannot be written.
    bool saveFile(const QString& path, FileKind kind);
    bool savePdf(const QString& path) { return saveFile(path, FileKind::Pdf); }

signals:
    void currentPageChanged(int index);

public slots:
    void print();
    void saveAs();
    void firstPage() { goToPage(0); }
    void previousPage() { goToPage(m_page - 1); }
    void nextPage() { goToPage(m_page + 1); }
    void lastPage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void syncControls();
    void pageFromScroll();
    void zoomChosen(int index);
    void zoomTyped();

    std::shared_ptr<const Document> m_document;
    ZoomMode m_zoom = ZoomMode::Percent;
    int m_percent = 100;
    bool m_continuous = true;
    int m_page = 0;
    QString m_pdfFolder;
    FileSettings m_files;

    QToolBar* m_toolbar = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QAction* m_continuousAction = nullptr;
    QScrollArea* m_scroll = nullptr;
    PreviewCanvas* m_canvas = nullptr;
    bool m_syncing = false;

    friend class PreviewCanvas;
};

// The preview in its own window, as reports open on screen.
class PreviewDialog : public QDialog
{
    Q_OBJECT
public:
    PreviewDialog(std::shared_ptr<const Document> document, const PreviewSettings& settings,
                  QWidget* parent = nullptr);
    ReportPreview* preview() const { return m_preview; }

private:
    ReportPreview* m_preview;
};

// Opens the preview modally; returns when the user closes it.
void showPreview(const Document& document, const PreviewSettings& settings = {},
                 QWidget* parent = nullptr);

} // namespace velta::report
