#pragma once

#include "data/conjunto_dm.h"
#include "data/relatorio.h"

#include <QString>

namespace velta {

class Tdm;

// The print of the court chart, one class per page, optionally limited to
// a class (the combo's text, "TODOS" for all) and a code prefix.
class TImprimePlano : public DonoRelatorios
{
public:
    explicit TImprimePlano(Tdm& dm);
    ~TImprimePlano();

    ConjuntoDm QUERY1;
    TRelatorio relatorio;
    // A PDF file to print to instead of the preview.
    QString ArquivoSaida;

    void Imprime(const QString& plano, const QString& codigo);
    // The name of a class (first digit of the code).
    static QString NomeGrupo(const QString& classe);

private:
    void montaRelatorio();
    Tdm& m_dm;
};

} // namespace velta
