#pragma once

#include "instalacao.h"

namespace velta::test {

Value din(const char* v);
Value data(int a, int m, int d);

// An exercise 2023 of two entities and two units: plan actions, fichas
// with changes, commitments of the year and restos of 2021 and 2022.
void preencheExercicio(Instalacao& inst);
// The previous exercise's database (KOVA2022.FDB in ARQ2022), built from
// the same schema script, with one appropriation.
void bancoAnterior(Instalacao& inst);

} // namespace velta::test
