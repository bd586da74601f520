/*
 * Runs a SELECT to its end and keeps columns and rows in memory, so the result can be read after
 * the cursor and the transaction are gone. Cells are found by position or by name, and a missing
 * one reads as NULL. TextoDoBlob and CompletaTextosLongos work as a pair around such a query: the
 * first writes the select list, the second merges the two columns it produced. TemIndice puts the
 * same query function to work on the system tables.
 */
#include "platform/db/consulta.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <span>

namespace velta {

namespace {
// valor returns a reference, so the NULL for a missing cell must outlive the call.
const Value kNulo;
}

int ResultadoConsulta::indice(QStringView coluna) const
{
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        const db::Column& c = colunas[i];
        // An alias replaces the name: a field VALOR selected as TOTAL is found as TOTAL, while
        // VALOR gives -1. Of two columns with the same name the first wins.
        const QString& nome = c.alias.isEmpty() ? c.name : c.alias;
        // Names of another length never match (letters are compared folded
        // one by one): most columns are passed over without comparing.
        if (nome.size() == coluna.size() && coluna.compare(nome, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const Value& ResultadoConsulta::valor(std::size_t linha, int coluna) const
{
    if (linha >= linhas.size() || coluna < 0 || coluna >= static_cast<int>(linhas[linha].size()))
        return kNulo;
    return linhas[linha][static_cast<std::size_t>(coluna)];
}

const Value& ResultadoConsulta::valor(std::size_t linha, QStringView coluna) const
{
    // An unknown name arrives as -1 and so reads as NULL.
    return valor(linha, indice(coluna));
}

ResultadoConsulta ConsultaCompleta(db::Connection& conexao, const QString& sql,
                                   const std::vector<Value>& parametros)
{
    // A connection opened here stays open for the caller.
    if (!conexao.isOpen())
        conexao.open();
    db::TransactionOptions opcoes;
    opcoes.readOnly = true;
    // Being a separate transaction, it does not see what another one on the same connection has
    // not yet committed.
    db::Transaction transacao(conexao, opcoes);
    db::ResultSet linhas = transacao.query(sql, std::span<const Value>(parametros));
    ResultadoConsulta resultado;
    resultado.colunas = linhas.columns();
    while (linhas.next())
        resultado.linhas.push_back(linhas.row());
    linhas.close();
    transacao.commit();
    return resultado;
}

QString TextoDoBlob(const QString& expressao, const QString& nome, int tamanho)
{
    // For N.OBS, OBS and 200, the OBS column carries the first 200 characters and OBS_LONGO is
    // NULL unless the text has 201 or more. The three values go into a single arg call, so a %2
    // inside the expression is not taken for a placeholder.
    const QString n = QString::number(tamanho);
    return QStringLiteral("CAST(SUBSTRING(%1 FROM 1 FOR %3) AS VARCHAR(%3)) AS %2,"
                          " CASE WHEN CHAR_LENGTH(%1) > %3 THEN %1 END AS %2_LONGO")
        .arg(expressao, nome, n);
}

void CompletaTextosLongos(ResultadoConsulta& resultado, QStringView nome)
{
    const int texto = resultado.indice(nome);
    const int longo = resultado.indice(nome.toString() + QStringLiteral("_LONGO"));
    if (texto < 0 || longo < 0)
        return;
    // NULL means the short column already holds the whole text; otherwise the full text replaces
    // the cut one. The extra column stays in the result.
    for (std::vector<Value>& linha : resultado.linhas)
        if (!linha[static_cast<std::size_t>(longo)].isNull())
            linha[static_cast<std::size_t>(texto)] = linha[static_cast<std::size_t>(longo)];
}

bool TemIndice(db::Connection& conexao, const QString& tabela, const QString& coluna)
{
    // Position 0 is the first column of an index, so one on (A, B) counts for A and not for B.
    // Names are compared as the catalogue stores them, in upper case unless they were created in
    // quotes.
    return !ConsultaCompleta(
                conexao,
                QStringLiteral("SELECT FIRST 1 1 FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON "
                               "S.RDB$INDEX_NAME = I.RDB$INDEX_NAME WHERE I.RDB$RELATION_NAME = ? "
                               "AND S.RDB$FIELD_NAME = ? AND S.RDB$FIELD_POSITION = 0 AND "
                               "COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0"),
                {Value(tabela), Value(coluna)})
                .vazio();
}

} // namespace velta
