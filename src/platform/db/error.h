#pragma once

#include <cstdint>
#include <QString>
#include <stdexcept>
#include <vector>

namespace velta::db {

// The one error of the database layer. Failures reported by Firebird carry
// the gds codes of the status vector, the SQLCODE and the engine's text;
// failures found on this side (a value that does not fit its parameter, a
// client library that does not load, text outside the code page) carry a
// Portuguese message and, where Firebird has one for the same fault, the
// same codes the engine would have given, so that one translator reads both.
class Error : public std::runtime_error
{
public:
    Error(QString message, std::vector<std::intptr_t> codes = {}, int sqlCode = 0,
          QString sqlState = {});

    // Every isc_arg_gds code of the status vector, outermost first.
    const std::vector<std::intptr_t>& codes() const { return m_codes; }
    // The first code (what the suite's error classes called the error code),
    // 0 when there is none.
    std::intptr_t errorCode() const { return m_codes.empty() ? 0 : m_codes.front(); }
    bool hasCode(std::intptr_t code) const;
    int sqlCode() const { return m_sqlCode; }
    QString sqlState() const { return m_sqlState; }
    // The engine's message: one line per status-vector entry joined by "\n",
    // for example "Dynamic SQL Error\nSQL error code = -204\nTable unknown\n
    // MYTABLE\nAt line 1, column 15".
    const QString& message() const { return m_message; }

    // Where the error happened (the statement text, a script line); kept out
    // of message() so that the translator sees the engine's text unchanged.
    const QString& context() const { return m_context; }
    void setContext(const QString& context);

private:
    QString m_message;
    std::vector<std::intptr_t> m_codes;
    int m_sqlCode;
    QString m_sqlState;
    QString m_context;
};

} // namespace velta::db
