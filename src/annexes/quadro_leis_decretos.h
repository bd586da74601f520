#pragma once

#include "annexes/quadro.h"
#include "platform/core/currency.h"

#include <memory>
#include <QString>
#include <vector>

namespace velta {

class TRelatorio;
class ResultadoConsulta;

// One line of the summary of QUADRO LD.
struct LinhaResumoLD
{
    QString DESCRICAO;
    Currency VALOR;
};

// QUADRO LD: the laws and decrees that opened additional budget credits,
// one line per change of an appropriation under a decree, and the summary
// of the initial budget, the credits opened by kind, the annulments and the
// final budget. Prints the report (preview, or ArquivoSaida), writes the
// workbook LeisEDecretos.xlsx into _Local, or both. Reads the database only.
class TDMQuadroLD : public TQuadro
{
public:
    explicit TDMQuadroLD(Tdm& dm);
    ~TDMQuadroLD() override;

    // The folder of the workbook.
    QString _Local;
    bool _PDF = true;
    bool _EXCEL = false;

    static QString NomeArquivo() { return QStringLiteral("LeisEDecretos.xlsx"); }

    // The detail rows and the summary, read again.
    void Abre();
    const ResultadoConsulta& CDS() const { return *m_cds; }
    const std::vector<LinhaResumoLD>& CDSQuadro() const { return m_resumo; }

    // The workbook at _Local + LeisEDecretos.xlsx; throws xlsx::XlsxError.
    void GravaPlanilha();
    TRelatorio& Relatorio();

    // Builds the figures and produces what the flags ask, telling the user
    // how each went.
    void _Imprimir();
    void Imprime() override { _Imprimir(); }

private:
    void montaLayout();

    std::unique_ptr<ResultadoConsulta> m_cds;
    std::vector<LinhaResumoLD> m_resumo;
    std::unique_ptr<TRelatorio> m_relatorio;
};

// Breaks a text into lines of at most largura characters after a blank, a
// tab or a hyphen (CR LF between the lines); a word longer than the line
// stays whole.
QString QuebraTexto(const QString& texto, int largura);

} // namespace velta
