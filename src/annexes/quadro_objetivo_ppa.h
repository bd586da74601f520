#pragma once

#include "annexes/quadro_linhas.h"

namespace velta {

// QUADRO 1.2.2 - the objective of each program of the multi-year plan and
// its quantitative goals: per goal the plan's forecast, its realisation in
// the exercise, the realisation up to the exercise and the percentage
// realised. Each plan year up to the exercise is read from that year's
// database at that year's closing date; a year whose database cannot be
// reached adds nothing.
class TdmObjetivoPPA : public TQuadroLinhas
{
public:
    explicit TdmObjetivoPPA(Tdm& dm);

    void Abre() override;

    // The plan's first and last years (after Abre; 0 without a plan).
    int PrimeiroAnoPPA() const { return m_primeiro; }
    int UltimoAnoPPA() const { return m_primeiro ? m_primeiro + 3 : 0; }
    // The plan years whose goals were read.
    const QList<int>& AnosLidos() const { return m_anosLidos; }

protected:
    void montaLayout(report::Report& r) override;
    QStringList campos() const override;

private:
    int m_primeiro = 0;
    QList<int> m_anosLidos;
};

} // namespace velta
