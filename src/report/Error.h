#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// A failure of the report engine (a template that cannot be used, a file that cannot be
// written or read); its text is shown to the user as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace report
