/*
 * Builds the page header of the ledger and chart prints and reads the client data that goes with
 * it. The band holds named calculated elements rather than values, so the data from
 * LeCabecalhoRazao reaches it through the report.
 */
#include "statements/cabecalho_razao.h"

#include "data/dm.h"
#include "data/report_header.h"
#include "platform/dataset/field.h"
#include "platform/report/report.h"

namespace velta {

report::Band& AdicionaCabecalhoRazao(report::Report& relatorio, double altura,
                                     const QString& legendaPagina, const QString& mascaraPagina)
{
    const double w = relatorio.page.printableWidth();
    report::Band& topo = relatorio.pageHeader(altura);
    topo.image({}, {0, 0, 20, 20})
        .named(QStringLiteral("ppLogo"))
        .adjustWith(QStringLiteral("cabLogo"));
    // The texts stop 2 units short of the right-hand column: with w 190 they run from 24 to 150
    // and the captions begin at 152.
    topo.calc(QStringLiteral("cabNome"), {24, 0, w - 64, 6}).bold().fontSize(11);
    topo.calc(QStringLiteral("cabEndereco"), {24, 6, w - 64, 4.5}).fontSize(8);
    topo.calc(QStringLiteral("cabCnpj"), {24, 10.5, w - 64, 4.5}).fontSize(8);
    topo.label(QStringLiteral("Exercício:"), {w - 38, 0, 18, 5}).fontSize(8);
    topo.calc(QStringLiteral("cabExercicio"), {w - 20, 0, 20, 5}).fontSize(8).alignRight();
    topo.label(legendaPagina, {w - 38, 5, 18, 5}).fontSize(8);
    report::Element& pagina = topo.pageNumber({w - 20, 5, 20, 5}).fontSize(8).alignRight();
    if (!mascaraPagina.isEmpty())
        pagina.format(mascaraPagina);
    return topo;
}

CabecalhoRelatorio LeCabecalhoRazao(Tdm& dm)
{
    CabecalhoRelatorio cab = LeCabecalhoCliente(dm);
    dm.qrLogo.close();
    dm.qrLogo.open();
    const Field* mostra =
        dm.qrLogo.isEmpty() ? nullptr : dm.qrLogo.findField(QStringLiteral("MOSTRA"));
    // An empty query, an absent MOSTRA field or a value other than "S" drops the logo. The field
    // belongs to the open dataset, so it is tested before the close.
    if (!mostra || mostra->asString().trimmed() != u"S")
        cab.logo.clear();
    dm.qrLogo.close();
    return cab;
}

} // namespace velta
