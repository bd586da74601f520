/*
 * Checks the current-account fields that CamposContaCorrentePorPlano answers for a state's plan,
 * year, source, type and mode. The first test walks a table of cases: each row holds the
 * arguments, a way to compare and a text, and the loop deals with expected errors first, then with
 * missing answers, and last with the text comparisons. The other two tests pin no text but state
 * relations: a range of types without an answer, and pairs of calls that must agree. Two small
 * helpers make the call and turn an answer into comparable text.
 */
#include "pcasp/conta_corrente.h"
#include "pcasp/qt_print.h"
#include "shell/erros.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace velta {
namespace {

// Lets a case be written with plain literals. The source expression comes last and is empty unless
// given; the table test passes "X", a marker easy to find in the answer, as in "X AS
// FONTERECURSO".
QVariant campos(const char* plano, const char* ano, int tipo, const char* modo,
                const char* fonte = "")
{
    return CamposContaCorrentePorPlano(
        {QString::fromLatin1(plano), QString::fromLatin1(ano), QString::fromLatin1(fonte)}, tipo,
        QString::fromLatin1(modo));
}

// A mode "A" answer compared as its names joined by commas.
QString texto(const QVariant& v)
{
    // An invalid answer and a valid empty one both become an empty string here, so callers test
    // isValid() first. The difference matters: AC type 0 in mode "S" has a valid answer that is
    // empty, while AM type 0 in mode "G" has none.
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(','))
                                                : v.toString();
}

// How a row judges the answer: Nada wants an invalid variant and Erro an ErroConversao, while the
// other four compare the answer's text with valor as equal, containing, not containing or ending
// with it.
enum class Espera { Nada, Igual, Contem, NaoContem, Termina, Erro };

// One call and what it must give. Where a catalogue changes with the year, rows stand on both
// sides of the change: MG type 29 in mode "A" has no answer for 2020 and five fields for 2021.
// When a boundary moves, both rows have to be looked at.
struct Caso
{
    // Selects the state's catalogue. The same type number means different things in each: in mode
    // "A", type 5 for AM in 2023 is CODRE alone, and for MG in that year it has no answer.
    const char* plano;
    // Kept as text so that rows can hold years that are not numbers. MT compares the text itself,
    // so "2015 " with a trailing blank is not 2015: type 28 then answers
    // UG,BALCO,CODDIVIDA_FUNDADA,PROCESSO, while "2015" gives nothing. Elsewhere "abc" may throw,
    // or may pass where the list does not depend on the year: PB type 3 answers it in mode "A" but
    // throws in mode "G", whose ending differs between 2021 and 2022.
    const char* ano;
    // A type the catalogue lacks normally gives an invalid answer, as PB type 11 does, but a bad
    // year can throw before that is found out: RO with "abc", type 99 and mode "X" expects the
    // error.
    int tipo;
    // Mode "A" answers with a list of bare names, the others with SQL text. "S" and "TCES" may
    // carry aliases that "G" and "TCEG" leave out: MG type 12 in 2022 ends in "X AS FONTERECURSO "
    // for "TCES" and in "X " for "TCEG". Case counts, so "tces" has no answer for MG.
    const char* modo;
    Espera espera;
    // Left out in rows expecting Nada or Erro, which never read it. For the text comparisons,
    // blanks and commas are part of the value, including a blank at the end.
    const char* valor = "";
};

const char* const kIsf = "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)";

// clang-format off
const Caso kCasos[] = {
    // MG: the second pair of lists carries the source expression X.
    {"MG", "2022", 12, "TCES", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, X AS FONTERECURSO "},
    {"MG", "2022", 12, "TCEG", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, X "},
    {"MG", "2022", 12, "S", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO "},
    {"MG", "2023", 12, "TCES", Espera::Contem, "CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, COALESCE(CONDIA_TCE.FONRO,0) AS FONRO, X AS FONTERECURSO"},
    {"MG", "2023", 12, "TCES", Espera::NaoContem, "VINGRUPO"},
    {"MG", "2020", 16, "TCES", Espera::Termina, "ISF, X AS FONTERECURSO "},
    {"MG", "2021", 16, "TCES", Espera::Contem, "CASE   WHEN COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN X ELSE NULL END AS FONTERECURSO"},
    {"MG", "2023", 16, "TCES", Espera::Contem, "CASE WHEN COALESCE(CONDIA_TCE.FONRO,0) not IN (3110,3120,3210,3220,7000,7001) THEN 0 ELSE COALESCE(CONDIA_TCE.FONRO,0) end AS FONRO"},
    {"MG", "2020", 29, "A", Espera::Nada},
    {"MG", "2021", 29, "A", Espera::Igual, "UG,BALCO,FONCODIGO,VINGRUPO,ISF"},
    {"MG", "2022", 32, "S", Espera::Nada},
    {"MG", "2023", 32, "A", Espera::Igual, "UG,BALCO,ISF,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,CONTA"},
    {"MG", "2023", 5, "A", Espera::Nada},
    {"MG", "2023", 0, "S", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
    {"MG", "2023", 0, "G", Espera::Nada},
    {"MG", "2023", 0, "TCES", Espera::Nada},
    {"MG", "2023", 0, "TCEG", Espera::Nada},
    {"MG", "2023", 19, "A", Espera::Igual, "UG,BALCO,FORN_IDENT,FORN_TIPO"},
    {"MG", "2023", 19, "S", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT "},
    {"MG", "2023", 15, "S", Espera::Termina, "AS ISF, CONDIA_TCE.IE "},
    {"MG", "2021", 17, "S", Espera::NaoContem, "CONTA "},
    {"MG", "2020", 17, "S", Espera::Termina, "CONDIA_TCE.CONTA "},
    {"MG", "2022", 22, "S", Espera::NaoContem, "CONTA"},
    {"MG", "2020", 28, "S", Espera::Contem, "CONDIA_TCE.CONTA"},
    {"MG", "2021", 28, "S", Espera::NaoContem, "CONTA"},
    {"MG", "2020", 20, "TCES", Espera::Termina, "ELSE '2'||CONDIA_TCE.ANO_DOC END AS  TIPORECURSO "},
    {"MG", "2020", 20, "TCEG", Espera::Termina, "CONDIA_TCE.FORN_TIPO, CONDIA_TCE.ANO_DOC "},
    {"MG", "2023", 20, "TCES", Espera::Contem, "CONDIA_TCE.ANO_DOC, CASE WHEN ((CONDIA_TCE.ANO_DOC"},
    {"MG", "2023", 30, "S", Espera::Termina, "CONDIA_TCE.TIPO_MOV AS TIPOEMP_RPPS "},
    {"MG", "2023", 30, "TCEG", Espera::Contem, "CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, "},
    {"MG", "2023", 12, "tces", Espera::Nada},
    {"MG", "abc", 0, "A", Espera::Erro},
    // BA: two numberings, the second from 2016.
    {"BA", "2015", 0, "S", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
    {"BA", "2016", 0, "A", Espera::Nada},
    {"BA", "2016", 1, "A", Espera::Igual, "UG,BALCO,ISF"},
    {"BA", "2013", 8, "A", Espera::Igual, "UG,BALCO,CDCATEC,CODLO,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO,DATA_XML"},
    {"BA", "2014", 8, "A", Espera::Termina, "DATA_XML,NUMEROATO,TIPOATO"},
    {"BA", "2016", 8, "A", Espera::Igual, "UG,BALCO,CODLO,UO,UE,NDOC,ANO_DOC"},
    {"BA", "2016", 9, "S", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.ISF"},
    {"BA", "2015", 99, "A", Espera::Igual, "UG,BALCO,FICHA_DES"},
    {"BA", "2016", 99, "A", Espera::Igual, "UG,BALCO,FICHA_DES"},
    {"BA", "2015", 26, "A", Espera::Nada},
    {"BA", "2016", 12, "S", Espera::Nada},
    {"BA", "2015", 1, "G", Espera::Nada},
    {"BA", "abc", 99, "A", Espera::Erro},
    // MT: the exercise 2015, compared as text, and every other year.
    {"MT", "2015", 10, "A", Espera::Igual, "UG,BALCO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,GRUPO_DES,MES,EXERC_COMPET"},
    {"MT", "2016", 10, "A", Espera::Termina, ",FONRO,DECRETO_TIPOALT"},
    {"MT", "2015", 28, "A", Espera::Nada},
    {"MT", "2016", 28, "A", Espera::Igual, "UG,BALCO,CODDIVIDA_FUNDADA,PROCESSO"},
    {"MT", "2016", 35, "A", Espera::Nada},
    {"MT", "2016", 45, "A", Espera::Nada},
    {"MT", "2016", 51, "A", Espera::Nada},
    {"MT", "2016", 67, "A", Espera::Nada},
    {"MT", "2016", 84, "A", Espera::Nada},
    {"MT", "2015", 3, "S", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT "},
    {"MT", "2015", 12, "S", Espera::Contem, "CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO"},
    {"MT", "2016", 15, "S", Espera::Contem, "CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.GRUPO_PAT"},
    {"MT", "2016", 16, "S", Espera::Contem, "CONDIA_TCE.BALCO, CONDIA_TCE.CONTRATO, "},
    {"MT", "2016", 24, "S", Espera::Contem, "COALESCE(CONDIA_TCE.SUBDESDOBRO, '00'), CONDIA_TCE.FONINDUSO"},
    {"MT", "2016", 24, "S", Espera::Contem, "CONDIA_TCE.FONRO"},
    {"MT", "2016", 25, "S", Espera::Contem, "COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC, CONDIA_TCE.FONINDUSO"},
    {"MT", "2016", 6, "S", Espera::Contem, "CONDIA_TCE.FONRO, ORGAORECEBEDOR, ORGAOCONCESSOR, CONDIA_TCE.FORN_TIPO"},
    {"MT", "2016", 47, "S", Espera::Contem, "COALESCE(CONDIA_TCE.FONINDUSO, 0) AS FONINDUSO"},
    {"MT", "2015 ", 28, "A", Espera::Igual, "UG,BALCO,CODDIVIDA_FUNDADA,PROCESSO"},
    {"MT", "", 28, "A", Espera::Igual, "UG,BALCO,CODDIVIDA_FUNDADA,PROCESSO"},
    {"MT", "abc", 0, "A", Espera::Igual, "UG,BALCO,ISF"},
    {"MT", "2016", 1, "G", Espera::Nada},
    // AC and AM.
    {"AC", "2023", 0, "S", Espera::Igual, ""},
    {"AC", "2023", 0, "G", Espera::Igual, ""},
    {"AC", "2023", 0, "A", Espera::Igual, "UG,BALCO"},
    {"AC", "2023", 6, "G", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO "},
    {"AC", "2023", 10, "A", Espera::Nada},
    {"AM", "2023", 0, "G", Espera::Nada},
    {"AM", "2023", 0, "S", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
    {"AM", "2023", 5, "A", Espera::Igual, "CODRE"},
    {"AM", "2023", 5, "S", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.CODRE "},
    {"AM", "2023", 13, "G", Espera::Contem, "COALESCE(CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO), CONDIA_TCE.ANO_CONTRATO"},
    {"AM", "2023", 13, "G", Espera::Termina, "COALESCE(DESFOR.NOME, DF_CONTR.NOME) "},
    {"AM", "2023", 13, "G", Espera::NaoContem, " AS "},
    {"AM", "2023", 34, "A", Espera::Nada},
    {"AM", "2023", 5, "s", Espera::Nada},
    {"AM", "abc", 19, "G", Espera::Contem, "SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1),"},
    // PA and PB.
    {"PA", "2023", 16, "A", Espera::Nada},
    {"PA", "2023", 1, "G", Espera::Nada},
    {"PA", "2023", 4, "S", Espera::Contem, "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC"},
    {"PA", "2023", 1, "S", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "},
    {"PA", "2023", 7, "A", Espera::Igual, "UG,BALCO,FORN_TIPO,FORN_IDENT"},
    {"PA", "abc", 5, "A", Espera::Termina, "EVTCE,HISTOTCE"},
    {"PB", "2023", 0, "G", Espera::Termina, ", 'Sem conta corrente'"},
    {"PB", "2021", 4, "A", Espera::Termina, ",VINCODIGO_TCE"},
    {"PB", "2022", 4, "A", Espera::Termina, ",FONCODIGO"},
    {"PB", "2016", 4, "G", Espera::Termina, ", REPLACE(CONDIA_TCE.CODRE,'.','') "},
    {"PB", "2017", 4, "G", Espera::Contem, ", case  when CONDIA_TCE.CODRE like '95%' then"},
    {"PB", "2021", 3, "G", Espera::Termina, ", COALESCE(VINCODIGO.VINCODIGO_TCE, '00')"},
    {"PB", "2022", 3, "G", Espera::Termina, ", CONDIA_TCE.FONCODIGO"},
    {"PB", "abc", 3, "A", Espera::Igual, "UG,BALCO,VINGRUPO,VINCODIGO"},
    {"PB", "abc", 3, "S", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO "},
    {"PB", "abc", 3, "G", Espera::Erro},
    {"PB", "abc", 4, "A", Espera::Erro},
    {"PB", "abc", 2, "G", Espera::Termina, "RIGHT('0000000'||CONDIA_TCE.NDOC,7)"},
    {"PB", "2023", 11, "A", Espera::Nada},
    // PE and PI.
    {"PE", "2014", 3, "G", Espera::Contem, "|| VINCODIGO.VINCODIGO_TCE), '.', '')"},
    {"PE", "2015", 3, "G", Espera::Contem, "REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)||(CONDIA_TCE.VINGRUPO"},
    {"PE", "2017", 3, "G", Espera::Contem, "REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)||(CONDIA_TCE.VINGRUPO"},
    {"PE", "2018", 3, "G", Espera::Contem, "substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||(CONDIA_TCE.VINGRUPO"},
    {"PE", "2020", 3, "G", Espera::Contem, "substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||(CONDIA_TCE.VINGRUPO"},
    {"PE", "2021", 3, "G", Espera::Contem, "||'000',11)||(CONDIA_TCE.FONRO)), '.', '')"},
    {"PE", "2020", 2, "A", Espera::Igual, "UG,BALCO,CDFUNCAO,CDSUBFUNCAO,CDCATEC,VINGRUPO,VINCODIGO"},
    {"PE", "2021", 2, "A", Espera::Igual, "UG,BALCO,CDFUNCAO,CDSUBFUNCAO,CDCATEC,FONRO"},
    {"PE", "2021", 5, "S", Espera::NaoContem, "CDCATEC"},
    {"PE", "2021", 5, "A", Espera::Contem, "CDCATEC"},
    {"PE", "2023", 0, "G", Espera::Termina, "ELSE '99' END "},
    {"PE", "2023", 0, "G", Espera::NaoContem, "AS ISF"},
    {"PE", "2023", 8, "A", Espera::Nada},
    {"PE", "abc", 6, "A", Espera::Termina, "DVCONTA_XML,ISF"},
    {"PE", "abc", 7, "A", Espera::Erro},
    {"PI", "2023", 0, "G", Espera::Nada},
    {"PI", "2023", 22, "A", Espera::Nada},
    {"PI", "2022", 2, "S", Espera::Contem, "= '111110100' THEN '0'   ELSE CONDIA_TCE.CONTA_TIPO END AS CONTA_TIPO"},
    {"PI", "2023", 2, "S", Espera::Contem, "WHEN CONDIA_TCE.CONTA_TIPO = '5' THEN '1'"},
    {"PI", "2023", 2, "G", Espera::Contem, "ELSE CONDIA_TCE.CONTA_TIPO   END, COALESCE("},
    {"PI", "2023", 2, "G", Espera::Contem, "CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER), CONDIA_TCE.TIPO_MOV"},
    {"PI", "2015", 15, "A", Espera::Igual, "UG,BALCO,CODLO,UO,DATA_XML,ANO_DOC,NDOC,NUMLIQ"},
    {"PI", "2016", 15, "A", Espera::Igual, "UG,BALCO,CODLO,UO,DATA_XML,ANO_DOC,NDOC,NDOC_TIPO,NUMLIQ"},
    {"PI", "abc", 1, "A", Espera::Igual, "UG,FONINDUSO,BALCO,FONRO,FONGRUPO,ISF"},
    {"PI", "abc", 2, "A", Espera::Erro},
    // PR and RO.
    {"PR", "2023", 0, "A", Espera::Igual, "UG,BALCO,ISF"},
    {"PR", "2023", 0, "S", Espera::Contem, "CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, COALESCE("},
    {"PR", "2023", 0, "G", Espera::Igual, "CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "},
    {"PR", "2023", 2, "G", Espera::Nada},
    {"PR", "2023", 3, "G", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "},
    {"PR", "2023", 1, "A", Espera::Nada},
    {"PR", "2023", 16, "A", Espera::Nada},
    {"RO", "2020", 5, "A", Espera::Nada},
    {"RO", "2021", 5, "S", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO "},
    {"RO", "2016", 1, "A", Espera::Igual, "UG,BALCO,FONGRUPO,FONCODIGO,FONRO,VINGRUPO,VINCODIGO,ISF"},
    {"RO", "2017", 1, "A", Espera::Igual, "UG,BALCO,ISF"},
    {"RO", "2021", 1, "A", Espera::Igual, "UG,BALCO,FONINDUSO,FONGRUPO,FONCODIGO,FONRO,CODRE"},
    {"RO", "2021", 14, "S", Espera::Contem, "CONDIA_TCE.ANO_CONTRATO AS ANO_CONTRATO_TCE,  CONDIA_TCE.CONVENIO, CONDIA_TCE.ANO_CONV AS ANO_CONVENIO_TCE"},
    {"RO", "2021", 1, "G", Espera::Nada},
    {"RO", "abc", 99, "X", Espera::Erro},
    // SE.
    {"SE", "2023", 0, "S", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO "},
    {"SE", "2023", 0, "G", Espera::Nada},
    {"SE", "2023", 2, "S", Espera::Contem, "= '111110100' THEN '0'   ELSE CONDIA_TCE.CONTA_TIPO END AS CONTA_TIPO, "},
    {"SE", "2023", 2, "G", Espera::Contem, "ELSE CONDIA_TCE.CONTA_TIPO END, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), CONDIA_TCE.IE "},
    {"SE", "2023", 4, "A", Espera::Igual, "UG,IE,BALCO,CODRE,FONRO,ISF"},
    {"SE", "2023", 4, "S", Espera::Contem, "CONDIA_TCE.UG, CONDIA_TCE.IE, CONDIA_TCE.BALCO, "},
    {"SE", "2023", 22, "A", Espera::Nada},
    {"SE", "2023", 1, "g", Espera::Nada},
    {"SE", "abc", 21, "G", Espera::Igual, "CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "},
};
// clang-format on

TEST(CatalogosDosEstados, EdgeCasesOfEachCourt)
{
    // Rows are independent of each other, so their order does not matter and several may pin
    // different parts of the same answer, as the two for MT type 24 in mode "S" do.
    for (const Caso& c : kCasos) {
        // Every row fails at the same few source lines, so the trace is what tells which plan,
        // year, type and mode was being checked.
        SCOPED_TRACE(QStringLiteral("%1 %2 type %3 mode %4")
                         .arg(QLatin1String(c.plano), QLatin1String(c.ano))
                         .arg(c.tipo)
                         .arg(QLatin1String(c.modo))
                         .toStdString());
        // Has to come before the plain call below, where the same exception counts as a failure.
        if (c.espera == Espera::Erro) {
            EXPECT_THROW(campos(c.plano, c.ano, c.tipo, c.modo, "X"), ErroConversao);
            continue;
        }
        // Declared outside the try block because the checks after it still need the answer.
        QVariant v;
        try {
            v = campos(c.plano, c.ano, c.tipo, c.modo, "X");
        } catch (const ErroConversao&) {
            // A conversion error in a row that expects none means the year was read as a number
            // where the catalogue should answer without doing so, or that the row's year is wrong.
            // There is no answer to compare, so the loop goes on to the next row.
            ADD_FAILURE() << "the year was converted";
            continue;
        }
        if (c.espera == Espera::Nada) {
            // Prints the unexpected answer, since a failed isValid() alone would not show which
            // fields came back.
            EXPECT_FALSE(v.isValid()) << texto(v).toStdString();
            continue;
        }
        // Unlike the EXPECT checks, this one leaves the whole test when it fails, so the rows
        // after it are not run. Fix the reported row before trusting that the later ones pass.
        ASSERT_TRUE(v.isValid());
        const QString t = texto(v);
        const QString esperado = QString::fromLatin1(c.valor);
        switch (c.espera) {
        // Compares the complete text, so a changed separator or a lost final blank fails the row.
        // In mode "A" it also fixes the order of the names.
        case Espera::Igual:
            EXPECT_EQ(t, esperado);
            break;
        // For long expressions of which only one fragment matters; the rest of the answer may
        // change without failing the row.
        case Espera::Contem:
            EXPECT_TRUE(t.contains(esperado)) << t.toStdString();
            break;
        // Proves that a column is gone, usually beside a row where it is present. MG type 17 in
        // mode "S" ends in "CONDIA_TCE.CONTA " for 2020 and must not contain "CONTA " for 2021. A
        // misspelt valor would pass unnoticed, so copy it from the row that has it.
        case Espera::NaoContem:
            EXPECT_FALSE(t.contains(esperado)) << t.toStdString();
            break;
        // Pins the last columns without repeating the ones before them, such as ",VINCODIGO_TCE"
        // for PB type 4 in 2021 against ",FONCODIGO" in 2022.
        case Espera::Termina:
            EXPECT_TRUE(t.endsWith(esperado)) << t.toStdString();
            break;
        // Nada and Erro have already moved on to the next row and do not reach the switch.
        default:
            break;
        }
    }
}

// Widens the single table row for type 5 to the whole range, in mode "A" only.
TEST(CatalogosDosEstados, TypesOneToTenOfMgAreNeverDefined)
{
    // The years fall on both sides of changes the table shows for MG, such as type 29 between 2020
    // and 2021 and type 32 between 2022 and 2023, so a later list cannot quietly fill the gap.
    for (const char* ano : {"2020", "2021", "2023"}) {
        for (int tipo = 1; tipo <= 10; ++tipo)
            EXPECT_FALSE(campos("MG", ano, tipo, "A").isValid()) << ano << " " << tipo;
    }
}

// Compares answers with each other, not with a text. Two invalid variants are equal, so a type
// missing on both sides passes, while one missing on one side only fails. The source is left empty
// in these calls.
TEST(CatalogosDosEstados, AnswersThatTheCourtsGiveAlike)
{
    // Covers the three modes "A", "S" and "G"; agreement in the "TCES" and "TCEG" modes is not
    // checked here.
    for (const char* modo : {"A", "S", "G"}) {
        // Runs up to 84, the highest type among the MT rows of the table, and includes numbers for
        // which MT has no answer.
        for (int tipo = 0; tipo <= 84; ++tipo) {
            // MT answers every year but 2015 alike.
            EXPECT_EQ(campos("MT", "2014", tipo, modo), campos("MT", "2016", tipo, modo)) << tipo;
            // RO from 2017 to 2020 gives types 0 and 1 the same lists.
            EXPECT_EQ(campos("RO", "2018", 0, modo), campos("RO", "2018", 1, modo));
        }
        // Needs one comparison for each mode, as both types are fixed, so it stands outside the
        // loop over types.
        EXPECT_EQ(campos("SE", "2023", 5, modo), campos("SE", "2023", 6, modo)) << modo;
    }
}

} // namespace
} // namespace velta
