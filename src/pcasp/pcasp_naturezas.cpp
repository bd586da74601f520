/*
 * Supplies the SQL conditions for free funding sources and expense natures, and tests natures
 * against the national table. A nature code is split into its parts, which are compared with
 * national rows loaded on first use and kept in _CdsNMSC. The filter methods return text for a
 * caller's WHERE clause; an empty text means that no condition applies. State and exercise year
 * then decide the exceptions.
 */
#include "pcasp/filtros_sql.h"
#include "pcasp/pcasp_service.h"
#include "pcasp/regras_texto.h"

// Funding sources and expense natures.

namespace velta {

namespace {

struct RecursoLivre
{
    // State codes separated by single spaces; the list is split and compared whole, so one entry
    // can serve several states.
    const char* estados;
    const char* filtro; // %1 is the table alias
};

// clang-format off
constexpr RecursoLivre kRecursosLivres[] = {
    {"BA", " ( CAST(%1.FONCODIGO AS INTEGER) IN (0,01) ) "},
    {"CE", " ( CAST(%1.FONCODIGO AS INTEGER) IN (1) ) "},
    {"GO", " ((CAST(%1.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR  (CAST(%1.FONCODIGO AS INTEGER) IN (90,91,92,93) AND %1.VINGRUPO IN ('024','028','032'))) "},
    {"MT MS", " ( CAST(%1.FONCODIGO AS INTEGER) IN (0,1) ) "},
    {"PA", " ( CAST(%1.FONGRUPO AS INTEGER) IN (1,3) ) "},
    {"PI RR", " ( CAST(%1.FONGRUPO AS INTEGER) IN (1,901) ) "},
    {"SP", " ( CAST(%1.FONGRUPO AS INTEGER) IN (1,4,91,94) ) "},
    {"RS", " ( CAST(%1.FONCODIGO AS INTEGER) IN (0001,0020) ) "},
    {"MG", " ( CAST(%1.VINGRUPO AS INTEGER) IN (000,001) ) "},
    {"AM", " ( CAST(%1.FONCODIGO AS INTEGER) IN (010) ) "},
    {"AP MA RO", " ( CAST(%1.FONCODIGO AS INTEGER) IN (00,01) ) "},
    {"RN", " ( CAST(%1.FONCODIGO AS INTEGER) IN (00,000) ) "},
    {"PB", " ( CAST(%1.FONCODIGO AS INTEGER) IN (00,001,111) ) "},
    {"RJ", " ( CAST(%1.FONCODIGO AS INTEGER) IN (0,00,11) ) "},
    {"TO", " ( CAST(%1.FONCODIGO AS INTEGER) IN (00) ) "},
};
// clang-format on

// The parts of an expense-nature code without its full stops: category,
// group, modality, element and sub-element; a short code has empty parts.
struct PartesNatureza
{
    explicit PartesNatureza(const QString& natureza)
        : digitos(QString(natureza).remove(QLatin1Char('.'))), c(digitos.mid(0, 1)),
          g(digitos.mid(1, 1)), m(digitos.mid(2, 2)), e(digitos.mid(4, 2)), d(digitos.mid(6, 2))
    {
    }
    // Declaration order matters: digitos is initialised first and the other parts are cut from it.
    // "3.3.90.30.01" gives 3, 3, 90, 30 and 01.
    QString digitos, c, g, m, e, d;
};

// The column is qualified with the table's own name, so the caller's query must use TABCATEC
// without an alias.
QString prefixo(const QString& digitos)
{
    return QStringLiteral(" TABCATEC.CATEC LIKE '") + digitos + QStringLiteral("%' ");
}

} // namespace

QString TPCASP::FiltroRecursoLivre(const QString& alias)
{
    for (const RecursoLivre& r : kRecursosLivres) {
        if (QString::fromLatin1(r.estados).split(QLatin1Char(' ')).contains(FEstado))
            return QString::fromLatin1(r.filtro).arg(AliasDeTabela(alias));
    }
    // A state outside the table gets no condition, so the caller's query is left unrestricted.
    return {};
}

const ResultadoConsulta& TPCASP::NaturezasNacionais()
{
    // Loaded once per filled cache: the rows belong to the exercise year current at that moment,
    // and a later change of FExercicio is not noticed here. Callers read the columns by index, so
    // the order of the select list is fixed.
    if (!_CdsNMSC)
        _CdsNMSC = FDataAccess->ConsultaPCASP(
            QStringLiteral("select categoria c, grupo g, modalidade m, elemento e, desdobro d, "
                           "tipo from tabcatec where uf = 'ZZ' and ano = CAST(? AS VARCHAR(8191))"),
            {Value(FExercicio)});
    return *_CdsNMSC;
}

bool TPCASP::ExisteNaturezaDespesa(const QString& natureza, bool somenteAnalitica)
{
    const ResultadoConsulta& nacionais = NaturezasNacionais();
    const PartesNatureza p(natureza);
    // All six columns must match as text, so '1' does not equal '01' and a short code matches only
    // rows whose remaining parts are empty.
    auto existe = [&](const char* tipo) {
        const QString partes[] = {p.c, p.g, p.m, p.e, p.d, QString::fromLatin1(tipo)};
        for (std::size_t i = 0; i < nacionais.linhas.size(); ++i) {
            bool igual = true;
            for (int coluna = 0; coluna < 6 && igual; ++coluna)
                igual = nacionais.valor(i, coluna).toString() == partes[coluna];
            if (igual)
                return true;
        }
        return false;
    };
    if (somenteAnalitica)
        return existe("A");
    return existe("S") || existe("A");
}

QString TPCASP::FiltroNaturezaDespesa(const QString& natureza, const QString& subelemento)
{
    const ResultadoConsulta& nacionais = NaturezasNacionais();
    // Without national rows nothing can be decided and the filter is empty, whereas a nature that
    // matches no row gets a filter on '-1' below.
    if (nacionais.vazio())
        return {};
    PartesNatureza p(natureza);
    const QString k =
        Aparado(subelemento).isEmpty() ? p.digitos : p.c + p.g + p.m + p.e + subelemento;
    // GO swaps the group for these elements before the search: 339094 is looked up as 319094, and
    // 319034 as 339034.
    if (FEstado == QLatin1String("GO")) {
        const QString cgme = p.c + p.g + p.m + p.e;
        if (cgme == QLatin1String("339094") || cgme == QLatin1String("339001") ||
            cgme == QLatin1String("339003"))
            p.g = QStringLiteral("1");
        else if (cgme == QLatin1String("319034"))
            p.g = QStringLiteral("3");
    }

    // The most specific prefix the national table holds.
    auto temLinha = [&](std::initializer_list<QString> partes) {
        // Compares only as many leading columns as parts given, so one row below a prefix is
        // enough, whatever its sub-element or type.
        for (std::size_t i = 0; i < nacionais.linhas.size(); ++i) {
            int coluna = 0;
            bool igual = true;
            for (const QString& parte : partes)
                igual = igual && nacionais.valor(i, coluna++).toString() == parte;
            if (igual)
                return true;
        }
        return false;
    };
    // Nature 33903099 gives LIKE '339030%' if the table has that element, otherwise '3390%', then
    // '33%', then '3%'. The sub-element never narrows the prefix. A category 7 that is missing
    // falls to 99999999 if that row exists.
    QString filtro;
    if (temLinha({p.c, p.g, p.m, p.e}))
        filtro = prefixo(p.c + p.g + p.m + p.e);
    else if (temLinha({p.c, p.g, p.m}))
        filtro = prefixo(p.c + p.g + p.m);
    else if (temLinha({p.c, p.g}))
        filtro = prefixo(p.c + p.g);
    else if (temLinha({p.c}))
        filtro = prefixo(p.c);
    else if (p.c == QLatin1String("7") &&
             temLinha({QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("99"),
                       QStringLiteral("99"), QStringLiteral("99")}))
        filtro = prefixo(QStringLiteral("99999999"));
    else
        filtro = prefixo(QStringLiteral("-1"));

    if (Ano() < 2021)
        return filtro;
    // From 2021 some courts count the elements 98 of the modalities 90 and
    // 91 with the transfers of the nature.
    const QString k8 = k.left(8);
    // The six-digit form ignores the sub-element: AL accepts any under 332001, while the other
    // states require exactly 01.
    const QString k6 = k.left(6);
    const bool comModalidades9091 =
        (QStringList{"AC", "AM", "CE", "PB", "RN", "RS", "RO"}.contains(F_UF_DESPESA) &&
         (k8 == QLatin1String("33200101") || k8 == QLatin1String("33200301"))) ||
        (F_UF_DESPESA == QLatin1String("AL") &&
         (k6 == QLatin1String("332001") || k6 == QLatin1String("332003"))) ||
        (F_UF_DESPESA == QLatin1String("RR") && k8 == QLatin1String("33200101"));
    // The outer parentheses keep the OR together when the caller joins this text to other
    // conditions with AND.
    if (comModalidades9091)
        return QStringLiteral(" ((") + filtro +
               QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE "
                              "'339198%')) ");
    if (F_UF_DESPESA == QLatin1String("SP") && k8 == QLatin1String("33909398"))
        return QStringLiteral(" ((") + filtro +
               QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%')) ");
    return filtro;
}

ResultadoConsulta TPCASP::RetornaNaturezasDespesa()
{
    // Queries on each call instead of using the cached rows, which lack the full code and the
    // description.
    return FDataAccess->ConsultaPCASP(
        QStringLiteral("select CATEC,DESCRICAO,TIPO FROM TABCATEC WHERE UF = 'ZZ' AND ANO = CAST(? "
                       "AS VARCHAR(8191))"),
        {Value(FExercicio)});
}

bool TPCASP::NaturezaElementoEspecial(const QString& natureza)
{
    const PartesNatureza p(natureza);
    // Checked first, so modality 71 is excluded even with element 30: 33713000 gives false,
    // 33903000 true.
    if (p.m == QLatin1String("71"))
        return false;
    if (p.e == QLatin1String("30"))
        return true;
    // Element 32 counts only in MT and from 2020; elsewhere 33903200 gives false.
    if (p.e == QLatin1String("32"))
        return FEstado == QLatin1String("MT") && Ano() >= 2020;
    return false;
}

} // namespace velta
