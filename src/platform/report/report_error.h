#pragma once

#include <QString>
#include <stdexcept>

namespace velta::report {

// A report that cannot be described, loaded or rendered. The message is in
// Portuguese and ready for the user.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace velta::report
