/*
 * Implements the per-name login lock on top of the audit trail: recordFailure writes a
 * failed-login entry and locked reads those entries back. Nothing is kept in the process, so
 * refusals made on any workstation writing to the same audit trail count.
 */
#include "app/LoginThrottle.h"

#include <QList>

#include "app/AuditLog.h"

namespace app {

// Locked while kFailures refusals lie within one window whose last refusal is less than a
// window ago.
bool LoginThrottle::locked(const QString& userName, const QDateTime& now, db::Connection& connection) {
    // Two windows back is enough: a lock needs its last refusal under one window ago and its first
    // at most one window before that.
    QList<QDateTime> failures =
        AuditLog::failedLoginTimes(userName, now.addSecs(-2 * 60 * kWindowMinutes), connection);
    // Entries dated after now, such as those from a workstation whose clock runs ahead, are left
    // out.
    failures.removeIf([&now](const QDateTime& time) { return time > now; });
    // Checks each run of kFailures consecutive entries. With five refusals at 10:00, 10:02, 10:04,
    // 10:06 and 10:09 and now 10:15, the run spans 9 minutes and its end is 6 minutes ago, so the
    // name stays locked until 10:19.
    for (qsizetype last = kFailures - 1; last < failures.size(); ++last) {
        const QDateTime& end = failures[last];
        if (failures[last - (kFailures - 1)].secsTo(end) <= 60 * kWindowMinutes &&
            end.secsTo(now) < 60 * kWindowMinutes)
            return true;
    }
    return false;
}

// The name as typed fills both the key and the user fields, so refusals are recorded even for a
// name that has no user row.
void LoginThrottle::recordFailure(const QString& department, const QString& userName, db::Connection& connection) {
    AuditLog::Entry entry;
    entry.action = AuditLog::kFailedLogin;
    entry.table = QStringLiteral("MZ_User");
    entry.key = userName;
    entry.userName = userName;
    entry.department = department;
    AuditLog::write(entry, connection);
}

}  // namespace app
