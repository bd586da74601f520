/*
 * Turns category numbers 0 to 15 into SQL conditions and joins those of the chosen categories into
 * one filter. FiltroEnsinoSaude passes the aliases on, and CondicaoEnsinoSaude combines a scope
 * (which expenses) with a source test (which money) for the first table, the second, or both
 * joined by OR. An empty alias leaves its table out. The exercise year picks the source codes,
 * which change in 2020, 2021 or 2022 depending on the category. Fragments may hold an OR at their
 * outer level, so they must be bracketed before an AND joins them.
 */
#include "pcasp/filtros_sql.h"
#include "pcasp/pcasp_service.h"
#include "pcasp/regras_texto.h"

// The education and health categories, over two tables: the first (A1)
// with the budget classification CFPRO, FUNCAO and SUBFUNCAO, the second
// (A2) with the classification kept from an earlier year, CFPRO_ANT, whose
// rows count only with an account 3211 of the first.

namespace velta {

namespace {

// Bounds the caption table and the filters. A new category needs a caption at its own index and a
// branch in CondicaoEnsinoSaude as well.
constexpr int kCategorias = 16;

// One of the two tables: its alias and its classification column.
struct Tabela
{
    QString x;
    // Already carries the alias, as in A.CFPRO for the first table or B.CFPRO_ANT for the second.
    QString p;
    bool segunda;
};

// A bare chain of ORs that escopo brackets. Crèche and pre-school share these programmes, and
// TIPO_KOVA tells them apart.
QString creche(const Tabela& t)
{
    return t.p + " LIKE '12.365%' OR " + t.p + " LIKE '12.367%' OR " + t.p + " LIKE '12.368%' OR " +
           t.p + " LIKE '12.122%'";
}

// Level 0 is crèche, 1 pre-school and the rest elementary school. There 12.361 and 12.366 count by
// themselves, while the shared 12.367, 12.368 and 12.122 need TIPO_KOVA 'EF'.
QString escopo(int nivel, const Tabela& t)
{
    switch (nivel) {
    case 0:
        return EntreParenteses(creche(t)) + " AND " + t.x + ".TIPO_KOVA IN ('CR')";
    case 1:
        return EntreParenteses(creche(t)) + " AND " + t.x + ".TIPO_KOVA IN ('PE')";
    default:
        return t.p + " LIKE '12.361%' OR " + t.p + " LIKE '12.366%' OR ((" + t.p +
               " LIKE '12.367%' OR " + t.p + " LIKE '12.368%' OR " + t.p + " LIKE '12.122%') AND " +
               t.x + ".TIPO_KOVA = 'EF')";
    }
}

QString ensinoProprio(int ano, const QString& x)
{
    if (ano >= 2022)
        return ComAlias("(@.FONTE_STN LIKE '_.500%' OR @.FONTE_STN LIKE '_.502%') AND "
                        "COALESCE(@.COMPFR_STN,0) = 1001",
                        x);
    // In 2020 and 2021 source 111 counts with a leading 1 only. The underscore in the other years'
    // pattern matches one character, so before 2020 2.111 counts too.
    if (ano >= 2020)
        return ComAlias("@.FONTE_STN LIKE '1.111%' OR (@.FONTE_STN LIKE '_.001%' AND @.TIPO_MSC = "
                        "'ED')",
                        x);
    return ComAlias(
        "@.FONTE_STN LIKE '_.111%' OR (@.FONTE_STN LIKE '_.001%' AND @.TIPO_MSC = 'ED')", x);
}

// The pattern '_.54%' covers 540 to 549, and complement 1070 marks the professionals' share. Up to
// 2021 the flag given to FundebAte2021 makes that split.
QString fundebProfissionais(int ano, const QString& x)
{
    if (ano >= 2022)
        return ComAlias("@.FONTE_STN LIKE '_.54%' AND COALESCE(@.COMPFR_STN,0) = 1070", x);
    return FundebAte2021(ano, x, true);
}

// Elementary school takes whatever is not 1070, the infant levels just complement 0 or null.
// Source 1.540 with complement 3110 thus counts in category 9 but not in 7 or 8. COALESCE keeps
// rows without a complement, which a plain <> would drop.
QString fundebOutros(int ano, const QString& x, bool fundamental)
{
    if (ano >= 2022)
        return fundamental
                   ? ComAlias("@.FONTE_STN LIKE '_.54%' AND COALESCE(@.COMPFR_STN,0) <> 1070", x)
                   : ComAlias("@.FONTE_STN LIKE '_.54%' AND COALESCE(@.COMPFR_STN,0) = 0", x);
    return FundebAte2021(ano, x, false);
}

// The whole list before 2020 and the base of it in 2020 and 2021; from 2022 other codes take its
// place.
const char* const kNoveSaude[] = {"_.212%", "_.213%", "_.214%", "_.215%", "_.220%",
                                  "_.230%", "_.240%", "_.250%", "_.290%"};

QString saudeVinculada(int ano, const Tabela& t)
{
    const QString f = t.x + ".FONTE_STN";
    QStringList nove;
    for (const char* p : kNoveSaude)
        nove << f + " LIKE '" + p + "'";
    // Own sources 500 and 502 enter with no complement, or with 1002 when the first digit is 2. A
    // row of 1.500 with 1002 belongs to category 11, and 2.500 with 1002 to this one.
    if (ano >= 2022)
        return Padroes(f, {"_.600%", "_.601%", "_.602%", "_.603%", "_.621%", "_.622%", "_.631%",
                           "_.632%", "_.633%", "_.634%", "_.635%", "_.636%", "_.659%", "_.707%",
                           "_.604%"}) +
               ComAlias(" OR ((@.FONTE_STN LIKE '_.500%' OR @.FONTE_STN LIKE '_.502%') AND "
                        "COALESCE(@.COMPFR_STN, 0) = 0) OR ((@.FONTE_STN LIKE '2.500%' OR "
                        "@.FONTE_STN LIKE '2.502%') AND COALESCE(@.COMPFR_STN, 0) = 1002)",
                        t.x);
    // Besides the nine patterns, source 001 counts when TIPO_MSC is null or 'N', and 2.001 also
    // with 'SD'. Source 560 is tested on the first table alone.
    if (ano >= 2020)
        return nove.join(" OR ") +
               ComAlias(" OR (@.FONTE_STN LIKE '_.001%' AND COALESCE(@.TIPO_MSC, 'N') = 'N') OR "
                        "@.FONTE_STN LIKE '2.211%'",
                        t.x) +
               (t.segunda ? QString() : ComAlias(" OR @.FONTE_STN LIKE '_.560%'", t.x)) +
               ComAlias(" OR (@.FONTE_STN LIKE '2.001%' AND COALESCE(@.TIPO_MSC, 'N') = 'SD')",
                        t.x);
    return nove.join(" OR ");
}

// The first five codes count outright; 77000 and 80000 need a fonro row marked COVID19. The text k
// goes in three times, so it must be an expression that can be repeated, such as a column or a
// COALESCE.
QString fonroCovidMT(const QString& k)
{
    return k + " IN (72000,73000,74000,75000,76000) OR (" + k +
           " IN (77000,80000) AND EXISTS (select first 1 xf.fonro from fonro xf where xf.fonro = " +
           k + " and xf.filtropadrao = 'COVID19'))";
}

// Linked education resources (category 3) on the table x; a1 is the first
// table, whose account the second one's rows need up to 2020.
QString ensinoVinculado(int ano, const QString& a1, const QString& x, bool segunda)
{
    const QString f = x + ".FONTE_STN";
    const QString r1 = Padroes(f, {"_.120%", "_.121%", "_.122%", "_.123%", "_.124%", "_.125%",
                                   "_.130%", "_.140%", "_.150%", "_.190%"});
    // The second table has to cut the subfunction out of the classification: in "12.365" the three
    // characters from position 4 are "365". The list is pasted in as written, quotes included.
    auto subfuncao = [&](const char* lista) {
        if (segunda)
            return x + ".CFPRO_ANT LIKE '12%' AND SUBSTRING(" + x +
                   ".CFPRO_ANT FROM 4 FOR 3) IN (" + lista + ")";
        return x + ".FUNCAO = '12' AND " + x + ".SUBFUNCAO IN (" + lista + ")";
    };
    if (ano >= 2021) {
        // For 2021 the older codes still hold, joined by source 001 with TIPO_MSC null or 'N'.
        // From 2022 the new codes apply, with 500 and 502 when they carry no complement.
        const QString fonte =
            ano >= 2022
                ? Padroes(f, {"_.550%", "_.551%", "_.552%", "_.553%", "_.569%", "_.570%", "_.571%",
                              "_.572%", "_.573%", "_.574%", "_.575%", "_.576%", "_.599%"}) +
                      ComAlias(" OR ((@.FONTE_STN LIKE '_.500%' OR @.FONTE_STN LIKE '_.502%') AND "
                               "COALESCE(@.COMPFR_STN,0) = 0)",
                               x)
                : r1 + ComAlias(
                           " OR (@.FONTE_STN LIKE '_.001%' AND COALESCE(@.TIPO_MSC,'N') = 'N')", x);
        // Of the three alternatives the first alone tests the source. Subfunctions 362, 363 and
        // 364 count whatever the source, and 122 and 306 do so when TIPO_KOVA is 'EM', 'ES' or
        // 'EP'.
        return "(" + subfuncao("'365','367','368','122','306'") + " AND " + x +
               ".TIPO_KOVA IN ('CR', 'PE', 'EF') AND (" + fonte + ")) OR (" +
               subfuncao("'362','363','364'") + ") OR (" + subfuncao("'122','306'") + " AND " + x +
               ".TIPO_KOVA IN ('EM', 'ES', 'EP'))";
    }
    const QString doze = segunda ? x + ".CFPRO_ANT LIKE '12%'" : x + ".FUNCAO = '12'";
    // Without a first alias there is no BALCO column to test, so the account condition drops out.
    const QString conta = segunda && !a1.isEmpty() ? a1 + ".BALCO LIKE '3211%' AND " : QString();
    // This year adds two ways in: source 1.111 under function 12 outside the listed subfunctions,
    // and source 1.001 with TIPO_MSC 'ED' under whatever function.
    if (ano == 2020) {
        const QString fora =
            segunda ? "SUBSTRING(" + x + ".CFPRO_ANT FROM 4 FOR 3)" : x + ".SUBFUNCAO";
        return "(" + conta + doze + " AND (" + r1 + ")) OR (" + doze + " AND " + fora +
               " NOT IN ('361','365','366','367','368','122') AND " + f + " LIKE '1.111%') OR (" +
               f + " LIKE '1.001%' AND " + x + ".TIPO_MSC = 'ED')";
    }
    return conta + doze + " AND (" + r1 + ")";
}

// An alias that is blank is not used; any other must be a table name.
QString aliasOpcional(const QString& alias)
{
    const QString a = Aparado(alias);
    // The empty result is what CondicaoEnsinoSaude reads as "this table is not in the query".
    return a.isEmpty() ? a : AliasDeTabela(a);
}

} // namespace

QString DescricaoCategoriaEnsinoSaude(int categoria)
{
    // The index is the category number, so the order must follow the cases of CondicaoEnsinoSaude.
    static const char* const kLegendas[kCategorias] = {
        "Ensino Infantil - Creche (R.Próprios-25%)",
        "Ensino Infantil - Pré-Escola (R.Próprios-25%)",
        "Ensino Fundamental (R.Próprios-25%)",
        "Ensino Vinculado (100%)",
        "Fundeb Prof. Educação Básica - Infantil - Creche",
        "Fundeb Prof. Educação Básica - Infantil - Pré-Escola",
        "Fundeb Prof .Educação Básica - Fundamental",
        "Fundeb Outros - Infantil - Creche",
        "Fundeb Outros - Infantil - Pré-Escola",
        "Fundeb Outros - Fundamental",
        "COVID-19",
        "Saúde (R.Próprios-15%)",
        "Saúde Vínculado(100%)",
        "Recurso não Vinculado",
        "Transf.União Emenda Parlam. individual",
        "Transf.União Emenda Parlam. bancada",
    };
    // Out-of-range numbers give an empty text, which the caption loop in FiltroEnsinoSaude relies
    // on.
    if (categoria < 0 || categoria >= kCategorias)
        return {};
    return QString::fromUtf8(kLegendas[categoria]);
}

QString TPCASP::CondicaoCovidEnsinoSaude(const QString& a1, const QString& a2) const
{
    const bool primeira = !a1.isEmpty();
    const bool segunda = !a2.isEmpty();
    if (!primeira && !segunda)
        return {};
    if (FEstado == QLatin1String("MT")) {
        // With both tables present the second one's FONRO wins, and the first one's stands in when
        // it is null.
        if (primeira && segunda)
            return fonroCovidMT("COALESCE(" + a2 + ".FONRO," + a1 + ".FONRO)");
        if (segunda)
            return fonroCovidMT(a2 + ".FONRO") + " OR " + ComAlias(kEventoCovid, a2);
        return fonroCovidMT(a1 + ".FONRO");
    }
    if (FEstado == QLatin1String("RS")) {
        if (primeira && segunda)
            return "COALESCE(" + a2 + ".FONRO," + a1 + ".FONRO) IN (3140,3150,3160) OR " +
                   ComAlias(kEventoCovid, a2);
        return (segunda ? a2 : a1) + ".FONRO IN (3140,3150,3160)";
    }
    // Outside MT and RS a single table is tested, the second when both are given.
    const QString x = segunda ? a2 : a1;
    QString c = ComAlias(kVinculoCovid, x);
    if (FEstado == QLatin1String("SP"))
        c += ComAlias(" OR @.VINGRUPO = '312'", x);
    else if (FEstado == QLatin1String("RN"))
        c += ComAlias(" OR @.FONCODIGO = '919'", x);
    if (segunda)
        c += " OR " + ComAlias(kEventoCovid, a2);
    return c;
}

QString TPCASP::CondicaoEnsinoSaude(int categoria, const QString& a1, const QString& a2) const
{
    // Category 10 leaves early because it depends on the state rather than the year and combines
    // the two tables in its own way.
    if (categoria == 10)
        return CondicaoCovidEnsinoSaude(a1, a2);
    // Categories 14 and 15 test nothing but the complement, so the year is not asked for and 0
    // fills its place.
    const int ano = categoria == 14 || categoria == 15 ? 0 : Ano();
    const Tabela t1 = {a1, a1 + ".CFPRO", false};
    const Tabela t2 = {a2, a2 + ".CFPRO_ANT", true};
    // The second table's rows count with an account 3211 of the first; with
    // no first table there is no account to test.
    const QString conta = a1.isEmpty() ? QString() : a1 + ".BALCO LIKE '3211%' AND ";

    // The category on one table: the AND of its scope and its source.
    auto naTabela = [&](const Tabela& t) -> QString {
        const QString& x = t.x;
        switch (categoria) {
        case 0:
        case 1:
        case 2:
            // Here the account test covers 12.361 and 12.366 but not the 'EF' alternative. It
            // therefore has to sit inside the condition, and segunda leaves out its usual prefix.
            if (categoria == 2 && t.segunda && ano >= 2022)
                return "((" + conta + "(" + t.p + " LIKE '12.361%' OR " + t.p +
                       " LIKE '12.366%')) OR ((" + t.p + " LIKE '12.367%' OR " + t.p +
                       " LIKE '12.368%' OR " + t.p + " LIKE '12.122%') AND " + x +
                       ".TIPO_KOVA = 'EF')) AND " + EntreParenteses(ensinoProprio(ano, x));
            return EntreParenteses(escopo(categoria, t)) + " AND " +
                   EntreParenteses(ensinoProprio(ano, x));
        case 4:
        case 5:
        case 6:
            // Categories 4 to 6 and 7 to 9 repeat the levels 0 to 2: category 5 gives level 1,
            // pre-school, as category 8 does below.
            return EntreParenteses(escopo(categoria - 4, t)) + " AND " +
                   EntreParenteses(fundebProfissionais(ano, x));
        case 7:
        case 8:
        case 9:
            return EntreParenteses(escopo(categoria - 7, t)) + " AND " +
                   EntreParenteses(fundebOutros(ano, x, categoria == 9));
        case 11:
        case 12: {
            // The first table has a FUNCAO column; on the second, the function is read from the
            // start of CFPRO_ANT.
            const QString saude = t.segunda ? t.p + " LIKE '10%'" : x + ".FUNCAO = '10'";
            QString fonte;
            if (categoria == 12)
                fonte = saudeVinculada(ano, t);
            else if (ano >= 2022)
                fonte = ComAlias("(@.FONTE_STN LIKE '1.500%' OR @.FONTE_STN LIKE '1.502%') AND "
                                 "COALESCE(@.COMPFR_STN,0) = 1002",
                                 x);
            else
                fonte = SaudePropriaAte2021(ano, x);
            return EntreParenteses(saude) + " AND " + EntreParenteses(fonte);
        }
        // Categories 13, 14 and 15 meet here. For 13 from 2022 the pattern '_.50_%' takes 500 to
        // 509, and a null complement counts as 0.
        default: {
            QString fonte;
            if (categoria == 14)
                fonte = ComAlias("@.COMPFR_STN = '3110'", x);
            else if (categoria == 15)
                fonte = ComAlias("@.COMPFR_STN = '3120'", x);
            else if (ano >= 2022)
                fonte = ComAlias("(@.FONTE_STN LIKE '_.50_%' OR @.FONTE_STN LIKE '_.880%') AND "
                                 "COALESCE(@.COMPFR_STN, '0') = '0'",
                                 x);
            else
                fonte = ComAlias("(@.FONTE_STN LIKE '_.001%' OR @.FONTE_STN LIKE '_.090%' OR "
                                 "@.FONTE_STN LIKE '_.910%') AND COALESCE(@.TIPO_MSC, 'N') = 'N'",
                                 x);
            // The second table's rows get their account test from segunda, so they need no FUNCAO
            // test.
            if (t.segunda)
                return EntreParenteses(fonte);
            return EntreParenteses(x + ".FUNCAO IS NOT NULL") + " AND " + EntreParenteses(fonte);
        }
        }
    };

    auto primeira = [&]() -> QString {
        if (categoria == 3)
            return ensinoVinculado(ano, a1, a1, false);
        return naTabela(t1);
    };
    auto segunda = [&]() -> QString {
        // ensinoVinculado writes its own account test, so no prefix is added to it.
        if (categoria == 3)
            return ensinoVinculado(ano, a1, a2, true);
        if (categoria == 2 && ano >= 2022)
            return naTabela(t2);
        return conta + naTabela(t2);
    };

    const bool comPrimeira = !a1.isEmpty();
    const bool comSegunda = !a2.isEmpty();
    // No brackets are needed between the two sides, since AND binds tighter than OR in SQL. The
    // joined text must be bracketed before it meets an AND.
    if (comPrimeira && comSegunda)
        return primeira() + " OR " + segunda();
    if (comSegunda)
        return segunda();
    if (comPrimeira)
        return primeira();
    return {};
}

QString TPCASP::FiltroEnsinoSaude(const QString& primeiroAlias, const QString& segundoAlias,
                                  std::uint8_t modo, ListaMarcavel* lista)
{
    return FiltroPorModo(
        kCategorias, modo, lista,
        [] {
            QStringList legendas;
            // Numbers 16 and 17 have no caption and are skipped, which leaves 16 entries whose
            // positions equal their category numbers.
            for (int valor = 0; valor <= kCategorias + 1; ++valor) {
                const QString legenda = DescricaoCategoriaEnsinoSaude(valor);
                if (!legenda.isEmpty())
                    legendas << legenda;
            }
            return legendas;
        },
        [&](int categoria) {
            // The aliases are checked inside this function, so listing the captions does not
            // depend on them.
            return CondicaoEnsinoSaude(categoria, aliasOpcional(primeiroAlias),
                                       aliasOpcional(segundoAlias));
        });
}

QString TPCASP::FiltroEnsinoSaude(const QString& primeiroAlias, const QString& segundoAlias,
                                  const QList<int>& categorias)
{
    const QString t = UneCondicoes(categorias, kCategorias, [&](int categoria) {
        return CondicaoEnsinoSaude(categoria, aliasOpcional(primeiroAlias),
                                   aliasOpcional(segundoAlias));
    });
    // An empty choice gives an empty text instead of a stray "()". Otherwise the brackets let the
    // caller add the filter to others with AND.
    return Aparado(t).isEmpty() ? QString() : EntreParenteses(t);
}

} // namespace velta
