#include "app/AuditLog.h"

#include <QHostInfo>
#include <QStringList>
#include <QVariantList>

#include "app/LoggedInUser.h"
#include "db/DataSet.h"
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
    const auto rows = db::openQuery(
        QStringLiteral("SELECT CZSJ FROM MZ_CZRZ WHERE UserName=") + db::quote(fitted(userName)) +
            QStringLiteral(" AND CZLX=") + db::quote(kFailedLogin) +
            QStringLiteral(" AND Format(CZSJ,'yyyy-mm-dd hh:mm:ss') >=") + db::quote(since.toString(kTimeFormat)) +
            QStringLiteral(" ORDER BY CZSJ"),
        connection);
    QList<QDateTime> times;
    for (rows->first(); !rows->eof(); rows->next()) times.append(rows->fieldByName(QStringLiteral("CZSJ")).asDateTime());
    return times;
}

}  // namespace app
