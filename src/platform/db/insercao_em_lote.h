#pragma once

#include "platform/core/value.h"
#include "platform/db/statement.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <QString>
#include <span>
#include <vector>

namespace velta {

namespace db {
class Transaction;
}

// Rows of one table inserted many to a statement: an EXECUTE BLOCK of one
// INSERT per row, its parameters declared TYPE OF COLUMN, prepared once and
// run for every block (the last one, not full, too), so that a server is
// asked once for a whole block instead of once for each row. Values go
// as parameters; the table and its columns are the program's own names,
// never taken from input, and are written into the statement as they are.
//
// adiciona() queues a row and inserts the block once it is full; conclui()
// inserts what is still queued, and must come before the transaction's
// commit. Destroyed with rows queued and no conclui(), the rows are not
// inserted and, unless an exception is on its way, the transaction is rolled
// back: its commit then fails instead of keeping only part of the rows. The
// destructor never throws.
//
// An error of the engine reaches the caller as the db::Error of the single
// INSERT of those columns (the engine names the line of the block); the
// rows of the refused block are not inserted, and the transaction is the
// caller's to roll back.
class InsercaoEmLote
{
public:
    // Prepares the single INSERT of those columns at once, to learn their
    // sizes; the block is prepared when the first one is inserted.
    InsercaoEmLote(db::Transaction& transacao, QString tabela, std::vector<QString> colunas);
    ~InsercaoEmLote();
    InsercaoEmLote(const InsercaoEmLote&) = delete;
    InsercaoEmLote& operator=(const InsercaoEmLote&) = delete;

    // One value per column, in the order of the columns.
    void adiciona(std::span<const Value> linha);
    void adiciona(std::initializer_list<Value> linha);
    void conclui();

    // Rows each full block holds: as many as keep the statement's text and
    // its parameters well inside the engine's limits on this connection.
    std::size_t linhasPorBloco() const { return m_porBloco; }
    // Rows inserted so far.
    std::int64_t inseridas() const { return m_inseridas; }

private:
    QString textoDoBloco(std::size_t linhas) const;
    std::size_t enfileiradas() const;
    void insere();

    db::Transaction& m_transacao;
    QString m_tabela;
    std::vector<QString> m_colunas;
    db::Statement m_unica;
    db::Statement m_bloco;
    std::size_t m_porBloco = 1;
    // The block's parameters: how many rows are given, then the rows queued.
    std::vector<Value> m_fila;
    std::int64_t m_inseridas = 0;
    int m_excecoes = 0;
};

} // namespace velta
