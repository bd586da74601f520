#pragma once

#include "data/conjunto_dm.h"

#include <QString>

namespace velta {

class Tdm;

// The choices of the pickers' search: by code, names beginning with the
// text (further ";"-separated words anywhere), names containing the words.
enum class OpcaoPesquisa { Codigo = 0, ComecaCom = 1, Contem = 2 };

// The political-agent picker: CODIGO, CPF, NOME and the type's caption of
// the agents whose type is above 0, ordered by CODIGO.
class TPesquisaAgente
{
public:
    explicit TPesquisaAgente(Tdm& dm);
    ConjuntoDm Query1;
    // False (nothing opened) when a code search is given a text that is no
    // number.
    bool Pesquisa(OpcaoPesquisa opcao, const QString& texto);
};

// The budget-unit picker: UNIDADE and NOME of the units in use in the
// exercise. The search restricts the units with fichas and commitments; the
// units an entity names in CODLO_TCE are always listed. The code choice
// finds the units whose code begins with the typed text.
class TPesquisaUnidade
{
public:
    explicit TPesquisaUnidade(Tdm& dm);
    ConjuntoDm Query1;
    void Pesquisa(OpcaoPesquisa opcao, const QString& texto);

private:
    Tdm& m_dm;
};

} // namespace velta
