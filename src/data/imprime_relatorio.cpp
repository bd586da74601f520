/*
 * Prepares a report's settings and hands it to TRelatorio::Print by one of two routes. The
 * standard route resets the preview, PDF and spreadsheet settings, picks the device from the file
 * name and can silence the bound dataset meanwhile; the export route prints to a given device and
 * file without a dialog. What either one undoes afterwards is undone in a destructor, so an
 * exception from Print does not skip it.
 */
#include "data/imprime_relatorio.h"

#include "data/relatorio.h"
#include "platform/dataset/client_dataset.h"

namespace velta {

namespace {

const QString kAutor = QStringLiteral("Zanderil Redadidav Vodiz Rivu. - Software");

void aplicaConfiguracaoPadrao(TRelatorio& relatorio)
{
    relatorio.PreviewFormSettings.continua = true;
    relatorio.PreviewFormSettings.zoom = ZoomVisualizacao::Percentual;
    relatorio.PreviewFormSettings.percentual = 100;
    relatorio.DefaultFileDeviceType = dispositivo::PDF;
    relatorio.PDFSettings.Author = kAutor;
    relatorio.PDFSettings.PDFA = true;
    relatorio.XLSSettings.AppName = QStringLiteral("KOVA 8.0");
    relatorio.XLSSettings.Author = kAutor;
    relatorio.XLSSettings.ExportComponents = {QStringLiteral("Text"), QStringLiteral("Images"),
                                              QStringLiteral("RichText"),
                                              QStringLiteral("BarCodes"), QStringLiteral("Other")};
    relatorio.XLSSettings.OpenXLSFile = true;
    relatorio.NoDataBlankReport = true;
}

// Turns the dataset's screens off for the print and back on at the end,
// undoing only what it did itself: a screen that had them off keeps them
// off.
class ControlesDesligados
{
public:
    explicit ControlesDesligados(ClientDataSet* dataSet) : m_dataSet(dataSet)
    {
        if (m_dataSet)
            m_dataSet->disableControls();
    }
    ~ControlesDesligados()
    {
        if (m_dataSet)
            m_dataSet->enableControls();
    }
    // A copy would call enableControls a second time for a single disableControls.
    ControlesDesligados(const ControlesDesligados&) = delete;
    ControlesDesligados& operator=(const ControlesDesligados&) = delete;

private:
    ClientDataSet* m_dataSet;
};

ClientDataSet* dataSetParaDesligar(const TRelatorio& relatorio, bool desabilitaControles)
{
    ClientDataSet* dataSet = relatorio.DataPipeline;
    // The null test has to come before active() and isEmpty(), which go through the pointer. The
    // nullptr answer makes ControlesDesligados do nothing.
    if (!desabilitaControles || !dataSet || !dataSet->active() || dataSet->isEmpty())
        return nullptr;
    return dataSet;
}

} // namespace

void ImprimeRelatorioPadrao(TRelatorio& relatorio, const QString& arquivo, const QString& titulo,
                            bool desabilitaControles, const QString& observacao)
{
    (void)titulo;
    (void)observacao;
    const ControlesDesligados desligados(dataSetParaDesligar(relatorio, desabilitaControles));
    aplicaConfiguracaoPadrao(relatorio);
    // A name of blanks counts as none. Without a file, a device already set, such as "Printer", is
    // kept.
    if (!arquivo.trimmed().isEmpty()) {
        relatorio.DeviceType = dispositivo::PDF;
        relatorio.ShowPrintDialog = false;
        relatorio.TextFileName = arquivo;
    } else if (relatorio.DeviceType.isEmpty()) {
        relatorio.DeviceType = dispositivo::Tela;
    }
    relatorio.Print();
}

void ExportaRelatorioPDF(TRelatorio& relatorio, const QString& tipoDispositivo,
                         const QString& arquivo)
{
    struct VoltaParaTela
    {
        TRelatorio& r;
        ~VoltaParaTela()
        {
            // The report returns to the preview, not to the device it had before; TextFileName and
            // the PDF settings keep the export's values.
            r.DeviceType = dispositivo::Tela;
            r.ShowPrintDialog = true;
        }
    } volta{relatorio};
    relatorio.AllowPrintToFile = true;
    relatorio.ShowPrintDialog = false;
    relatorio.DeviceType = tipoDispositivo;
    relatorio.TextFileName = arquivo;
    relatorio.PDFSettings.Author = QStringLiteral("Zanderil");
    relatorio.PDFSettings.Title = QStringLiteral("KOVA");
    relatorio.PDFSettings.OpenPDFFile = false;
    relatorio.Print();
}

} // namespace velta
