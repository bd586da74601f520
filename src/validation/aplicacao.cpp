#include "pcasp/regras_texto.h"
#include "validation/listas.h"
#include "validation/tabelas.h"

#include <algorithm>

namespace velta::tabelas {

namespace {

using listas::Faixa;
using listas::Lista;

// clang-format off
// Application groups of SP by year.
constexpr Faixa kSP23[] = {
    {100, 100}, {110, 112}, {120, 121}, {130, 131}, {140, 141}, {190, 190}, {200, 207},
    {210, 213}, {220, 221}, {230, 233}, {240, 243}, {250, 253}, {260, 269}, {271, 274},
    {280, 288}, {291, 305}, {307, 313}, {320, 320}, {330, 330}, {340, 340}, {350, 351},
    {360, 361}, {370, 370}, {400, 400}, {410, 411}, {420, 420}, {430, 430}, {440, 440},
    {450, 450}, {460, 460}, {470, 470}, {500, 500}, {510, 511}, {600, 606}, {690, 690},
    {700, 700}, {800, 801}, {900, 901}};
constexpr Faixa kSP22[] = {
    {100, 100}, {110, 112}, {120, 121}, {130, 131}, {140, 141}, {190, 190}, {200, 207},
    {210, 213}, {220, 221}, {230, 233}, {240, 243}, {250, 253}, {260, 269}, {271, 274},
    {280, 288}, {291, 305}, {307, 313}, {320, 320}, {330, 330}, {340, 340}, {350, 351},
    {360, 361}, {400, 400}, {410, 411}, {420, 420}, {430, 430}, {440, 440}, {450, 450},
    {460, 460}, {470, 470}, {500, 500}, {510, 511}, {600, 606}, {610, 618}, {620, 622},
    {700, 700}, {800, 800}, {900, 900}};
constexpr Faixa kSP21[] = {
    {100, 100}, {110, 111}, {120, 121}, {130, 131}, {140, 141}, {190, 190}, {200, 207},
    {210, 213}, {220, 221}, {230, 233}, {240, 243}, {250, 253}, {260, 269}, {271, 277},
    {280, 288}, {291, 305}, {307, 312}, {320, 320}, {330, 330}, {340, 340}, {350, 351},
    {360, 361}, {400, 400}, {410, 411}, {420, 420}, {430, 430}, {440, 440}, {450, 450},
    {460, 460}, {470, 470}, {500, 500}, {510, 511}, {600, 606}, {610, 618}, {620, 622},
    {700, 700}, {800, 800}, {900, 900}};
constexpr Faixa kSP19[] = {
    {100, 100}, {110, 111}, {120, 121}, {130, 131}, {140, 141}, {200, 207}, {210, 213},
    {220, 221}, {230, 233}, {240, 243}, {250, 253}, {260, 269}, {271, 277}, {280, 288},
    {291, 305}, {307, 311}, {320, 320}, {330, 330}, {340, 340}, {350, 351}, {360, 361},
    {400, 400}, {410, 411}, {420, 420}, {430, 430}, {440, 440}, {450, 450}, {460, 460},
    {470, 470}, {500, 500}, {510, 511}, {600, 602}, {610, 618}, {620, 622}, {700, 700}};
constexpr Faixa kSP18[] = {
    {100, 100}, {110, 111}, {120, 121}, {130, 131}, {140, 141}, {200, 200}, {210, 213},
    {220, 221}, {230, 231}, {240, 241}, {250, 253}, {260, 269}, {271, 274}, {300, 311},
    {320, 320}, {330, 330}, {340, 340}, {350, 351}, {360, 361}, {400, 400}, {410, 411},
    {420, 420}, {430, 430}, {440, 440}, {450, 450}, {460, 460}, {470, 470}, {500, 500},
    {510, 511}, {600, 602}, {610, 618}, {620, 622}};
constexpr Faixa kSP17[] = {
    {0, 0}, {100, 100}, {110, 111}, {120, 121}, {130, 131}, {140, 141}, {200, 200},
    {210, 213}, {220, 221}, {230, 231}, {240, 241}, {250, 253}, {260, 269}, {271, 274},
    {300, 300}, {310, 311}, {320, 320}, {330, 330}, {340, 340}, {400, 400}, {410, 411},
    {420, 420}, {430, 430}, {440, 440}, {450, 450}, {460, 460}, {470, 470}, {500, 500},
    {510, 511}, {600, 602}, {610, 618}, {620, 622}};
constexpr Faixa kSP16[] = {
    {0, 0}, {100, 100}, {110, 111}, {120, 121}, {130, 131}, {140, 141}, {200, 200},
    {210, 213}, {220, 221}, {230, 231}, {240, 241}, {250, 253}, {260, 265}, {300, 300},
    {310, 311}, {320, 320}, {330, 330}, {340, 340}, {400, 400}, {410, 411}, {420, 420},
    {430, 430}, {440, 440}, {450, 450}, {460, 460}, {470, 470}, {500, 500}, {510, 511},
    {600, 600}, {610, 612}, {620, 620}};
constexpr Faixa k190[] = {{190, 190}};
constexpr Faixa k212e213[] = {{212, 213}};
constexpr Faixa k140e141e212e213[] = {{140, 141}, {212, 213}};
constexpr Faixa k0[] = {{0, 0}};

// SP groups that accept any detailed code.
constexpr Faixa kLivre23[] = {
    {100, 100}, {112, 112}, {130, 130}, {190, 190}, {200, 207}, {210, 210}, {212, 213},
    {220, 220}, {230, 230}, {232, 233}, {240, 240}, {242, 243}, {260, 260}, {264, 269},
    {280, 288}, {291, 305}, {307, 309}, {312, 312}, {370, 370}, {400, 400}, {500, 500},
    {800, 801}, {900, 901}};
constexpr Faixa kLivre22[] = {
    {100, 100}, {112, 112}, {130, 130}, {190, 190}, {200, 207}, {210, 210}, {212, 213},
    {220, 220}, {230, 230}, {232, 233}, {240, 240}, {242, 243}, {260, 260}, {264, 269},
    {280, 288}, {291, 305}, {307, 309}, {312, 312}, {400, 400}, {500, 500}, {600, 600},
    {800, 800}, {900, 900}};
constexpr Faixa kMenosLivre21[] = {{112, 112}};
constexpr Faixa kMenosLivre20[] = {{112, 112}, {190, 190}, {286, 286}};
constexpr Faixa kMenosLivre19[] = {
    {112, 112}, {190, 190}, {286, 286}, {312, 312}, {800, 800}, {900, 900}};
constexpr Faixa kLivre18[] = {
    {100, 100}, {130, 130}, {200, 200}, {210, 210}, {212, 213}, {220, 220}, {230, 230},
    {240, 240}, {260, 260}, {264, 269}, {300, 309}, {400, 400}, {500, 500}, {600, 600}};
constexpr Faixa kLivre17[] = {
    {100, 100}, {130, 130}, {200, 200}, {210, 210}, {212, 213}, {220, 220}, {230, 230},
    {240, 240}, {260, 260}, {264, 269}, {300, 300}, {400, 400}, {500, 500}, {600, 600}};

// The other states.
constexpr Faixa kPI14[] = {
    {0, 0}, {100, 100}, {110, 110}, {120, 120}, {130, 131}, {200, 200}, {210, 210}, {220, 220},
    {230, 230}, {240, 240}, {250, 250}, {260, 260}, {270, 270}, {280, 280}, {300, 300},
    {310, 310}, {320, 320}, {330, 330}, {340, 340}, {400, 400}, {410, 410}, {420, 420},
    {500, 500}, {510, 510}, {520, 520}, {530, 530}};
constexpr Faixa k250[] = {{250, 250}};
constexpr Faixa kPI18[] = {
    {0, 0}, {100, 100}, {110, 110}, {115, 115}, {120, 120}, {130, 130}, {135, 135}, {140, 140},
    {150, 150}, {160, 160}, {170, 170}, {200, 200}, {210, 210}, {215, 215}, {220, 220},
    {230, 230}, {240, 240}, {270, 270}, {280, 280}, {300, 300}, {310, 310}, {315, 315},
    {340, 340}, {345, 345}, {400, 400}, {410, 410}, {540, 540}, {550, 550}, {560, 560}};
constexpr Faixa kPI19[] = {
    {0, 0}, {100, 100}, {110, 110}, {115, 116}, {118, 120}, {129, 130}, {135, 135}, {140, 140},
    {150, 150}, {160, 160}, {170, 170}, {200, 200}, {210, 210}, {215, 215}, {220, 220},
    {230, 230}, {240, 240}, {270, 270}, {280, 280}, {300, 300}, {310, 310}, {315, 315},
    {340, 340}, {345, 345}, {400, 400}, {540, 540}, {550, 550}, {560, 560}};
constexpr Faixa kPI22[] = {
    {0, 0}, {120, 120}, {150, 150}, {200, 200}, {215, 215}, {220, 220}, {230, 230}, {300, 300},
    {315, 315}, {999, 999}};
constexpr Faixa kRR22[] = {
    {100, 100}, {110, 110}, {115, 120}, {130, 131}, {135, 135}, {140, 140}, {150, 150},
    {160, 160}, {170, 170}, {200, 200}, {210, 210}, {215, 215}, {220, 220}, {230, 230},
    {240, 240}, {250, 250}, {260, 260}, {270, 270}, {280, 280}, {300, 300}, {310, 310},
    {315, 315}, {320, 320}, {330, 330}, {340, 340}, {345, 345}, {400, 400}, {410, 410},
    {420, 420}, {500, 500}, {510, 510}, {520, 520}, {530, 530}, {540, 540}, {550, 550},
    {560, 560}};
constexpr Faixa kRN19[] = {
    {1, 1}, {90, 90}, {111, 117}, {120, 125}, {130, 130}, {140, 140}, {150, 152}, {190, 190},
    {211, 215}, {220, 220}, {230, 230}, {240, 240}, {250, 250}, {290, 290}, {311, 312},
    {390, 390}, {410, 410}, {420, 420}, {430, 430}, {510, 510}, {520, 520}, {530, 530},
    {540, 540}, {610, 610}, {620, 620}, {630, 630}, {910, 910}, {920, 920}, {930, 930},
    {940, 940}, {950, 950}, {971, 972}, {979, 980}, {990, 990}};
constexpr Faixa kRN20Mais[] = {{961, 962}};
constexpr Faixa kRN20AplicacaoMais[] = {{560, 560}, {961, 962}};
constexpr Faixa kES[] = {
    {1, 1}, {90, 90}, {111, 125}, {130, 130}, {140, 140}, {150, 152}, {190, 190}, {211, 215},
    {220, 220}, {230, 230}, {240, 240}, {250, 250}, {290, 290}, {311, 312}, {390, 390},
    {410, 410}, {420, 420}, {430, 430}, {460, 460}, {510, 510}, {520, 520}, {530, 530},
    {540, 540}, {550, 550}, {560, 560}, {610, 610}, {620, 620}, {630, 630}, {708, 709},
    {711, 711}, {761, 761}, {910, 910}, {920, 920}, {930, 930}, {940, 940}, {950, 950},
    {961, 962}, {971, 972}, {979, 979}, {990, 990}};
constexpr Faixa kESAplicacao[] = {
    {1, 1}, {111, 115}, {118, 119}, {125, 125}, {151, 152}, {211, 211}, {214, 215},
    {220, 220}, {312, 312}, {390, 390}, {510, 510}, {520, 520}, {920, 920}};
constexpr Faixa kMS14[] = {
    {0, 0}, {2, 17}, {19, 21}, {23, 25}, {27, 29}, {31, 32}, {36, 37}, {49, 53}, {56, 57},
    {61, 61}, {71, 74}, {501, 505}, {515, 515}};
constexpr Faixa kMS19[] = {
    {0, 0}, {2, 17}, {19, 21}, {23, 25}, {27, 29}, {31, 32}, {36, 38}, {49, 53}, {56, 57},
    {71, 72}, {74, 76}, {501, 505}, {515, 515}};
constexpr Faixa kMS20Mais[] = {
    {83, 87}, {111, 111}, {121, 121}, {211, 212}, {310, 312}, {331, 339}};
constexpr Faixa kMS20Menos[] = {{503, 505}};
constexpr Faixa kMS21[] = {
    {0, 0}, {2, 7}, {18, 19}, {21, 21}, {23, 25}, {27, 29}, {31, 32}, {36, 53}, {56, 56},
    {71, 72}, {74, 76}, {83, 87}, {111, 111}, {121, 121}, {211, 212}, {310, 312}, {334, 341},
    {501, 502}, {515, 515}};
constexpr Faixa kGO19[] = {
    {0, 0}, {2, 17}, {19, 21}, {23, 25}, {27, 29}, {31, 32}, {36, 37}, {49, 53}, {56, 65},
    {71, 80}};
constexpr Faixa kGO20Mais[] = {{81, 81}};
constexpr Faixa kGO21Mais[] = {{81, 84}};
constexpr Faixa kGO22Mais[] = {{81, 89}, {91, 95}};
constexpr Faixa kGO23Mais[] = {{81, 89}, {91, 95}, {97, 97}};
constexpr Faixa kMG19[] = {
    {0, 3}, {12, 13}, {16, 19}, {22, 24}, {29, 29}, {42, 58}, {60, 60}, {88, 93}};
constexpr Faixa kMG20[] = {
    {0, 3}, {5, 8}, {12, 13}, {16, 19}, {22, 24}, {29, 29}, {42, 47}, {53, 62}, {88, 93}};
constexpr Faixa kMG21[] = {
    {0, 3}, {5, 8}, {12, 13}, {16, 19}, {22, 24}, {29, 30}, {42, 47}, {53, 68}, {88, 93}};
constexpr Faixa kMG22[] = {
    {0, 8}, {12, 13}, {16, 24}, {29, 36}, {42, 47}, {53, 93}};
constexpr Faixa kRS[] = {{0, 9}};
// clang-format on

constexpr const char* kGruposPares[] = {"261", "262", "263", "271", "272", "273", "274"};
constexpr Faixa kPares21[] = {{1, 2}};
constexpr Faixa kPares23[] = {{1, 3}};

int ano(const ContextoFonte& c)
{
    return ConverteInteiroEstrito(c.mexer);
}

bool branco(const QString& x)
{
    return Aparado(x).isEmpty();
}

bool na(const Lista& l, const QString& x)
{
    return l.contem(ConverteInteiroEstrito(x));
}

Lista listaSP(int a)
{
    if (a >= 2023)
        return {kSP23};
    switch (a) {
    case 2022:
        return {kSP22};
    case 2021:
        return {kSP21};
    case 2020:
        return {kSP21, {}, k190};
    case 2019:
        return {kSP19};
    case 2018:
        return {kSP18};
    case 2017:
        return {kSP17};
    case 2016:
        return {kSP16};
    case 2015:
        return {kSP16, {}, k212e213};
    default:
        return {kSP16, {}, k140e141e212e213};
    }
}

Lista livresSP(int a)
{
    if (a >= 2023)
        return {kLivre23};
    switch (a) {
    case 2022:
        return {kLivre22};
    case 2021:
        return {kLivre22, {}, kMenosLivre21};
    case 2020:
        return {kLivre22, {}, kMenosLivre20};
    case 2019:
        return {kLivre22, {}, kMenosLivre19};
    case 2018:
        return {kLivre18};
    default:
        return {kLivre17};
    }
}

Lista listaGO(int a)
{
    if (a >= 2023)
        return {kGO19, kGO23Mais};
    if (a == 2022)
        return {kGO19, kGO22Mais};
    if (a == 2021)
        return {kGO19, kGO21Mais};
    if (a == 2020)
        return {kGO19, kGO20Mais};
    return {kGO19};
}

Lista listaMS(int a)
{
    if (a <= 2018)
        return {kMS14};
    if (a == 2019)
        return {kMS19};
    if (a == 2020)
        return {kMS19, kMS20Mais, kMS20Menos};
    return {kMS21};
}

Lista listaPI(int a)
{
    if (a == 2016)
        return {kPI14, {}, k250};
    if (a <= 2017)
        return {kPI14};
    if (a == 2018)
        return {kPI18};
    if (a <= 2021)
        return {kPI19};
    return {kPI22};
}

bool aplicacaoSP(const ContextoFonte& c, const QString& grupo, const QString& codigo)
{
    if (branco(grupo) || branco(codigo))
        return false;
    const int a = ano(c);
    const Lista grupos = a <= 2017 ? Lista{kSP17, {}, k0} : listaSP(a);
    if (!na(grupos, a >= 2019 ? grupo : Aparado(grupo)))
        return false;
    const QString codigoAparado = Aparado(codigo);
    if (codigoAparado == QLatin1String("000") || codigoAparado == QLatin1String("0000"))
        return true;
    if (a >= 2021 &&
        std::any_of(std::begin(kGruposPares), std::end(kGruposPares),
                    [&grupo](const char* g) { return grupo == QLatin1String(g); }) &&
        na({a >= 2023 ? kPares23 : kPares21}, codigo))
        return true;
    return na(livresSP(a), Aparado(grupo));
}

bool aplicacaoES(const QString& vinGrupo, const QString& vinCodigo)
{
    const QString grupo = Aparado(vinGrupo);
    const QString codigo = Aparado(vinCodigo);
    if (grupo.isEmpty() || codigo.isEmpty())
        return false;
    const int g = ConverteInteiroEstrito(grupo);
    if (!listas::pertence(kESAplicacao, g))
        return false;
    const int v = ConverteInteiroEstrito(codigo);
    if (v == 0) {
        constexpr Faixa kSemCodigoZero[] = {{125, 125}, {151, 152}, {214, 215},
                                            {220, 220}, {312, 312}, {390, 390},
                                            {510, 510}, {520, 520}, {920, 920}};
        return !listas::pertence(kSemCodigoZero, g);
    }
    // Groups that accept only some codes.
    const struct
    {
        Faixa grupos;
        int codigos[2];
    } restritos[] = {{{151, 152}, {30, 70}},
                     {{214, 215}, {210, 210}},
                     {{390, 390}, {10, 90}},
                     {{920, 920}, {10, 20}}};
    for (const auto& r : restritos)
        if (g >= r.grupos.de && g <= r.grupos.ate)
            return v == r.codigos[0] || v == r.codigos[1];
    return true;
}

bool aplicacaoRN(const ContextoFonte& c, const QString& vinGrupo, const QString& vinCodigo)
{
    if (branco(vinGrupo) || branco(vinCodigo))
        return false;
    const int a = ano(c);
    if (a == 2020 && !na({kRN19, kRN20AplicacaoMais}, Aparado(vinGrupo)))
        return false;
    if (a == 2019 && !na({kRN19}, Aparado(vinGrupo)))
        return false;
    if (Aparado(vinCodigo) == QLatin1String("000"))
        return true;
    constexpr Faixa kCodigos20[] = {{0, 0}, {40, 40}, {60, 60}};
    constexpr Faixa kCodigos19[] = {{116, 117}, {410, 410}, {420, 420}};
    if (a == 2020)
        return na({kCodigos20}, Aparado(vinCodigo));
    if (a == 2019)
        return na({kCodigos19}, Aparado(vinCodigo));
    return true;
}

} // namespace

bool VerificaGrupoVinculo(const ContextoFonte& c, const QString& x)
{
    const QString& uf = c.uf;
    if (uf == QLatin1String("PI")) {
        const int a = ano(c);
        if (a <= 2013)
            return true;
        return !x.isEmpty() && na(listaPI(a), x);
    }
    if (uf == QLatin1String("RR")) {
        const int a = ano(c);
        if (a <= 2013)
            return true;
        if (x.isEmpty())
            return false;
        if (c.utilizaPlanoPadrao)
            return true;
        return na(a <= 2021 ? Lista{kPI14} : Lista{kRR22}, x);
    }
    if (uf == QLatin1String("CE"))
        return true;
    if (uf == QLatin1String("RN")) {
        const int a = ano(c);
        if (a == 2020)
            return na({kRN19, kRN20Mais}, x);
        if (a == 2019)
            return na({kRN19}, x);
        return true;
    }
    if (uf == QLatin1String("ES"))
        return !branco(x) && na({kES}, x);
    if (uf == QLatin1String("MS")) {
        const int a = ano(c);
        if (a <= 2013)
            return true;
        return !x.isEmpty() && na(listaMS(a), x);
    }
    if (uf == QLatin1String("SP"))
        return !x.isEmpty() && na(listaSP(ano(c)), x);
    if (uf == QLatin1String("GO")) {
        if (x.isEmpty())
            return false;
        return ConverteInteiroEstrito(x) >= 500 || na(listaGO(ano(c)), x);
    }
    if (uf == QLatin1String("RS"))
        return !x.isEmpty() && na({kRS}, x);
    if (uf == QLatin1String("MG")) {
        const int a = ano(c);
        if (a >= 2023)
            return true;
        if (a <= 2019 && c.excecaoMG)
            return true;
        if (x.isEmpty())
            return false;
        return na(a <= 2019   ? Lista{kMG19}
                  : a == 2020 ? Lista{kMG20}
                  : a == 2021 ? Lista{kMG21}
                              : Lista{kMG22},
                  x);
    }
    return true;
}

bool ValidaVinGrupo(const ContextoFonte& c, const QString& vinGrupo)
{
    return !branco(vinGrupo) && VerificaGrupoVinculo(c, vinGrupo);
}

bool ValidaAplicacao(const ContextoFonte& c, const QString& vinGrupo, const QString& vinCodigo)
{
    if (c.uf == QLatin1String("SP"))
        return aplicacaoSP(c, vinGrupo, vinCodigo);
    if (c.uf == QLatin1String("ES"))
        return aplicacaoES(vinGrupo, vinCodigo);
    if (c.uf == QLatin1String("RN"))
        return aplicacaoRN(c, vinGrupo, vinCodigo);
    if (c.uf == QLatin1String("RR")) {
        if (branco(vinGrupo) || branco(vinCodigo))
            return false;
        return ano(c) != 2022 || na({kRR22}, Aparado(vinGrupo));
    }
    return true;
}

} // namespace velta::tabelas
