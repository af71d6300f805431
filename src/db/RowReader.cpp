/*
 * Reads a SELECT's result into Column descriptions and Row objects through one of three paths.
 * SQLite goes through the library directly when Qt's driver exposes a sqlite3 handle; otherwise
 * the ODBC block reader is tried, and a QSqlQuery is used when that returns empty. Each path
 * collects driver name and kind pairs, hands them with the parsed SelectInfo to describe for the
 * final names, base columns and kinds, and builds rows numbered consecutively from firstRowId,
 * with original holding a copy of the values as read.
 */
#include "db/RowReader.h"

#include <sqlite3.h>

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>

#include "db/Connection.h"
#include "db/Error.h"
#include "db/OdbcResultReader.h"
#include "db/Schema.h"
#include "db/SelectParser.h"
#include "db/Values.h"

namespace db {

namespace {

// Substring tests in this order, so any type containing "INT" is Integer before the other tests
// run: "BIGINT" is Integer, "DOUBLE PRECISION" is Float, "DATETIME" is DateTime. A null declared
// type (an expression) gives the fallback.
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

// Unlisted meta types, including QTime, QString and QByteArray, become Text.
ValueKind kindOfMetaType(int type) {
    switch (type) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return ValueKind::Integer;
        case QMetaType::Double:
        case QMetaType::Float:
            return ValueKind::Float;
        case QMetaType::Bool:
            return ValueKind::Boolean;
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            return ValueKind::DateTime;
        default:
            return ValueKind::Text;
    }
}

// The schema's spelling of a column of the table, for names a server gave back in lower case.
QString schemaSpelling(const QString& table, const QString& name) {
    // Takes the first case-insensitive match; an unknown table or column leaves the name as given.
    if (const schema::TableInfo* info = schema::findTable(table))
        for (const QString& column : info->columns)
            if (column.compare(name, Qt::CaseInsensitive) == 0) return column;
    return name;
}

// Returns null unless the driver's handle is typed "sqlite3*", which sends read down the ODBC
// path.
sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// One SQLite value in the kind of its column.
QVariant sqliteValue(sqlite3_stmt* stmt, int i, const Column& column) {
    // Branches on the type stored in this cell, not on the column's kind, since SQLite lets one
    // column hold mixed types. An integer 1 in a Boolean column gives true; a value whose storage
    // differs from the kind goes through RowReader::value. The default branch takes TEXT and BLOB,
    // reading sqlite3_column_bytes bytes as UTF-8.
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(stmt, i);
            if (column.kind == ValueKind::Integer) return int(v);
            if (column.kind == ValueKind::Float) return double(v);
            if (column.kind == ValueKind::Boolean) return v != 0;
            return RowReader::value(QVariant(v), column);
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(stmt, i);
            return column.kind == ValueKind::Float ? QVariant(v) : RowReader::value(QVariant(v), column);
        }
        default: {
            const auto* text =
                static_cast<const char*>(static_cast<const void*>(sqlite3_column_text(stmt, i)));
            const QString v = QString::fromUtf8(text, sqlite3_column_bytes(stmt, i));
            return column.kind == ValueKind::Text ? QVariant(v) : RowReader::value(QVariant(v), column);
        }
    }
}

// Owns one prepared statement; a failed prepare throws from the constructor with SQLite's error
// message.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql) : m_db(db) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
            fail(sql);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }
    // True while there is a row; throws on an error (a busy database waits in the busy handler).
    bool step(const QString& sql) {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) fail(sql);
        return false;
    }

private:
    [[noreturn]] void fail(const QString& sql) {
        throw Error(QStringLiteral("%1\n语句：%2")
                        .arg(QString::fromUtf8(sqlite3_errmsg(m_db)), sql.simplified().left(400)));
    }
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace

// For an explicit column list, position i takes the parsed alias (or the driver's name when the
// alias is empty) and the parsed base column. For "*", or positions beyond the parsed list, the
// name takes the schema's spelling when the table is known: a driver name "dm" becomes "DM". The
// base column is then the name itself, unless a listed column of the same name, compared
// case-insensitively, gives its base column; a later match overrides an earlier one.
std::vector<Column> RowReader::describe(const std::vector<DriverColumn>& driver, const SelectInfo& info) {
    std::vector<Column> columns(driver.size());
    for (size_t i = 0; i < driver.size(); ++i) {
        Column& c = columns[i];
        c.kind = driver[i].kind;
        const QString& driverName = driver[i].name;
        if (!info.star && qsizetype(i) < info.columns.size()) {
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

// The ODBC read is retried once, after recoverFailedRead, when the first attempt throws db::Error;
// an error from the second attempt propagates to the caller.
RowReader::Result RowReader::read(Connection& connection, const QString& sql, const SelectInfo& info,
                                  quint64 firstRowId) {
    if (connection.backend() == Backend::SQLite && sqliteHandle(connection.database()))
        return readSqlite(connection, sql, info, firstRowId);
    connection.countStatement(QStringLiteral("execute"));
    std::optional<OdbcResultReader::Result> block;
    try {
        block = OdbcResultReader::read(connection.database(), sql);
    } catch (const Error& error) {
        // A server that went away since the last statement: reconnect once and read again.
        connection.recoverFailedRead(error);
        block = OdbcResultReader::read(connection.database(), sql);
    }
    // An empty block means the result cannot be read in blocks, so the same SQL is run again
    // through Qt.
    if (!block) return readQuery(connection, sql, info, firstRowId);
    std::vector<DriverColumn> driver;
    for (const auto& c : block->columns) driver.push_back({c.name, c.kind});
    Result result;
    result.columns = describe(driver, info);
    result.rows.reserve(block->rows.size());
    for (QVariantList& values : block->rows) {
        auto row = std::make_unique<Row>();
        row->id = firstRowId++;
        for (int i = 0; i < values.size(); ++i)
            if (result.columns[i].kind != block->columns[i].kind)
                values[i] = value(values[i], result.columns[i]);
        row->values = std::move(values);
        // original is a copy of the values as read, the baseline against which an update's
        // optimistic check compares.
        row->original = row->values;
        result.rows.push_back(std::move(row));
    }
    return result;
}

RowReader::Result RowReader::readSqlite(Connection& connection, const QString& sql, const SelectInfo& info,
                                        quint64 firstRowId) {
    connection.countStatement(QStringLiteral("execute"));
    Statement stmt(sqliteHandle(connection.database()), sql);
    const int count = sqlite3_column_count(stmt.get());
    std::vector<DriverColumn> driver;
    for (int i = 0; i < count; ++i)
        driver.push_back({QString::fromUtf8(sqlite3_column_name(stmt.get(), i)),
                          kindOfDeclaredType(sqlite3_column_decltype(stmt.get(), i), ValueKind::Text)});
    Result result;
    bool first = true;
    while (stmt.step(sql)) {
        if (first) {
            // An expression has no declared type: its first value tells what it holds.
            for (int i = 0; i < count; ++i)
                if (!sqlite3_column_decltype(stmt.get(), i) &&
                    sqlite3_column_type(stmt.get(), i) == SQLITE_FLOAT)
                    driver[i].kind = ValueKind::Float;
                else if (!sqlite3_column_decltype(stmt.get(), i) &&
                         sqlite3_column_type(stmt.get(), i) == SQLITE_INTEGER)
                    driver[i].kind = ValueKind::Integer;
            result.columns = describe(driver, info);
            first = false;
        }
        auto row = std::make_unique<Row>();
        row->id = firstRowId++;
        row->values.reserve(count);
        for (int i = 0; i < count; ++i) row->values.append(sqliteValue(stmt.get(), i, result.columns[i]));
        row->original = row->values;
        result.rows.push_back(std::move(row));
    }
    if (first) result.columns = describe(driver, info);
    return result;
}

// Used when the block reader cannot take the result. Kinds come from each field's QMetaType, and
// every value, null or not, passes through value.
RowReader::Result RowReader::readQuery(Connection& connection, const QString& sql, const SelectInfo& info,
                                       quint64 firstRowId) {
    QSqlQuery query = connection.run(sql, {}, Connection::Access::Read);
    const QSqlRecord record = query.record();
    std::vector<DriverColumn> driver;
    for (int i = 0; i < record.count(); ++i)
        driver.push_back({record.fieldName(i), kindOfMetaType(record.field(i).metaType().id())});
    Result result;
    result.columns = describe(driver, info);
    const int count = int(driver.size());
    while (query.next()) {
        auto row = std::make_unique<Row>();
        row->id = firstRowId++;
        row->values.reserve(count);
        for (int i = 0; i < count; ++i) row->values.append(value(query.value(i), result.columns[i]));
        row->original = row->values;
        result.rows.push_back(std::move(row));
    }
    query.finish();
    return result;
}

// A null raw value becomes an invalid QVariant without calling convert; when values::convert
// throws db::Error, the raw value is returned unchanged, so one bad cell does not stop the read.
QVariant RowReader::value(const QVariant& raw, const Column& column) {
    if (raw.isNull()) return QVariant();
    try {
        return values::convert(raw, column.kind, column.name);
    } catch (const Error&) {
        return raw;
    }
}

}  // namespace db
