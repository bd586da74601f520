#pragma once

#include "annexes/quadro_linhas.h"

namespace velta {

// QUADRO 4.3 - RESTOS A PAGAR INSCRITOS EM EXERCÍCIOS ANTERIORES: the
// restos a pagar of earlier exercises, not processed (TIPO "0") and
// processed ("1"), per year of inscription (the commitment's year + 1,
// latest first): amount, paid, cancelled and still to pay.
class TdmRestosExercAnterior : public TQuadroLinhas
{
public:
    explicit TdmRestosExercAnterior(Tdm& dm);

    void Abre() override;

protected:
    void montaLayout(report::Report& r) override;
    QStringList campos() const override;
};

} // namespace velta
