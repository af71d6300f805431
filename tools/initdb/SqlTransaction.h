#pragma once

#include <QSqlDatabase>
#include <functional>

namespace initdb {

// Runs the work in one transaction of the tool's connection: committed when it returns,
// rolled back when it throws (the exception goes on) or when the commit fails (a db::Error).
void runInTransaction(QSqlDatabase& database, const std::function<void()>& work);

}  // namespace initdb
