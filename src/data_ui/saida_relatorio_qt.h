#pragma once

#include "data/relatorio.h"

namespace velta {

// Reports on the screen and on paper: the preview window, and the printer
// with its dialog when the report asks for one.
class SaidaRelatorioQt : public ISaidaRelatorio
{
public:
    void visualiza(const report::Document& documento,
                   const ConfiguracaoVisualizacao& configuracao) override;
    void imprime(const report::Document& documento, bool mostraDialogo) override;
};

} // namespace velta
