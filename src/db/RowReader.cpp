#include "db/RowReader.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

#include "db/Error.h"
#include "db/Schema.h"
#include "db/SelectParser.h"
#include "db/Values.h"

namespace db {

namespace {

ValueKind kindOfDeclaredType(const char* declared, ValueKind fallback) {
    if (!declared) return fallback;
    const QByteArray type = QByteArray(declared).toUpper();
    if (type.contains("INT")) return ValueKind::Integer;
    if (type.contains("REAL") || type.contains("DOUB") || type.contains("FLOA") || type.contains("NUMERIC") ||
        type.contains("DECIMAL"))
        return ValueKind::Float;
    if (type.contains("BOOL")) return ValueKind::Boolean;
    if (type.contains("DATE") || type.contains("TIME")) return ValueKind::DateTime;
    return ValueKind::Text;
}

ValueKind kindOfMetaType(int type) {
    switch (type) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort: return ValueKind::Integer;
        case QMetaType::Double:
        case QMetaType::Float: return ValueKind::Float;
        case QMetaType::Bool: return ValueKind::Boolean;
        case QMetaType::QDateTime:
        case QMetaType::QDate: return ValueKind::DateTime;
        default: return ValueKind::Text;
    }
}

sqlite3_stmt* sqliteStatement(const QSqlQuery& query) {
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

// The schema's spelling of a column of the table, for names a server gave back in lower case.
QString schemaSpelling(const QString& table, const QString& name) {
    for (const schema::TableInfo& info : schema::allTables()) {
        if (info.name.compare(table, Qt::CaseInsensitive) != 0) continue;
        for (const QString& column : info.columns)
            if (column.compare(name, Qt::CaseInsensitive) == 0) return column;
    }
    return name;
}

}  // namespace

std::vector<Column> RowReader::columns(QSqlQuery& query, const SelectInfo& info, Backend backend) {
    const QSqlRecord record = query.record();
    sqlite3_stmt* stmt = backend == Backend::SQLite ? sqliteStatement(query) : nullptr;
    std::vector<Column> columns(record.count());
    for (int i = 0; i < record.count(); ++i) {
        Column& c = columns[i];
        const QString driverName = record.fieldName(i);
        const ValueKind driverKind = kindOfMetaType(record.field(i).metaType().id());
        c.kind = stmt ? kindOfDeclaredType(sqlite3_column_decltype(stmt, i), driverKind) : driverKind;
        if (!info.star && i < info.columns.size()) {
            c.name = info.columns[i].name.isEmpty() ? driverName : info.columns[i].name;
            c.baseName = info.columns[i].baseColumn;
        } else {
            // Columns of "*" (and an added key column) are base columns under their own names.
            c.name = info.table.isEmpty() ? driverName : schemaSpelling(info.table, driverName);
            c.baseName = c.name;
            for (const SelectColumn& listed : info.columns)
                if (!listed.name.isEmpty() && listed.name.compare(driverName, Qt::CaseInsensitive) == 0)
                    c.baseName = listed.baseColumn;
        }
    }
    return columns;
}

QVariant RowReader::value(const QVariant& raw, const Column& column) {
    if (raw.isNull()) return QVariant();
    try {
        return values::convert(raw, column.kind, column.name);
    } catch (const Error&) {
        return raw;
    }
}

}  // namespace db
