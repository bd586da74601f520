/*
 * Answers which columns a query has to read or group by for a given type, year and mode under the
 * MG layout. A row of the catalogue is found by type and year, the mode picks one of its lists,
 * and the list is turned item by item into an SQL fragment; only mode "A" gives the bare names.
 * Lists left null are taken from another list of the same row, so a change to one list can change
 * several modes. Nothing is kept between calls: the result depends on the arguments and the
 * constant table.
 */
#include "pcasp/conta_corrente.h"
#include "pcasp/regras_texto.h"

#include <climits>
#include <QStringList>

namespace velta {

namespace {

// MG's court reads each type twice: with the journal's source columns (modes
// "A", "S", "G") and with the service's source expression in their place
// (modes "TCES", "TCEG"). The lists below are written as items, each with a
// select form and a group form:
//   NAME                the journal column CONDIA_TCE.NAME (a qualified name
//                       stands for itself)
//   ISF, FONRO          the indicator with the account's as fallback, and
//                       the source detail with 0 for none
//   FONRO*              the source detail kept only for the amendment and
//                       education codes of the court, else 0
//   CDACAO0, CDACAO_    the action, '0000' when null (or also blank)
//   TIPO_MOV>           the movement kind under the name TIPOEMP_RPPS
//   @FONTE, @FONTEF     the source expression, always or only for items
//                       whose indicator is F, as FONTERECURSO
//   @RECURSO            the resource kind (select lists only)
// An empty list derives: the select list from the names, the group-by list
// from the select list, the "TCES" list from the select list and the "TCEG"
// list from the "TCES" list.
struct EntradaMG
{
    int tipo;
    // Both bounds belong to the row: {16, 2021, 2022} serves 2021 and 2022, and 2023 goes to the
    // next row of type 16. The rows of one type must not overlap, since the search takes the first
    // that fits.
    int desde;
    int ate;
    // Handed out as it stands by mode "A", so it may hold plain column names but none of the marks
    // such as "CDACAO0" or "@FONTE", which only item() understands. Every row must give it,
    // because the other lists fall back to it in the end.
    const char* nomes;
    // The rows fill these fields by position and the lists share one type, so a list put one place
    // too far still compiles and answers the wrong mode. A nullptr in a row holds the place of a
    // derived list.
    const char* selecao = nullptr;
    const char* agrupamento = nullptr;
    const char* tces = nullptr;
    // Needed where the source select list computes a value from a column: type 20 selects
    // @RECURSO, worked out from ANO_DOC, while its group list names ANO_DOC itself.
    const char* tceg = nullptr;
    // Set for type 0 alone, which has no group-by and no source modes.
    bool soSelecao = false;
};

// Open ends of the year range. Any int passes them, so a type without a lower bound answers
// whatever number AnoExercicio makes of the context's text.
constexpr int kMin = INT_MIN;
constexpr int kMax = INT_MAX;

// clang-format off
constexpr EntradaMG kCatalogoMG[] = {
    {0, kMin, kMax, "UG,BALCO,ISF", nullptr, nullptr, nullptr, nullptr, true},
    {11, kMin, 2022, "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONCODIGO,VINGRUPO,VINCODIGO",
     nullptr, nullptr, "UG,BALCO,CDCATEC,TABUNIDADE.CODTCE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,@FONTE"},
    {11, 2023, kMax, "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO",
     nullptr, nullptr, "UG,BALCO,CDCATEC,TABUNIDADE.CODTCE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,@FONTE,FONINDUSO,FONGRUPO,FONCODIGO,FONRO"},
    {12, kMin, 2022, "UG,BALCO,CODRE,FONCODIGO,VINGRUPO,VINCODIGO",
     nullptr, nullptr, "UG,BALCO,CODRE,@FONTE"},
    {12, 2023, kMax, "UG,BALCO,CODRE,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO",
     nullptr, nullptr, "UG,BALCO,CODRE,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,@FONTE"},
    {13, kMin, kMax, "UG,BALCO,CDPROGRAMA,CDPROJATIV,CDACAO"},
    {14, kMin, 2022, "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONCODIGO,VINGRUPO,VINCODIGO,NDOC,ANO_DOC",
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO0,FONCODIGO,VINGRUPO,VINCODIGO,NDOC,ANO_DOC",
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO0,VINGRUPO,VINCODIGO,FONCODIGO,NDOC,ANO_DOC",
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO0,@FONTE,NDOC,ANO_DOC"},
    {14, 2023, kMax, "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,NDOC,ANO_DOC",
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO0,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,NDOC,ANO_DOC",
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO0,VINGRUPO,VINCODIGO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,NDOC,ANO_DOC",
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO0,FONINDUSO,FONGRUPO,FONCODIGO,VINGRUPO,FONRO,@FONTE,NDOC,ANO_DOC"},
    {15, kMin, kMax, "UG,BALCO,ISF", "UG,BALCO,ISF,IE"},
    {16, kMin, 2020, "UG,BALCO,ISF,FONCODIGO,VINGRUPO,VINCODIGO",
     "UG,BALCO,ISF,VINGRUPO,VINCODIGO,FONCODIGO", "UG,BALCO,ISF,FONCODIGO,VINCODIGO,VINGRUPO",
     "UG,BALCO,ISF,@FONTE"},
    {16, 2021, 2022, "UG,BALCO,ISF,FONCODIGO,VINGRUPO,VINCODIGO",
     "UG,BALCO,ISF,VINGRUPO,VINCODIGO,FONCODIGO", "UG,BALCO,ISF,FONCODIGO,VINCODIGO,VINGRUPO",
     "UG,BALCO,ISF,@FONTEF"},
    {16, 2023, kMax, "UG,BALCO,ISF,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO",
     "UG,BALCO,ISF,VINGRUPO,VINCODIGO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO",
     "UG,BALCO,ISF,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINCODIGO,VINGRUPO",
     "UG,BALCO,ISF,@FONTEF,FONINDUSO,FONGRUPO,FONCODIGO,VINGRUPO,FONRO*"},
    {17, kMin, 2020, "UG,BALCO,ISF,FONCODIGO,VINGRUPO,VINCODIGO,CONTA",
     nullptr, nullptr, "UG,BALCO,ISF,@FONTE,CONTA"},
    {17, 2021, 2022, "UG,BALCO,ISF,FONCODIGO,VINGRUPO,VINCODIGO,CONTA",
     "UG,BALCO,ISF,FONCODIGO,VINGRUPO,VINCODIGO", nullptr, "UG,BALCO,ISF,@FONTE"},
    {17, 2023, kMax, "UG,BALCO,ISF,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,CONTA",
     nullptr, nullptr, "UG,BALCO,ISF,@FONTE,FONINDUSO,FONGRUPO,FONCODIGO,VINGRUPO,FONRO*"},
    {18, kMin, 2022, "UG,BALCO,FONCODIGO,VINGRUPO,VINCODIGO",
     nullptr, nullptr, "UG,BALCO,@FONTE"},
    {18, 2023, kMax, "UG,BALCO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO",
     nullptr, nullptr, "UG,BALCO,FONINDUSO,FONGRUPO,FONCODIGO,VINGRUPO,FONRO,@FONTE"},
    {19, kMin, kMax, "UG,BALCO,FORN_IDENT,FORN_TIPO", "UG,BALCO,FORN_IDENT"},
    {20, kMin, 2020, "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONCODIGO,VINGRUPO,VINCODIGO,FORN_IDENT,FORN_TIPO,ANO_DOC",
     nullptr, nullptr,
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,@FONTE,FORN_IDENT,FORN_TIPO,@RECURSO",
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,@FONTE,FORN_IDENT,FORN_TIPO,ANO_DOC"},
    {20, 2021, 2022, "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONCODIGO,VINGRUPO,VINCODIGO,FORN_IDENT,FORN_TIPO,ANO_DOC",
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO_,FONCODIGO,VINGRUPO,VINCODIGO,FORN_IDENT,FORN_TIPO,ANO_DOC",
     nullptr,
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO_,@FONTE,FORN_IDENT,FORN_TIPO,@RECURSO",
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO_,@FONTE,FORN_IDENT,FORN_TIPO,ANO_DOC"},
    {20, 2023, kMax, "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,FORN_IDENT,FORN_TIPO,ANO_DOC",
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO_,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,FORN_IDENT,FORN_TIPO,ANO_DOC",
     nullptr,
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO_,@FONTE,FORN_IDENT,FORN_TIPO,FONINDUSO,FONGRUPO,FONCODIGO,VINGRUPO,FONRO,ANO_DOC,@RECURSO",
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO_,@FONTE,FORN_IDENT,FORN_TIPO,FONINDUSO,FONGRUPO,FONCODIGO,VINGRUPO,FONRO,ANO_DOC"},
    {21, kMin, 2022, "UG,BALCO,FONCODIGO,VINGRUPO,FORN_IDENT,FORN_TIPO",
     "UG,BALCO,FORN_IDENT,FORN_TIPO,FONCODIGO,VINGRUPO", nullptr, "UG,BALCO,FORN_IDENT,FORN_TIPO,@FONTE"},
    {21, 2023, kMax, "UG,BALCO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,FORN_IDENT,FORN_TIPO",
     "UG,BALCO,FORN_IDENT,FORN_TIPO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO", nullptr,
     "UG,BALCO,FORN_IDENT,FORN_TIPO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,@FONTE"},
    {22, kMin, 2020, "UG,BALCO,ISF,CONTA"},
    {22, 2021, kMax, "UG,BALCO,ISF,CONTA", "UG,BALCO,ISF"},
    {23, kMin, kMax, "UG,BALCO,CODRE"},
    {24, kMin, kMax, "UG,BALCO,CODLO"},
    {25, kMin, kMax, "UG,BALCO,CODRE,ISF"},
    {26, kMin, kMax, "UG,BALCO,FORN_TIPO,FORN_IDENT,ISF"},
    {27, kMin, 2022, "UG,BALCO,CODLO,FONCODIGO,VINGRUPO,ISF",
     nullptr, nullptr, "UG,BALCO,CODLO,@FONTE,ISF"},
    {27, 2023, kMax, "UG,BALCO,CODLO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,ISF",
     nullptr, nullptr, "UG,BALCO,CODLO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,@FONTE,ISF"},
    {28, kMin, 2020, "UG,BALCO,CONTA,FONCODIGO,VINGRUPO",
     nullptr, nullptr, "UG,BALCO,CONTA,@FONTE"},
    {28, 2021, 2022, "UG,BALCO,CONTA,FONCODIGO,VINGRUPO",
     "UG,BALCO,FONCODIGO,VINGRUPO", nullptr, "UG,BALCO,@FONTE"},
    {28, 2023, kMax, "UG,BALCO,CONTA,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO",
     "UG,BALCO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO", nullptr,
     "UG,BALCO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,@FONTE"},
    {29, 2021, 2022, "UG,BALCO,FONCODIGO,VINGRUPO,ISF",
     nullptr, nullptr, "UG,BALCO,@FONTE,ISF"},
    {29, 2023, kMax, "UG,BALCO,DIVIDACONSOLIDADA,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,ISF",
     nullptr, nullptr, "UG,BALCO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,@FONTE,ISF"},
    {30, 2021, 2022, "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONCODIGO,VINGRUPO,VINCODIGO,TIPO_MOV",
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONCODIGO,VINGRUPO,VINCODIGO,TIPO_MOV>",
     nullptr, "UG,BALCO,CDCATEC,TABUNIDADE.CODTCE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,@FONTE,TIPO_MOV>"},
    {30, 2023, kMax, "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,TIPO_MOV",
     "UG,BALCO,CDCATEC,CODLO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,TIPO_MOV>",
     nullptr, "UG,BALCO,CDCATEC,TABUNIDADE.CODTCE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,CDACAO,@FONTE,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,TIPO_MOV>"},
    {31, 2021, 2022, "UG,BALCO,CODRE,FONCODIGO,VINGRUPO,VINCODIGO,COMPFR_STN",
     nullptr, nullptr, "UG,BALCO,CODRE,NUMCONTRATO,ano_contrato,contrato,@FONTE,COMPFR_STN"},
    {31, 2023, kMax, "UG,BALCO,CODRE,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,COMPFR_STN",
     nullptr, nullptr, "UG,BALCO,CODRE,FONINDUSO,FONGRUPO,FONCODIGO,VINGRUPO,FONRO*,NUMCONTRATO,ano_contrato,contrato,@FONTE,COMPFR_STN"},
    {32, 2023, kMax, "UG,BALCO,ISF,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,CONTA",
     "UG,BALCO,ISF,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO", nullptr,
     "UG,BALCO,ISF,@FONTE,FONINDUSO,FONGRUPO,FONCODIGO,VINGRUPO,FONRO*"},
};
// clang-format on

const QString kIsf = QStringLiteral("COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");

// The select form (with its alias) or the group form of one item.
QString item(const QString& token, bool selecao, const QString& fonte)
{
    // A group-by clause takes the expression without an alias, so both forms come from one text
    // and differ only in the ending. If the two texts drifted apart, the database would no longer
    // see the selected expression as a grouped one.
    auto comApelido = [selecao](const QString& expressao, const char* apelido) {
        return selecao ? expressao + QLatin1String(apelido) : expressao;
    };
    if (token == QLatin1String("ISF"))
        return comApelido(kIsf, " AS ISF");
    // Null and 0 become one key, so rows without a source detail fall into the same group as rows
    // that carry 0.
    if (token == QLatin1String("FONRO"))
        return comApelido(QStringLiteral("COALESCE(CONDIA_TCE.FONRO,0)"), " AS FONRO");
    // A 3110 stays 3110, while 1500 or a null becomes 0. Rows that differ only in codes outside
    // the six listed therefore fall into one group.
    if (token == QLatin1String("FONRO*"))
        return comApelido(QStringLiteral("CASE WHEN COALESCE(CONDIA_TCE.FONRO,0) not IN "
                                         "(3110,3120,3210,3220,7000,7001) THEN 0 ELSE "
                                         "COALESCE(CONDIA_TCE.FONRO,0) end"),
                          " AS FONRO");
    // Only null is replaced; an empty string passes through as it is.
    if (token == QLatin1String("CDACAO0"))
        return comApelido(QStringLiteral("COALESCE(CONDIA_TCE.CDACAO, '0000')"), " AS CDACAO");
    // NULLIF first turns an empty string into null, so COALESCE gives '0000' for both cases.
    if (token == QLatin1String("CDACAO_"))
        return comApelido(QStringLiteral("COALESCE(NULLIF(CONDIA_TCE.CDACAO, ''), '0000')"),
                          " AS CDACAO");
    // The new name exists only in the select form. The group form is the plain column, which lets
    // type 30 derive its group list from its select list.
    if (token == QLatin1String("TIPO_MOV>"))
        return comApelido(QStringLiteral("CONDIA_TCE.TIPO_MOV"), " AS TIPOEMP_RPPS");
    // The text of filtroFonte goes into the SQL unchanged, so it must already be a complete
    // expression that is valid in the caller's query. The "TCES" and "TCEG" fragments of one query
    // need the same filtroFonte, or the selected and grouped expressions differ.
    if (token == QLatin1String("@FONTE"))
        return comApelido(fonte, " AS FONTERECURSO");
    // Rows whose indicator is not F get a null source and are not split by it: type 16 in 2021 and
    // 2022 groups them by unit, account and indicator alone. The test uses kIsf, so an F that
    // comes from the account's fallback counts too.
    if (token == QLatin1String("@FONTEF"))
        return comApelido(QStringLiteral("CASE   WHEN ") + kIsf + QStringLiteral(" = 'F' THEN ") +
                              fonte + QStringLiteral(" ELSE NULL END"),
                          " AS FONTERECURSO");
    // With MEXER at 2022, an ANO_DOC of 2022 or null gives '10000' and one of 2021 gives '22021'.
    // FIRST 1 holds the subquery to one row, which a comparison with = requires.
    if (token == QLatin1String("@RECURSO"))
        return comApelido(QStringLiteral("CASE WHEN ((CONDIA_TCE.ANO_DOC = (SELECT FIRST 1 "
                                         "CADCLI.MEXER FROM CADCLI)) OR (CONDIA_TCE.ANO_DOC IS "
                                         "NULL)) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_DOC END"),
                          " AS  TIPORECURSO");
    // Keeps a name that already carries its table from getting a second prefix. In the catalogue
    // this is TABUNIDADE.CODTCE, used by types 11 and 30 in the source modes, and the caller's
    // query has to include that table for them.
    if (token.contains(QLatin1Char('.')))
        return token;
    // The marks are compared whole and every other token ends here, so a new mark needs its own
    // test above or it goes into the SQL as a column name.
    return QStringLiteral("CONDIA_TCE.") + token;
}

QString lista(const char* itens, bool selecao, const QString& fonte)
{
    // The list must be resolved before the call, neither null nor empty: split would give one
    // empty item and the fragment a bare "CONDIA_TCE.". Items are not trimmed, so the catalogue
    // writes them without blanks around the commas.
    QStringList partes;
    for (const QString& token : QString::fromLatin1(itens).split(QLatin1Char(',')))
        partes << item(token, selecao, fonte);
    // The closing blank keeps the fragment apart from the SQL that follows it: "UG,BALCO" gives
    // "CONDIA_TCE.UG, CONDIA_TCE.BALCO ".
    return partes.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

} // namespace

QVariant CamposContaCorrenteMG(const ContextoContaCorrente& contexto, int tipo, const QString& modo)
{
    const int ano = AnoExercicio(contexto.exercicio);
    const EntradaMG* entrada = nullptr;
    for (const EntradaMG& e : kCatalogoMG) {
        if (e.tipo == tipo && e.desde <= ano && ano <= e.ate) {
            entrada = &e;
            break;
        }
    }
    // Types 1 to 10 have no row at all, and types 29 to 31 have none before 2021 and type 32 none
    // before 2023.
    if (entrada == nullptr)
        return {};

    // The select list is resolved first because the "TCES" list falls back to the result. Type 13
    // has names only, so all five modes use the same five columns. Type 15 has its own select
    // list, so "A" gives three names and the other modes add IE.
    const char* selecao = entrada->selecao != nullptr ? entrada->selecao : entrada->nomes;
    const char* tces = entrada->tces != nullptr ? entrada->tces : selecao;
    const QString& fonte = contexto.filtroFonte;
    if (modo == QLatin1String("A"))
        return QString::fromLatin1(entrada->nomes).split(QLatin1Char(','));
    if (modo == QLatin1String("S"))
        return lista(selecao, true, fonte);
    // Stands after "A" and "S" so that type 0 still answers those two.
    if (entrada->soSelecao)
        return {};
    // Only types 14 and 16 write a group list of their own, and it holds the columns of their
    // select list in another order.
    if (modo == QLatin1String("G"))
        return lista(entrada->agrupamento != nullptr ? entrada->agrupamento : selecao, false,
                     fonte);
    if (modo == QLatin1String("TCES"))
        return lista(tces, true, fonte);
    // Outside type 20 this is the "TCES" list again in its group form, where an @FONTE becomes the
    // full expression without its alias.
    if (modo == QLatin1String("TCEG"))
        return lista(entrada->tceg != nullptr ? entrada->tceg : tces, false, fonte);
    // Modes are compared by exact case, so "s" ends here as well.
    return {};
}

} // namespace velta
