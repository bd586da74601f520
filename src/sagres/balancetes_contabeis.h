#pragma once

#include "sagres/escritor_arquivo.h"

namespace velta {

// BalancetesContabeis.xml: the month's trial balance in the court chart,
// one item per management unit, budget unit and analytic account, the
// entities of one unit added together. No rows, no file.
class EscritorBalancetesContabeis : public EscritorArquivo
{
public:
    QString nome() const override { return QStringLiteral("BalancetesContabeis"); }
    void Gera(ServicosEscritor& dm) override;
};

} // namespace velta
