#pragma once

#include <QString>
#include <optional>

#include "db/Connection.h"

namespace app {

// The clinic's system parameters (MZ_System: Type names the parameter, Parameter holds its
// value), maintained in 系统设置. They are read at the moment of use, so a change made on
// one workstation counts at the next action on every other.
class SystemParameter {
public:
    SystemParameter() = delete;

    // The trimmed value of the parameter, or nothing when the table has no row for it.
    static std::optional<QString> value(const QString& type,
                                        db::Connection& connection = db::Connection::shared());
};

}  // namespace app
