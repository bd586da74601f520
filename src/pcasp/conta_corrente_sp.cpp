/*
 * Answers the column names of a type, or the select list that reads them, for the SP chart and for
 * GO, which is routed to the same function. The type is the index into a fixed table, a year bound
 * may choose between two forms of it, and the mode decides whether the names go out as a list or
 * as SQL text. The select list is built from the names unless the form brings its own text.
 */
#include "pcasp/conta_corrente.h"
#include "pcasp/regras_texto.h"

#include <array>
#include <QStringList>

namespace velta {

namespace {

// One form of a type: names of mode "A" joined by commas and, where the
// court's select list is not the standard one built from the names, that
// select list as written.
struct FormaSP
{
    // Goes out whole under "A", CA_COMPLETO included, so names and selected columns can differ in
    // number and position: type 1 has six names but selects five columns.
    const char* nomes = nullptr;
    // Used in place of the built list, without the special handling of CA_COMPLETO and ISF.
    // Nothing ties it to the names, so a change to one has to be carried to the other by hand.
    // Types 30 and 36 select NATCONTRAPARTIDA this way, which "A" does not name.
    const char* selecao = nullptr;
};

// A type with a year bound answers its second form from that year on.
struct TipoSP
{
    // 0 means that the type has a single form. Type 2, with 2018 here, gives seven names for 2017
    // and eleven from 2018 on.
    int anoDaSegundaForma;
    FormaSP primeira;
    // Left empty when the bound is 0. Its names are then null, so it must not be chosen.
    FormaSP segunda;
};

// clang-format off
constexpr std::array<TipoSP, 39> kCatalogoSP = {{
    // type 0
    {0, {"UG,BALCO,ISF"}, {}},
    // type 1
    {0, {"UG,BALCO,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO"}, {}},
    // type 2
    {2018,
     {"UG,BALCO,BANCO,AGENCIA,DVAGENCIA,CONTA_XML,DVCONTA_XML"},
     {"UG,BALCO,BANCO,AGENCIA,DVAGENCIA,CONTA_XML,DVCONTA_XML,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO"}},
    // type 3
    {0, {"UG,BALCO,FORN_TIPO,FORN_IDENT"}, {}},
    // type 4
    {0, {"UG,BALCO,CODRE"}, {}},
    // type 5
    {0, {"UG,BALCO,CODRE,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO"}, {}},
    // type 6
    {0, {"UG,BALCO,CODRE,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO,MES"}, {}},
    // type 7
    {0, {"UG,BALCO,CDCATEC,CODLO,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO"}, {}},
    // type 8
    {2014,
     {"UG,BALCO,CDCATEC,CODLO,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO,DATA_XML"},
     {"UG,BALCO,CDCATEC,CODLO,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,CA_COMPLETO,VINCODIGO,DATA_XML,NUMEROATO,TIPOATO"}},
    // type 9
    {2020,
     {"UG,BALCO,CDCATEC,CODLO,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO,DATA_XML,ANO_DOC,NDOC,TPEM_NDOC,LICIT,NUMLIC,REGIMEDESPESA,FORN_TIPO,FORN_IDENT"},
     {"UG,BALCO,CDCATEC,CODLO,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO,DATA_XML,ANO_DOC,NDOC,TPEM_NDOC,LICIT,NUMLIC,REGIMEDESPESA,CONVENIO_TIPO,CONTRATO_TIPO,FORN_TIPO,FORN_IDENT"}},
    // type 10
    {0, {"UG,BALCO,CODLO,UO,UE,DATA_XML,ANO_DOC,NDOC"}, {}},
    // type 11
    {0, {"UG,BALCO,CODLO,UO,UE,DATA_XML,ANO_DOC,NDOC"}, {}},
    // type 12
    {0, {"UG,BALCO,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO,GRUPO_DES,MES"}, {}},
    // type 13
    {0, {"UG,BALCO"}, {}},
    // type 14
    {0, {"UG,BALCO,UO,UE,DATA_XML,ANO_DOC,NDOC"}, {}},
    // type 15
    {0, {"UG,BALCO,CODLO,UO,UE,DATA_XML,ANO_DOC,NDOC"}, {}},
    // type 16
    {0, {"UG,BALCO,CODLO,UO,UE,DATA_XML,ANO_DOC,NDOC"}, {}},
    // type 17
    {0, {"UG,BALCO,CODLO,UO,UE,DATA_XML,ANO_DOC,NDOC"}, {}},
    // type 18
    {0, {"UG,BALCO,CODRE,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO,DATA_XML"}, {}},
    // type 19
    {0, {"UG,BALCO,CODLO,UO,UE,DATA_XML,ANO_DOC,NDOC,FORN_TIPO,FORN_IDENT,AD_PERIODO"}, {}},
    // type 20
    {0, {"UG,BALCO,CODLO,UO,UE,DATA_XML,ANO_DOC,NDOC,FORN_TIPO,FORN_IDENT"}, {}},
    // type 21
    {0, {"UG,BALCO,CODLO,UO,UE,DATA_XML,ANO_DOC,NDOC,FORN_TIPO,FORN_IDENT"}, {}},
    // type 22
    {2021,
     {"UG,BALCO,ANO_CONV,NUMCONV,DATA_XML,FORN_TIPO,FORN_IDENT"},
     {"UG,BALCO,ANO_CONV,NUMCONV,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO,DATA_XML,FORN_TIPO,FORN_IDENT"}},
    // type 23
    {2021,
     {"UG,BALCO,ANO_CONV,NUMCONV,DATA_XML,FORN_TIPO,FORN_IDENT"},
     {"UG,BALCO,ANO_CONV,NUMCONV,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO,DATA_XML,FORN_TIPO,FORN_IDENT"}},
    // type 24
    {2021,
     {"UG,BALCO,ANO_CONV,NUMCONV,DATA_XML,FORN_TIPO,FORN_IDENT"},
     {"UG,BALCO,ANO_CONV,NUMCONV,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO,DATA_XML,FORN_TIPO,FORN_IDENT"}},
    // type 25
    {0, {"UG,BALCO,ANO_CONTRATO,NUMCONTRATO,FORN_TIPO,FORN_IDENT"}, {}},
    // type 26
    {0, {"UG,BALCO,CDCATEC,CODLO,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO,PROCESSO,DATA_XML"}, {}},
    // type 27
    {2020,
     {"UG,BALCO,CDCATEC,CODLO,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO"},
     {"UG,BALCO,CDCATEC,CODLO,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO,CONVENIO_TIPO"}},
    // type 28
    {0, {"UG,BALCO,CODLO,UO,UE,NDOC,ANO_DOC"}, {}},
    // type 29
    {0, {"UG,BALCO,CODLO,UO,UE,DATA_XML,ANO_DOC,NDOC"}, {}},
    // type 30
    {2020,
     {"UG,BALCO,ORGAORECEBEDOR"},
     {"UG,BALCO,ORGAORECEBEDOR,BALCOC,DATA_XML",
      "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.ORGAORECEBEDOR, CONDIA_TCE.BALCOC, CONDIA_TCE.NATCONTRAPARTIDA, CONDIA_TCE.DATA_XML "}},
    // type 31
    {0, {"UG,BALCO,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO"}, {}},
    // type 32
    {0, {"UG,BALCO,ORGAOCONCESSOR"}, {}},
    // type 33
    {0, {"UG,BALCO,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO,ORGAOCONCESSOR,ORGAORECEBEDOR,MES"}, {}},
    // type 34
    {0, {"UG,BALCO,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO,ORGAOCONCESSOR,ORGAORECEBEDOR,MES,ANO_DOC,CODCONTRIBUICAO"}, {}},
    // type 35
    {0, {"UG,BALCO,FONGRUPO,VINGRUPO,VINCODIGO,CA_COMPLETO,ANO_CONTRATO,NUMCONTRATO,FORN_TIPO,FORN_IDENT,DATA_XML"}, {}},
    // type 36
    {0, {"UG,BALCO,BALCOC,DATA_XML",
      "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.BALCOC, CONDIA_TCE.NATCONTRAPARTIDA, CONDIA_TCE.DATA_XML "}, {}},
    // type 37
    {0, {"UG,BALCO,FORN_TIPO,FORN_IDENT,CONTR_GESTAO,ANO_CONTR_GESTAO,NDOC,ANO_DOC"}, {}},
    // type 38
    {0, {"UG,BALCO,FORN_TIPO,FORN_IDENT,CONTR_GESTAO,ANO_CONTR_GESTAO,NDOC,ANO_DOC,DATA_XML",
      "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.CONTR_GESTAO, CONDIA_TCE.ANO_CONTR_GESTAO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.DATA_XML "}, {}},
}};
// clang-format on

// Each name as its journal column; CA_COMPLETO is never selected and the
// surplus indicator falls back to the account's.
QString selecaoPadrao(const QStringList& nomes)
{
    QStringList colunas;
    for (const QString& nome : nomes) {
        // Skipping the name here leaves it in the list that "A" returns, because this function
        // only reads the names.
        if (nome == QLatin1String("CA_COMPLETO"))
            continue;
        // The alias gives the computed value the name that "A" announces. Only type 0 has this
        // name, and the query then needs CONPLA_TCE joined.
        if (nome == QLatin1String("ISF"))
            colunas << QStringLiteral(
                "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF");
        else
            colunas << QStringLiteral("CONDIA_TCE.") + nome;
    }
    // The closing blank separates the list from the SQL after it. Type 13 gives "CONDIA_TCE.UG,
    // CONDIA_TCE.BALCO ".
    return colunas.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

} // namespace

QVariant CamposContaCorrenteSP(const ContextoContaCorrente& contexto, int tipo, const QString& modo)
{
    // The type is used directly as the index, so 0 to 38 are valid and -1 or 39 gives an invalid
    // QVariant. For the same reason the rows must stay in type order: one inserted in the middle
    // would shift all later types.
    if (tipo < 0 || tipo >= static_cast<int>(kCatalogoSP.size()))
        return {};
    const TipoSP& t = kCatalogoSP[tipo];
    // The test for 0 has to come first. Without it any year from 0 up would meet the bound of a
    // type with a single form and pick its empty second one.
    const FormaSP& forma =
        t.anoDaSegundaForma != 0 && AnoExercicio(contexto.exercicio) >= t.anoDaSegundaForma
            ? t.segunda
            : t.primeira;

    // The parts are not trimmed, so the table has to write the names without blanks around the
    // commas.
    const QStringList nomes = QString::fromLatin1(forma.nomes).split(QLatin1Char(','));
    if (modo == QLatin1String("A"))
        return nomes;
    if (modo == QLatin1String("S"))
        return forma.selecao != nullptr ? QString::fromLatin1(forma.selecao) : selecaoPadrao(nomes);
    // No group-by list is defined here: "G" ends with an invalid QVariant just like an unknown
    // mode, and the caller has to tell that apart from text.
    return {};
}

} // namespace velta
