#pragma once

#include "sagres/contexto_gerador.h"

#include <QWidget>

namespace velta {

class IDialogosGerador;

// Picks the generator of an exercise year: the one window over the year's
// profile, or none.
class TDmGeracaoFactory
{
public:
    // A new, not yet shown generator window of the year, owned by Owner;
    // nullptr for a year without a generator.
    static QWidget* GetInstanciaFrmGeracao(int Exercicio, QWidget* Owner,
                                           const ContextoGerador& contexto,
                                           IDialogosGerador* dialogos = nullptr);
};

} // namespace velta
