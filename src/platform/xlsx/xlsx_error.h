#pragma once

#include <QString>
#include <stdexcept>

namespace velta::xlsx {

// A workbook that cannot be written, read or filled. The message is in
// Portuguese and ready for the user.
class XlsxError : public std::runtime_error
{
public:
    explicit XlsxError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace velta::xlsx
