#pragma once

#include <QString>

namespace app {

// Who is logged in, as the login window's two boxes record it; empty texts when no login
// window exists (a window opened on its own, for a picture or a test).
QString loggedInDepartment();
QString loggedInUserName();

}  // namespace app
