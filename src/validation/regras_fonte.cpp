#include "validation/regras_fonte.h"

#include "pcasp/regras_texto.h"
#include "shell/erros.h"

#include <algorithm>
#include <span>

namespace velta {

namespace {

struct Faixa
{
    int de;
    int ate;
};

bool pertence(std::span<const Faixa> lista, int valor)
{
    return std::any_of(lista.begin(), lista.end(),
                       [valor](const Faixa& f) { return valor >= f.de && valor <= f.ate; });
}

// clang-format off
// Groups of RR by exercise year. G22 and G23 are the national lists of the
// 2022 and 2023 source classification.
constexpr Faixa kG14[] = {{1, 11}, {901, 911}};
constexpr Faixa kG17[] = {{1, 17}, {901, 915}, {917, 917}};
constexpr Faixa kG18[] = {
    {1, 1}, {111, 121}, {130, 130}, {140, 140}, {190, 190}, {211, 221}, {230, 230}, {240, 240},
    {290, 290}, {311, 312}, {390, 390}, {410, 410}, {420, 420}, {450, 450}, {910, 910},
    {920, 920}, {930, 930}, {940, 940}, {950, 950}, {970, 970}, {980, 980}, {990, 990}};
constexpr Faixa kG19[] = {
    {1, 1}, {90, 90}, {111, 115}, {118, 125}, {130, 130}, {140, 140}, {150, 152}, {190, 190},
    {211, 215}, {220, 220}, {230, 230}, {240, 240}, {250, 250}, {290, 290}, {311, 312},
    {390, 390}, {410, 410}, {420, 420}, {430, 430}, {510, 510}, {520, 520}, {530, 530},
    {540, 540}, {550, 550}, {610, 610}, {620, 620}, {630, 630}, {910, 910}, {920, 920},
    {930, 930}, {940, 940}, {950, 950}, {971, 972}, {979, 980}, {990, 990}};
constexpr Faixa kG21[] = {
    {1, 1}, {90, 90}, {111, 125}, {129, 130}, {140, 140}, {150, 152}, {190, 190},
    {211, 215}, {220, 220}, {230, 230}, {240, 240}, {250, 250}, {290, 290}, {311, 312},
    {390, 390}, {410, 410}, {420, 420}, {430, 430}, {510, 510}, {520, 520}, {530, 530},
    {540, 540}, {550, 550}, {610, 610}, {620, 620}, {630, 630}, {910, 910}, {920, 920},
    {930, 930}, {940, 940}, {950, 950}, {961, 962}, {971, 972}, {979, 980}, {990, 990}};
constexpr Faixa kG22[] = {
    {500, 501}, {540, 544}, {550, 553}, {569, 576}, {599, 604}, {621, 622}, {631, 636},
    {659, 661}, {665, 665}, {669, 669}, {700, 710}, {715, 718}, {749, 761}, {799, 803},
    {860, 862}, {869, 869}, {880, 880}, {898, 899}};
constexpr Faixa kG23[] = {
    {500, 502}, {540, 544}, {550, 553}, {569, 576}, {599, 605}, {621, 622}, {631, 636},
    {659, 662}, {665, 665}, {669, 669}, {700, 721}, {749, 761}, {799, 803}, {860, 862},
    {869, 869}, {880, 880}, {898, 899}};

// Especificações (FONCODIGO) of the national classification of 2022 and 2023.
constexpr Faixa kS22[] = {
    {0, 0}, {1001, 1002}, {1070, 1070}, {1111, 1111}, {1121, 1125}, {1131, 1132},
    {1141, 1141}, {1151, 1151}, {2111, 2111}, {2121, 2125}, {2131, 2132}, {2141, 2141},
    {2151, 2151}, {3110, 3110}, {3120, 3120}};
constexpr Faixa kS23[] = {
    {0, 0}, {1001, 1002}, {1070, 1070}, {1111, 1111}, {1121, 1125}, {1131, 1132},
    {1141, 1141}, {1151, 1151}, {2111, 2111}, {2121, 2125}, {2131, 2132}, {2141, 2141},
    {2151, 2151}, {3110, 3110}, {3120, 3120}, {3210, 3210}, {3220, 3220}};

// Use identifiers.
constexpr Faixa kU19[] = {{1, 2}};
constexpr Faixa kU22[] = {{1, 2}, {9, 9}};
// clang-format on

bool branco(const QString& texto)
{
    return Aparado(texto).isEmpty();
}

int ano(const ContextoFonte& c)
{
    return ConverteInteiroEstrito(c.mexer);
}

bool grupoRR(const ContextoFonte& c, const QString& x)
{
    const int a = ano(c);
    if (a <= 2013)
        return true;
    if (branco(x))
        return false;
    if (c.utilizaPlanoPadrao)
        return true;
    const int valor = ConverteInteiroEstrito(x);
    if (a <= 2016)
        return pertence(kG14, valor);
    if (a == 2017)
        return pertence(kG17, valor);
    if (a == 2018)
        return pertence(kG18, valor);
    if (a <= 2020)
        return pertence(kG19, valor);
    if (a == 2021)
        return pertence(kG21, valor);
    if (a == 2022)
        return pertence(kG22, valor);
    return pertence(kG23, valor);
}

bool idUsoRR(const ContextoFonte& c, const QString& x)
{
    const int a = ano(c);
    if (a <= 2018)
        return true;
    if (a <= 2021)
        return !x.isEmpty() && pertence(kU19, ConverteInteiroEstrito(x));
    return pertence(kU22, ConverteInteiroEstrito(x));
}

bool codigoRR(const ContextoFonte& c, const QString& codigo)
{
    const QString x = branco(codigo) ? QStringLiteral("-1") : codigo;
    const int a = ano(c);
    if (a == 2022)
        return pertence(kS22, ConverteInteiroEstrito(x));
    if (a < 2022)
        return true;
    return Aparado(x).size() == 4 && pertence(kS23, ConverteInteiroEstrito(x));
}

using Regra = bool (*)(const ContextoFonte&, const QString&);

struct RegraDoEstado
{
    const char* uf;
    Regra regra;
};

// The first state that matches selects its rule; a state without one accepts
// every text without looking at the year.
bool avalia(std::span<const RegraDoEstado> regras, const ContextoFonte& c, const QString& x,
            QString* motivo)
{
    if (motivo != nullptr)
        motivo->clear();
    for (const RegraDoEstado& r : regras) {
        if (c.uf != QLatin1String(r.uf))
            continue;
        try {
            return r.regra(c, x);
        } catch (const ErroConversao& erro) {
            // A register value that is not a number is an invalid code, not a
            // reason to stop a whole generation run.
            if (motivo != nullptr)
                *motivo = erro.mensagem();
            return false;
        }
    }
    return true;
}

constexpr RegraDoEstado kRegrasGrupo[] = {{"RR", grupoRR}};
constexpr RegraDoEstado kRegrasIdUso[] = {{"RR", idUsoRR}};
constexpr RegraDoEstado kRegrasCodigo[] = {{"RR", codigoRR}};

} // namespace

bool ValidaIdUsoFR(const ContextoFonte& contexto, const QString& x, QString* motivo)
{
    return avalia(kRegrasIdUso, contexto, x, motivo);
}

bool ValidaGrupoFR(const ContextoFonte& contexto, const QString& x, QString* motivo)
{
    return avalia(kRegrasGrupo, contexto, x, motivo);
}

bool ValidaCodigoFR(const ContextoFonte& contexto, const QString& x, QString* motivo)
{
    return avalia(kRegrasCodigo, contexto, x, motivo);
}

bool ValidaFonroFR(const ContextoFonte& contexto, const QString& x, QString* motivo)
{
    // RR has no rules for the detailed code: every text is valid in every year.
    return avalia({}, contexto, x, motivo);
}

} // namespace velta
