#pragma once

#include "platform/core/value.h"
#include "platform/db/statement.h"

#include <array>
#include <memory>
#include <QString>
#include <span>

namespace velta {

namespace db {
class Connection;
class Transaction;
struct ConnectionCore;
} // namespace db

struct TipoContaCorrente;

// One query chain of the accounting-entries data module: a statement on
// the accounting connection whose command text the writer sets before each
// opening, read front to back through its cursor. A text that did not
// change is not prepared again.
class CadeiaLContabil
{
public:
    explicit CadeiaLContabil(QString nome) : m_nome(std::move(nome)) {}

    const QString& nome() const { return m_nome; }
    const QString& CommandText() const { return m_texto; }

    // Closes the cursor of the previous text and opens the new one.
    db::ResultSet& abre(db::Connection& conexao, db::Transaction& transacao, const QString& texto,
                        std::span<const Value> parametros);
    db::ResultSet& cursor() { return m_cursor; }
    void fecha();

private:
    QString m_nome;
    QString m_texto;
    std::shared_ptr<db::ConnectionCore> m_conexao;
    db::Statement m_instrucao;
    db::ResultSet m_cursor;
};

// The accounting-entries data module: one instance for the whole program,
// shared by the generators of every layout year, holding the chain through
// which the entries writer reads the month's journal (the type codes of
// each entry, or in the batched reading the whole month's postings) and one
// chain per item writer for the reading entry by entry. The first generator
// data module created makes sure it exists; nothing frees it before the
// program ends.
//
// The chains close their cursors when a file is done: an open cursor would
// keep the reading transaction, and with it old record versions, alive
// between runs.
class TdmLContabil
{
public:
    explicit TdmLContabil(db::Connection& conexao);

    db::Connection& Conexao() const { return *m_conexao; }

    // The program's instance, nullptr until the first generator creates it.
    static TdmLContabil* dmLContabil();
    // Creates the instance unless one exists; either way it reads through
    // that connection from now on.
    static TdmLContabil& Garante(db::Connection& conexao);
    static void Libera();

    CadeiaLContabil cdsLANC_I{QStringLiteral("cdsLANC_I")};
    // The chain of the writer of a kind: types "(0)" and "(21)" share the
    // generic account's.
    CadeiaLContabil& Cadeia(const TipoContaCorrente& tipo);
    void FechaTodas();

private:
    db::Connection* m_conexao;
    std::array<CadeiaLContabil, 21> m_cadeias;
};

} // namespace velta
