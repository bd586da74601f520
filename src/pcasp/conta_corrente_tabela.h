#pragma once

#include "pcasp/conta_corrente.h"

#include <climits>
#include <QStringList>
#include <span>

namespace velta {

// The catalogues of the states whose courts write their lists out type by
// type: each is a table of entries of literal fragments, one table per year
// range where the court numbered its types anew.

// Group-by list of an entry that is its select list without the trailing
// alias of each item.
inline constexpr const char* kSemApelidos = "=";

// One type of a catalogue, for the years from desde to ate. nomes are the
// names of mode "A" joined by commas; selecao is the select list as written,
// nullptr for the standard one built from the names; agrupamento is the
// group-by list as written, kSemApelidos, or nullptr where the court gave
// none.
struct EntradaCC
{
    int tipo;
    const char* nomes;
    const char* selecao = nullptr;
    const char* agrupamento = nullptr;
    int desde = INT_MIN;
    int ate = INT_MAX;
};

// The types a court numbered for a range of years.
struct FaixaCC
{
    int desde;
    int ate;
    std::span<const EntradaCC> entradas;
};

// When a catalogue reads the exercise year as a number.
enum class LeituraDoAno {
    Sempre,       // on every call, before the type is looked at
    PorTipo,      // only for a type with more than one entry, in every mode
    PorResposta,  // only where the entries of the type answer the mode differently
                  // (their years together cover every year)
    Exercicio2015 // the year is compared as text with "2015", never converted
};

struct CatalogoEstado
{
    LeituraDoAno leitura;
    std::span<const FaixaCC> faixas;
    // The name CDCATEC is selected with its sub-element (MT).
    bool elementoComSubdesdobro = false;
    // The court's group-by list is one key expression: it follows the
    // select list's items, which the database requires in the grouping.
    bool agrupamentoPorChave = false;
};

QVariant CamposContaCorrenteTabela(const CatalogoEstado& catalogo,
                                   const ContextoContaCorrente& contexto, int tipo,
                                   const QString& modo);

// The standard select list: each name as its journal column, the surplus
// indicator falling back to the account's; the names that are never
// selected (CA_COMPLETO, EVTCE, HISTOTCE) are left out.
QString SelecaoPadrao(const QStringList& nomes, bool elementoComSubdesdobro = false);

// The select list with the trailing alias of every item removed; an AS
// inside parentheses (a CAST) stays.
QString SemApelidos(const QString& selecao);

} // namespace velta
