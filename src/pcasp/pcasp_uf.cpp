#include "pcasp/pcasp_uf.h"

#include <array>

namespace velta {

namespace {

constexpr std::array<const char*, kQuantidadeUF> kSiglas = {
    "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
    "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO",
};

// Widths of the default sub-detail: four digits for MT, PA and PR, six for RO
// and RS, eight for AL and TO, two for everyone else.
constexpr std::array<int, kQuantidadeUF> kLarguraSubdetalhe = {
    2, 8, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 4, 2, 2, 2, 4, 2, 2, 6, 2, 6, 2, 2, 2, 8,
};

// Stored revenue-code length by layout period: before 2018, 2018, 2019 and
// 2020, 2021 on.
struct TamanhosReceita
{
    int ate2017;
    int em2018;
    int de2019a2020;
    int desde2021;
};

constexpr std::array<TamanhosReceita, kQuantidadeUF> kTamanhoReceita = {{
    {8, 10, 10, 10},  // AC
    {16, 14, 14, 14}, // AL
    {8, 8, 8, 8},     // AM
    {8, 8, 8, 8},     // AP
    {8, 12, 12, 12},  // BA
    {8, 10, 10, 10},  // CE
    {8, 8, 8, 8},     // DF
    {8, 8, 8, 8},     // ES
    {8, 8, 8, 8},     // GO
    {8, 8, 8, 10},    // MA
    {8, 8, 8, 8},     // MG
    {8, 8, 8, 12},    // MS
    {10, 14, 14, 14}, // MT
    {10, 10, 10, 10}, // PA
    {8, 8, 8, 8},     // PB
    {8, 8, 8, 8},     // PE
    {8, 8, 8, 8},     // PI
    {12, 14, 14, 14}, // PR
    {8, 8, 8, 10},    // RJ
    {8, 10, 10, 10},  // RN
    {14, 14, 14, 14}, // RO
    {8, 8, 8, 8},     // RR
    {14, 14, 14, 14}, // RS
    {8, 8, 8, 8},     // SC
    {8, 8, 8, 8},     // SE
    {8, 8, 10, 10},   // SP
    {16, 16, 16, 16}, // TO
}};

bool indiceValido(int indiceUF)
{
    return indiceUF >= 0 && indiceUF < kQuantidadeUF;
}

} // namespace

int IndiceUF(const QString& uf)
{
    for (int i = 0; i < kQuantidadeUF; ++i) {
        if (uf.compare(QLatin1String(kSiglas[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int LarguraSubdetalheUF(int indiceUF)
{
    return indiceValido(indiceUF) ? kLarguraSubdetalhe[indiceUF] : 0;
}

int TamanhoCodigoReceitaUF(int indiceUF, int ano)
{
    if (!indiceValido(indiceUF))
        return 0;
    const TamanhosReceita& t = kTamanhoReceita[indiceUF];
    if (ano >= 2021)
        return t.desde2021;
    if (ano >= 2019)
        return t.de2019a2020;
    if (ano == 2018)
        return t.em2018;
    return t.ate2017;
}

} // namespace velta
