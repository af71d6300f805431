#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

#include "db/Connection.h"
#include "db/DataSet.h"

namespace app {

// The audit trail MZ_CZRZ: one row per recorded action, with the time, the workstation, the
// department and user, what was done to which row of which table, and the values before and
// after as text. A change writes its row inside its own db::Transaction, so the row and the
// change are stored together or not at all. Passwords are never written here.
class AuditLog {
public:
    AuditLog() = delete;

    struct Entry {
        QString action;      // what was done: "保存处方", "设置密码", "登录失败", ...
        QString table;       // the table changed (empty when none)
        QString key;         // the row or rows changed: a prescription number, a user, ...
        QString oldValues;   // the values before, as text
        QString newValues;   // the values after, as text
        QString userName;    // empty: the logged-in user
        QString department;  // empty: the logged-in department
    };

    static const QString kFailedLogin;  // the action of a refused login
    static const QString kUpgradeNeeded;  // the message when the database has no audit trail

    static void write(const Entry& entry, db::Connection& connection = db::Connection::shared());

    // One row for a batch of reference data written through `set` (its setBeforeBatchCommit
    // hook): the rows removed and changed as they were read, the rows added and changed as
    // written, one "column=value" line per row.
    static void writeBatch(const QString& action, const db::DataSet& set, const QString& table,
                           const std::vector<const db::Row*>& rows,
                           db::Connection& connection = db::Connection::shared());

    // The times of the refused logins of `userName` recorded at `since` or later, from any
    // workstation, oldest first.
    static QList<QDateTime> failedLoginTimes(const QString& userName, const QDateTime& since,
                                             db::Connection& connection = db::Connection::shared());

private:
    static void requireTable(db::Connection& connection);
};

}  // namespace app
