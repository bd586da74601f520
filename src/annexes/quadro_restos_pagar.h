#pragma once

#include "annexes/quadro_linhas.h"

namespace velta {

// RP - RELAÇÃO DE RESTOS A PAGAR DO EXERCÍCIO: commitment by commitment,
// the restos a pagar inscribed at the end of the exercise ('ATU') and
// those of earlier exercises still open ('ANT', fichas 8000 to 8999) with
// what was paid and cancelled of them and the balance still to pay. The
// annex menu prints it consolidated; _CodEmp and _CodSec narrow it to an
// entity and a former unit.
class TdmAnexoRestos : public TQuadroLinhas
{
public:
    explicit TdmAnexoRestos(Tdm& dm);

    QString _CodEmp;
    QString _CodSec;

    // The year is the client record's.
    void Abre() override;

protected:
    void montaLayout(report::Report& r) override;
    QStringList campos() const override;
};

} // namespace velta
