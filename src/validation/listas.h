#pragma once

#include <limits>
#include <span>

namespace velta::listas {

// Codes of the courts' tables are whole numbers; some detailed codes have ten
// digits, so they are held in 64 bits.
using Valor = long long;

// Year limits of the rules: every year before, every year after.
inline constexpr int kAntes = std::numeric_limits<int>::min();
inline constexpr int kDepois = std::numeric_limits<int>::max();

// An inclusive range of codes: {540, 544} is 540, 541, 542, 543 and 544.
struct Faixa
{
    Valor de;
    Valor ate;
};

using Faixas = std::span<const Faixa>;

constexpr bool pertence(Faixas faixas, Valor valor)
{
    for (const Faixa& f : faixas)
        if (valor >= f.de && valor <= f.ate)
            return true;
    return false;
}

// clang-format off
// National lists of the 2022 and 2023 source classification: groups (G) and
// especificações (S).
inline constexpr Faixa kG22[] = {
    {500, 501}, {540, 544}, {550, 553}, {569, 576}, {599, 604}, {621, 622}, {631, 636},
    {659, 661}, {665, 665}, {669, 669}, {700, 710}, {715, 718}, {749, 761}, {799, 803},
    {860, 862}, {869, 869}, {880, 880}, {898, 899}};
inline constexpr Faixa kG23[] = {
    {500, 502}, {540, 544}, {550, 553}, {569, 576}, {599, 605}, {621, 622}, {631, 636},
    {659, 662}, {665, 665}, {669, 669}, {700, 721}, {749, 761}, {799, 803}, {860, 862},
    {869, 869}, {880, 880}, {898, 899}};
inline constexpr Faixa kS22[] = {
    {0, 0}, {1001, 1002}, {1070, 1070}, {1111, 1111}, {1121, 1125}, {1131, 1132},
    {1141, 1141}, {1151, 1151}, {2111, 2111}, {2121, 2125}, {2131, 2132}, {2141, 2141},
    {2151, 2151}, {3110, 3110}, {3120, 3120}};
inline constexpr Faixa kS23Mais[] = {{3210, 3210}, {3220, 3220}};

// clang-format on

// Codes made of a use digit in front of a remainder, every use digit with
// every remainder, all of `largura` digits (15001001 is use 1, remainder
// 5001001).
struct Composta
{
    int largura;
    Faixas usos;
    Faixas restos;
};

// A list as the courts publish it: often a national list with a few codes
// added or taken out. With `escala` the codes are multiples of it, the list
// naming the multipliers.
struct Lista
{
    Faixas base{};
    Faixas mais{};
    Faixas menos{};
    Valor escala = 1;
    const Composta* composta = nullptr;

    constexpr bool contem(Valor valor) const
    {
        if (pertence(menos, valor))
            return false;
        if (pertence(mais, valor))
            return true;
        if (composta != nullptr && pertenceComposta(valor))
            return true;
        if (escala != 1)
            return valor % escala == 0 && pertence(base, valor / escala);
        return pertence(base, valor);
    }

private:
    constexpr bool pertenceComposta(Valor valor) const
    {
        Valor potencia = 1;
        for (int i = 1; i < composta->largura; ++i)
            potencia *= 10;
        if (valor < potencia || valor >= potencia * 10)
            return false;
        return pertence(composta->usos, valor / potencia) &&
               pertence(composta->restos, valor % potencia);
    }
};

} // namespace velta::listas
