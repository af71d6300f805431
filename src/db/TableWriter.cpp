/*
 * Writes one changed Row back to its table: an inserted row becomes an INSERT that returns the new
 * key, a modified row an UPDATE guarded by the values it was read with, a deleted row a DELETE by
 * key. Statements go through run, which prepares each distinct text once, keeps it in m_prepared
 * and rebinds it by position on every call. Only columns that have a base name and are not the key
 * are written, except that a key the row brings itself goes into an INSERT.
 */
#include "db/TableWriter.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Values.h"

namespace db {

namespace {

QMetaType metaTypeOf(ValueKind kind) {
    switch (kind) {
        case ValueKind::Integer: return QMetaType::fromType<int>();
        case ValueKind::Float: return QMetaType::fromType<double>();
        case ValueKind::Boolean: return QMetaType::fromType<bool>();
        case ValueKind::DateTime: return QMetaType::fromType<QDateTime>();
        case ValueKind::Text: break;
    }
    // Text, and any kind not listed above, binds as a string.
    return QMetaType::fromType<QString>();
}

}  // namespace

TableWriter::TableWriter(Connection& connection, Target target)
    : m_connection(connection), m_target(std::move(target)) {}

bool TableWriter::writable(int i) const { return i != m_target.keyColumn && !column(i).baseName.isEmpty(); }

QVariant TableWriter::bindable(const QVariant& value, const Column& c) const {
    // A typed NULL, so that the ODBC driver binds it with the column's SQL type.
    if (value.isNull()) return QVariant(c.kind == ValueKind::DateTime && m_connection.backend() == Backend::SQLite
                                            ? QMetaType::fromType<QString>()
                                            : metaTypeOf(c.kind));
    // SQLite keeps date-times as the text "yyyy-mm-dd hh:mm:ss", which sorts and compares in time order.
    if (c.kind == ValueKind::DateTime && m_connection.backend() == Backend::SQLite)
        return values::toText(value, ValueKind::DateTime);
    return value;
}

QVariant TableWriter::write(const Row& row) {
    switch (row.status) {
        // Only an insert yields a value, the new key; the other cases return an invalid QVariant.
        case Row::Inserted: return insert(row);
        case Row::Modified: update(row); break;
        case Row::Deleted: remove(row); break;
        case Row::Unchanged: break;
    }
    return {};
}

QSqlQuery& TableWriter::run(const QString& sql, const QVariantList& params) {
    auto it = m_prepared.find(sql);
    // Keyed by the statement text, so each INSERT or UPDATE shape is prepared once and reused.
    if (it == m_prepared.end()) it = m_prepared.emplace(sql, m_connection.prepare(sql)).first;
    QSqlQuery& query = it->second;
    // Positional binding replaces the values left from the previous use of the same prepared
    // query.
    for (int i = 0; i < params.size(); ++i) query.bindValue(i, params[i]);
    m_connection.runPrepared(query, sql, Connection::Access::Write);
    return query;
}

QVariant TableWriter::insert(const Row& row) {
    QStringList names;
    QVariantList params;
    for (int i = 0; i < int(m_target.columns->size()); ++i) {
        // The key goes in only when the row brings one of its own; otherwise the database fills it.
        const bool given = writable(i) || (i == m_target.keyColumn && !column(i).baseName.isEmpty());
        // Null values are left out, so those columns take their database defaults.
        if (!given || row.values[i].isNull()) continue;
        names << column(i).baseName;
        params << bindable(row.values[i], column(i));
    }
    const QString key = column(m_target.keyColumn).baseName;
    const Backend backend = m_connection.backend();
    const QString list = names.isEmpty() ? QString() : u" ("_qs + names.join(u',') + u')';
    // Three names give "?,?,?"; with no names the statement uses DEFAULT VALUES instead.
    const QString marks = names.isEmpty() ? QString() : u"?"_qs + u",?"_qs.repeated(names.size() - 1);
    const QString valuesPart = names.isEmpty() ? u" DEFAULT VALUES"_qs : u" VALUES ("_qs + marks + u')';
    QString sql;
    // SQL Server returns the key through OUTPUT INSERTED placed before VALUES, Backend::Other gets
    // no key back, and the remaining backends use RETURNING.
    if (backend == Backend::SqlServer)
        sql = u"INSERT INTO "_qs + m_target.table + list + u" OUTPUT INSERTED."_qs + key + valuesPart;
    else if (backend == Backend::Other)
        sql = u"INSERT INTO "_qs + m_target.table + list + valuesPart;
    else
        sql = u"INSERT INTO "_qs + m_target.table + list + valuesPart + u" RETURNING "_qs + key;
    QSqlQuery& query = run(sql, params);
    QVariant newKey;
    if (backend != Backend::Other && query.next()) newKey = query.value(0);
    // Releases the result so the cached query can run again.
    query.finish();
    return newKey;
}

void TableWriter::update(const Row& row) {
    QStringList sets;
    QStringList checks;
    QVariantList setParams;
    QVariantList checkParams;
    for (int i = 0; i < int(m_target.columns->size()); ++i) {
        // Only writable columns whose value changed are set, and each of them is also checked
        // against its original.
        if (!writable(i) || row.values[i] == row.original[i]) continue;
        const Column& c = column(i);
        sets << c.baseName + u"=?"_qs;
        setParams << bindable(row.values[i], c);
        // The column must still hold what was read: otherwise another user changed it.
        if (row.original[i].isNull()) {
            // "= NULL" never matches, so a null original needs IS NULL and takes no parameter.
            checks << c.baseName + u" IS NULL"_qs;
        } else {
            checks << c.baseName + u"=?"_qs;
            checkParams << bindable(row.original[i], c);
        }
    }
    // Nothing changed: no statement runs and nothing is checked.
    if (sets.isEmpty()) return;
    const Column& key = column(m_target.keyColumn);
    const QString sql = u"UPDATE "_qs + m_target.table + u" SET "_qs + sets.join(u',') + u" WHERE "_qs +
                        key.baseName + u"=?"_qs + (checks.isEmpty() ? QString() : u" AND "_qs + checks.join(u" AND "_qs));
    // Parameters follow the placeholders: new values, the original key, then old values. With key
    // column RID, changing SL from 2 to 3 runs "UPDATE t SET SL=? WHERE RID=? AND SL=?" with 3,
    // the key, 2.
    QSqlQuery& query = run(sql, setParams + QVariantList{row.original[m_target.keyColumn]} + checkParams);
    requireOneRow(query, sql);
}

void TableWriter::remove(const Row& row) {
    const Column& key = column(m_target.keyColumn);
    const QString sql = u"DELETE FROM "_qs + m_target.table + u" WHERE "_qs + key.baseName + u"=?"_qs;
    // A delete matches on the key alone, not on the other values read.
    QSqlQuery& query = run(sql, {row.original[m_target.keyColumn]});
    requireOneRow(query, sql);
}

void TableWriter::requireOneRow(QSqlQuery& query, const QString& sql) {
    // Read before finish, which releases the result.
    const int affected = query.numRowsAffected();
    query.finish();
    // A negative count means the driver could not report how many rows were affected.
    if (affected < 0)
        throw Error(QStringLiteral("数据库没有报告写入的结果，保存没有完成。\n语句：%1").arg(sql));
    // Zero rows means the key, or one of the checked values, no longer matches; the Error names
    // the table. A count above one passes.
    if (affected == 0)
        throw Error(QStringLiteral("保存失败：表 %1 中的记录在读出之后已被其他用户修改或删除。"
                                   "为免覆盖别人的修改，这次没有写入，请重新打开后再修改。")
                        .arg(m_target.table));
}

}  // namespace db
