#pragma once

#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/report.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace velta {

class ClientDataSet;
class DonoRelatorios;

// The devices a report prints to, as its device type names them.
namespace dispositivo {
inline const QString Tela = QStringLiteral("Screen");
inline const QString Impressora = QStringLiteral("Printer");
inline const QString PDF = QStringLiteral("PDF");
inline const QString XLS = QStringLiteral("XLS");
} // namespace dispositivo

struct ConfiguracaoPDF
{
    QString Author;
    QString Title;
    bool PDFA = false;
    bool OpenPDFFile = false;
};

// The PDF writer's options for those settings.
report::PdfOptions OpcoesPDF(const ConfiguracaoPDF& configuracao);

// The spreadsheet the preview saves: its application name and author, the
// components that go into its cells ("Text", "Images", "RichText",
// "BarCodes", "Other"; none named: all of them) and whether it opens once
// written.
struct ConfiguracaoXLS
{
    QString AppName;
    QString Author;
    QStringList ExportComponents;
    bool OpenXLSFile = false;
};

// What the preview's save to a file offers first (a device type, "PDF" or
// "XLS") and what it writes.
struct ArquivoVisualizacao
{
    QString DefaultFileDeviceType;
    ConfiguracaoPDF PDFSettings;
    ConfiguracaoXLS XLSSettings;
};

// How the preview opens: pages one under the other or one at a time, and
// the zoom (a percentage, the whole page or the page's width); and, as the
// report's print gives it from the report's own settings, what a save to a
// file writes.
enum class ZoomVisualizacao { Percentual, PaginaInteira, LarguraDaPagina };
struct ConfiguracaoVisualizacao
{
    bool continua = true;
    ZoomVisualizacao zoom = ZoomVisualizacao::Percentual;
    int percentual = 100;
    ArquivoVisualizacao arquivo;
};

// Where a report sent to the screen or to paper goes: the preview window
// and the printer of the program, a recorder in a test. The screens'
// library installs the windows at start-up.
class ISaidaRelatorio
{
public:
    virtual ~ISaidaRelatorio() = default;
    virtual void visualiza(const report::Document& documento,
                           const ConfiguracaoVisualizacao& configuracao) = 0;
    virtual void imprime(const report::Document& documento, bool mostraDialogo) = 0;
};

// Not owned; nullptr: none, and a report for the screen or the printer is
// a fault of the program (std::logic_error) instead of vanishing.
void DefineSaidaRelatorio(ISaidaRelatorio* saida);
ISaidaRelatorio* SaidaRelatorioAtual();

// A printed report of a screen or data module: the band report (its
// layout, the code its layout names and its rows) with what the suite's
// report component kept beside the layout: the device it prints to, the
// output file, the preview and PDF settings, the dataset its rows come
// from and the built-in layout that a stored one replaces.
class TRelatorio
{
public:
    // nome: the component's name, which keys the stored layouts. The owner,
    // when given, lists the report among its own (not owned either way).
    explicit TRelatorio(const QString& nome, DonoRelatorios* dono = nullptr);
    ~TRelatorio();
    TRelatorio(const TRelatorio&) = delete;
    TRelatorio& operator=(const TRelatorio&) = delete;

    const QString& Name() const { return m_nome; }
    report::Report& relatorio() { return m_relatorio; }
    const report::Report& relatorio() const { return m_relatorio; }

    // ---- the template
    // The layout as the stored layouts keep it.
    QByteArray salvaTemplate() const { return m_relatorio.toXml(); }
    // Replaces the layout; the code and the rows stay. A layout of the old
    // designer or a damaged one throws ReportError and changes nothing.
    // The first load keeps the layout the code built as the built-in one.
    void carregaTemplate(const QByteArray& layout);
    // The layout the code built, before any stored one replaced it.
    QByteArray layoutOriginal() const;
    // Back to the built-in layout.
    void restauraLayoutOriginal();
    // Takes the present layout as the built-in one (a screen that builds
    // its layout after creating the report).
    void fixaLayoutOriginal();
    // The layout file the template came from; cleared when the built-in
    // layout comes back.
    QString TemplateFileName;

    // ---- print settings
    QString DeviceType; // dispositivo::...; empty: not set
    QString TextFileName;
    bool ShowPrintDialog = true;
    bool AllowPrintToFile = false;
    QString DefaultFileDeviceType;
    ConfiguracaoVisualizacao PreviewFormSettings;
    ConfiguracaoPDF PDFSettings;
    ConfiguracaoXLS XLSSettings;
    // A report without rows prints its bands without rows and no message.
    bool NoDataBlankReport = true;
    // The dataset the rows come from, when they come from one.
    ClientDataSet* DataPipeline = nullptr;

    // Lays the report out and sends it to its device: the preview when the
    // type is empty or "Screen" (its save to a file as DefaultFileDeviceType,
    // PDFSettings and XLSSettings say), the printer, or the PDF file
    // TextFileName. Report errors (ReportError) reach the caller.
    void Print();

private:
    friend class DonoRelatorios;
    void garanteOriginal();

    QString m_nome;
    DonoRelatorios* m_dono;
    report::Report m_relatorio;
    QByteArray m_original;
    bool m_temOriginal = false;
};

// What owns reports: a screen or data module, whose reports the footer
// stamp of a stored layout reaches.
class DonoRelatorios
{
public:
    DonoRelatorios() = default;
    ~DonoRelatorios();
    DonoRelatorios(const DonoRelatorios&) = delete;
    DonoRelatorios& operator=(const DonoRelatorios&) = delete;

    void adiciona(TRelatorio& relatorio);
    void remove(TRelatorio& relatorio);
    const std::vector<TRelatorio*>& relatorios() const { return m_relatorios; }

private:
    std::vector<TRelatorio*> m_relatorios;
};

} // namespace velta
