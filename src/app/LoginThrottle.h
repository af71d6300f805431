#pragma once

#include <QDateTime>
#include <QString>

#include "db/Connection.h"

namespace app {

// Guessing passwords is slowed down per user name, whichever workstation tries: after
// kFailures refused logins of one name within kWindowMinutes, that name is refused for
// kWindowMinutes after the last of them. The refusals are read from the audit trail.
class LoginThrottle {
public:
    LoginThrottle() = delete;

    static constexpr int kFailures = 5;
    static constexpr int kWindowMinutes = 10;

    static bool locked(const QString& userName, const QDateTime& now = QDateTime::currentDateTime(),
                       db::Connection& connection = db::Connection::shared());

    // Records a refused login (the department and name as typed) in the audit trail.
    static void recordFailure(const QString& department, const QString& userName,
                              db::Connection& connection = db::Connection::shared());
};

}  // namespace app
