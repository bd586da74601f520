/*
 * Finds budget units that more than one entity uses, warns about them and prints up to two
 * listings. A first query gives the pairs of unit and entity sorted by unit, so a repeated unit
 * shows up in neighbouring rows; the codes collected there then pick the rows of two wider
 * queries. The check only reports through its result, and whether the run stops is left to the
 * caller.
 */
#include "sagres/dm_gera_arquivo_xml.h"
#include "sagres/relatorios_gerador.h"

#include <QSet>

namespace velta {

namespace {

// The budget units in use, one row per unit and entity that uses it.
const QString kUnidadesEmUso = QStringLiteral(
    "SELECT DISTINCT X.CODLO, X.NOME, X.EMPRESA FROM ("
    " SELECT U.CODLO AS CODLO, CAST(SUBSTRING(COALESCE(U.NOME, '') FROM 1 FOR 60) AS VARCHAR(60))"
    "  AS NOME, CAST(COALESCE(D.EMPRESA, 0) AS INTEGER) AS EMPRESA"
    " FROM DESDIS D JOIN TABUNIDADE U ON U.CODLO = D.CODLO"
    " JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA"
    " WHERE D.EXTRA = 'N' AND U.CODLO IS NOT NULL AND U.CODLO <> ''"
    " UNION"
    " SELECT P.CODLO_ANT, CAST(SUBSTRING(COALESCE(U.NOME, '') FROM 1 FOR 60) AS VARCHAR(60)),"
    "  CAST(COALESCE(D.EMPRESA, 0) AS INTEGER)"
    " FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA"
    " JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA"
    " JOIN TABUNIDADE U ON U.CODLO = P.CODLO_ANT"
    " WHERE P.CODLO_ANT IS NOT NULL AND P.CODLO_ANT <> ''"
    " UNION"
    " SELECT P.CODLO_ANT, CAST(SUBSTRING(COALESCE(U.NOME, '') FROM 1 FOR 60) AS VARCHAR(60)),"
    "  CAST(COALESCE(D.EMPRESA, 0) AS INTEGER)"
    " FROM CALCULA_APAGAR(?) R JOIN DESDIS D ON D.FICHA = R.FICHA"
    " JOIN DESPES P ON P.PKEMP = R.PKEMP"
    " LEFT JOIN TABUNIDADE U ON U.CODLO = P.CODLO_ANT"
    " WHERE D.BALCO LIKE '3211%' AND R.VADEM > 0"
    " AND P.CODLO_ANT IS NOT NULL AND P.CODLO_ANT <> ''"
    ") X ORDER BY X.CODLO");

// The CPF of the political agent who manages the unit.
const QString kCpfGestor =
    QStringLiteral("COALESCE((SELECT FIRST 1 CAST(SUBSTRING(A.CPF FROM 1 FOR 15) AS VARCHAR(15))"
                   " FROM MORPA_GESTOR G JOIN MORPA_AGENTEPOLITICO A ON A.CODIGO = G.CODIGO_AG"
                   " WHERE G.UNIDADE = U.CODAUDESP), '')");

// The entity that first used a unit in a budget ficha.
const QString kPrimeiraEntidade = QStringLiteral(
    "(SELECT FIRST 1 D2.EMPRESA FROM DESDIS D2 WHERE D2.CODLO = P.CODLO_ANT ORDER BY D2.FICHA)");

// Three sources are joined: budget fichas with '0' as their commitment, commitments, and those
// still to be paid. The last two keep only commitments whose entity differs from the first one to
// use the unit: if the unit's lowest ficha belongs to entity 1, a commitment of entity 2 is listed
// and one of entity 1 is not. Where no ficha uses the unit, the comparison is with null and the
// row drops out. Two dates are bound, first the one shown for fichas, then the argument of
// CALCULA_APAGAR.
QString unidadesERelacionados()
{
    return QStringLiteral(
               "SELECT X.* FROM ("
               " SELECT D.CODLO AS CODLO, U.CODAUDESP AS UNIDADE, CAST('0' AS VARCHAR(12)) AS "
               "EMPENHO, CAST(? AS DATE) AS DATA, D.EMPRESA AS ENTIDADE, E.NOME AS "
               "NOME_ENTIDADE, ") +
           kCpfGestor +
           QStringLiteral(
               " AS CPF FROM DESDIS D JOIN TABUNIDADE U ON U.CODLO = D.CODLO"
               " LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA WHERE D.EXTRA = 'N'"
               " UNION"
               " SELECT P.CODLO_ANT, U.CODAUDESP, P.NEMPG, P.DATAE, D.EMPRESA, E.NOME, ") +
           kCpfGestor +
           QStringLiteral(" FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA"
                          " JOIN TABUNIDADE U ON U.CODLO = P.CODLO_ANT"
                          " LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA"
                          " WHERE D.EMPRESA <> ") +
           kPrimeiraEntidade +
           QStringLiteral(
               " UNION"
               " SELECT P.CODLO_ANT, U.CODAUDESP, P.NEMPG, P.DATAE, D.EMPRESA, E.NOME, ") +
           kCpfGestor +
           QStringLiteral(" FROM CALCULA_APAGAR(?) R JOIN DESDIS D ON D.FICHA = R.FICHA"
                          " JOIN DESPES P ON P.PKEMP = R.PKEMP"
                          " JOIN TABUNIDADE U ON U.CODLO = P.CODLO_ANT"
                          " LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA"
                          " WHERE D.BALCO LIKE '3211%' AND R.VADEM > 0 AND D.EMPRESA <> ") +
           kPrimeiraEntidade + QStringLiteral(") X ORDER BY X.CODLO, X.EMPENHO");
}

const QString kFichasDasUnidades =
    QStringLiteral("SELECT DISTINCT U.CODAUDESP AS SAGRE, D.CODLO, E.EMPRESA, D.FICHA,"
                   " CAST(SUBSTRING(COALESCE(U.NOME, '') FROM 1 FOR 60) AS VARCHAR(60)) AS ENTIDADE"
                   " FROM DESDIS D JOIN TABUNIDADE U ON U.CODLO = D.CODLO"
                   " JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA"
                   " WHERE D.EXTRA = 'N' ORDER BY 2, 3, 4");

// The rows of a listing whose unit is one of the duplicates; the codes are
// compared here rather than spliced into a filter, so a unit code with a
// quote in it cannot break the filter.
ResultadoConsulta soDasUnidades(const ResultadoConsulta& linhas, const QSet<QString>& codigos)
{
    ResultadoConsulta filtradas;
    // The column names go along, so the reduced result can still be read by name.
    filtradas.colunas = linhas.colunas;
    // Both listings passed in must have a CODLO column, since the position is used without a
    // further test. The set must hold its codes in upper case, because each row's code is
    // converted before the lookup.
    const int coluna = linhas.indice(u"CODLO");
    for (const auto& linha : linhas.linhas)
        if (codigos.contains(linha.at(static_cast<std::size_t>(coluna)).toString().toUpper()))
            filtradas.linhas.push_back(linha);
    return filtradas;
}

} // namespace

bool TdmGeraArquivoXML::VerificaUnidadesDuplicadas()
{
    const QDate inicioDoAno(MEXER.toInt(), 1, 1);
    const ResultadoConsulta unidades = Consulta(kUnidadesEmUso, {inicioDoAno});
    QSet<QString> duplicadas;
    QString anterior;
    for (std::size_t i = 0; i < unidades.linhas.size(); ++i) {
        const QString codigo = unidades.valor(i, u"CODLO").toString();
        // This relies on the query's ORDER BY CODLO. The rows 0101 of entity 1, 0101 of entity 2
        // and 0102 of entity 1 leave only 0101 in the set; a third row of 0101 would change
        // nothing.
        if (i > 0 && codigo == anterior)
            duplicadas.insert(codigo.toUpper());
        anterior = codigo;
    }
    if (duplicadas.isEmpty())
        return false;

    const ResultadoConsulta relacao =
        soDasUnidades(Consulta(unidadesERelacionados(), {inicioDoAno, inicioDoAno}), duplicadas);
    // Duplicates can exist without related rows: the first query keeps an unpaid commitment whose
    // unit is missing from TABUNIDADE, while this listing joins that table and loses it. The
    // result is then false and no message appears.
    if (relacao.vazio())
        return false;
    Informa(QStringLiteral(
        "Existem Unidade Orçamentárias Duplicadas,\rVerifique os Restos à Pagar que possam estar "
        "Em Entidade Diferentes com a Mesma Undiade Orçamentária,\rVerifique Também se não "
        "Existema Mais de Um Agente Político Cadastra para a Mesma Unidade Orçamentária,\r"
        "Verifique se a mesma unidade orçamentária não consta em mais de uma entidade!"));
    const DadosCliente cliente = Cliente();
    ImprimeRelatorio(*RelUNIDADE(relacao, cliente, MEXER));
    // This listing covers budget fichas alone, so it may be empty when a unit is repeated only
    // through commitments. It is then skipped, and the check still returns true.
    const ResultadoConsulta fichas = soDasUnidades(Consulta(kFichasDasUnidades), duplicadas);
    if (!fichas.vazio())
        ImprimeRelatorio(*RelFICHA(fichas, cliente, MEXER, m_perfil.fichaAntesDaEntidade));
    return true;
}

} // namespace velta
