#pragma once

#include "instalacao.h"

#include <gtest/gtest.h>
#include <memory>

namespace velta::test {

Value din(const char* v);
Value data(int a, int m, int d);

// An exercise 2023 of two entities and two units: plan actions, fichas
// with changes, commitments of the year and restos of 2021 and 2022.
void preencheExercicio(Instalacao& inst);
// The previous exercise's database (KOVA2022.FDB in ARQ2022), built from
// the same schema script, with one appropriation.
void bancoAnterior(Instalacao& inst);

// A test over the fixture exercise with the shared data module.
template <class Base = ::testing::Test> class ExercicioDeTeste : public Base
{
protected:
    void SetUp() override
    {
        instalacao.cliente();
        preencheExercicio(instalacao);
        dm = std::make_unique<Tdm>(teste.opcoes());
    }

    Instalacao instalacao;
    DmDeTeste teste;
    std::unique_ptr<Tdm> dm;
};

// With VELTA_CAPTURA naming a folder, a copy of the printed file is kept
// there (to look at its pages).
void guardaAmostra(const QString& arquivo);

} // namespace velta::test
