#pragma once

#include "annexes/quadro_linhas.h"

namespace velta {

// QUADRO 2.1.1 - the programming of expenses: per budget unit and expense
// group (31, 32, 33, 44, 45, 46 and the contingency reserve 99), the
// initial appropriation (DOT), the supplementary (SUP) and special (ESP)
// credits, the cancellations (RED) and the final appropriation (TOT, with
// no special credits). A figure without rows stays empty.
class TdmProgramacaoDespesas : public TQuadroLinhas
{
public:
    explicit TdmProgramacaoDespesas(Tdm& dm);

    void Abre() override;

    // The expense groups, in the columns' order.
    static const QStringList& Grupos();

protected:
    void montaLayout(report::Report& r) override;
    QStringList campos() const override;
};

} // namespace velta
