/*
 * Drops vTransacao before closing the connection, and does neither while either transaction check
 * answers yes.
 */
#include "registers/conexao_tela.h"

#include "data/dm.h"

namespace velta {

bool FechaConexaoParaTela(Tdm& dm)
{
    if (dm.EmTransacao() || dm.Conexao.hasActiveTransaction())
        return false;
    dm.vTransacao.reset();
    dm.Conexao.close();
    return true;
}

} // namespace velta
