#include "sagres/dm_lcontabil.h"

namespace velta {

namespace {

std::unique_ptr<TdmLContabil>& instancia()
{
    static std::unique_ptr<TdmLContabil> unica;
    return unica;
}

} // namespace

TdmLContabil::TdmLContabil(db::Connection& conexao) : m_conexao(&conexao) {}

TdmLContabil* TdmLContabil::dmLContabil()
{
    return instancia().get();
}

TdmLContabil& TdmLContabil::Garante(db::Connection& conexao)
{
    if (!instancia())
        instancia() = std::make_unique<TdmLContabil>(conexao);
    return *instancia();
}

void TdmLContabil::Libera()
{
    instancia().reset();
}

} // namespace velta
