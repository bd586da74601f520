/*
 * Runs one query on a private connection and thread, keeping its rows or exception in members that
 * the accessors read only after espera() has joined the thread, so no lock is needed.
 */
#include "platform/db/consulta_antecipada.h"

#include "platform/core/termination_signals.h"

#include <utility>

namespace velta {

ConsultaAntecipada::ConsultaAntecipada(const db::ConnectionParams& parametros, QString sql,
                                       std::vector<Value> valores)
    : m_conexao(parametros), m_sql(std::move(sql)), m_valores(std::move(valores))
{
    m_conexao.open();
    m_linha = std::thread([this] {
        TerminationSignals::blockOnThisThread();
        try {
            m_resultado = ConsultaCompleta(m_conexao, m_sql, m_valores);
        } catch (...) {
            // An exception leaving a thread's function would end the process, so it is kept for
            // resultado() to rethrow on the caller's thread.
            m_erro = std::current_exception();
        }
    });
}

ConsultaAntecipada::~ConsultaAntecipada()
{
    espera();
}

void ConsultaAntecipada::espera()
{
    if (m_linha.joinable())
        m_linha.join();
}

bool ConsultaAntecipada::mesma(const QString& sql, const std::vector<Value>& valores) const
{
    return sql == m_sql && valores == m_valores;
}

ResultadoConsulta ConsultaAntecipada::resultado()
{
    espera();
    if (m_erro)
        std::rethrow_exception(m_erro);
    // Moves the rows out, so they can be taken only once.
    return std::move(m_resultado);
}

std::int64_t ConsultaAntecipada::preparados()
{
    espera();
    return m_conexao.prepareCount();
}

std::int64_t ConsultaAntecipada::executados()
{
    espera();
    return m_conexao.executeCount();
}

} // namespace velta
