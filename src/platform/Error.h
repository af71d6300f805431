#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// A failure of the platform layer (profile files, data-source registry). The message is
// meant to be shown as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace platform
