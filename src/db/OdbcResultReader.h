#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "db/Row.h"
#include "db/ValueKind.h"

namespace db {

// Reads a whole result through the ODBC driver manager itself, a block of rows per call
// with bound column buffers, instead of Qt's value-by-value fetching: a 20,000-row
// catalogue comes from the server several times faster. Used for results whose columns
// all have a bounded size; anything else goes through Qt's driver.
class OdbcResultReader {
public:
    struct Column {
        QString name;
        ValueKind kind;
    };
    struct Result {
        std::vector<Column> columns;
        std::vector<QVariantList> rows;
    };

    // Empty when the result cannot be read this way (a long text column, no handle);
    // throws db::Error with the driver's message when the statement fails.
    static std::optional<Result> read(const QSqlDatabase& db, const QString& sql);
};

}  // namespace db
