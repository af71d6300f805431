#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// The base of every failure a user is shown: its message is Chinese text meant to be shown
// as it stands. The layers derive their own types (db::Error, platform::Error,
// report::Error, exporting::Error) so that a caller can catch what it can handle, while the
// application's error display catches this one.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace platform
