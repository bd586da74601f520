#pragma once

#include <QString>

namespace velta {

class ServicosEscritor;

// One SAGRES file of a run. The run calls every writer of its year's
// profile in order; a writer builds its document with DocumentoSagres,
// writes its sections with SecaoSagres and reports through the module's
// error log and status list.
class EscritorArquivo
{
public:
    virtual ~EscritorArquivo() = default;
    // The file's base name, "CadastrosAuxiliares".
    virtual QString nome() const = 0;
    virtual void Gera(ServicosEscritor& dm) = 0;
    // Called before the first file begins: the queries of this file that
    // are worth reading ahead are asked for with AntecipaConsulta. They are
    // read on a snapshot of their own taken then, so they must not read
    // what an earlier file of the run stages.
    virtual void Antecipa(ServicosEscritor& dm) { static_cast<void>(dm); }
};

} // namespace velta
