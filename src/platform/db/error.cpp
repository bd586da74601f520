/*
 * Builds the text of what() from the engine's message and an optional context, while message()
 * stays free of context.
 */
#include "platform/db/error.h"

#include <algorithm>

namespace velta::db {

namespace {

std::string whatOf(const QString& message, const QString& context)
{
    return (context.isEmpty() ? message
                              : message + QStringLiteral("\n[") + context + QLatin1Char(']'))
        .toStdString();
}

} // namespace

Error::Error(QString message, std::vector<std::intptr_t> codes, int sqlCode, QString sqlState)
    : std::runtime_error(whatOf(message, {})), m_message(std::move(message)),
      m_codes(std::move(codes)), m_sqlCode(sqlCode), m_sqlState(std::move(sqlState))
{
}

bool Error::hasCode(std::intptr_t code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

void Error::setContext(const QString& context)
{
    m_context = context;
    // The text behind what() cannot be edited, so the base is replaced; building from m_message
    // makes a second call replace the context: "A" with "B" reads "A\n[B]".
    static_cast<std::runtime_error&>(*this) = std::runtime_error(whatOf(m_message, m_context));
}

} // namespace velta::db
