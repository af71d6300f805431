#pragma once

#include <QString>
#include <memory>

#include "db/Connection.h"
#include "db/DataSet.h"

namespace db {

// Opens the rows of a SELECT read-only (written in the windows' SQL; the connection's
// dialect turns it into the backend's form). Throws db::Error.
std::unique_ptr<DataSet> openQuery(const QString& sql, Connection& connection = Connection::shared());

// Runs an UPDATE, DELETE or INSERT text and returns the number of rows it touched.
int execute(const QString& sql, Connection& connection = Connection::shared());
// The same with values bound to its "?" marks, for values too long to write into the text.
int execute(const QString& sql, const QVariantList& params, Connection& connection = Connection::shared());

}  // namespace db
