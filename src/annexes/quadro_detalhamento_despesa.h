#pragma once

#include "annexes/quadro_linhas.h"
#include "data/relatorio.h"

namespace velta {

// QUADRO 3 - QUADRO DE DETALHAMENTO DA DESPESA FINAL: every ficha of the
// exercise by power, budget unit and functional-programmatic code with its
// initial and updated appropriation and its committed, liquidated, in
// liquidation, paid and still payable amounts. The ordinary fichas are
// the rows; the extra-budget ones (FichasExtras) are a second source that
// stored layouts may print. Before printing it takes the default stored
// layout of "DMQUADRODETDESPFIN" / "RELATORIO" when one exists.
class TDMQuadroDetDespFin : public TQuadroLinhas
{
public:
    explicit TDMQuadroDetDespFin(Tdm& dm);

    void Abre() override;
    // The print of the annex menu: the same as Imprime.
    void _Imprimir() { Imprime(); }

    const std::vector<LinhaQuadro>& FichasExtras() const { return m_extras; }

protected:
    void montaLayout(report::Report& r) override;
    QStringList campos() const override;
    void antesDeImprimir(TRelatorio& relatorio) override;

private:
    ConsultaQuadro fichas(bool extras) const;
    std::vector<LinhaQuadro> m_extras;
};

} // namespace velta
