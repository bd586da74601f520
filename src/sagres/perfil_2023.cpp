#include "sagres/conta_corrente_tipos.h"
#include "sagres/perfil_gerador.h"

namespace velta {

// The 2023 layout: its own code lists, element names that take their
// parent's prefix, the consolidated box over the entity and the
// consolidated entity 0.
PerfilGerador Perfil2023()
{
    PerfilGerador perfil = PerfilGerador::DoLayout(2023, 2023);
    perfil.herdaPrefixo = true;
    perfil.textos = {QStringLiteral("RECEITA NÃO ENCONTRADA OU INEXISTENTE"),
                     QStringLiteral("INDICADOR DE SUPERAVIT FINANCEIRO INEXISTENTE"), QString()};
    perfil.pessoalRestos = {
        {{"03", {}}, {"11", {"02", "42", "44", "45", "46"}}, {"21", {}}, {"22", {}}, {"71", {}}},
        {"91"}};
    perfil.tiposContaCorrente = TiposContaCorrente2023();
    return perfil;
}

} // namespace velta
