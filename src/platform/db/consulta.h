#pragma once

#include "platform/core/value.h"
#include "platform/db/column.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace velta {

namespace db {
class Connection;
}

// Every row of one SELECT, fetched at once, with its columns.
class ResultadoConsulta
{
public:
    std::vector<db::Column> colunas;
    std::vector<std::vector<Value>> linhas;

    bool vazio() const { return linhas.empty(); }
    // Index of the column by alias or name, ignoring letter case; -1 when
    // absent.
    int indice(QStringView coluna) const;
    // A cell; NULL when the row or the column does not exist, as the suite's
    // field of an empty dataset reads.
    const Value& valor(std::size_t linha, int coluna) const;
    const Value& valor(std::size_t linha, QStringView coluna) const;
};

// Every row of one SELECT with positional parameters ('?') on the
// connection, opened when it is closed, read in a read-only transaction of
// its own; database errors reach the caller unchanged.
ResultadoConsulta ConsultaCompleta(db::Connection& conexao, const QString& sql,
                                   const std::vector<Value>& parametros);

// A text blob column read as text. Through a server every blob of a result
// costs round trips of its own, on every row; as a VARCHAR of its first
// `tamanho` characters it comes with the row. The blob itself is read only
// where the text is longer, as the column `nome`_LONGO, and
// CompletaTextosLongos puts it in place. `expressao` must name the blob of
// the query's FROM once per row: it is read twice.
QString TextoDoBlob(const QString& expressao, const QString& nome, int tamanho);
void CompletaTextosLongos(ResultadoConsulta& resultado, QStringView nome);

// Whether an active index of `tabela` begins with `coluna`: a range of that
// column is then found without reading the whole table.
bool TemIndice(db::Connection& conexao, const QString& tabela, const QString& coluna);

} // namespace velta
