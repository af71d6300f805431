#pragma once

#include <QSqlQuery>
#include <memory>
#include <vector>

#include "db/Column.h"
#include "db/Row.h"

namespace db {

class Connection;
struct SelectInfo;

// Runs a SELECT and reads its whole result into a data set's columns and rows.
//
// Column names come as the SELECT writes them (PostgreSQL folds unquoted names to lower
// case, so the parsed SELECT, or the schema's spelling, gives them back), with the base
// column of each and its kind from the declared type (SQLite) or the driver's type.
// SQLite results are read through the library itself rather than Qt's row cache: the
// catalogue opens several times faster that way.
class RowReader {
public:
    struct Result {
        std::vector<Column> columns;
        std::vector<std::unique_ptr<Row>> rows;
    };

    // Throws db::Error. firstRowId numbers the rows read.
    static Result read(Connection& connection, const QString& sql, const SelectInfo& info, quint64 firstRowId);

    // A value read from the database, brought to its column's kind. A value that does
    // not convert is kept as it was read.
    static QVariant value(const QVariant& raw, const Column& column);

private:
    struct DriverColumn {
        QString name;
        ValueKind kind;
    };
    static std::vector<Column> describe(const std::vector<DriverColumn>& driver, const SelectInfo& info);
    static Result readSqlite(Connection& connection, const QString& sql, const SelectInfo& info, quint64 firstRowId);
    static Result readQuery(Connection& connection, const QString& sql, const SelectInfo& info, quint64 firstRowId);
};

}  // namespace db
