#include "platform/report_ui/preview.h"

#include "platform/report/output.h"
#include "platform/report/report_error.h"
#include "platform/report_ui/print.h"

#include <algorithm>
#include <cmath>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace velta::report {

namespace {

constexpr int kMargin = 12; // pixels around and between pages
const int kPercents[] = {50, 75, 100, 150, 200};

// A kind of file as the save dialog offers it.
struct FileFilter
{
    FileKind kind;
    const char* filter;
    const char* suffix;
    const char* unopened; // the message when no program opens the file
};

const FileFilter kFilters[] = {
    {FileKind::Pdf, "Arquivos PDF (*.pdf)", ".pdf",
     "O arquivo PDF foi gravado em \"%1\", mas não há programa para abri-lo neste computador."},
    {FileKind::Workbook, "Planilhas do Excel (*.xlsx)", ".xlsx",
     "A planilha foi gravada em \"%1\", mas não há programa para abri-la neste computador."},
};

const FileFilter& filterOf(FileKind kind)
{
    return kind == FileKind::Pdf ? kFilters[0] : kFilters[1];
}

// A report's title as the name of a file: the title's words, one blank
// apart, a letter-spaced heading ("R E L A T Ó R I O") closed up to its word
// and the characters no file name may hold turned into "_".
QString fileNameOf(const QString& title)
{
    QStringList words;
    // Letter-spaced words stand two blanks or more apart.
    for (const QString& part :
         title.split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts)) {
        const QStringList pieces =
            part.split(QRegularExpression(QStringLiteral("\\s")), Qt::SkipEmptyParts);
        const bool spaced =
            pieces.size() >= 3 && std::all_of(pieces.begin(), pieces.end(),
                                              [](const QString& p) { return p.size() == 1; });
        words << pieces.join(spaced ? QString() : QStringLiteral(" "));
    }
    QString name = words.join(u' ');
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    return name;
}

} // namespace

class PreviewCanvas : public QWidget
{
public:
    explicit PreviewCanvas(ReportPreview& preview) : QWidget(nullptr), m_preview(preview) {}

    QSizeF pagePixels() const
    {
        const Document* d = m_preview.document();
        if (!d)
            return {};
        return d->pageSize() * m_preview.pixelsPerMm();
    }
    // The pages shown, top to bottom: all of them, or the current one.
    int firstShown() const { return m_preview.m_continuous ? 0 : m_preview.m_page; }
    int shownCount() const
    {
        const Document* d = m_preview.document();
        if (!d)
            return 0;
        return m_preview.m_continuous ? d->pageCount() : std::min(1, d->pageCount());
    }
    int pageTop(int index) const
    {
        return kMargin + (index - firstShown()) *
                             (static_cast<int>(std::ceil(pagePixels().height())) + kMargin);
    }
    int pageAt(int y) const
    {
        const int step = static_cast<int>(std::ceil(pagePixels().height())) + kMargin;
        if (step <= 0 || shownCount() == 0)
            return 0;
        return std::clamp(firstShown() + (y - kMargin / 2) / step, firstShown(),
                          firstShown() + shownCount() - 1);
    }
    void relayout()
    {
        const QSizeF page = pagePixels();
        const int n = shownCount();
        const int w = static_cast<int>(std::ceil(page.width())) + 2 * kMargin;
        const int h = n == 0 ? 0
                             : pageTop(firstShown() + n - 1) +
                                   static_cast<int>(std::ceil(page.height())) + kMargin;
        resize(w, h);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(128, 128, 128));
        const Document* d = m_preview.document();
        if (!d)
            return;
        const QSizeF size = pagePixels();
        const double x = (width() - size.width()) / 2;
        for (int i = firstShown(); i < firstShown() + shownCount(); ++i) {
            const QRectF target(x, pageTop(i), size.width(), size.height());
            if (!target.toAlignedRect().intersects(event->rect()))
                continue;
            p.fillRect(target.translated(3, 3), QColor(80, 80, 80));
            p.fillRect(target, Qt::white);
            d->paintPage(p, i, target);
        }
    }

private:
    ReportPreview& m_preview;
};

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QToolBar(this);
    layout->addWidget(m_toolbar);

    m_toolbar->addAction(tr("Imprimir"), this, &ReportPreview::print);
    m_toolbar->addAction(tr("Salvar arquivo"), this, &ReportPreview::saveAs);
    m_toolbar->addSeparator();
    m_toolbar->addAction(tr("Primeira"), this, &ReportPreview::firstPage);
    m_toolbar->addAction(tr("Anterior"), this, &ReportPreview::previousPage);
    m_pageBox = new QSpinBox(this);
    m_pageBox->setAccessibleName(tr("Página"));
    m_toolbar->addWidget(new QLabel(tr(" Página "), this));
    m_toolbar->addWidget(m_pageBox);
    m_pageCount = new QLabel(this);
    m_toolbar->addWidget(m_pageCount);
    m_toolbar->addAction(tr("Próxima"), this, &ReportPreview::nextPage);
    m_toolbar->addAction(tr("Última"), this, &ReportPreview::lastPage);
    m_toolbar->addSeparator();
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->addItem(tr("Página inteira"));
    m_zoomBox->addItem(tr("Largura da página"));
    for (int p : kPercents)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(p));
    m_toolbar->addWidget(m_zoomBox);
    m_continuousAction = m_toolbar->addAction(tr("Páginas contínuas"));
    m_continuousAction->setCheckable(true);

    m_canvas = new PreviewCanvas(*this);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_canvas);
    layout->addWidget(m_scroll, 1);
    m_scroll->viewport()->installEventFilter(this);

    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_syncing)
            goToPage(v - 1);
    });
    connect(m_zoomBox, &QComboBox::activated, this, &ReportPreview::zoomChosen);
    connect(m_zoomBox->lineEdit(), &QLineEdit::editingFinished, this, &ReportPreview::zoomTyped);
    connect(m_continuousAction, &QAction::toggled, this, &ReportPreview::setContinuous);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ReportPreview::pageFromScroll);
    syncControls();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setDocument(std::shared_ptr<const Document> document)
{
    m_document = std::move(document);
    m_page = 0;
    relayout();
}

void ReportPreview::setZoom(ZoomMode mode, int percent)
{
    m_zoom = mode;
    m_percent = std::clamp(percent, 10, 800);
    relayout();
}

double ReportPreview::pixelsPerMm() const
{
    const double actual = m_percent / 100.0 * logicalDpiX() / 25.4;
    if (!m_document || m_zoom == ZoomMode::Percent)
        return actual;
    const QSizeF paper = m_document->pageSize();
    const QSize room =
        m_scroll->viewport()->size() -
        QSize(2 * kMargin + m_scroll->verticalScrollBar()->sizeHint().width(), 2 * kMargin);
    const double byWidth = std::max(1, room.width()) / paper.width();
    if (m_zoom == ZoomMode::PageWidth)
        return byWidth;
    return std::min(byWidth, std::max(1, room.height()) / paper.height());
}

void ReportPreview::setContinuous(bool on)
{
    if (m_continuous == on && m_continuousAction->isChecked() == on)
        return;
    m_continuous = on;
    relayout();
    goToPage(m_page);
}

void ReportPreview::goToPage(int index)
{
    if (!m_document || m_document->pageCount() == 0)
        return;
    index = std::clamp(index, 0, m_document->pageCount() - 1);
    const bool changed = index != m_page;
    m_page = index;
    if (m_continuous) {
        m_syncing = true;
        m_scroll->verticalScrollBar()->setValue(m_canvas->pageTop(index) - kMargin / 2);
        m_syncing = false;
    } else {
        m_canvas->relayout();
        m_scroll->verticalScrollBar()->setValue(0);
    }
    syncControls();
    if (changed)
        emit currentPageChanged(m_page);
}

void ReportPreview::lastPage()
{
    if (m_document)
        goToPage(m_document->pageCount() - 1);
}

void ReportPreview::pageFromScroll()
{
    if (m_syncing || !m_continuous || !m_document)
        return;
    const int y = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 3;
    const int page = m_canvas->pageAt(y);
    if (page != m_page) {
        m_page = page;
        syncControls();
        emit currentPageChanged(m_page);
    }
}

void ReportPreview::relayout()
{
    m_canvas->relayout();
    syncControls();
}

void ReportPreview::syncControls()
{
    m_syncing = true;
    const int count = m_document ? m_document->pageCount() : 0;
    m_pageBox->setRange(count > 0 ? 1 : 0, std::max(count, 0));
    m_pageBox->setValue(count > 0 ? m_page + 1 : 0);
    m_pageCount->setText(tr(" de %1 ").arg(count));
    m_continuousAction->setChecked(m_continuous);
    if (m_zoom == ZoomMode::WholePage)
        m_zoomBox->setCurrentIndex(0);
    else if (m_zoom == ZoomMode::PageWidth)
        m_zoomBox->setCurrentIndex(1);
    else
        m_zoomBox->setEditText(QStringLiteral("%1%").arg(m_percent));
    m_syncing = false;
}

void ReportPreview::zoomChosen(int index)
{
    if (index == 0)
        setZoom(ZoomMode::WholePage, m_percent);
    else if (index == 1)
        setZoom(ZoomMode::PageWidth, m_percent);
    else
        setZoom(ZoomMode::Percent, kPercents[index - 2]);
}

void ReportPreview::zoomTyped()
{
    QString text = m_zoomBox->currentText();
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const int percent = text.trimmed().toInt(&ok);
    if (ok && percent > 0)
        setZoom(ZoomMode::Percent, percent);
    else
        syncControls();
}

// The fitted zooms follow the room the scroll area has, which is known only
// once it has been laid out.
bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize &&
        m_zoom != ZoomMode::Percent)
        relayout();
    return QWidget::eventFilter(watched, event);
}

bool ReportPreview::saveFile(const QString& path, FileKind kind)
{
    if (!m_document)
        return false;
    try {
        if (kind == FileKind::Pdf)
            writePdf(*m_document, path, m_files.pdf);
        else
            writeWorkbook(*m_document, path, m_files.workbook);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, tr("Atenção"), e.message());
        return false;
    }
    const bool open = kind == FileKind::Pdf ? m_files.openPdf : m_files.openWorkbook;
    if (open && !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        QMessageBox::information(this, tr("Atenção"),
                                 QString::fromUtf8(filterOf(kind).unopened).arg(path));
    return true;
}

// The kinds of file are offered with the first of the settings on top.
void ReportPreview::saveAs()
{
    if (!m_document)
        return;
    QString name = fileNameOf(m_document->title);
    if (name.isEmpty())
        name = tr("relatorio");
    const QString folder = m_pdfFolder.isEmpty() ? QDir::homePath() : m_pdfFolder;
    const FileFilter& first = filterOf(m_files.first);
    const FileFilter& second =
        filterOf(m_files.first == FileKind::Pdf ? FileKind::Workbook : FileKind::Pdf);
    QString chosen = QString::fromUtf8(first.filter);
    QString path = QFileDialog::getSaveFileName(
        this, tr("Salvar como"), QDir(folder).filePath(name + QLatin1String(first.suffix)),
        QString::fromUtf8(first.filter) + QStringLiteral(";;") + QString::fromUtf8(second.filter),
        &chosen);
    if (path.isEmpty())
        return;
    const FileFilter& kind = chosen == QString::fromUtf8(second.filter) ? second : first;
    if (!path.endsWith(QLatin1String(kind.suffix), Qt::CaseInsensitive))
        path += QLatin1String(kind.suffix);
    saveFile(path, kind.kind);
}

void ReportPreview::print()
{
    if (!m_document)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayoutOf(m_document->page));
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(1, m_document->pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        printDocument(*m_document, printer);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, tr("Atenção"), e.message());
    }
}

PreviewDialog::PreviewDialog(std::shared_ptr<const Document> document,
                             const PreviewSettings& settings, QWidget* parent)
    : QDialog(parent), m_preview(new ReportPreview(this))
{
    setWindowTitle(document->title.isEmpty() ? tr("Visualização do relatório") : document->title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_preview);
    m_preview->setContinuous(settings.continuous);
    m_preview->setZoom(settings.zoom, settings.percent);
    m_preview->setPdfFolder(settings.pdfFolder);
    m_preview->setFileSettings(settings.files);
    m_preview->setDocument(std::move(document));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    if (settings.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        resize(900, 700);
}

void showPreview(const Document& document, const PreviewSettings& settings, QWidget* parent)
{
    PreviewDialog dialog(std::make_shared<const Document>(document), settings, parent);
    dialog.exec();
}

} // namespace velta::report
