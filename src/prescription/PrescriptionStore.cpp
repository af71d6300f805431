#include "prescription/PrescriptionStore.h"

#include <QSqlQuery>
#include <vector>

#include "app/AuditLog.h"
#include "db/Column.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Error.h"
#include "db/Quote.h"
#include "db/Row.h"
#include "db/TableWriter.h"
#include "db/Transaction.h"
#include "db/Values.h"

namespace prescription {

namespace {

// How many numbers one look-up for a free number covers.
constexpr int kNumberBlock = 100;

// The columns the window writes (lower case). Others, such as the print marks FZBZ, keep
// what is stored: the window may hold an older copy of them.
const QSet<QString> kHeaderColumns = {u"mzcfh"_qs,       u"mzname"_qs,   u"mzsex"_qs,      u"mzageone"_qs,
                                      u"mzagetwo"_qs,    u"mzweight"_qs, u"mzaddress"_qs,  u"mztel"_qs,
                                      u"mzdiagnosis"_qs, u"mzoffice"_qs, u"maindoctor"_qs, u"operator"_qs,
                                      u"createdate"_qs};
const QSet<QString> kLineColumns =
    kHeaderColumns + QSet<QString>{u"mainfzh"_qs, u"subfzh"_qs, u"cflr"_qs, u"gg"_qs,   u"yyfs"_qs,
                                   u"zxpl"_qs,    u"ycjl"_qs,   u"jldw"_qs, u"zyfs"_qs, u"sl"_qs,
                                   u"sldw"_qs,    u"lsdj"_qs,   u"je"_qs,   u"ypfl"_qs};

// The rows of one table as stored, read inside the transaction: its columns (the write
// target) and each row's values by key.
struct StoredRows {
    QString table;
    std::vector<db::Column> columns;
    int key = -1;
    QHash<qlonglong, QVariantList> rows;
    QList<qlonglong> order;  // keys in the order read

    int indexOf(const char* name) const {
        for (int i = 0; i < int(columns.size()); ++i)
            if (columns[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
        throw db::Error(QStringLiteral("表 %1 中没有列 %2").arg(table, QLatin1String(name)));
    }
};

StoredRows readStored(db::Connection& connection, const QString& table, const char* key,
                      const QString& number) {
    db::DataSet set(connection);
    set.setSql(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE MZCFH=") +
               db::quote(number));
    set.open();
    StoredRows stored;
    stored.table = table;
    for (int i = 0; i < set.fieldCount(); ++i) {
        db::Column column = set.column(i);
        if (column.baseName.isEmpty()) column.baseName = column.name;
        stored.columns.push_back(column);
    }
    stored.key = stored.indexOf(key);
    for (int row = 0; row < set.recordCount(); ++row) {
        QVariantList values;
        for (int i = 0; i < set.fieldCount(); ++i) values << set.valueAt(row, i);
        const qlonglong k = values.at(stored.key).toLongLong();
        stored.rows.insert(k, values);
        stored.order << k;
    }
    return stored;
}

// The values to write: the held values of the written columns over the stored ones (or
// over nothing for a new row), each brought to its column's kind.
QVariantList valuesToWrite(const StoredRows& stored, const PrescriptionStore::Values& held,
                           const QSet<QString>& written, const QVariantList* original) {
    QVariantList values = original ? *original : QVariantList(int(stored.columns.size()));
    for (int i = 0; i < int(stored.columns.size()); ++i) {
        const db::Column& column = stored.columns[i];
        const QString name = column.name.toLower();
        if (i == stored.key || !written.contains(name)) continue;
        const auto it = held.constFind(name);
        if (it != held.constEnd()) values[i] = db::values::convert(*it, column.kind, column.name);
    }
    return values;
}

db::Row heldRow(const StoredRows& stored, const PrescriptionStore::Values& held, const QSet<QString>& written,
                const char* key) {
    db::Row row;
    const QVariant heldKey = held.value(QString::fromLatin1(key).toLower());
    const auto match =
        heldKey.isNull() ? stored.rows.constEnd() : stored.rows.constFind(heldKey.toLongLong());
    if (match != stored.rows.constEnd()) {
        row.status = db::Row::Modified;
        row.original = *match;
        row.values = valuesToWrite(stored, held, written, &row.original);
    } else {
        // Never stored, or stored under another prescription: written as a new line, so a
        // save never changes another prescription's rows.
        row.status = db::Row::Inserted;
        row.values = valuesToWrite(stored, held, written, nullptr);
    }
    return row;
}

// A line as the audit trail shows it: its place, drug, usage and amounts.
QString lineText(const StoredRows& stored, const QVariantList& values) {
    QStringList parts;
    for (const char* name :
         {"MAINFZH", "SUBFZH", "CFLR", "GG", "YYFS", "ZXPL", "YCJL", "JLDW", "ZYFS", "SL", "SLDW", "LSDJ", "JE"})
        parts << QString::fromLatin1(name) + u'=' + values.value(stored.indexOf(name)).toString();
    return parts.join(u' ');
}

bool isDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The number after `number`, as wide as it (leading zeros kept).
QString nextNumber(const QString& number) {
    const qulonglong value = number.toULongLong();
    return QStringLiteral("%1").arg(value + 1, int(number.size()), 10, QLatin1Char('0'));
}

}  // namespace

PrescriptionStore::PrescriptionStore(db::Connection& connection) : m_connection(connection) {}

PrescriptionStore::Result PrescriptionStore::save(const Input& input) {
    db::Transaction transaction(m_connection);
    Result result;
    if (input.firstSave) {
        lockNumbering();
        result.number = freeNumber(input.number.trimmed());
    } else {
        result.number = input.number.trimmed();
    }
    const LineChanges changes = writeLines(input, result.number);
    result.total = totalOf(result.number);
    writePatient(input.patient, result.number, result.total);
    // The first save, and every later one that changes or removes a stored line, is recorded.
    if (input.firstSave || !changes.before.isEmpty()) {
        app::AuditLog::Entry entry;
        entry.action = input.firstSave ? QStringLiteral("保存处方") : QStringLiteral("修改处方");
        entry.table = QStringLiteral("MZ_CFXX");
        entry.key = result.number;
        entry.oldValues = changes.before.join(u'\n');
        entry.newValues = changes.after.join(u'\n');
        app::AuditLog::write(entry, m_connection);
    }
    transaction.commit();
    return result;
}

// Two workstations claiming numbers at the same moment take turns until the first one
// commits, so the second sees the number the first stored. SQLite's write transaction
// (BEGIN IMMEDIATE) is already exclusive; the servers take a lock held to the transaction's end.
void PrescriptionStore::lockNumbering() {
    QString sql;
    switch (m_connection.backend()) {
        case db::Backend::PostgreSQL:
            sql = QStringLiteral("SELECT pg_advisory_xact_lock(77677043)");
            break;
        case db::Backend::SqlServer:
            sql = QStringLiteral(
                "EXEC sp_getapplock @Resource='MZ_CFXX.MZCFH', @LockMode='Exclusive', "
                "@LockOwner='Transaction'");
            break;
        case db::Backend::SQLite:
        case db::Backend::Other:
            return;
    }
    QSqlQuery query = m_connection.run(sql, {}, db::Connection::Access::Write);
    while (query.next()) {
    }
    query.finish();
}

QString PrescriptionStore::freeNumber(const QString& wanted) {
    if (!isDigits(wanted)) {
        if (takenNumbers(wanted, wanted).isEmpty()) return wanted;
        throw db::Error(QStringLiteral("处方号 %1 已被占用，且不是数字，无法另取处方号").arg(wanted));
    }
    QString from = wanted;
    for (;;) {
        QStringList block{from};
        while (block.size() < kNumberBlock) block << nextNumber(block.constLast());
        const QSet<QString> taken = takenNumbers(block.constFirst(), block.constLast());
        for (const QString& number : block)
            if (!taken.contains(number)) return number;
        from = nextNumber(block.constLast());
    }
}

// The numbers between `from` and `to` (numbers of one width compare as texts in numeric
// order) stored in either table.
QSet<QString> PrescriptionStore::takenNumbers(const QString& from, const QString& to) {
    const QString sql = QStringLiteral(
        "SELECT MZCFH FROM MZ_CFXX WHERE MZCFH>=? AND MZCFH<=? "
        "UNION SELECT MZCFH FROM MZ_PatBasInf WHERE MZCFH>=? AND MZCFH<=?");
    QSqlQuery query = m_connection.run(sql, {from, to, from, to}, db::Connection::Access::Read);
    QSet<QString> taken;
    while (query.next()) taken.insert(query.value(0).toString().trimmed());
    query.finish();
    return taken;
}

// Deleted lines first, then changed ones, then new ones in the window's order, so that the
// keys the database gives keep that order.
PrescriptionStore::LineChanges PrescriptionStore::writeLines(const Input& input, const QString& number) {
    StoredRows stored = readStored(m_connection, QStringLiteral("MZ_CFXX"), "XH", number);
    const int numberColumn = stored.indexOf("MZCFH");

    std::vector<db::Row> changed;
    std::vector<db::Row> added;
    QSet<qlonglong> kept;
    for (const Values& line : input.lines) {
        db::Row row = heldRow(stored, line, kLineColumns, "XH");
        if (row.status == db::Row::Modified) {
            const qlonglong key = row.original.at(stored.key).toLongLong();
            if (kept.contains(key)) {
                // A second line carrying the same stored key: a copy, written as a new line.
                row.status = db::Row::Inserted;
                row.values = valuesToWrite(stored, line, kLineColumns, nullptr);
                row.original.clear();
            }
            kept.insert(key);
        }
        row.values[numberColumn] = number;
        (row.status == db::Row::Inserted ? added : changed).push_back(std::move(row));
    }

    LineChanges changes;
    db::TableWriter writer(m_connection, {stored.table, &stored.columns, stored.key});
    for (qlonglong key : stored.order) {
        if (kept.contains(key) || !input.storedLineKeys.contains(key)) continue;
        db::Row doomed;
        doomed.status = db::Row::Deleted;
        doomed.original = stored.rows.value(key);
        writer.write(doomed);
        changes.before << lineText(stored, doomed.original);
    }
    for (const db::Row& row : changed) {
        writer.write(row);
        const QString before = lineText(stored, row.original);
        const QString after = lineText(stored, row.values);
        if (before == after) continue;
        changes.before << before;
        changes.after << after;
    }
    for (const db::Row& row : added) {
        writer.write(row);
        changes.after << lineText(stored, row.values);
    }
    return changes;
}

// SUMJE: the amounts of the lines stored under the number once the lines are written.
double PrescriptionStore::totalOf(const QString& number) {
    db::DataSet lines(m_connection);
    lines.setSql(QStringLiteral("SELECT * FROM MZ_CFXX WHERE MZCFH=") + db::quote(number) +
                 QStringLiteral(" "));
    lines.open();
    const int amount = lines.fieldByName(QStringLiteral("JE")).index();
    double total = 0;
    for (int row = 0; row < lines.recordCount(); ++row)
        total += db::values::toDouble(lines.valueAt(row, amount), QStringLiteral("JE"));
    return total;
}

void PrescriptionStore::writePatient(const Values& patient, const QString& number, double total) {
    StoredRows stored = readStored(m_connection, QStringLiteral("MZ_PatBasInf"), "RID", number);
    db::Row row = heldRow(stored, patient, kHeaderColumns, "RID");
    row.values[stored.indexOf("MZCFH")] = number;
    row.values[stored.indexOf("SUMJE")] = total;
    db::TableWriter(m_connection, {stored.table, &stored.columns, stored.key}).write(row);
}

}  // namespace prescription
