#pragma once

#include <QString>
#include <stdexcept>

namespace refdata {

// An export that could not be written (the file could not be made or written, or the
// rows do not fit the format); its text is shown to the user as it stands.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

}  // namespace refdata
