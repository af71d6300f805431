#include "app/AuditLog.h"

#include <QHostInfo>
#include <QStringList>
#include <QVariantList>

#include "app/LoggedInUser.h"
#include "db/DataSet.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Quote.h"

namespace app {

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// SQLite keeps date-times as their text; the servers take a date-time value.
QVariant timeValue(const QDateTime& time, db::Connection& connection) {
    if (connection.backend() == db::Backend::SQLite) return time.toString(kTimeFormat);
    return time;
}

// The short columns hold 100 characters; a longer text (a name typed into the login) is cut.
QString fitted(const QString& text) {
    return text.left(100);
}

QString rowText(const db::DataSet& set, const QVariantList& values) {
    QStringList parts;
    // A NULL is left out: the key of a row not yet stored, a column never filled.
    for (int i = 0; i < set.fieldCount() && i < values.size(); ++i)
        if (!values.at(i).isNull()) parts << set.column(i).name + u'=' + values.at(i).toString();
    return parts.join(u' ');
}

QString orLoggedIn(const QString& given, QString (*loggedIn)()) {
    return fitted(given.isEmpty() ? loggedIn() : given);
}

}  // namespace

const QString AuditLog::kFailedLogin = QStringLiteral("登录失败");
const QString AuditLog::kUpgradeNeeded =
    QStringLiteral("数据库缺少操作日志表 MZ_CZRZ，它是由较早的版本建立的。\r"
                   "请先用“mzcf-initdb --upgrade”升级数据库，再登录。");

void AuditLog::write(const Entry& entry, db::Connection& connection) {
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    db::execute(QStringLiteral("INSERT INTO MZ_CZRZ (CZSJ, GZZ, MedOffice, UserName, CZLX, BM, ZJ, JZ, XZ) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {timeValue(now, connection), QHostInfo::localHostName(),
                 orLoggedIn(entry.department, &loggedInDepartment), orLoggedIn(entry.userName, &loggedInUserName),
                 fitted(entry.action), fitted(entry.table), fitted(entry.key), entry.oldValues, entry.newValues},
                connection);
}

void AuditLog::writeBatch(const QString& action, const db::DataSet& set, const QString& table,
                          const std::vector<const db::Row*>& rows, db::Connection& connection) {
    QStringList before;
    QStringList after;
    int added = 0, changed = 0, removed = 0;
    for (const db::Row* row : rows) {
        if (row->status != db::Row::Inserted) before << rowText(set, row->original);
        if (row->status != db::Row::Deleted) after << rowText(set, row->values);
        (row->status == db::Row::Inserted ? added : row->status == db::Row::Deleted ? removed : changed)++;
    }
    write({action, table, QStringLiteral("新增%1 修改%2 删除%3").arg(added).arg(changed).arg(removed),
           before.join(u'\n'), after.join(u'\n'), {}, {}},
          connection);
}

QList<QDateTime> AuditLog::failedLoginTimes(const QString& userName, const QDateTime& since,
                                            db::Connection& connection) {
    std::unique_ptr<db::DataSet> rows;
    try {
        rows = db::openQuery(
            QStringLiteral("SELECT CZSJ FROM MZ_CZRZ WHERE UserName=") + db::quote(fitted(userName)) +
                QStringLiteral(" AND CZLX=") + db::quote(kFailedLogin) +
                QStringLiteral(" AND Format(CZSJ,'yyyy-mm-dd hh:mm:ss') >=") + db::quote(since.toString(kTimeFormat)) +
                QStringLiteral(" ORDER BY CZSJ"),
            connection);
    } catch (const db::Error&) {
        requireTable(connection);
        throw;
    }
    QList<QDateTime> times;
    for (rows->first(); !rows->eof(); rows->next()) times.append(rows->fieldByName(QStringLiteral("CZSJ")).asDateTime());
    return times;
}

// Called after a read of the trail failed: when the database answers but has no MZ_CZRZ, it
// was made by an earlier version and the message says how to bring it up to date; any other
// failure (a dropped connection) keeps its own message.
void AuditLog::requireTable(db::Connection& connection) {
    try {
        db::openQuery(QStringLiteral("SELECT COUNT(*) FROM MZ_User WHERE 1=2"), connection);
    } catch (const db::Error&) {
        return;
    }
    try {
        db::openQuery(QStringLiteral("SELECT COUNT(*) FROM MZ_CZRZ WHERE 1=2"), connection);
    } catch (const db::Error&) {
        throw db::Error(kUpgradeNeeded);
    }
}

}  // namespace app
