#pragma once

#include "annexes/quadro.h"
#include "platform/core/currency.h"

#include <memory>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace velta {

class TRelatorio;

// One program of the thematic-program quadro with its figures by field
// name (VLR_PPA_OFSS, VLR_DOT_ANT_OFSS, ... and the computed totals and
// remainders). A figure no query gave is zero.
struct LinhaProgramaTematico
{
    QString programa;
    QString nome;
    QHash<QString, Currency> valores;

    Currency valor(const QString& campo) const { return valores.value(campo); }
};

// QUADRO 1.2.1 - PROGRAMA TEMÁTICO: per program of the plan or of the
// budget, its plan value, the appropriation of the previous and of this
// exercise, the execution of this exercise and the restos a pagar of
// earlier ones, fiscal/social security (OFSS) and investment (OI) spheres.
class TdmProgTematico_2014 : public TQuadro
{
public:
    explicit TdmProgTematico_2014(Tdm& dm);
    ~TdmProgTematico_2014() override;

    // Reads every figure; the previous exercise's appropriation comes from
    // that exercise's database when it can be reached, zero otherwise.
    void Abre();
    const std::vector<LinhaProgramaTematico>& Programas() const { return m_programas; }
    // Whether the previous exercise's database answered in the last Abre.
    bool ExercicioAnteriorDisponivel() const { return m_anterior; }

    void Imprime() override;

    // The report with its layout and rows (after Abre).
    TRelatorio& Relatorio();

    // Every figure field of a row, in the layout's order.
    static const QStringList& CamposValor();

private:
    bool conectaAnterior();
    void montaLayout();

    std::vector<LinhaProgramaTematico> m_programas;
    bool m_anterior = false;
    std::unique_ptr<TRelatorio> m_relatorio;
};

} // namespace velta
