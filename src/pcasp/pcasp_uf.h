#pragma once

#include <QString>

namespace velta {

// The 27 states in alphabetical order of their codes; the ordinal is the
// position that IndiceUF answers and indexes the per-state tables.
enum class TPCASPUF {
    UfAC,
    UfAL,
    UfAM,
    UfAP,
    UfBA,
    UfCE,
    UfDF,
    UfES,
    UfGO,
    UfMA,
    UfMG,
    UfMS,
    UfMT,
    UfPA,
    UfPB,
    UfPE,
    UfPI,
    UfPR,
    UfRJ,
    UfRN,
    UfRO,
    UfRR,
    UfRS,
    UfSC,
    UfSE,
    UfSP,
    UfTO,
};

inline constexpr int kQuantidadeUF = 27;

// Position 0..26 of a state code, without regard to letter case; -1 when the
// code is none of the 27.
int IndiceUF(const QString& uf);

// Digits of the default sub-detail of an expense nature of the state
// (the digits after the element and its unfolding); 0 for an
// index outside the 27 states.
int LarguraSubdetalheUF(int indiceUF);

// Length of the revenue code as the reference tables store it for the state
// and exercise year; 0 for an index outside the 27 states.
int TamanhoCodigoReceitaUF(int indiceUF, int ano);

} // namespace velta
