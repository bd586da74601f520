#pragma once

#include "sagres/contexto_gerador.h"

#include <QWidget>

namespace velta {

class IDialogosGerador;

// The window of an earlier layout, for now without its generator: the
// factory already hands it out for the years the profile registry lists
// without a profile, and it already makes sure the accounting-entries data
// module exists, as every generator window does. It goes by the year's name
// (TfrmGeraArquivoXML2021) in the logs.
class TfrmGeraArquivoXMLAnterior : public QWidget
{
    Q_OBJECT
public:
    TfrmGeraArquivoXMLAnterior(int exercicio, const ContextoGerador& contexto, QWidget* Owner);
};

// The name the suite knows the earlier layout's window by.
using TfrmGeraArquivoXML2021 = TfrmGeraArquivoXMLAnterior;

// Picks the generator of an exercise year: the window over the year's
// profile, the empty window of an earlier layout without one yet, or none.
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
