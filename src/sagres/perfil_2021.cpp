#include "sagres/conta_corrente_tipos.h"
#include "sagres/perfil_gerador.h"

namespace velta {

PerfilGerador Perfil2022();
PerfilGerador Perfil2023();

// The 2021 layout is the 2022 layout (code lists of 2019, element names as
// written, the consolidated box over the management unit, its texts and
// cancel message, the program's code on the error row of a program without
// a name) but for: the restos a pagar sent every month, not in January
// alone; the personnel pattern of the restos of 2023; the funding-source
// groups checked against the court's source list, a refused one sent as
// "001"; the trial balance of the accounts the chart marks for bookkeeping;
// its kinds table; a window without page view; warnings for what the
// window's fields hold, an error box for a missing trial balance and an
// error and two information boxes as questions.
PerfilGerador Perfil2021()
{
    PerfilGerador perfil = Perfil2022();
    perfil.ano = 2021;
    perfil.tiposDeMensagem = {TipoMensagem::Aviso, TipoMensagem::Erro, TipoMensagem::Informacao,
                              TipoMensagem::Erro};
    perfil.restosSoEmJaneiro = false;
    // The layout's type-2 part leaves out element 91 as well, which its
    // type-3 part does not take: such a rest would go in neither. As in
    // 2022 the two parts split the rests by the one pattern, so it goes as
    // type 2.
    perfil.pessoalRestos = {Perfil2023().pessoalRestos.elementos, {}};
    perfil.grupoFonte = {true, "001", true};
    perfil.contasDoBalancete = QStringLiteral("P.ESCRITURACAO = 'S'");
    perfil.visualizacaoDaJanela = false;
    perfil.tiposContaCorrente = TiposContaCorrente2021();
    return perfil;
}

} // namespace velta
