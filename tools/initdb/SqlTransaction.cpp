/*
 * Wraps the work in begin and commit, or rollback, on the given connection, rethrowing whatever
 * the work throws.
 */
#include "SqlTransaction.h"

#include <QSqlError>

#include "db/Error.h"

namespace initdb {

void runInTransaction(QSqlDatabase& database, const std::function<void()>& work) {
    if (!database.transaction())
        throw db::Error(QStringLiteral("无法开始事务：%1").arg(database.lastError().text()));
    try {
        work();
    } catch (...) {
        database.rollback();
        throw;
    }
    if (!database.commit()) {
        // Read before the rollback, which can replace the last error.
        const QString error = database.lastError().text();
        database.rollback();
        throw db::Error(QStringLiteral("提交失败：%1").arg(error));
    }
}

}  // namespace initdb
