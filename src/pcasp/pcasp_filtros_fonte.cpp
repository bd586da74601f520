/*
 * Builds source filters for one aliased table from the year, the client's state and a category
 * number. Both filters hand FiltroPorModo the number of categories, a function that lists the
 * captions and one that writes a category's condition, so a caption's position must match the
 * number its condition answers to. CondicaoCovid serves both. The year is read while a condition
 * is being written, and the code ranges change with it in 2020 and 2022.
 */
#include "pcasp/filtros_sql.h"
#include "pcasp/pcasp_service.h"

// Source-category filters: one SQL condition per category of funding
// sources, the captions a screen ticks them by, and the OR of the ticked
// ones. Every condition is written with @ in place of the table alias.

namespace velta {

// COVID-19 resources, by the client's state, and from 2022 also the
// national sources 602 and 603.
QString TPCASP::CondicaoCovid(const QString& a) const
{
    QString c;
    // MT and RS go by their own FONRO codes in place of kVinculoCovid, while SP and RN widen it
    // with one more code. For MT, 77000 and 80000 count here without the lookup in fonro that the
    // education and health filter makes.
    if (FEstado == QLatin1String("MT"))
        c = ComAlias("@.FONRO IN (72000,73000,74000,75000,76000,77000,80000)", a);
    else if (FEstado == QLatin1String("RS"))
        c = ComAlias("@.FONRO IN (3140,3150,3160)", a);
    else if (FEstado == QLatin1String("SP"))
        c = ComAlias(kVinculoCovid, a) + ComAlias(" OR @.VINGRUPO = '312'", a);
    else if (FEstado == QLatin1String("RN"))
        c = ComAlias(kVinculoCovid, a) + ComAlias(" OR @.FONCODIGO = '919'", a);
    else
        c = ComAlias(kVinculoCovid, a);
    // Joined by OR on top of the state's test, so the result needs brackets before an AND is put
    // next to it.
    if (Ano() >= 2022)
        c += ComAlias(" OR @.FONTE_STN LIKE '_.602%' OR @.FONTE_STN LIKE '_.603%'", a);
    return c;
}

QString TPCASP::FiltroCovidEmendas(const QString& alias, std::uint8_t modo, ListaMarcavel* lista)
{
    return FiltroPorModo(
        3, modo, lista,
        [] {
            return QStringList{QStringLiteral("COVID-19"),
                               QStringLiteral("Transf.União Emenda Parlam. individual"),
                               QStringLiteral("Transf.União Emenda Parlam. bancada")};
        },
        [&](int categoria) {
            // Checked before the name is pasted into the SQL. Unlike in the education and health
            // filter, a blank alias gets no special treatment here.
            const QString a = AliasDeTabela(alias);
            if (categoria == 0)
                return CondicaoCovid(a);
            // Category 1 is the individual amendment, 3110; what remains is category 2, the
            // bancada one, 3120.
            return ComAlias(categoria == 1 ? "@.COMPFR_STN = '3110'" : "@.COMPFR_STN = '3120'", a);
        });
}

// The eight captions and the switch below must keep the same order: the third caption, "Fundeb
// Magistério", is case 2.
QString TPCASP::FiltroCategoriaFonte(const QString& alias, std::uint8_t modo, ListaMarcavel* lista)
{
    return FiltroPorModo(
        8, modo, lista,
        [] {
            return QStringList{QStringLiteral("Ensino R.Próprios (25%)"),
                               QStringLiteral("Ensino Vinculado (100%)"),
                               QStringLiteral("Fundeb Magistério"),
                               QStringLiteral("Fundeb Outros"),
                               QStringLiteral("COVID-19"),
                               QStringLiteral("Saúde R.Próprios (15%)"),
                               QStringLiteral("Saúde Vínculado (100%)"),
                               QStringLiteral("Recurso não Vinculado")};
        },
        [&](int categoria) -> QString {
            const QString a = AliasDeTabela(alias);
            // Padroes takes the finished column name, so the alias is put in here, while ComAlias
            // fills in the @ marks of its text.
            const QString f = a + QStringLiteral(".FONTE_STN");
            const int ano = Ano();
            switch (categoria) {
            case 0:
                // A row without a complement fails the equality from 2022 on and stays out. Up to
                // 2021 TIPO_MSC 'ED' picks the education share of source 001.
                return ano >= 2022 ? ComAlias("(@.FONTE_STN LIKE '_.500%' OR @.FONTE_STN LIKE "
                                              "'_.502%') AND @.COMPFR_STN = '1001'",
                                              a)
                                   : ComAlias("@.FONTE_STN LIKE '_.111%' OR (@.FONTE_STN LIKE "
                                              "'_.001%' AND @.TIPO_MSC = 'ED')",
                                              a);
            case 1:
                // Education transfers are told by source alone, with no complement test. The two
                // lists share no code, so a wrong year would match none of the other period's
                // sources in the list.
                return ano >= 2022
                           ? Padroes(f, {"_.550%", "_.551%", "_.552%", "_.553%", "_.569%", "_.570%",
                                         "_.571%", "_.572%", "_.574%", "_.573%", "_.599%"})
                           : Padroes(f, {"_.120%", "_.121%", "_.122%", "_.123%", "_.124%", "_.125%",
                                         "_.130%", "_.140%", "_.150%", "_.190%"});
            case 2:
                // '_.54%' spans 540 to 549. Complement 1070 sends a row here, and other
                // complements send it to the next case.
                if (ano >= 2022)
                    return ComAlias("@.FONTE_STN LIKE '_.54%' AND @.COMPFR_STN = '1070'", a);
                return FundebAte2021(ano, a, true);
            case 3:
                // COALESCE matters: comparing null with 1070 gives unknown in SQL, and rows
                // without a complement would fall out of both Fundeb categories.
                if (ano >= 2022)
                    return ComAlias("@.FONTE_STN LIKE '_.54%' AND COALESCE(@.COMPFR_STN,0) <> 1070",
                                    a);
                return FundebAte2021(ano, a, false);
            case 4:
                return CondicaoCovid(a);
            case 5:
                if (ano >= 2022)
                    return ComAlias("@.FONTE_STN LIKE '1.500%' OR (@.FONTE_STN LIKE '1.502%' AND "
                                    "COALESCE(@.COMPFR_STN,0) = 1002)",
                                    a);
                return SaudePropriaAte2021(ano, a);
            case 6: {
                // The base list up to 2021, returned alone before 2020.
                const QString nove = Padroes(f, {"_.212%", "_.213%", "_.214%", "_.215%", "_.220%",
                                                 "_.230%", "_.240%", "_.250%", "_.290%"});
                // The leading 2 is part of the rule: 2.500 with complement 1002 counts here, while
                // 1.500 belongs to case 5.
                if (ano >= 2022)
                    return Padroes(f, {"_.622%", "_.621%", "_.600%", "_.601%", "_.631%", "_.632%",
                                       "_.633%", "_.634%", "_.635%", "_.659%", "_.707%"}) +
                           ComAlias(" OR ((@.FONTE_STN LIKE '2.500%' OR @.FONTE_STN LIKE "
                                    "'2.502%') AND COALESCE(@.COMPFR_STN, '0') = '1002')",
                                    a);
                // In 2020 and 2021 three more ways in join the nine patterns: source 2.211, source
                // 560 with whatever first digit, and 2.001 when TIPO_MSC is 'SD'.
                if (ano >= 2020)
                    return nove + QStringLiteral(" OR ") + Padroes(f, {"2.211%", "_.560%"}) +
                           ComAlias(" OR (@.FONTE_STN LIKE '2.001%' AND COALESCE(@.TIPO_MSC, "
                                    "'N') = 'SD')",
                                    a);
                return nove;
            }
            case 7:
                // The second underscore in '_.50_%' stands for one more digit, so 500 to 509
                // match. A null complement counts as '0'; a row of 1.500 with 1001 stays out,
                // being tied to education in case 0.
                return ano >= 2022
                           ? ComAlias("@.CONTA IS NOT NULL AND (@.FONTE_STN LIKE '_.50_%' OR "
                                      "@.FONTE_STN LIKE '_.880%') AND COALESCE(@.COMPFR_STN, '0') "
                                      "= '0'",
                                      a)
                           : ComAlias("@.CONTA IS NOT NULL AND (@.FONTE_STN LIKE '_.001%' OR "
                                      "@.FONTE_STN LIKE '_.090%' OR @.FONTE_STN LIKE '_.910%') AND "
                                      "COALESCE(@.TIPO_MSC, 'N') = 'N'",
                                      a);
            default:
                // A number outside 0 to 7 gives an empty condition.
                return {};
            }
        });
}

} // namespace velta
