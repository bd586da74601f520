/*
 * Lists the complements that fit one funding source and reports whether anything beyond code 0
 * came up. One entry point weighs the revenue nature or the functional classification, as tipo
 * says; the other looks at the source and the selector. Both strip the dots from the source, key
 * on the three characters after its first one and let a Lista collect codes rule by rule, so the
 * order of the rules is the order of the list. Rules name codes, and the captions come from the
 * tables. The caller's list is replaced at the very end, so an early exit or an exception leaves
 * it as it was.
 */
#include "pcasp/pcasp_service.h"
#include "pcasp/regras_texto.h"

#include <algorithm>
#include <cstring>

// Complements of a funding source (COMPFR_STN) that a screen may offer.

namespace velta {

namespace {

// Pairs a code with its caption. Both pointers refer to string literals, so nothing has to be
// freed. The entry for code 0 must stay first in kComplementos, because adicionaNaoSeAplica takes
// its caption by position.
struct ComplementoFonteTexto
{
    const char* codigo;
    const char* descricao;
};

// clang-format off
constexpr ComplementoFonteTexto kComplementos[] = {
    {"0", "0000-Não se Aplica"},
    {"1001", "1001-Identificação das despesas com manutenção e desenvolvimento do ensino"},
    {"1002", "1002-Identificação das despesas com ações e serviços públicos de saúde"},
    {"1070", "1070-Identificação do percentual aplicado no pagamento da remuneração dos profissionais da educação básica em efetivo exercício"},
    {"1111", "1111-Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano Previdenciário)"},
    {"1121", "1121-Benefícios previdenciários - Poder Legislativo – Fundo em Capitalização (Plano Previdenciário)"},
    {"1122", "1122-Benefícios previdenciários - Tribunal de Contas – Fundo em Capitalização (Plano Previdenciário)"},
    {"1123", "1123-Benefícios previdenciários - Tribunal de Contas dos Municípios – Fundo em Capitalização (Plano Previdenciário)"},
    {"1124", "1124-Benefícios previdenciários - Ministério Público de Contas – Fundo em Capitalização (Plano Previdenciário)"},
    {"1125", "1125-Benefícios previdenciários - Ministério Público de Contas dos Municípios – Fundo em Capitalização (Plano Previdenciário)"},
    {"1131", "1131-Benefícios previdenciários - Tribunal de Justiça – Fundo em Capitalização (Plano Previdenciário)"},
    {"1132", "1132-Benefícios previdenciários - Tribunal de Justiça Militar – Fundo em Capitalização (Plano Previdenciário)"},
    {"1141", "1141-Benefícios previdenciários - Ministério Público – Fundo em Capitalização (Plano Previdenciário)"},
    {"1151", "1151-Benefícios previdenciários - Defensoria Pública - Fundo em Capitalização (Plano Previdenciário)"},
    {"2111", "2111-Benefícios previdenciários - Poder Executivo - Fundo em Repartição (Plano Financeiro)"},
    {"2121", "2121-Benefícios previdenciários - Poder Legislativo - Fundo em Repartição (Plano Financeiro)"},
    {"2122", "2122-Benefícios previdenciários - Tribunal de Contas - Fundo em Repartição (Plano Financeiro)"},
    {"2123", "2123-Benefícios previdenciários - Tribunal de Contas dos Municípios - Fundo em Repartição (Plano Financeiro)"},
    {"2124", "2124-Benefícios previdenciários - Ministério Público de Contas - Fundo em Repartição (Plano Financeiro)"},
    {"2125", "2125-Benefícios previdenciários - Ministério Público de Contas dos Municípios - Fundo em Repartição (Plano Financeiro)"},
    {"2131", "2131-Benefícios previdenciários - Tribunal de Justiça - Fundo em Repartição (Plano Financeiro)"},
    {"2132", "2132-Benefícios previdenciários - Tribunal de Justiça Militar - Fundo em Repartição (Plano Financeiro)"},
    {"2141", "2141-Benefícios previdenciários - Ministério Público - Fundo em Repartição (Plano Financeiro)"},
    {"2151", "2151-Benefícios previdenciários - Defensoria Pública - Fundo em Repartição (Plano Financeiro)"},
    {"3110", "3110-Transf.União Emenda Parlam. individual"},
    {"3120", "3120-Transf.União Emenda Parlam. bancada"},
    {"3210", "3210-Transf.Estados Emenda Parlam. individual"},
    {"3220", "3220-Transf.Estados Emenda Parlam. bancada"},
};

// The pension plans as the lists before 2022 named them.
constexpr ComplementoFonteTexto kPrevidenciaAte2021[] = {
    {"1111", "1111-Plano Previdênciario - Poder Executivo"},
    {"1121", "1121-Plano Previdênciario - Poder Legislativo"},
    {"1123", "1123-Plano Previdênciario - Tribunal de Contas dos Municípios"},
    {"2111", "2111-Plano Financeiro - Poder Executivo"},
    {"2121", "2121-Plano Financeiro - Poder Legislativo"},
    {"2123", "2123-Plano Financeiro - Tribunal de Contas dos Municípios"},
};

// The sources that never take a federal (LA) or a state (LB) amendment.
constexpr int kSemEmendaFederal[] = {
    500, 501, 502, 540, 541, 542, 543, 544, 550, 551, 552, 553, 571, 572, 574, 576, 621, 622, 632,
    633, 634, 701, 702, 705, 710, 718, 750, 751, 753, 754, 755, 756, 757, 758, 760, 800, 801, 802,
    803, 860, 861, 862, 869, 880};
// The two sets differ on purpose of the rules: 570 is here but not in the federal set, so it can
// take federal amendments and no state ones, while 571 is the reverse. A source absent from both
// can take either kind.
constexpr int kSemEmendaEstadual[] = {
    500, 501, 502, 540, 541, 542, 543, 544, 550, 551, 552, 553, 570, 572, 574, 600, 601, 602, 603,
    604, 621, 622, 631, 633, 662, 700, 702, 704, 706, 707, 708, 709, 712, 713, 714, 718, 750, 751,
    752, 753, 755, 756, 757, 758, 760, 800, 801, 802, 803, 860, 861, 862, 869, 880, 898};
// clang-format on

template <std::size_t N> bool em(const int (&conjunto)[N], const QString& fonte)
{
    // Text that is not a whole number counts as outside the set. The callers negate the result, so
    // such a source passes as one that may take amendments.
    bool ok = false;
    const int valor = fonte.toInt(&ok);
    return ok && std::find(std::begin(conjunto), std::end(conjunto), valor) != std::end(conjunto);
}

// Exact, case-sensitive comparison against a short list written at the call; an empty list gives
// false.
bool um(const QString& valor, std::initializer_list<const char*> opcoes)
{
    for (const char* o : opcoes) {
        if (valor == QLatin1String(o))
            return true;
    }
    return false;
}

// Keeps the ASCII digits and drops dots, dashes, spaces and letters, so "1.540-0" becomes "15400".
QString somenteDigitos(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    }
    return digitos;
}

// The list being built, with whether anything beyond "não se aplica" came.
class Lista
{
public:
    // Appends in the order given and does not look for repeats, so two rules that can both apply
    // must not name the same code.
    void adiciona(std::initializer_list<const char*> codigos)
    {
        for (const char* codigo : codigos)
            adiciona(kComplementos, codigo);
    }
    // Same lookup against the older captions. Code 0 is not in that table and has to be added
    // through adiciona.
    void adicionaPrevidenciaAte2021(std::initializer_list<const char*> codigos)
    {
        for (const char* codigo : codigos)
            adiciona(kPrevidenciaAte2021, codigo);
    }
    // Gives the same entry as adding code 0 by name and leaves the flag behind admitiuAlgum alone.
    void adicionaNaoSeAplica()
    {
        m_itens.append({QStringLiteral("0"), QString::fromUtf8(kComplementos[0].descricao)});
    }
    bool admitiuAlgum() const { return m_admitiu; }
    const QList<ComplementoFonte>& itens() const { return m_itens; }

private:
    template <std::size_t N>
    void adiciona(const ComplementoFonteTexto (&tabela)[N], const char* codigo)
    {
        for (const ComplementoFonteTexto& c : tabela) {
            // A code missing from the table is skipped without a word: nothing is appended and the
            // flag stays as it was.
            if (std::strcmp(c.codigo, codigo) == 0) {
                // The captions hold accented letters and need the UTF-8 conversion; the codes are
                // plain digits.
                m_itens.append({QString::fromLatin1(c.codigo), QString::fromUtf8(c.descricao)});
                // Once set, the flag stays set, so a code 0 added after a real complement does not
                // clear it.
                m_admitiu = m_admitiu || std::strcmp(codigo, "0") != 0;
                return;
            }
        }
    }

    QList<ComplementoFonte> m_itens;
    bool m_admitiu = false;
};

// The parliamentary amendments a source may take: federal ones always, state
// ones from 2023.
void adicionaEmendas(Lista& lista, const QString& g, int ano)
{
    // Both callers come here from 2022 on, so the federal test needs no year of its own.
    if (!em(kSemEmendaFederal, g))
        lista.adiciona({"3110", "3120"});
    // Source 632 is in the federal set but not in the state one: it gets nothing here in 2022, and
    // 3210 and 3220 in 2023.
    if (ano >= 2023 && !em(kSemEmendaEstadual, g))
        lista.adiciona({"3210", "3220"});
}

} // namespace

// Returns true when a complement other than 0 was admitted. With a false result destino may still
// have been replaced, by a list holding just code 0 or by an empty one; a blank source or an
// exception leaves it untouched.
bool TPCASP::ComplementosFonte(QList<ComplementoFonte>& destino, const QString& fonte,
                               const QString& tipo, const QString& funcional,
                               const QString& naturezaReceita, int seletor)
{
    const QString f = QString(fonte).remove(QLatin1Char('.'));
    if (Aparado(f).isEmpty())
        return false;
    try {
        // With the dots gone, "1.500.0000" reads "15000000" and the key is "500".
        const QString g = f.mid(1, 3);
        // Differs from g when the source holds other separators: "1-540" gives "-54" in g and
        // "540" here.
        const QString gDigitos = somenteDigitos(fonte).mid(1, 3);
        const int ano = Ano();
        // Selector 8 opens both pension plans to sources 500, 501 and 502, which otherwise get
        // none.
        const bool previdencia = seletor == 8 && um(g, {"500", "501", "502"});
        Lista lista;
        // Up to 2021 the list starts empty and code 0 comes from the branches, after the pension
        // plans where there are any. From 2022 it opens the list.
        if (ano < 2022) {
            if (g == QLatin1String("410")) {
                lista.adicionaPrevidenciaAte2021({"1111", "1121", "1123"});
                lista.adiciona({"0"});
            } else if (g == QLatin1String("420")) {
                lista.adicionaPrevidenciaAte2021({"2111", "2121", "2123"});
                lista.adiciona({"0"});
            } else if (g == QLatin1String("550")) {
                // This source gets no code 0, unlike the other branches up to 2021.
                lista.adiciona({"3110"});
            } else if (g == QLatin1String("940") ||
                       (FEstado == QLatin1String("RS") && f.mid(1, 1) == QLatin1String("2")) ||
                       f.mid(1, 2) != QLatin1String("97")) {
                // Sources whose second and third digits are not 97 end up here unless an earlier
                // branch took them. For 1.970 no branch applies, so the list stays empty and the
                // result is false.
                lista.adiciona({"0", "3110", "3120"});
            }
        } else {
            lista.adicionaNaoSeAplica();
        }
        if (ano >= 2022 && tipo == QLatin1String("R")) {
            const QString n = QString(naturezaReceita).remove(QLatin1Char('.'));
            // left() returns the whole text when it is shorter than asked, so an incomplete nature
            // cannot match a longer prefix.
            const QString n2 = n.left(2), n3 = n.left(3), n6 = n.left(6), n7 = n.left(7);
            if (um(n.left(4), {"1715", "1751"}) && um(gDigitos, {"540", "541", "542"}))
                lista.adiciona({"1070"});
            // The general rule is nature 171 or 241 with a source outside the federal set; the
            // rest are pairs let in by name. Nature 2411519 with source 621 fails the general
            // rule, since 621 is in the set, yet passes from 2023 through its own pair.
            if ((um(n3, {"171", "241"}) && !em(kSemEmendaFederal, g)) ||
                (n3 == QLatin1String("132") && g == QLatin1String("700")) ||
                (ano >= 2023 && ((n7 == QLatin1String("2411519") && g == QLatin1String("621")) ||
                                 (um(n7, {"1321020", "1321010"}) && g == QLatin1String("706")) ||
                                 (n7 == QLatin1String("1321010") && g == QLatin1String("660")))))
                lista.adiciona({"3110", "3120"});
            // Mirrors the federal test with natures 172 and 242. Some pairs appear in both, so
            // 2411519 with source 621 gets all four amendment codes from 2023.
            if (ano >= 2023 && ((um(n3, {"172", "242"}) && !em(kSemEmendaEstadual, g)) ||
                                (n7 == QLatin1String("2411519") && g == QLatin1String("621")) ||
                                (um(n7, {"1321020", "1321010"}) && g == QLatin1String("706")) ||
                                (n7 == QLatin1String("1321020") && g == QLatin1String("710"))))
                lista.adiciona({"3210", "3220"});
            // The first match in this chain wins. Source 711 enters whatever the nature, while 500
            // and 502 need one of the listed prefixes.
            if (((n3 == QLatin1String("111") || n2 == QLatin1String("95") ||
                  um(n6, {"171151", "171152", "172953", "172150", "172151", "172152", "132101"})) &&
                 um(gDigitos, {"500", "502"})) ||
                g == QLatin1String("711")) {
                lista.adiciona({"1001", "1002"});
            } else if (um(n6, {"171961", "171962"}) && um(gDigitos, {"500", "502", "718"})) {
                lista.adiciona({"1001"});
                // Source 718 shares the education complement but not the health one.
                if (um(gDigitos, {"500", "502"}))
                    lista.adiciona({"1002"});
            } else if (g == QLatin1String("800") || previdencia) {
                lista.adiciona({"1111", "1121"});
            }
            // Stands outside the chain above. With selector 8, source 500 and nature 1111, the
            // chain ends at 1001 and 1002 and skips 1111 and 1121, but 2111 and 2121 are still
            // added.
            if (g == QLatin1String("801") || previdencia)
                lista.adiciona({"2111", "2121"});
        } else if (ano >= 2022 && tipo == QLatin1String("D")) {
            // The function is the first two characters, "12" in "12.361".
            const QString funcao = funcional.left(2);
            if (um(g, {"500", "502"})) {
                if (funcao == QLatin1String("12"))
                    lista.adiciona({"1001"});
                if (funcao == QLatin1String("10"))
                    lista.adiciona({"1002"});
            }
            // Source 718 takes 1001 under function 12 alone, while 711 below takes both
            // complements under whatever function.
            if (g == QLatin1String("718") && funcao == QLatin1String("12"))
                lista.adiciona({"1001"});
            if (g == QLatin1String("711"))
                lista.adiciona({"1001", "1002"});
            // Includes 543, which the revenue rule for 1070 leaves out.
            if (um(g, {"540", "541", "542", "543"}))
                lista.adiciona({"1070"});
            if (g == QLatin1String("800") || previdencia)
                lista.adiciona({"1111", "1121"});
            if (g == QLatin1String("801") || previdencia)
                lista.adiciona({"2111", "2121"});
            adicionaEmendas(lista, g, ano);
        }
        destino = lista.itens();
        return lista.admitiuAlgum();
    } catch (const std::exception&) {
        // Failures while reading the year or building the list turn into false, with destino
        // unchanged.
        return false;
    }
}

// Takes neither nature nor function, so it offers what the source could take in general: source
// 500 gets 1001 and 1002 together. The pension plans come with ten bodies each instead of two.
// Blank sources and exceptions behave as in ComplementosFonte.
bool TPCASP::ComplementosFonte2023(QList<ComplementoFonte>& destino, const QString& fonte,
                                   int seletor)
{
    const QString f = QString(fonte).remove(QLatin1Char('.'));
    if (Aparado(f).isEmpty())
        return false;
    try {
        const QString g = f.mid(1, 3);
        const int ano = Ano();
        const bool previdencia = seletor == 8 && um(g, {"500", "501", "502"});
        Lista lista;
        // The rules start in 2022 despite the name. For earlier years the list stays empty, and
        // destino is emptied with a false result.
        if (ano >= 2022) {
            lista.adicionaNaoSeAplica();
            if (um(g, {"500", "502", "711"}))
                lista.adiciona({"1001", "1002"});
            if (g == QLatin1String("718"))
                lista.adiciona({"1001"});
            if (um(g, {"540", "541", "542", "543"}))
                lista.adiciona({"1070"});
            // Selector 8 with source 500, 501 or 502 passes this test and the next, so both plans
            // are listed.
            if (g == QLatin1String("800") || previdencia)
                lista.adiciona({"1111", "1121", "1122", "1123", "1124", "1125", "1131", "1132",
                                "1141", "1151"});
            if (g == QLatin1String("801") || previdencia)
                lista.adiciona({"2111", "2121", "2122", "2123", "2124", "2125", "2131", "2132",
                                "2141", "2151"});
            adicionaEmendas(lista, g, ano);
        }
        destino = lista.itens();
        return lista.admitiuAlgum();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace velta
