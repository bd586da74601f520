#pragma once

#include "annexes/quadro.h"
#include "data/relatorio.h"
#include "platform/core/currency.h"
#include "platform/core/value.h"

#include <functional>
#include <memory>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace velta {

namespace db {
class Connection;
}
namespace report {
class Band;
class Report;
class TableSource;
} // namespace report

// One row of a quadro: its texts and figures by field name. A field no
// query gave is empty, and as a figure zero.
struct LinhaQuadro
{
    QHash<QString, Value> campos;

    QString texto(const QString& campo) const { return campos.value(campo).toString(); }
    Currency valor(const QString& campo) const { return campos.value(campo).toCurrency(); }
    bool tem(const QString& campo) const { return !campos.value(campo).isNull(); }
};

// A figure of a quadro: its query, keyed by its first columns, and the
// fields its further columns fill, in order.
struct FiguraQuadro
{
    QStringList campos;
    std::function<void(ConsultaQuadro&)> monta;
};

// The figures by key (the key columns' trimmed texts joined by "|").
using FigurasPorChave = QHash<QString, QHash<QString, Value>>;

// A quadro whose rows are read into memory and printed from there: Abre
// reads them (a test looks at them), Imprime reads and prints. A quadro
// without rows prints its heading and the line kQuadroSemLinhas.
class TQuadroLinhas : public TQuadro
{
public:
    explicit TQuadroLinhas(Tdm& dm);
    ~TQuadroLinhas() override;

    virtual void Abre() = 0;
    const std::vector<LinhaQuadro>& Linhas() const { return m_linhas; }

    void Imprime() override;
    Tdm& dmCompartilhado() { return m_dm; }
    // The report with its layout and rows (after Abre).
    TRelatorio& Relatorio();

protected:
    // The report's layout over the rows; campos() are the rows' fields.
    virtual void montaLayout(report::Report& r) = 0;
    virtual QStringList campos() const = 0;
    // Just before the print (a stored layout may replace the built-in one).
    virtual void antesDeImprimir(TRelatorio& relatorio) { (void)relatorio; }
    DonoRelatorios& dono() { return m_dono; }

    // Every row of one query, in the order of its columns' names.
    std::vector<LinhaQuadro> le(const ConsultaQuadro& c) const;
    std::vector<LinhaQuadro> le(db::Connection& conexao, const ConsultaQuadro& c) const;
    // Each figure's query on the connection, by its first colunasChave
    // columns; each query starts from base (the quadro's own filters).
    FigurasPorChave leFiguras(db::Connection& conexao, const std::vector<FiguraQuadro>& figuras,
                              int colunasChave) const;
    FigurasPorChave leFiguras(db::Connection& conexao, const std::vector<FiguraQuadro>& figuras,
                              int colunasChave, const ConsultaQuadro& base) const;
    static QString chave(const LinhaQuadro& l, const QStringList& camposChave);
    // The rows as a report source of campos() (the report's own, or one its
    // sub-reports name).
    std::shared_ptr<report::TableSource> fonteDasLinhas() const;

    // The heading every quadro prints: entity or unit and the title.
    report::Band& cabecalho(report::Report& r, const QString& titulo, double largura) const;

    std::vector<LinhaQuadro> m_linhas;

private:
    DonoRelatorios m_dono;
    std::unique_ptr<TRelatorio> m_relatorio;
};

// The money mask of the quadros, and the grid of cells of their forms,
// one list of cells per row: a caption (it may hold line breaks), a figure
// field after '=', a text field after '@', a fixed figure after '#'; ">"
// where the cell on the left covers this column as well, "^" where the
// cell above covers this row. A row is as tall as its captions, and as the
// longest value of its text fields in dados, need: every text wraps inside
// its cell. Answers the grid's bottom.
extern const QString kMascaraQuadro;
extern const QString kQuadroSemLinhas;
extern const QString kCobre;
extern const QString kAcima;
double GradeQuadro(report::Band& banda, double topo, const std::vector<double>& larguras,
                   const std::vector<QStringList>& linhas,
                   const std::vector<LinhaQuadro>& dados = {});
// The headings of a list quadro's columns, side by side from the left,
// each over the width its column's values take (the column's width less
// half a millimetre between columns), bold and wrapping inside it; the
// headings from primeiroValor on head money columns and stand right-aligned
// over their figures, as the figures do.
struct CabecaColuna
{
    QString titulo;
    double largura;
};
void CabecasDeColunas(report::Band& banda, double topo, double altura,
                      const std::vector<CabecaColuna>& colunas, std::size_t primeiroValor);

// The sphere of a ficha or action: fiscal and social security (OFSS) are
// 10 and 20, investment (OI) 30; one without a sphere is fiscal.
QString CondicaoEsfera(const QString& alias, bool oi,
                       const QString& coluna = QStringLiteral("esfera"));

// The exercise year as the database reads it, inside a query.
extern const QString kExercicioQuadro;

// The execution of commitments over budget fichas: the summed expression
// and the rows it comes from, joined to DESPES e.
struct ExecucaoQuadro
{
    const char* soma;
    const char* origem;
};
extern const ExecucaoQuadro kEmpenhadoQuadro;
extern const ExecucaoQuadro kLiquidadoQuadro;
extern const ExecucaoQuadro kPagoQuadro;

// A framed title strip across the band.
void FaixaQuadro(report::Band& banda, double y, const QString& titulo, double largura = 190);

} // namespace velta
