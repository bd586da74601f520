#pragma once

#include "annexes/quadro_linhas.h"

namespace velta {

// QUADRO 4.5 - DIÁRIAS: the travel allowances of the exercise, one form per
// allowance, by budget unit: the servant, the trip, the commitment that
// paid it, what was granted, returned and accounted for. The allowances are
// the commitments with an allowance detail (DESPESAD) and, with the new
// advance scheme, the advance requests of travel-allowance commitments
// (element 14), otherwise the allowances registered per liquidation
// (BRISO_DIARIA) of commitments of nature 3.3.90.14.
class TdmDiarias : public TQuadroLinhas
{
public:
    explicit TdmDiarias(Tdm& dm);

    void Abre() override;
    // Whether the last Abre read the advance requests (the new scheme).
    bool LeuAdiantamentos() const { return m_adiantamentos; }

protected:
    void montaLayout(report::Report& r) override;
    QStringList campos() const override;

private:
    bool m_adiantamentos = false;
};

} // namespace velta
