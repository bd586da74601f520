#pragma once

#include <memory>

namespace velta {

namespace db {
class Connection;
}

// The accounting-entries data module: one instance for the whole program,
// shared by the generators of every layout year, through which the
// entries writer reads the current-account types of the journal and the
// item writers run their queries. The first generator data module created
// makes sure it exists; nothing frees it before the program ends.
class TdmLContabil
{
public:
    explicit TdmLContabil(db::Connection& conexao);

    db::Connection& Conexao() const { return *m_conexao; }

    // The program's instance, nullptr until the first generator creates it.
    static TdmLContabil* dmLContabil();
    // Creates the instance on the connection unless one exists.
    static TdmLContabil& Garante(db::Connection& conexao);
    static void Libera();

private:
    db::Connection* m_conexao;
};

} // namespace velta
