#pragma once

#include "annexes/quadro_linhas.h"

namespace velta {

// QUADRO 2.1.2.2 - DESPESAS POR GRUPO E ELEMENTO DE DESPESA: per budget
// unit, kind (current or capital) and expense group, the group's total
// line, its two largest elements and one line that lumps the others
// (group + ".**.**"): committed, liquidated and paid in the exercise,
// restos not processed inscribed at its end and those of earlier years.
// The lines are ordered by unit, kind and group, the total first, then by
// the committed amount, largest first (a lumped line, or a line fed by
// several query rows, keeps the place of its first row).
class TdmDespesasPorGrupo : public TQuadroLinhas
{
public:
    explicit TdmDespesasPorGrupo(Tdm& dm);

    void Abre() override;

    // The query rows the lines are made of (after Abre).
    const std::vector<LinhaQuadro>& LinhasConsulta() const { return m_consulta; }

protected:
    void montaLayout(report::Report& r) override;
    QStringList campos() const override;

private:
    ConsultaQuadro consultaUnidades() const;
    std::vector<LinhaQuadro> m_consulta;
};

} // namespace velta
