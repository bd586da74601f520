/*
 * Checks function and subfunction codes against ranges of whole numbers that depend on the state
 * and the exercise year. Both checks first reduce the text with SomenteNumeros and refuse it when
 * nothing is left. The function check then needs one of two lists, while the subfunction check
 * walks kSubfuncoes from the top and lets the first row that fits both state and year answer, so
 * the order of the rows is part of the rule.
 */
#include "pcasp/regras_texto.h"
#include "shell/formatacao.h"
#include "validation/listas.h"
#include "validation/tabelas.h"

#include <limits>
#include <optional>

namespace velta::tabelas {

namespace {

using listas::Faixa;
using listas::Lista;

using listas::kAntes;
using listas::kDepois;

// clang-format off
// The national subfunctions.
constexpr Faixa kBase[] = {
    {31, 32}, {61, 62}, {91, 92}, {121, 131}, {151, 153}, {181, 183}, {211, 212}, {241, 244},
    {271, 274}, {301, 306}, {331, 334}, {361, 368}, {391, 392}, {421, 423}, {451, 453},
    {481, 482}, {511, 512}, {541, 545}, {571, 573}, {605, 609}, {631, 632}, {661, 665},
    {691, 695}, {721, 722}, {751, 754}, {781, 785}, {811, 813}, {841, 847}, {997, 997},
    {999, 999}};
constexpr Faixa k601a604[] = {{601, 604}};
constexpr Faixa k601e604[] = {{601, 601}, {604, 604}};
constexpr Faixa k601e602[] = {{601, 602}};
constexpr Faixa k601a604e779[] = {{601, 604}, {779, 779}};
// As the third part of a Lista this cuts 847 out of the base range 841 to 847, leaving 841 to 846.
constexpr Faixa k847[] = {{847, 847}};
constexpr Faixa k847e997[] = {{847, 847}, {997, 997}};
constexpr Faixa k608e609e847[] = {{608, 609}, {847, 847}};
constexpr Faixa k368e847[] = {{368, 368}, {847, 847}};
constexpr Faixa k368[] = {{368, 368}};
constexpr Faixa kFuncoes[] = {{1, 28}, {99, 99}};
constexpr Faixa kFuncoesMT[] = {{1, 28}, {77, 77}, {99, 99}};
// clang-format on

struct Linha
{
    const char* uf; // nullptr: any state
    int de;
    int ate;
    Lista lista;
    bool planoPadrao = false; // every code when the standard chart applies
};

constexpr Lista kBaseSo{kBase};
constexpr Lista kCom601a604{kBase, k601a604};

// In the order the states are tried; RR and ES before 2014 fall to the rows
// of any other state.
constexpr Linha kSubfuncoes[] = {
    {"CE", kAntes, kDepois, kBaseSo},
    {"RR", 2014, kDepois, {kBase, {}, k847}, true},
    {"ES", 2014, kDepois, kBaseSo},
    {"PI", kAntes, 2013, {kBase, k601e604}},
    {"PI", 2014, kDepois, kBaseSo},
    {"MS", kAntes, 2019, {kBase, k601e602}},
    {"MS", 2020, kDepois, kBaseSo},
    {"PA", kAntes, 2017, {kBase, k601a604, k847e997}},
    {"PA", 2018, kDepois, kBaseSo},
    {"MT", kAntes, 2015, {kBase, k601a604e779, k608e609e847}},
    {"MT", 2016, kDepois, {kBase, k601a604e779, k368e847}},
    {"PE", kAntes, 2013, {kBase, k601a604, k608e609e847}},
    {"PE", 2014, kDepois, {kBase, {}, k847}},
    {"RJ", kAntes, 2014, {kBase, k601a604, k847}},
    {"RJ", 2015, kDepois, {kBase, {}, k847}},
    {"SP", kAntes, 2022, kCom601a604},
    {"SP", 2023, kDepois, kBaseSo},
    {"GO", kAntes, kDepois, kCom601a604},
    {"MG", kAntes, 2019, kCom601a604},
    {"MG", 2020, kDepois, {kBase, {}, k368}},
    {nullptr, kAntes, 2013, kCom601a604},
    {nullptr, 2014, kDepois, kBaseSo},
};

bool estadoComLinhas(const QString& uf)
{
    for (const Linha& l : kSubfuncoes)
        if (l.uf != nullptr && uf == QLatin1String(l.uf))
            return true;
    return false;
}

} // namespace

bool ValidaFuncao(const ContextoFonte& c, const QString& x)
{
    const QString digitos = SomenteNumeros(x);
    if (Aparado(digitos).isEmpty())
        return false;
    // RR takes any text with digits under the standard chart or up to 2013. The flag is tested
    // first, so the year is converted only when the flag is off.
    if (c.uf == QLatin1String("RR") &&
        (c.utilizaPlanoPadrao || ConverteInteiroEstrito(c.mexer) <= 2013))
        return true;
    const int valor = ConverteInteiroEstrito(Aparado(digitos));
    return listas::pertence(
        c.uf == QLatin1String("MT") ? listas::Faixas{kFuncoesMT} : listas::Faixas{kFuncoes}, valor);
}

bool ValidaSubfuncao(const ContextoFonte& c, const QString& x, const QString& ano)
{
    const QString digitos = SomenteNumeros(x);
    if (Aparado(digitos).isEmpty())
        return false;
    const QString textoAno = ano.isEmpty() ? c.mexer : ano;
    // Filled at the first row with a year limit. CE and GO have a single row for every year, so
    // their year text is never converted.
    std::optional<int> valorAno;
    // A state without rows of its own takes those of any other state.
    const bool proprio = estadoComLinhas(c.uf);
    for (const Linha& l : kSubfuncoes) {
        // RR and ES have rows, yet are let through to the nullptr ones: RR in 2013 fails its 2014
        // row and ends in the row up to 2013, which adds 601 to 604.
        if (l.uf != nullptr ? c.uf != QLatin1String(l.uf)
                            : proprio && c.uf != QLatin1String("RR") && c.uf != QLatin1String("ES"))
            continue;
        const bool todos = l.de == kAntes && l.ate == kDepois;
        if (!todos && !valorAno)
            valorAno = ConverteInteiroEstrito(textoAno);
        if (!todos && (*valorAno < l.de || *valorAno > l.ate))
            continue;
        if (l.planoPadrao && c.utilizaPlanoPadrao)
            return true;
        return l.lista.contem(ConverteInteiroEstrito(digitos));
    }
    // Not reached with the present rows, whose years leave no gap for any state; a gap would make
    // every code of that year invalid.
    return false;
}

} // namespace velta::tabelas
