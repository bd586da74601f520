/*
 * Lays out and prints a register's list, with columns, titles and shading taken from the profile.
 * The bands and the named condition and expression are defined first, then the dataset is attached
 * and the report is printed. The caller's alternation is read before printing and moved on
 * afterwards by the number of rows.
 */
#include "registers/relatorio_cadastro.h"

#include "data/dm.h"
#include "data/imprime_relatorio.h"
#include "data/relatorio.h"
#include "data/report_header.h"
#include "platform/report/dataset_source.h"

namespace velta {

namespace {

constexpr double kAltura = 5;
constexpr double kEspaco = 2;

// CADCLI.RODAPE where the client table has the column.
QString rodapeDoCliente(Tdm& dm)
{
    ClientDataSet& cab = dm.cdsCabRel;
    cab.close();
    cab.open();
    // findField gives null when the column is absent, and the text is copied before the dataset is
    // closed.
    const Field* rodape = cab.isEmpty() ? nullptr : cab.findField(QStringLiteral("RODAPE"));
    const QString texto = rodape ? rodape->asString().trimmed() : QString();
    cab.close();
    return texto;
}

} // namespace

void ImprimeListaCadastro(Tdm& dm, ClientDataSet& lista, const PerfilListaCadastro& perfil,
                          int& alternacao, const QString& arquivo)
{
    using namespace report;
    TRelatorio relatorio{perfil.nome};
    Report& r = relatorio.relatorio();
    r.page = PageSetup::a4().margins(10);
    RegistraCabecalho(r, LeCabecalhoCliente(dm));
    AdicionaCabecalhoPadrao(r, perfil.titulo);
    const double largura = r.page.printableWidth();

    Band& titulos = r.columnHeader(kAltura + 1);
    Band& linha = r.detail(kAltura);
    double x = 0;
    for (const ColunaLista& c : perfil.colunas) {
        titulos.label(c.titulo, {x, 0.5, c.largura, kAltura - 1}).bold().fontSize(8);
        // A long text wraps inside its column and the row grows.
        linha.memoField(c.campo, {x, 0.5, c.largura, kAltura - 1}).fontSize(8);
        // Caption and field share the same x, and a gap of 2 mm follows each column: widths 20 and
        // 60 put the third column at 84.
        x += c.largura + kEspaco;
    }
    titulos.hline(kAltura + 0.5, 0, largura).outline(0.3);

    // The row's alternation is the module's value before this print
    // flipped once per row up to and including it.
    const int inicio = alternacao;
    const int sombreia = perfil.sombreiaCom;
    linha.shaded(QColor(0xE6, 0xE6, 0xE6), QStringLiteral("linhaSombreada"));
    // Computed from the record number instead of flipping a counter, so a row drawn twice gets the
    // same shade. From 0 with sombreiaCom 1, rows 1, 3 and 5 are shaded.
    r.defineCondition(QStringLiteral("linhaSombreada"), [inicio, sombreia](const RowContext& c) {
        return (inicio + c.recordNo()) % 2 == sombreia;
    });

    Band& pe = r.pageFooter(10);
    pe.hline(0.5, 0, largura).outline(0.3);
    pe.memo(rodapeDoCliente(dm), {0, 1.5, largura - 30, 8}).fontSize(7);
    r.defineExpression(QStringLiteral("paginaLista"), [](const RowContext& c) {
        return Value(QStringLiteral("pag %1").arg(c.pageNo(), 2, 10, QLatin1Char('0')));
    });
    pe.calc(QStringLiteral("paginaLista"), {largura - 28, 1.5, 28, 5}).fontSize(8).alignRight();

    r.setDataSource(std::make_shared<DataSetSource>(lista));
    relatorio.DataPipeline = &lista;
    relatorio.fixaLayoutOriginal();
    ImprimeRelatorioPadrao(relatorio, arquivo);
    const int linhas = lista.active() ? lista.recordCount() : 0;
    // After three rows from 0 the value is 1, so the next print starts with an unshaded row when
    // sombreiaCom is 1.
    alternacao = (inicio + linhas) % 2;
}

} // namespace velta
