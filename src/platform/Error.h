#pragma once

#include <QString>
#include <stdexcept>

namespace zt {

// The program's errors: caught by each timer handler, menu command or action and reported
// through ShowNotification.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace zt
