#pragma once

#include "sagres/contexto_gerador.h"

#include <QWidget>

namespace velta {

class IDialogosGerador;

// The earlier layouts' windows, for now without their generators: the
// factory already hands them out by year, and they already make sure the
// accounting-entries data module exists, as every generator window does.
class TfrmGeraArquivoXMLAnterior : public QWidget
{
    Q_OBJECT
public:
    TfrmGeraArquivoXMLAnterior(int exercicio, const ContextoGerador& contexto, QWidget* Owner);
};

class TfrmGeraArquivoXML2021 : public TfrmGeraArquivoXMLAnterior
{
    Q_OBJECT
public:
    TfrmGeraArquivoXML2021(const ContextoGerador& contexto, QWidget* Owner)
        : TfrmGeraArquivoXMLAnterior(2021, contexto, Owner)
    {
    }
};

class TfrmGeraArquivoXML2022 : public TfrmGeraArquivoXMLAnterior
{
    Q_OBJECT
public:
    TfrmGeraArquivoXML2022(const ContextoGerador& contexto, QWidget* Owner)
        : TfrmGeraArquivoXMLAnterior(2022, contexto, Owner)
    {
    }
};

// Picks the generator of an exercise year.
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
