#include "sagres/conta_corrente_tipos.h"
#include "sagres/perfil_gerador.h"

namespace velta {

// The 2022 layout: the court's code lists of 2019, the element names as
// the layout writes them (no prefix taken from the parent), the
// consolidated box over the management unit, a message for a cancel while
// writing, its own spelling of two error texts, the program's code on the
// error row of a program without a name, its own personnel pattern of the
// restos a pagar and its kinds table; a window captioned "Gera Arquivo XML"
// that answers an entity code that is no number as an entity not found,
// and the listing of a unit's fichas with the ficha before the entity.
PerfilGerador Perfil2022()
{
    PerfilGerador perfil = PerfilGerador::DoLayout(2022, 2019);
    perfil.tituloJanela = QStringLiteral("Gera Arquivo XML");
    perfil.entidadeNaoNumericaNaoEncontrada = true;
    perfil.fichaAntesDaEntidade = true;
    perfil.herdaPrefixo = false;
    perfil.consolidadoPelaUnidade = true;
    perfil.programaSemNomePeloCodigo = true;
    perfil.textos = {QStringLiteral("RECEITA NÃO ENCONTRA OU INEXISTENTE"),
                     QStringLiteral("INFICADOR DE SUPERAVITE FINANCEIRO INEXISTENTE"),
                     QStringLiteral("Operação Cancelada pelo Usuário!")};
    // The layout's type-2 part leaves out element 91 as well, which its
    // type-3 part does not take: such a rest would go in neither. Here the
    // two parts split the rests by the one pattern, so it goes as type 2.
    perfil.pessoalRestos.elementos = {{"01", {"06"}},
                                      {"03", {"03"}},
                                      {"11", {"43"}},
                                      {"05", {"61"}},
                                      {"11", {"02", "42", "44", "45", "46"}},
                                      {"21", {}},
                                      {"22", {}},
                                      {"71", {}}};
    perfil.tiposContaCorrente = TiposContaCorrente2022();
    return perfil;
}

} // namespace velta
