/*
 * Renders reports and sends them to a PDF file or to the installed screen and printer output, and
 * keeps the built-in layout so that a stored one can be undone. The built-in layout is captured at
 * the first carregaTemplate or by fixaLayoutOriginal. A report and its owner hold plain pointers
 * to each other, and each destructor clears the other's side, so either may be destroyed first.
 */
#include "data/relatorio.h"

#include "platform/report/engine.h"
#include "platform/report/report_error.h"

#include <algorithm>
#include <stdexcept>

namespace velta {

namespace {

// Not owned: the object has to outlive its use here or be replaced with nullptr before it goes.
ISaidaRelatorio* g_saida = nullptr;

} // namespace

void DefineSaidaRelatorio(ISaidaRelatorio* saida)
{
    g_saida = saida;
}

ISaidaRelatorio* SaidaRelatorioAtual()
{
    return g_saida;
}

TRelatorio::TRelatorio(const QString& nome, DonoRelatorios* dono) : m_nome(nome), m_dono(dono)
{
    m_relatorio.name = nome;
    if (m_dono)
        m_dono->adiciona(*this);
}

TRelatorio::~TRelatorio()
{
    if (m_dono)
        m_dono->remove(*this);
}

void TRelatorio::garanteOriginal()
{
    if (m_temOriginal)
        return;
    // Captured once; a later call would store an already replaced layout as the built-in one.
    m_original = m_relatorio.toXml();
    m_temOriginal = true;
}

void TRelatorio::carregaTemplate(const QByteArray& layout)
{
    // Has to run before loadLayout, while the built-in layout is still in place.
    garanteOriginal();
    m_relatorio.loadLayout(layout);
}

QByteArray TRelatorio::layoutOriginal() const
{
    // Without a capture no template was loaded, so the present layout is the one to answer with.
    return m_temOriginal ? m_original : m_relatorio.toXml();
}

void TRelatorio::restauraLayoutOriginal()
{
    TemplateFileName.clear();
    if (m_temOriginal)
        m_relatorio.loadLayout(m_original);
}

void TRelatorio::fixaLayoutOriginal()
{
    // Unlike garanteOriginal, this replaces an earlier capture.
    m_original = m_relatorio.toXml();
    m_temOriginal = true;
}

report::PdfOptions OpcoesPDF(const ConfiguracaoPDF& configuracao)
{
    report::PdfOptions opcoes;
    opcoes.title = configuracao.Title;
    // The PDF writer keeps no author of its own: the author goes as the
    // document's creator.
    opcoes.creator = configuracao.Author;
    opcoes.pdfA = configuracao.PDFA;
    return opcoes;
}

void TRelatorio::Print()
{
    // Laid out before the device is looked at, so a layout error appears first, even when the file
    // name is missing too.
    const report::Document documento = report::render(m_relatorio);
    if (DeviceType == dispositivo::PDF) {
        if (TextFileName.trimmed().isEmpty())
            throw report::ReportError(
                QStringLiteral("O nome do arquivo PDF do relatório não foi informado."));
        report::writePdf(documento, TextFileName, OpcoesPDF(PDFSettings));
        return;
    }
    // The program installs its windows at start-up: only a tool or a test
    // that forgot to can get here.
    if (!g_saida)
        throw std::logic_error("relatório para a tela ou a impressora sem saída instalada "
                               "(DefineSaidaRelatorio)");
    if (DeviceType == dispositivo::Impressora)
        g_saida->imprime(documento, ShowPrintDialog);
    else
        g_saida->visualiza(documento, {PreviewFormSettings.continua,
                                       PreviewFormSettings.zoom,
                                       PreviewFormSettings.percentual,
                                       {DefaultFileDeviceType, PDFSettings, XLSSettings}});
}

DonoRelatorios::~DonoRelatorios()
{
    // Reports that outlive their owner lose the pointer here, so their destructors do not call
    // remove on a destroyed object.
    for (TRelatorio* r : m_relatorios)
        r->m_dono = nullptr;
}

void DonoRelatorios::adiciona(TRelatorio& relatorio)
{
    // Compared by address, so adding the same report twice lists it once.
    if (std::find(m_relatorios.begin(), m_relatorios.end(), &relatorio) == m_relatorios.end())
        m_relatorios.push_back(&relatorio);
}

void DonoRelatorios::remove(TRelatorio& relatorio)
{
    m_relatorios.erase(std::remove(m_relatorios.begin(), m_relatorios.end(), &relatorio),
                       m_relatorios.end());
}

} // namespace velta
