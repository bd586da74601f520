/*
 * Decides whether the court chart in CONPLA_TCE must be loaded again, by querying it for marks of
 * an outdated edition. An empty chart answers true at once; then the rows of kTracos that fit the
 * state, year and kind of chart are tried, and each can only answer true or pass on. PA in 2020,
 * PB and PR have steps of their own in code, and PB and PR end there. For the other states a
 * fitting row of kTracosFinais gives the final answer either way, and without one the chart counts
 * as current.
 */
#include "pcasp/regras_texto.h"
#include "platform/db/statement.h"
#include "validation/verificacoes_cadastro.h"

namespace velta {

namespace {

// What a statement's answer says about the chart.
enum class Sinal {
    Linha,           // a row means the chart is outdated
    SemLinha,        // no row means it lacks an account of the current edition
    // Only the first row is looked at, so the statement must sort a blank value to the front. A
    // statement without rows is no sign here.
    PrimeiraEmBranco // the first row's first column is blank
};

// A trait of an outdated chart for the states (blank-separated; empty: any)
// and years (0: open end) given. SoPlanoPadrao traits apply only to an
// entity of the standard chart. The steps run in order; the first that
// holds answers true.
struct Traco
{
    // Compared with whole names, so several states share a row as "SP RJ AP RN", with exactly one
    // blank between them.
    const char* estados;
    // Both years are inclusive: 2016 and 2018 cover three exercises, and a single year is written
    // twice.
    int de;
    int ate;
    bool soPlanoPadrao;
    // A complete statement without parameters. Only its first row is fetched, and the column
    // values matter just for PrimeiraEmBranco, which reads the first one.
    const char* sql;
    Sinal sinal;
};

// An account "under" a code is matched with a trailing wildcard; a whole
// account code is matched with "=".
constexpr Traco kTracos[] = {
    {"", 0, 2023, false,
     "SELECT FIRST 1 BALCO FROM CONPLA_TCE WHERE BALCO LIKE '23%' AND USUARIO IS NULL AND TIPO = "
     "'A' AND IDENTIFICADOR_SUP_FINAN IS NULL ",
     Sinal::Linha},
    {"GO", 2023, 2023, false,
     "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '49992000%' AND TIPO = 'A' ", Sinal::Linha},
    {"AL", 2022, 2022, false,
     "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '23%' AND TIPO = 'A' AND "
     "COALESCE(IDENTIFICADOR_SUP_FINAN,'X') <> 'P' ",
     Sinal::Linha},
    {"PA", 2022, 2022, false,
     "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '21881010200%' AND TIPO = 'A' ", Sinal::Linha},
    {"SP RJ AP RN", 2022, 2022, false,
     "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '35245000%' AND TIPO = 'A' ", Sinal::Linha},
    {"SP RJ AP RN", 2023, 2023, false,
     "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '113510801%' AND TIPO = 'A' AND "
     "IDENTIFICADOR_SUP_FINAN = 'F' ",
     Sinal::SemLinha},
    {"TO", 2022, 2022, false,
     "SELECT BALCO FROM CONPLA_TCE WHERE FILTRO_TCE IS NOT NULL  AND BALCO LIKE '7211%'  ",
     Sinal::SemLinha},
    {"RO", 2021, 2021, false,
     "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '113110199000000%' AND ESPECIFIC = '6' ",
     Sinal::Linha},
    {"RO", 2020, 2020, false,
     "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '2371101%' AND D_C ='D' AND TIPO='A' ",
     Sinal::Linha},
    {"RO", 2019, 2019, false,
     "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '2371101%' AND D_C ='X' AND TIPO='A' ",
     Sinal::SemLinha},
    {"RO", 2016, 2018, false,
     "SELECT BALCO FROM CONPLA_TCE WHERE BALCO = '452230100000000' AND D_C = 'C'", Sinal::SemLinha},
    {"", 2021, 2021, true,
     "select balco from conpla_tce where balco like '4112199%' AND D_C = 'C' ", Sinal::SemLinha},
    {"", 2020, 2020, true,
     "select balco from conpla_tce where balco like '114111603%' and IDENTIFICADOR_SUP_FINAN = "
     "'F' ",
     Sinal::SemLinha},
    {"", 2019, 2019, true,
     "select balco from conpla_tce where balco like '812311101%' AND DETALHA_ABERTURA = 'S' ",
     Sinal::SemLinha},
    {"", 2019, 2019, true,
     "select balco from conpla_tce where balco like '1237501%' AND TIPO = 'A' ", Sinal::SemLinha},
    {"", 2018, 2018, true,
     "select balco from conpla_tce where balco like '812311010%' AND TIPO = 'A' AND DETALHA_14 = "
     "'S' ",
     Sinal::SemLinha},
    {"", 2018, 2018, true,
     "select balco from conpla_tce where balco like '23%' and tipo = 'A' and "
     "identificador_sup_finan not in ('P','X') ",
     Sinal::Linha},
    {"", 2017, 2017, true, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '431919700%' ",
     Sinal::SemLinha},
    {"", 2017, 2017, true,
     "SELECT balco FROM CONPLA_TCE WHERE BALCO like '211110500%' AND TIPO = 'S' ", Sinal::SemLinha},
    {"RR", 2017, 2018, false,
     "SELECT BALCO FROM CONPLA_TCE WHERE BALCO like '821120100%' AND TIPO = 'A' ", Sinal::SemLinha},
    {"RR", 2016, 2016, false,
     "SELECT FIRST 1 balco FROM CONPLA_TCE WHERE BALCO like '622130100%' and especific like '%(9) "
     "Emissão de empenho e   (7)%'",
     Sinal::Linha},
    {"RR", 2015, 2015, false, "SELECT FIRST 1 balco FROM CONPLA_TCE WHERE BALCO like '115611%'",
     Sinal::Linha},
    {"AM", 2015, 2015, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO = '622920101' ",
     Sinal::SemLinha},
    {"AM", 2016, 2016, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO = '638000000' ",
     Sinal::Linha},
    {"MT", 2016, 2016, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '211110152%' ",
     Sinal::SemLinha},
    {"MT", 2017, 0, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '21111010401%' ",
     Sinal::SemLinha},
    {"MT", 2017, 2017, false,
     "select first 1 balco, identificador_sup_finan from conpla_tce where tipo = 'A' and balco "
     "like "
     "'237%' order by identificador_sup_finan asc ",
     Sinal::SemLinha},
    {"MT", 2020, 2020, false,
     "select first 1 balco from conpla_tce where tipo = 'A' and balco like '73211%' and especific "
     "like '%(58)%' ",
     Sinal::SemLinha},
    {"MG", 2019, 2019, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO like '312110200%' ",
     Sinal::Linha},
    {"MG", 2018, 2018, false, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO like '2189198%' ",
     Sinal::SemLinha},
    {"MG", 2017, 2017, false,
     "SELECT balco FROM CONPLA_TCE WHERE BALCO like '2112206%' AND TIPO = 'A' ", Sinal::SemLinha},
    {"MS", 2020, 2021, false,
     "SELECT balco FROM CONPLA_TCE WHERE BALCO like '113510801%' AND TIPO = 'A' ", Sinal::SemLinha},
    {"MS", 2020, 2021, false, "SELECT balco FROM CONPLA_TCE WHERE (N2 IS NULL) ", Sinal::Linha},
    {"TO", 2023, 2023, false,
     "SELECT balco FROM CONPLA_TCE WHERE BALCO like '72113040001000000%' AND TIPO = 'A' ",
     Sinal::Linha},
    {"PI", 2015, 2015, false,
     "SELECT balco FROM CONPLA_TCE WHERE BALCO like '5211%' and TIPO = 'A' AND ENCERRA=13",
     Sinal::SemLinha},
    {"PI", 2016, 2016, false, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '112110100%' ",
     Sinal::SemLinha},
    {"PI", 2016, 2016, false, "SELECT A.BALCO FROM CONPLA_TCE A WHERE A.BALCO LIKE '7123109%' ",
     Sinal::SemLinha},
    {"PI", 2019, 2019, false,
     "SELECT BALCO FROM CONPLA_TCE WHERE BALCO like '113620101%' AND IDENTIFICADOR_SUP_FINAN = "
     "'X' ",
     Sinal::SemLinha},
    {"PI", 2020, 2020, false,
     "SELECT FIRST 1 BALCO FROM CONPLA_TCE WHERE BALCO like '23%' AND TIPO = 'A' AND "
     "IDENTIFICADOR_SUP_FINAN IS NULL ",
     Sinal::Linha},
    {"PE", 0, 0, false,
     "SELECT FIRST 1 IDENTIFICADOR_SUP_FINAN FROM CONPLA_TCE WHERE TIPO = 'A' AND BALCO LIKE "
     "'237%' "
     "ORDER BY IDENTIFICADOR_SUP_FINAN ASCENDING",
     Sinal::PrimeiraEmBranco},
    {"PE", 2016, 2016, false,
     "SELECT balco FROM CONPLA_TCE WHERE BALCO like '1211503000%' and TIPO = 'A'", Sinal::Linha},
};

// The last traits set an answer instead of returning at once: for these
// states and years the answer is whether the statement finds no row.
struct TracoFinal
{
    // One state only, compared whole: unlike in Traco, a list or an empty text would not work as a
    // pattern here.
    const char* estado;
    int de;
    int ate;
    const char* sql;
};

// The years of one state do not overlap, so at most one row applies. The search stops at the first
// fit, so a new row overlapping an earlier one would never be used for the years they share. Gaps
// are allowed: RS has no row for 2017 and 2018 and then answers false.
constexpr TracoFinal kTracosFinais[] = {
    {"RS", 0, 2015, "SELECT balco FROM CONPLA_TCE WHERE BALCO = '111111912000000' and tipo = 'S' "},
    {"RS", 2016, 2016,
     "SELECT balco FROM CONPLA_TCE WHERE BALCO = '111110200000000' and tipo = 'S' "},
    {"RS", 2019, 2019, "SELECT balco FROM CONPLA_TCE WHERE BALCO = '464010100000000' "},
    {"RS", 2020, 2020, "SELECT balco FROM CONPLA_TCE WHERE BALCO = '832310101090000' "},
    {"RS", 2021, 2023, "SELECT balco FROM CONPLA_TCE WHERE BALCO like '6211%' AND D_C = 'X' "},
    {"BA", 0, 2015, "SELECT balco FROM CONPLA_TCE WHERE BALCO LIKE '451120200%' AND TIPO = 'S'"},
    {"BA", 2016, 2017, "SELECT balco FROM CONPLA_TCE WHERE BALCO = '6221100000000' AND TIPO = 'S'"},
    {"BA", 2018, 2018,
     "SELECT balco FROM CONPLA_TCE WHERE TITCO LIKE 'DDR- DISP. DEST. RECURSO UTILIZADA%' AND "
     "BALCO = '8211402000000' "},
    {"BA", 2019, 2022, "SELECT balco FROM CONPLA_TCE WHERE BALCO = '6221100000000' AND TIPO = 'S'"},
    {"BA", 2023, 0, "SELECT balco FROM CONPLA_TCE WHERE BALCO = '6221100000000' AND TIPO = 'A'"},
    {"PA", 2018, 2018,
     "SELECT FIRST 1 BALCO FROM CONPLA_TCE WHERE TIPO = 'A' AND BALCO LIKE '8211201%'"},
    {"PA", 2019, 2019,
     "SELECT FIRST 1 BALCO FROM CONPLA_TCE WHERE TIPO = 'A' AND BALCO LIKE '218810101%'"},
};

// Zero switches off its own end only. The MT trait with 2017 and 0 refuses 2016 and accepts 2017
// and every later year; the PE trait with 0 and 0 accepts any year.
bool cobre(int de, int ate, int ano)
{
    return (de == 0 || ano >= de) && (ate == 0 || ano <= ate);
}

// The comparison is case-sensitive and relies on the state having been put in upper case when the
// client was read. An entity without a state matches only the rows that are open to any state.
bool doEstado(const char* estados, const QString& uf)
{
    const QString lista = QString::fromLatin1(estados);
    return lista.isEmpty() || lista.split(QLatin1Char(' ')).contains(uf);
}

// When linha is false, primeira keeps its default value, so callers test linha first unless the
// statement is sure to return a row.
struct Resposta
{
    bool linha = false;
    Value primeira;
};

Resposta consulta(db::Transaction& t, const char* sql)
{
    // Read as UTF-8 because the RR statement for 2016 searches for "Emissão"; read as Latin-1, the
    // accented letters would turn into other characters and the pattern would not match.
    db::ResultSet r = t.query(QString::fromUtf8(sql));
    Resposta resposta;
    resposta.linha = r.next();
    if (resposta.linha)
        resposta.primeira = r.value(0);
    r.close();
    return resposta;
}

// NULL and text made only of blanks count alike, so a CHAR column padded with blanks is still seen
// as blank.
bool emBranco(const Value& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

bool TVerificacoesCadastro::VERIFICA_SE_ATUALIZA_PLANO()
{
    db::Transaction t(m_conexao, {db::Isolation::ReadCommitted, true});
    // Tested before the year is converted, so an empty chart answers true even when the client's
    // year is not a number. It also has to precede the traits: on an empty table a Linha trait
    // would find nothing and pass.
    if (!consulta(t, "SELECT FIRST 1 BALCO FROM CONPLA_TCE").linha)
        return true;
    // Raises ErroConversao for a year that is not a number, and the caller receives it.
    const int ano = ConverteInteiroEstrito(m_mexer);
    // Every fitting row is tried, not just the first. For MT in 2017 with the standard chart these
    // are the general row up to 2023, the two standard-chart rows of 2017 and the two MT rows from
    // 2017, five statements if none answers; without the standard chart, three.
    for (const Traco& traco : kTracos) {
        // Filtered before the query, so statements meant for other states, years or charts are
        // never sent to the database.
        if (!doEstado(traco.estados, m_uf) || !cobre(traco.de, traco.ate, ano) ||
            (traco.soPlanoPadrao && !m_utilizaPlanoPadrao))
            continue;
        const Resposta r = consulta(t, traco.sql);
        switch (traco.sinal) {
        case Sinal::Linha:
            // Finding no row proves nothing about the other traits, so the loop goes on instead of
            // answering false.
            if (r.linha)
                return true;
            break;
        case Sinal::SemLinha:
            if (!r.linha)
                return true;
            break;
        case Sinal::PrimeiraEmBranco:
            if (r.linha && emBranco(r.primeira))
                return true;
            break;
        }
    }
    // COALESCE turns a NULL identifier into 'X', so such an account counts as different from 'P';
    // a bare <> would leave it out. When no row is found PA goes on to the final traits, which
    // have none for 2020, and the answer is false.
    if (m_uf == QLatin1String("PA") && ano == 2020 &&
        consulta(t, "SELECT balco FROM CONPLA_TCE WHERE BALCO LIKE '237%' AND TIPO = 'A' AND "
                    "COALESCE(IDENTIFICADOR_SUP_FINAN,'X') <> 'P'  ")
            .linha)
        return true;
    // PB is settled inside this block, so a row for it in kTracosFinais would have no effect. Its
    // rows in kTracos, or those open to any state, have already been tried.
    if (m_uf == QLatin1String("PB")) {
        const Resposta grupo = consulta(t, "SELECT FIRST 1 GRUPO FROM CONPLA_TCE WHERE TIPO = 'A'");
        // A chart that has accounts but none of type 'A' also answers true. The row test comes
        // first because the value is meaningless without a row.
        if (!grupo.linha || emBranco(grupo.primeira))
            return true;
        // Up to 2015 the missing account decides; from 2016 a filled GRUPO is enough for false.
        if (ano <= 2015)
            return !consulta(t, "SELECT balco FROM CONPLA_TCE WHERE balco like '121210601%' and "
                                "especific like '(5)%' ")
                        .linha;
        return false;
    }
    if (m_uf == QLatin1String("PR")) {
        // From 2016 this single statement decides, so everything below it in the block serves 2015
        // and earlier.
        if (ano >= 2016)
            return !consulta(t, "SELECT balco FROM CONPLA_TCE WHERE TIPO = 'S' AND BALCO LIKE "
                                "'33231%' ORDER BY BALCO ASCENDING")
                        .linha;
        // Held back because the next test can answer true first. It becomes the answer only for
        // years before 2015, since 2015 has its own statement.
        const bool semGrupo85315 =
            !consulta(t, "SELECT balco FROM CONPLA_TCE WHERE BALCO LIKE '85315%' ORDER BY BALCO "
                         "ASCENDING")
                 .linha;
        const Resposta semDetalhe =
            consulta(t, "SELECT COUNT(A.BALCO) AS EXISTE FROM CONPLA_TCE A WHERE A.tipo = 'A'  "
                        "AND COALESCE(A.especific, '') = ''  AND A.BALCO IN "
                        "('2188101010101000000','1111102000000000000') ");
        // COUNT without grouping returns one row even when nothing matches, so the value can be
        // read without testing linha. One of the two accounts is enough to answer true.
        if (semDetalhe.primeira.toInt64() > 0)
            return true;
        if (ano == 2015)
            return !consulta(t, "SELECT BALCO FROM CONPLA_TCE WHERE BALCO LIKE '23581%' ").linha;
        return semGrupo85315;
    }
    // Unlike the traits above, the first fitting row ends the search both ways. For RS in 2020
    // account 832310101090000 gives false when present and true when absent.
    for (const TracoFinal& traco : kTracosFinais)
        if (m_uf == QLatin1String(traco.estado) && cobre(traco.de, traco.ate, ano))
            return !consulta(t, traco.sql).linha;
    return false;
}

} // namespace velta
