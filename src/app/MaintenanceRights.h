#pragma once

#include <QString>

#include "db/Connection.h"

namespace app {

// Who may maintain the clinic's reference data, its report templates and other users'
// passwords: the users named in the system parameter "维护人员" (separated by "," or "，").
// An empty value, or no such row, leaves maintenance open to everyone. Changing one's own
// password is always open.
class MaintenanceRights {
public:
    MaintenanceRights() = delete;

    static bool allowed(const QString& userName, db::Connection& connection = db::Connection::shared());

    // For the logged-in user: true when allowed, otherwise says "您没有维护权限！" and
    // returns false.
    static bool check();
};

}  // namespace app
