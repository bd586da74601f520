#include "pcasp/regras_texto.h"
#include "shell/formatacao.h"
#include "validation/listas.h"
#include "validation/tabelas.h"

#include <array>

namespace velta::tabelas {

namespace {

using listas::Faixa;
using listas::Lista;
using listas::Valor;

// clang-format off
constexpr Faixa kGrupos19[] = {
    {1, 1}, {90, 90}, {111, 117}, {120, 125}, {130, 130}, {140, 140}, {150, 152}, {190, 190},
    {211, 215}, {220, 220}, {230, 230}, {240, 240}, {250, 250}, {290, 290}, {311, 312},
    {390, 390}, {410, 410}, {420, 420}, {430, 430}, {450, 450}, {510, 510}, {520, 520},
    {530, 530}, {540, 540}, {610, 610}, {620, 620}, {630, 630}, {910, 910}, {920, 920},
    {930, 930}, {940, 940}, {950, 950}, {971, 972}, {979, 980}, {990, 990}};
constexpr Faixa kGrupos20Mais[] = {{550, 550}, {560, 560}, {961, 962}};
constexpr Faixa kGrupos21Mais[] = {{118, 119}, {129, 129}, {460, 460}, {550, 550}, {560, 560}, {961, 962}};
// Details: group times 10000 plus the detail.
constexpr Faixa kDetalhes19[] = {
    {1160040, 1160040}, {1160060, 1160060}, {1170040, 1170040}, {1170060, 1170060},
    {4100111, 4100111}, {4100121, 4100121}, {4100131, 4100131}, {4100211, 4100215},
    {4100221, 4100222}, {4100231, 4100232}, {4100390, 4100390}, {4100511, 4100511},
    {4100611, 4100611}, {4100621, 4100621}, {4200111, 4200111}, {4200121, 4200121},
    {4200131, 4200131}, {4200211, 4200215}, {4200221, 4200221}, {4200223, 4200223},
    {4200231, 4200232}, {4200390, 4200391}, {4200511, 4200511}, {4200611, 4200611},
    {4200621, 4200621}};
constexpr Faixa kDetalhes20[] = {
    {1160040, 1160040}, {1160060, 1160060}, {1170040, 1170040}, {1170060, 1170060},
    {2142100, 2142100}, {2152100, 2152100}};
constexpr Faixa kDetalhes21[] = {
    {1160040, 1160040}, {1160060, 1160060}, {1170040, 1170040}, {1170060, 1170060},
    {1290040, 1290040}, {1290060, 1290060}, {2142100, 2142100}, {2152100, 2152100}};
constexpr Faixa k711[] = {{711, 711}};
constexpr Faixa k720e721[] = {{720, 721}};
constexpr Faixa kUsos12[] = {{1, 2}};
constexpr Faixa kUsos129[] = {{1, 2}, {9, 9}};

// Complements: the national especificações without 0 (and, before 2022,
// without 1001, 1002 and 1070).
constexpr Faixa kSemZero[] = {{0, 0}};
constexpr Faixa kSemZero20[] = {{0, 0}, {1001, 1002}, {1070, 1070}};
// clang-format on

// The sources of one year: every use digit with every part. Up to 2021 a
// part is a group with the detail 0000 or one of the listed details.
struct Ano
{
    int ano;
    listas::Faixas usos;
    Lista grupos;
    listas::Faixas detalhes;
    bool comDetalhe;
};

constexpr Ano kAnos[] = {
    {2019, kUsos12, {kGrupos19}, kDetalhes19, true},
    {2020, kUsos12, {kGrupos19, kGrupos20Mais}, kDetalhes20, true},
    {2021, kUsos12, {kGrupos19, kGrupos21Mais}, kDetalhes21, true},
    {2022, kUsos129, {listas::kG22, k711}, {}, false},
    {2023, kUsos129, {listas::kG23, {}, k720e721}, {}, false},
    {2024, kUsos129, {listas::kG23}, {}, false},
};

const Ano* anoDaLista(const ContextoFonte& c)
{
    const int ano = ConverteInteiroEstrito(c.mexer);
    if (ano < 2019)
        return nullptr;
    return &kAnos[std::min(ano, 2024) - 2019];
}

// Every value of the faixas that the list holds, in order.
template <typename F> void paraCada(const Lista& l, F f)
{
    for (listas::Faixas fs : {l.base, l.mais})
        for (const Faixa& faixa : fs)
            for (Valor v = faixa.de; v <= faixa.ate; ++v)
                if (l.contem(v))
                    f(v);
}

// The parts of the year as group * 10000 + detail (up to 2021) or groups.
QList<Valor> partes(const Ano& a)
{
    QList<Valor> p;
    paraCada(a.grupos, [&](Valor g) { p.append(a.comDetalhe ? g * 10000 : g); });
    for (const Faixa& f : a.detalhes)
        for (Valor v = f.de; v <= f.ate; ++v)
            p.append(v);
    return p;
}

QString digitos(const QString& f)
{
    const QString d = Aparado(SomenteNumeros(f));
    return d.isEmpty() ? QStringLiteral("0") : d;
}

} // namespace

QString ListaFonteSTN(const ContextoFonte& c)
{
    const Ano* a = anoDaLista(c);
    if (a == nullptr)
        return {};
    QStringList codigos;
    const QList<Valor> ps = partes(*a);
    for (const Faixa& u : a->usos)
        for (Valor uso = u.de; uso <= u.ate; ++uso)
            for (Valor p : ps) {
                const QString grupo = QString::number(a->comDetalhe ? p / 10000 : p)
                                          .rightJustified(3, QLatin1Char('0'));
                QString codigo = QString::number(uso) + QLatin1Char('.') + grupo;
                if (a->comDetalhe)
                    codigo += QLatin1Char('.') +
                              QString::number(p % 10000).rightJustified(4, QLatin1Char('0'));
                codigos.append(QLatin1Char('\'') + codigo + QLatin1Char('\''));
            }
    return codigos.join(QStringLiteral(", "));
}

bool ValidaFonteSTN(const ContextoFonte& c, const QString& f)
{
    const Ano* a = anoDaLista(c);
    if (a == nullptr)
        return true;
    const Valor codigo = ConverteInteiroEstrito(digitos(f));
    const Valor peso = a->comDetalhe ? 10000000 : 1000;
    const Valor uso = codigo / peso;
    if (codigo < peso || !listas::pertence(a->usos, uso))
        return false;
    const Valor parte = codigo % peso;
    if (!a->comDetalhe)
        return a->grupos.contem(parte);
    return (parte % 10000 == 0 && a->grupos.contem(parte / 10000)) ||
           listas::pertence(a->detalhes, parte);
}

bool ValidaComplFonteSTN(const ContextoFonte& c, const QString& f)
{
    const QString d = digitos(f);
    const int ano = ConverteInteiroEstrito(c.mexer);
    if (ano < 2020)
        return true;
    const Lista lista = ano < 2022   ? Lista{listas::kS22, {}, kSemZero20}
                        : ano < 2023 ? Lista{listas::kS22, {}, kSemZero}
                                     : Lista{listas::kS22, listas::kS23Mais, kSemZero};
    return lista.contem(ConverteInteiroEstrito(d));
}

} // namespace velta::tabelas
