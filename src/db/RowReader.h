#pragma once

#include <QSqlQuery>
#include <vector>

#include "db/Backend.h"
#include "db/Column.h"

namespace db {

struct SelectInfo;

// Reads the column descriptions and values of a result into a data set's form.
class RowReader {
public:
    // Column names as the SELECT writes them (PostgreSQL folds unquoted names to lower case,
    // so the parsed SELECT, or the schema's spelling, gives them back), the base column of
    // each, and its kind from the declared type (SQLite) or the driver's type (servers).
    static std::vector<Column> columns(QSqlQuery& query, const SelectInfo& info, Backend backend);
    // A value read from the database, brought to its column's kind (SQLite keeps
    // date-times as text). A value that does not convert is kept as it was read.
    static QVariant value(const QVariant& raw, const Column& column);
};

}  // namespace db
