#pragma once

#include "platform/core/value.h"
#include "platform/db/connection.h"
#include "platform/db/consulta.h"

#include <cstdint>
#include <exception>
#include <QString>
#include <thread>
#include <vector>

namespace velta {

// One SELECT read whole ahead of the step that needs it, on a thread and a
// connection of its own, as ConsultaCompleta reads it: what a later step of
// a run asks of the engine is read while an earlier one works.
class ConsultaAntecipada
{
public:
    // Attaches on the calling thread (the attachment's handlers are put
    // back there) and runs the query on a thread of its own. Throws
    // db::Error when the connection cannot be made.
    ConsultaAntecipada(const db::ConnectionParams& parametros, QString sql,
                       std::vector<Value> valores);
    // Waits for the query, when still running, and detaches.
    ~ConsultaAntecipada();
    ConsultaAntecipada(const ConsultaAntecipada&) = delete;
    ConsultaAntecipada& operator=(const ConsultaAntecipada&) = delete;

    // Whether this is the query asked for: the same text and values.
    bool mesma(const QString& sql, const std::vector<Value>& valores) const;
    // The rows, once read; the engine's error as it came.
    ResultadoConsulta resultado();

    // What it asked of its connection, once done: statements prepared,
    // and executed.
    std::int64_t preparados();
    std::int64_t executados();

private:
    void espera();

    db::Connection m_conexao;
    QString m_sql;
    std::vector<Value> m_valores;
    ResultadoConsulta m_resultado;
    std::exception_ptr m_erro;
    std::thread m_linha;
};

} // namespace velta
