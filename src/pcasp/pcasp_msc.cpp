/*
 * Produces the SQL fragments that add the matrix columns to a caller's query, and reads auxiliary
 * files by name. The exercise year selects a layout, the type selects a list of columns in it, and
 * the mode decides whether that list becomes a select list (S), the joins it needs (L) or group-by
 * items (G). The three modes belong together: expressions name the aliases C, D and E, which exist
 * only if the joins of the same type and year are added too. Revenue columns need the most work,
 * because the code in A.CODRE must first be turned into a RECTAB key.
 */
#include "pcasp/pcasp_service.h"
#include "pcasp/regras_texto.h"

#include <QStringList>
#include <vector>

// The complementary-information columns of the national trial-balance
// matrix (MSC), which the suite's matrix module adds to its own queries:
// A the rows summed, X (B from 2022) the chart row of the account, B (up to
// 2021) the chart row with the matrix account.

namespace velta {

namespace {

// One column of the matrix: its two-letter code, its expression, and
// whether it is left out of the group-by list (a constant, or a
// sub-select).
struct ColunaMSC
{
    const char* codigo;
    // Also serves as the group-by item unless agrupadoComo is set, so both clauses keep the same
    // text.
    const char* expressao;
    bool foraDoAgrupamento = false;
    // The group-by items, where they are not the expression itself.
    const char* agrupadoComo = nullptr;
};

// clang-format off
constexpr ColunaMSC PO = {"PO", "C.CONTA_MATRIZ"};
// Only accounts beginning with 1 or 2 get a value. The row's own isf wins over the one in the
// chart; 'F' gives '1' and anything else, null included, gives '2'.
constexpr ColunaMSC FP = {"FP", "case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end"};
// Gives the same values as FP; only the spacing of the text differs.
constexpr ColunaMSC FP8 = {"FP", "case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN)  when 'F' then '1' else '2' end) else null end"};
constexpr ColunaMSC FR = {"FR", "A.FONTE_STN"};
// A null or a zero in any width becomes null: '0000' gives null, '1001' stays '1001'.
constexpr ColunaMSC CF = {"CF", "CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END"};
constexpr ColunaMSC CF45 = {"CF", "CASE  WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL  ELSE A.COMPFR_STN END"};
constexpr ColunaMSC DC0 = {"DC", "'0'", true};
// Accounts under 21 get '1' unconditionally, those under 22 only when the indicator is 'F', and
// the rest null.
constexpr ColunaMSC DC19 = {"DC", "case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end"};
// The test is inverted: an account found in stn_sql for the year held in cadcli gives null, and
// one not found gives 1.
constexpr ColunaMSC DCG = {"DC", "case when exists (select first 1 x.balco from stn_sql x where x.ANEXO = 'RGF02' AND x.ITEM <=19 AND x.BALCO LIKE '2%' AND x.EXERCICIO=(select first 1 cadcli.mexer from cadcli) and x.balco = a.balco) then null else 1 end", true};
constexpr ColunaMSC NR = {"NR", "D.CONTA_MATRIZ"};
// RE is joined only for the general layout, so this column cannot be used in the lists of 2018 to
// 2021.
constexpr ColunaMSC NRG = {"NR", "COALESCE(D.CONTA_MATRIZ, RE.CONTA_MATRIZ)"};
// In the 2018 list of type 7 the alias D is TABCATEC, whereas in type 6 it is RECTAB. The two
// never meet in one query because each type has its own joins.
constexpr ColunaMSC ND18 = {"ND", "SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8)"};
constexpr ColunaMSC ND = {"ND", "A.CDCATEC_STN"};
constexpr ColunaMSC FS = {"FS", "E.CONTA_MATRIZ"};
constexpr ColunaMSC ES = {"ES", "CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END"};
constexpr ColunaMSC AI = {"AI", "A.ANO_DOC"};

// An unlisted or null company type falls to the same code as type 1.
constexpr ColunaMSC PO22 = {"PO", "CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END"};
constexpr ColunaMSC FP22 = {"FP", "case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end"};
// FONRO is split by position between this column and CO22: '15001001' gives FR '1500' and CO
// '1001'.
constexpr ColunaMSC FR22 = {"FR", "SUBSTRING(A.FONRO FROM 1 FOR 4)"};
// The order of the branches matters: a FONRO of four characters leaves an empty text, which must
// be caught before the cast to integer. A null FONRO reads as zeros and ends as null.
constexpr ColunaMSC CO22 = {"CO", "CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END"};
constexpr ColunaMSC DC8_22 = {"DC", "case when A.BALCO like '21%' THEN '1' when A.BALCO like '22%' AND coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end"};
constexpr ColunaMSC NR22 = {"NR", "SUBSTRING(A.CODRE FROM 1 FOR 8)"};
// Selected as one joined text but grouped by its two source columns.
constexpr ColunaMSC FS22 = {"FS", "A.CDFUNCAO||A.CDSUBFUNCAO", false, "A.CDFUNCAO, A.CDSUBFUNCAO"};
constexpr ColunaMSC ND22 = {"ND", "A.CDCATEC"};
// clang-format on

using Colunas = std::vector<ColunaMSC>;

// The lists of one layout: the columns of the types 1 to 9 (an empty list
// leaves the type unassigned).
struct ListasMSC
{
    // Indexed by type minus one, since type 0 has no columns.
    Colunas tipos[9];
};

// clang-format off
const ListasMSC kListas2018 = {{{PO}, {PO, FP}, {PO, FP, DC0}, {PO, FP, FR}, {PO, FR}, {PO, FR, NR}, {PO, FS, FR, ND18}, {PO, FP8, DC0, FR}, {}}};
// The order inside a list is the order of the selected columns. From here on ND comes from
// A.CDCATEC_STN, so type 7 no longer needs the TABCATEC join of 2018.
const ListasMSC kListas2019 = {{{PO}, {PO, FP}, {PO, FP, DC0}, {PO, FP, FR}, {PO, FR}, {PO, FR, NR}, {PO, FS, FR, ND, ES}, {PO, FP8, FR, DC19}, {PO, FS, FR, ND, ES, AI}}};
// Serves 2021 as well; it adds CF to the types 6, 7 and 9 of the 2019 layout.
const ListasMSC kListas2020 = {{{PO}, {PO, FP}, {PO, FP, DC0}, {PO, FP, FR}, {PO, FR}, {PO, FR, CF, NR}, {PO, FS, FR, CF, ND, ES}, {PO, FP8, FR, DC19}, {PO, FS, FR, CF, ND, ES, AI}}};
const ListasMSC kListasGerais = {{{PO}, {PO, FP}, {PO, FP, DCG}, {PO, FP, FR, CF45}, {PO, FR, CF45}, {PO, FR, CF, NRG}, {PO, FS, FR, CF, ND}, {PO, FP8, FR, DCG}, {PO, FS, FR, CF, ND, AI}}};
// Read only by RetornaCamposMSC2022, whose caller supplies the chart row as B; the general lists
// above expect X.
const ListasMSC kListas2022 = {{{PO22}, {PO22, FP22}, {PO22, FP22, DC0}, {PO22, FP22, FR22, CO22}, {PO22, FR22, CO22}, {PO22, FR22, CO22, NR22}, {PO22, FS22, FR22, CO22, ND22}, {PO22, FP22, FR22, DC8_22}, {PO22, FS22, FR22, CO22, ND22, AI}}};

// Ten entries indexed by the type itself, 0 included, unlike the column lists, which start at type
// 1.
const char* const kNomes2022[] = {
    "UG,BALCO", "UG,BALCO", "UG,BALCO,ISF", "UG,BALCO,ISF", "UG,BALCO,ISF,FONRO", "UG,BALCO,FONRO",
    "UG,BALCO,CODRE,FONRO", "UG,BALCO,CDCATEC,CDFUNCAO,CDSUBFUNCAO,FONRO", "UG,BALCO,ISF,FONRO",
    "UG,BALCO,CDCATEC,CDFUNCAO,CDSUBFUNCAO,FONRO,ANO_DOC,NDOC"};
// clang-format on

const QString kEmpresa = QStringLiteral(" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG");
// Supplies the alias E that the column FS reads.
const QString kFuncao = QStringLiteral(
    " LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO");

// Each column with its code as alias, ending in a comma so that the
// caller's own columns follow (the list of type 3 of 2018, which the court's
// text ended without one, included).
QString selecao(const Colunas& colunas)
{
    QStringList itens;
    for (const ColunaMSC& c : colunas)
        itens << QString::fromLatin1(c.expressao) + QStringLiteral(" AS ") +
                     QLatin1String(c.codigo);
    // The list {PO, FR} gives " C.CONTA_MATRIZ AS PO, A.FONTE_STN AS FR, ".
    return QLatin1Char(' ') + itens.join(QStringLiteral(", ")) + QStringLiteral(", ");
}

QString agrupamento(const Colunas& colunas)
{
    QStringList itens;
    for (const ColunaMSC& c : colunas) {
        if (c.foraDoAgrupamento)
            continue;
        itens << QString::fromLatin1(c.agrupadoComo != nullptr ? c.agrupadoComo : c.expressao);
    }
    // The leading comma continues a group-by list the caller has already begun. Each filled list
    // holds a PO column that is grouped, so the comma always has an item after it.
    return QStringLiteral(" , ") + itens.join(QStringLiteral(", "));
}

// The key of a revenue code in RECTAB, from A.CODRE, by the number of
// levels of the code: the deduction codes (beginning with 9) lose their
// first digit, the 97 codes read their 9s as 1s, the 999 codes take a zero.
QString chaveDaReceita(int niveis, bool listas2020, bool gerais, const QString& ufReceita,
                       const QString& estado)
{
    // Digits kept and zeros added, by level: 8 gives 8+2, 9 gives 8+4, 10 gives 12+2 and 11 gives
    // 14+2, for keys of 10, 12, 14 and 16 digits.
    const int n = niveis == 8 || niveis == 9 ? 8 : (niveis == 10 ? 12 : 14);
    const QString sufixo = niveis == 9 ? QStringLiteral("0000") : QStringLiteral("00");
    // With start 2, length 8 and ending '00', the code '917180121' becomes '1718012100': the first
    // digit is dropped and the rest padded.
    auto corte = [](int inicio, int tamanho, const QString& fim) {
        return QStringLiteral("SUBSTRING(A.CODRE FROM %1 FOR %2)||'%3'")
            .arg(inicio)
            .arg(tamanho)
            .arg(fim);
    };
    // This branch must precede the general one for 9, which would also match. Every 9 is replaced,
    // not only the first: '97180191' becomes '17180111' before the zeros are added.
    QString c = QStringLiteral("CASE WHEN A.CODRE LIKE '97%' THEN REPLACE(A.CODRE, '9', '1')||'") +
                sufixo + QStringLiteral("'");
    const QString deducao = QStringLiteral(" WHEN A.CODRE LIKE '9%' AND A.CODRE NOT LIKE '999%'");
    // For PB the deduction is looked up instead of cut: COD_TCE finds the budget code, whose full
    // stops are removed. Without a match the key is null and the join finds nothing.
    if (niveis == 8 && ufReceita == QLatin1String("PB"))
        c += deducao + QStringLiteral(" THEN (SELECT FIRST 1 SUBSTRING(REPLACE(R.CODRE, '.', '') "
                                      "FROM 1 FOR 8) FROM RECORC_DEDUCOES R WHERE R.COD_TCE = "
                                      "A.CODRE)||'00'");
    else if (niveis == 10 && estado == QLatin1String("MS") && (listas2020 || gerais))
        c += deducao + QStringLiteral(" AND SUBSTRING(A.CODRE FROM 10 FOR 1) <> '' THEN ") +
             corte(2, 12, gerais ? QStringLiteral("0000") : QStringLiteral("00")) + deducao +
             QStringLiteral(" THEN ") + corte(2, 12, QStringLiteral("000000"));
    else
        c += deducao + QStringLiteral(" THEN ") + corte(2, n, sufixo);
    // The deduction branch excludes 999 codes, so they arrive here. The general layout with 8
    // levels takes the number of the originating code in RECTAB; the others append a single zero.
    if (niveis == 8 && gerais && ufReceita != QLatin1String("PB"))
        c += QStringLiteral(" WHEN A.CODRE LIKE '999%' THEN (SELECT FIRST 1 P.NUMERO FROM "
                            "PEGA_NUMERO((SELECT FIRST 1 Y.CODRE_ORIGEM FROM RECTAB Y WHERE "
                            "Y.CODRENUMERO = A.CODRE)) P)");
    else
        c += QStringLiteral(" WHEN A.CODRE LIKE '999%' THEN A.CODRE||'0'");
    // PA keeps two more digits and adds two fewer zeros, so the key still has 12 digits.
    if (niveis == 9 && estado == QLatin1String("PA") && (listas2020 || gerais))
        c += QStringLiteral(" ELSE ") + corte(1, 10, QStringLiteral("00"));
    else
        c += QStringLiteral(" ELSE ") + corte(1, n, sufixo);
    return c + QStringLiteral(" END");
}

} // namespace

// A mode other than S, L or G, or a type without a list, gives an invalid QVariant, while type 0
// gives a valid empty text: nothing to add, but no error.
QVariant TPCASP::RetornaCamposMSC(int tipo, const QString& modo)
{
    const bool s = modo == QLatin1String("S"), l = modo == QLatin1String("L"),
               g = modo == QLatin1String("G");
    if (!s && !l && !g)
        return {};
    const bool de2018 = FExercicio == QLatin1String("2018");
    const bool de2019 = FExercicio == QLatin1String("2019");
    const bool de2020 = FExercicio == QLatin1String("2020") || FExercicio == QLatin1String("2021");
    // Takes in all remaining years, those before 2018 as well as those after 2021.
    const bool gerais = !de2018 && !de2019 && !de2020;
    const ListasMSC& listas =
        de2018 ? kListas2018 : (de2019 ? kListas2019 : (de2020 ? kListas2020 : kListasGerais));
    if (tipo == 0)
        return QString();
    // The range test must come before the index is used. The empty list is type 9 of 2018.
    if (tipo < 1 || tipo > 9 || listas.tipos[tipo - 1].empty())
        return {};
    const Colunas& colunas = listas.tipos[tipo - 1];
    if (s)
        return selecao(colunas);
    if (g)
        return agrupamento(colunas);

    QString juncoes = kEmpresa;
    if (tipo == 7 || tipo == 9)
        juncoes += kFuncao;
    // ND18 reads D.CONTA_MATRIZ, which here has to come from the expense table.
    if (de2018 && tipo == 7)
        juncoes += QStringLiteral(" LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC");
    if (tipo != 6)
        return juncoes;

    // Only the joins depend on the number of levels, so an unsupported number makes mode L invalid
    // while S and G for type 6 still return text.
    const int niveis = NiveisCodigoReceita();
    if (niveis < 8 || niveis > 11)
        return {};
    // With 8 levels the key reaches D directly; otherwise it finds F, and D is the row F
    // originates from. The cut is 10, 12 or 14 digits for 9, 10 or 11 levels.
    if (de2018) {
        if (niveis == 8)
            return juncoes + QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRENUMERO = "
                                            "SUBSTRING(A.CODRE FROM 1 FOR 8)||'00'");
        return juncoes +
               QStringLiteral(" LEFT JOIN RECTAB F ON F.CODRENUMERO = SUBSTRING(A.CODRE FROM 1 FOR "
                              "%1)||'00' LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM")
                   .arg(niveis == 9 ? 10 : (niveis == 10 ? 12 : 14));
    }
    const QString chave = chaveDaReceita(niveis, de2020, gerais, F_UF_RECEITA, FEstado);
    // The alias changes so that D ends up as the row carrying the matrix account in both cases,
    // and the NR expressions need no variants.
    const QString tabela = niveis == 8 ? QStringLiteral("D") : QStringLiteral("F");
    juncoes += QStringLiteral(" LEFT JOIN RECTAB %1 ON %1.CODRENUMERO = (").arg(tabela) + chave +
               QStringLiteral(") AND %1.VALIDO = 'S'").arg(tabela);
    // The conditions stay in the ON clause, so a revenue row without a match keeps its place with
    // null columns. Only 2019 also accepts RECTAB rows that have no matrix account.
    if (!de2019)
        juncoes += QStringLiteral(" AND %1.CONTA_MATRIZ IS NOT NULL").arg(tabela);
    if (niveis != 8)
        juncoes += QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM");
    // One step further up the origin chain, the fallback NRG uses when D has no matrix account.
    if (gerais)
        juncoes += QStringLiteral(" LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM");
    return juncoes;
}

QVariant TPCASP::RetornaCamposMSC2022(int tipo, const QString& modo)
{
    if (Ano() < 2022 || tipo < 0 || tipo > 9)
        return {};
    // Names are answered before the type 0 test because type 0 has names too.
    if (modo == QLatin1String("A"))
        return QString::fromLatin1(kNomes2022[tipo]).split(QLatin1Char(','));
    const bool s = modo == QLatin1String("S"), l = modo == QLatin1String("L"),
               g = modo == QLatin1String("G");
    if (!s && !l && !g)
        return {};
    if (tipo == 0)
        return QString();
    const Colunas& colunas = kListas2022.tipos[tipo - 1];
    if (s)
        return selecao(colunas);
    if (g)
        return agrupamento(colunas);
    // No type needs more than the company: the other 2022 expressions read columns of A and B,
    // which the caller already has.
    return kEmpresa;
}

QVariant TPCASP::RetornaArquivoAuxiliar(const QString& nomeArquivo)
{
    // The name is raised to upper case before an exact comparison, so files must be stored under
    // upper-case names to be found.
    const ResultadoConsulta arquivo = FDataAccess->ConsultaPCASP(
        QStringLiteral(
            "select codigo, dados from arq_aux where nomearq = CAST(? AS VARCHAR(8191))"),
        {Value(nomeArquivo.toUpper())});
    // An invalid QVariant lets the caller tell an unknown file from one that was found.
    if (arquivo.vazio())
        return {};
    return arquivo.valor(0, QStringLiteral("DADOS")).toBytes();
}

} // namespace velta
