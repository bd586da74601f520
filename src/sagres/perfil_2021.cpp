#include "sagres/conta_corrente_tipos.h"
#include "sagres/perfil_gerador.h"

namespace velta {

PerfilGerador Perfil2022();
PerfilGerador Perfil2023();

// The 2021 layout is the 2022 layout (code lists of 2019, element names as
// written, the consolidated box over the management unit, its texts and
// cancel message) but for: the 2023 personnel pattern of the restos a
// pagar; the funding-source groups checked against the court's source list,
// a refused one sent as "001"; the trial balance of the accounts the chart
// marks for bookkeeping; its kinds table; a window without page view.
PerfilGerador Perfil2021()
{
    PerfilGerador perfil = Perfil2022();
    perfil.ano = 2021;
    perfil.pessoalRestos = Perfil2023().pessoalRestos;
    perfil.grupoFonte = {true, "001", true};
    perfil.contasDoBalancete = QStringLiteral("P.ESCRITURACAO = 'S'");
    perfil.visualizacaoDaJanela = false;
    perfil.tiposContaCorrente = TiposContaCorrente2021();
    return perfil;
}

} // namespace velta
