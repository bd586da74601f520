#pragma once

#include "annexes/quadro_linhas.h"
#include "instalacao.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace velta::test {

Value din(const char* v);
// The messages shown, each as "<caption>: <text>".
QStringList ComTitulos(const MensagensGravadas& mensagens);
Value data(int a, int m, int d);

// An exercise 2023 of two entities and two units: plan actions, fichas
// with changes, commitments of the year and restos of 2021 and 2022.
void preencheExercicio(Instalacao& inst);
// Travel allowances over that exercise: allowance fichas in both units,
// commitments with an allowance detail and their returns, allowances of
// liquidations and advance requests of the new scheme.
void preencheDiarias(Instalacao& inst);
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

// The expected fields of a quadro's row: texts compared trimmed, amounts
// as amounts ("260.5" is 260,50); "" is a field without value.
using LinhaEsperada = std::map<QString, const char*>;
void confereLinhas(const std::vector<LinhaQuadro>& linhas,
                   const std::vector<LinhaEsperada>& esperadas);

// A quadro under a choice of entity and unit and the rows it must give; a
// quadro printed and the texts its PDF must hold.
using CriaQuadro = std::function<std::unique_ptr<TQuadroLinhas>(Tdm&)>;
template <class Q> std::unique_ptr<TQuadroLinhas> cria(Tdm& dm)
{
    return std::make_unique<Q>(dm);
}
struct CasoQuadro
{
    const char* nome;
    CriaQuadro cria;
    const char* entidade;
    const char* secretaria;
    std::vector<LinhaEsperada> linhas;
};
struct ImpressoQuadro
{
    const char* arquivo;
    CriaQuadro cria;
    std::vector<const char*> textos;
};
// Opens the case's quadro for the exercise 2023 and compares its rows.
void confereQuadro(Tdm& dm, const CasoQuadro& caso);
// Prints the quadro of 2023, every entity and unit, into the folder.
void confereImpresso(Tdm& dm, const QString& pasta, const ImpressoQuadro& impresso);
std::string nomeDoCaso(const ::testing::TestParamInfo<CasoQuadro>& info);

// With VELTA_CAPTURA naming a folder, a copy of the printed file is kept
// there (to look at its pages).
void guardaAmostra(const QString& arquivo);

// The words of every page of a printed file that lie over one another, as
// "page: word / word"; empty when every word stands clear. Glyphs printed
// over each other are read back as one word, so a word that runs a text
// into a figure ("FINANÇAS150.000,00") or two figures into each other
// counts as well.
QStringList palavrasSobrepostas(const QString& arquivo);
// Every word of the printed file stands clear of the others.
void confereLegivel(const QString& arquivo);

} // namespace velta::test
