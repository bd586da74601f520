#pragma once

#include "data/client_dataset.h"
#include "platform/dataset/sql_provider.h"

#include <functional>
#include <QString>

namespace velta {

namespace db {
class Connection;
class Transaction;
} // namespace db

// The provider of a dataset of the shared data module: before it reads or
// applies it has the module connect its connection, so that every connect
// runs the module's preparation (the suite ini read again, the database
// probed).
class ProvedorConectado : public SqlProvider
{
public:
    ProvedorConectado(db::Connection& conexao, std::function<void()> conecta);

    FetchResult fetch(const QString& commandText, const Params& params) override;
    ApplyResult apply(const Delta& delta, int maxErrors) override;

private:
    std::function<void()> m_conecta;
};

// A dataset of the shared data module with the provider of its own: the
// suite's chain of SQL dataset, provider and client dataset (the module's
// interposer) in one object.
// Scratch datasets take their command text from their users; ExecSQL runs
// that text as a statement instead of reading it.
class ConjuntoDm : public TClientDataSet
{
public:
    ConjuntoDm(const QString& nome, db::Connection& conexao, std::function<void()> conecta,
               const QString& sql = {});
    ConjuntoDm(const ConjuntoDm&) = delete;
    ConjuntoDm& operator=(const ConjuntoDm&) = delete;

    ProvedorConectado& provedor() { return m_provedor; }

    // Runs the command text with the dataset's parameters in the given
    // transaction, or in one of its own that is committed at once; the
    // number of rows it touched.
    std::int64_t ExecSQL(db::Transaction* transacao = nullptr);

private:
    db::Connection& m_conexao;
    std::function<void()> m_conecta;
    ProvedorConectado m_provedor;
};

} // namespace velta
