/*
 * Decides maintenance rights from the comma-separated names in a system parameter that is read
 * again on each call; check applies the rule to the logged-in user and tells them when they are
 * refused.
 */
#include "app/MaintenanceRights.h"

#include <QRegularExpression>
#include <QStringList>

#include "app/LoggedInUser.h"
#include "app/SystemParameter.h"
#include "ui/Messages.h"

namespace app {

bool MaintenanceRights::allowed(const QString& userName, db::Connection& connection) {
    const QString listed = SystemParameter::value(QStringLiteral("维护人员"), connection).value_or(QString());
    // Both the ASCII and the full-width comma separate names; blank pieces from doubled or
    // trailing commas are dropped.
    static const QRegularExpression separators(QStringLiteral("[,，]"));
    QStringList names;
    for (const QString& name : listed.split(separators))
        if (!name.trimmed().isEmpty()) names.append(name.trimmed());
    // An empty list leaves maintenance open to everyone. "A, B" yields two names, and a user name
    // "B " matches after trimming.
    return names.isEmpty() || names.contains(userName.trimmed());
}

bool MaintenanceRights::check() {
    if (allowed(loggedInUserName())) return true;
    ui::showInfo(QStringLiteral("您没有维护权限！"));
    return false;
}

}  // namespace app
