/*
 * Answers from fixed data which SICOM use identifier and source group belong to an application
 * group, and how revenue codes are cut for the revenue-to-source links of MG and GO. Both SICOM
 * lookups share one search of kSicom, so their values come from the same row; they test the year
 * but not the state. The revenue functions do test the state, and treat the MG exception entity as
 * one without links.
 */
#include "pcasp/regras_texto.h"
#include "shell/formatacao.h"
#include "validation/listas.h"
#include "validation/tabelas.h"

namespace velta::tabelas {

namespace {

using listas::Faixa;

// SICOM use identifier and source group of the application groups 0 to 93;
// the groups not named have neither.
struct Mapeamento
{
    std::initializer_list<Faixa> grupos;
    const char* idUso;
    const char* fonteGrupo;
};

// clang-format off
const Mapeamento kSicom[] = {
    {{{0, 0}, {70, 70}}, "0", "00"},
    {{{1, 1}}, "2", "20"},
    {{{2, 2}}, "1", "10"},
    {{{6, 6}}, "2", "23"},
    {{{7, 7}, {13, 13}, {20, 20}, {74, 75}, {89, 89}}, "2", "25"},
    {{{12, 12}, {79, 80}, {88, 88}}, "1", "14"},
    {{{18, 19}, {66, 67}}, "2", "21"},
    {{{21, 21}, {32, 32}, {48, 54}, {59, 59}}, "1", "11"},
    {{{22, 22}, {71, 73}}, "2", "24"},
    {{{23, 23}, {76, 78}}, "1", "13"},
    {{{29, 29}}, "3", "30"},
    {{{42, 42}}, "3", "32"},
    {{{43, 47}}, "2", "22"},
    {{{55, 55}}, "1", "12"},
    {{{56, 56}}, "3", "31"},
    {{{3, 5}, {8, 8}, {16, 17}, {24, 24}, {30, 31}, {33, 36}, {57, 58}, {60, 65}, {68, 69},
      {81, 87}, {90, 93}}, "4", "40"},
};
// clang-format on

const Mapeamento* mapeamento(const ContextoFonte& c, const QString& vinGrupo)
{
    // The year is read first, so one that is not a number raises ErroConversao even for a blank
    // group. From 2023 on no group is mapped.
    if (ConverteInteiroEstrito(c.mexer) > 2022 || Aparado(vinGrupo).isEmpty())
        return nullptr;
    const int grupo = ConverteInteiroEstrito(vinGrupo);
    // No group stands in two rows, so their order is free. Group 50 falls in 48 to 54 and gives
    // "1" and "11"; group 9 is in no row and gives null.
    for (const Mapeamento& m : kSicom)
        if (listas::pertence(m.grupos, grupo))
            return &m;
    return nullptr;
}

// MG, for every entity but the one whose old rules still apply.
bool mgSemExcecao(const ContextoFonte& c)
{
    return c.uf == QLatin1String("MG") && !c.excecaoMG;
}

} // namespace

QString FonidusoSicomMG(const ContextoFonte& c, const QString& vinGrupo)
{
    const Mapeamento* m = mapeamento(c, vinGrupo);
    return m ? QString::fromLatin1(m->idUso) : QString();
}

QString FongrupoSicomMG(const ContextoFonte& c, const QString& vinGrupo)
{
    const Mapeamento* m = mapeamento(c, vinGrupo);
    return m ? QString::fromLatin1(m->fonteGrupo) : QString();
}

QString PrefixoReceita(const ContextoFonte& c, const QString& codre)
{
    const QString digitos = SomenteNumeros(codre);
    const bool deducao =
        digitos.startsWith(QLatin1Char('9')) && !digitos.startsWith(QLatin1String("999"));
    // Zero stands for a state without links. In GO "9.1.1.2.50.0.1.00" has the digits 9112500100
    // and keeps the first 8, 91125001; a code starting with 999 is no deduction and keeps 7.
    int tamanho = 0;
    if (mgSemExcecao(c))
        tamanho = deducao ? 10 : 8;
    else if (c.uf == QLatin1String("GO"))
        tamanho = deducao ? 8 : 7;
    return tamanho == 0 ? QString() : digitos.left(tamanho);
}

bool UtilizaVinculoReceitaFonte(const ContextoFonte& c)
{
    if (mgSemExcecao(c))
        return ConverteInteiroEstrito(c.mexer) < 2023;
    if (c.uf == QLatin1String("GO"))
        return ConverteInteiroEstrito(c.mexer) < 2024;
    return false;
}

} // namespace velta::tabelas
