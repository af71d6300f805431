/*
 * Builds and opens a read-only DataSet for a SELECT, or runs a write statement through the
 * connection's dialect translation and returns the affected row count.
 */
#include "db/Query.h"

namespace db {

std::unique_ptr<DataSet> openQuery(const QString& sql, Connection& connection) {
    auto set = std::make_unique<DataSet>(connection);
    set->setSql(sql);
    set->open();
    return set;
}

int execute(const QString& sql, Connection& connection) { return execute(sql, {}, connection); }

int execute(const QString& sql, const QVariantList& params, Connection& connection) {
    QSqlQuery query = connection.run(connection.dialect().translate(sql), params, Connection::Access::Write);
    const int affected = query.numRowsAffected();
    // The count is read before finish, which releases the query's result.
    query.finish();
    return affected;
}

}  // namespace db
