/*
 * Compares the DDL script for the connection's backend with what the database holds and adds only
 * what is missing, then adds parameter rows from the reference seed. upgrade runs upgradeTables
 * and then addMissingParameters inside one transaction. Both read statements through SqlScript and
 * ask the catalogue through tableExists, columnsOf and count. They change the database only
 * through exec, which appends a one-line description of each change to m_done. A failing statement
 * throws db::Error out of the transaction, which rolls every change back.
 */
#include "DatabaseUpgrader.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

#include "SqlScript.h"
#include "db/Error.h"
#include "SqlTransaction.h"

namespace initdb {

namespace {

// Columns whose type the scripts have widened since their first version.
const QList<std::pair<QString, QString>> kWidened = {{QStringLiteral("MZ_User"), QStringLiteral("PassWord")}};

// One column line of a CREATE TABLE statement, split into its name and the rest of the line.
struct ColumnDefinition {
    QString name;
    QString type;  // as the script writes it, "varchar(128)"
};

// The columns of a CREATE TABLE statement, one per line as the scripts write them.
QList<ColumnDefinition> definedColumns(const QString& createTable) {
    // Matches an indented line: leading blanks, a word for the name, then the rest without a
    // trailing comma. So "    PassWord varchar(128)," gives PassWord and varchar(128); the
    // unindented CREATE TABLE line itself does not match.
    static const QRegularExpression line(QStringLiteral(R"(^\s+(\w+)\s+(.+?),?\s*$)"));
    QList<ColumnDefinition> columns;
    for (const QString& text : createTable.split(u'\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch()) columns.append({m.captured(1), m.captured(2)});
    }
    return columns;
}

}  // namespace

DatabaseUpgrader::DatabaseUpgrader(QSqlDatabase database, DatabaseInitializer::Backend backend, QString schemaDir)
    : m_db(std::move(database)), m_backend(backend), m_schemaDir(std::move(schemaDir)) {}

QStringList DatabaseUpgrader::upgrade() {
    // Cleared first so that a second call reports only its own changes.
    m_done.clear();
    runInTransaction(m_db, [this] {
        upgradeTables();
        addMissingParameters();
    });
    return m_done;
}

void DatabaseUpgrader::upgradeTables() {
    static const QRegularExpression createTable(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(\w+))"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createIndex(QStringLiteral(R"(^\s*CREATE\s+INDEX\s+\w+\s+ON\s+(\w+))"),
                                                QRegularExpression::CaseInsensitiveOption);
    // The same DDL file the initializer would create this backend from, read from the schema
    // folder.
    const QString ddl = m_backend == DatabaseInitializer::Backend::SQLite       ? QStringLiteral("sqlite.sql")
                        : m_backend == DatabaseInitializer::Backend::PostgreSQL ? QStringLiteral("postgresql.sql")
                                                                                : QStringLiteral("sqlserver.sql");
    // Lower-cased names of the tables created in this run; only their indexes are created below.
    QStringList created;
    const SqlScript script = SqlScript::load(QDir(m_schemaDir).filePath(ddl));
    for (const SqlStatement& statement : script.statements()) {
        if (const auto m = createTable.match(statement.text); m.hasMatch()) {
            const QString table = m.captured(1);
            // A missing table is made by the script's own statement with all its columns, so its
            // columns need no further check.
            if (!tableExists(table)) {
                exec(statement.text, QStringLiteral("新建表 %1").arg(table));
                created << table.toLower();
                continue;
            }
            const QSqlRecord existing = columnsOf(table);
            // Names are compared without regard to case, since the server may report them folded
            // differently from the script.
            for (const ColumnDefinition& column : definedColumns(statement.text)) {
                bool present = false;
                for (int i = 0; i < existing.count(); ++i)
                    present = present || existing.fieldName(i).compare(column.name, Qt::CaseInsensitive) == 0;
                // Primary key columns are never added to an existing table; any other missing
                // column is added with the script's type.
                if (!present && !column.type.contains(QStringLiteral("primary key"), Qt::CaseInsensitive))
                    exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column.name, column.type),
                         QStringLiteral("新增列 %1.%2").arg(table, column.name));
                // Widening runs only on the servers, only for a column that was already there (an
                // added one has the script's type already), and only for the columns named in
                // kWidened.
                if (m_backend == DatabaseInitializer::Backend::SQLite || !present ||
                    !kWidened.contains({table, column.name}))
                    continue;
                // PostgreSQL writes the new type after TYPE; SQL Server takes it directly after
                // the column name.
                const QString alter = m_backend == DatabaseInitializer::Backend::PostgreSQL
                                          ? QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                                          : QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3");
                exec(alter.arg(table, column.name, column.type), QStringLiteral("加宽列 %1.%2").arg(table, column.name));
            }
        } else if (const auto i = createIndex.match(statement.text);
                   i.hasMatch() && created.contains(i.captured(1).toLower())) {
            // Indexes of tables that already existed are left as they are.
            exec(statement.text, QStringLiteral("新建索引 %1").arg(i.captured(1)));
        }
    }
}

// Each MZ_System row of the reference seed whose parameter the database lacks; rows it has
// keep their values.
void DatabaseUpgrader::addMissingParameters() {
    // Captures the first string literal after VALUES, the row's Type, with its doubled quotes. For
    // example, VALUES('a''b', ...) gives a''b, which the next lines turn into a'b.
    static const QRegularExpression parameter(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+MZ_System\s*\(.*\)\s*VALUES\s*\(\s*'((?:[^']|'')*)')"),
        QRegularExpression::CaseInsensitiveOption);
    const SqlScript seed = SqlScript::load(QDir(m_schemaDir).filePath(QStringLiteral("seed-reference.sql")));
    for (const SqlStatement& statement : seed.statements()) {
        const QRegularExpressionMatch m = parameter.match(statement.text);
        if (!m.hasMatch()) continue;
        const QString type = m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
        // The bound value is compared in its unescaped form, so the seed's quoting does not
        // matter.
        if (count(QStringLiteral("SELECT COUNT(*) FROM MZ_System WHERE Type=?"), type) > 0) continue;
        // The seed's statement runs as written, with the other values of the row. On SQL Server
        // its literals get the N prefix so that Chinese text survives.
        exec(m_backend == DatabaseInitializer::Backend::SqlServer ? SqlScript::withUnicodeLiterals(statement.text)
                                                                  : statement.text,
             QStringLiteral("新增参数 %1").arg(type));
    }
}

// Asked of the catalogue, not by a probe that fails: a failed statement would end a server's
// transaction. On a server only the schema the connection works in counts: the driver's
// table list spans every schema, where another database's tables of the same name may be.
bool DatabaseUpgrader::tableExists(const QString& table) {
    switch (m_backend) {
    case DatabaseInitializer::Backend::PostgreSQL:
        return count(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                    "table_schema=current_schema() AND lower(table_name)=lower(?)"),
                     table) > 0;
    case DatabaseInitializer::Backend::SqlServer:
        return count(QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES WHERE "
                                    "TABLE_SCHEMA=SCHEMA_NAME() AND TABLE_NAME=?"),
                     table) > 0;
    case DatabaseInitializer::Backend::SQLite:
        break;
    }
    // SQLite has one schema per file, so the driver's table list is enough, compared without case.
    for (const QString& name : m_db.tables())
        if (name.compare(table, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QSqlRecord DatabaseUpgrader::columnsOf(const QString& table) {
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // WHERE 1=2 returns no rows; only the record's field names are wanted, and they are read even
    // from an empty table.
    if (!query.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(table)))
        throw db::Error(QStringLiteral("无法读取表 %1：%2").arg(table, query.lastError().text()));
    const QSqlRecord record = query.record();
    // Releases the result before the next statement runs on the same connection.
    query.finish();
    return record;
}

int DatabaseUpgrader::count(const QString& sql, const QString& value) {
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(sql);
    query.addBindValue(value);
    // A COUNT query yields one row; a failed exec or a missing row is reported as an error
    // together with the statement.
    if (!query.exec() || !query.next())
        throw db::Error(QStringLiteral("执行失败：%1\n语句：%2").arg(query.lastError().text().trimmed(), sql));
    return query.value(0).toInt();
}

void DatabaseUpgrader::exec(const QString& sql, const QString& what) {
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        throw db::Error(QStringLiteral("执行失败（%1）：%2\n语句：%3").arg(what, query.lastError().text().trimmed(), sql));
    // Recorded only after success, so m_done lists exactly the changes that were made.
    m_done << what;
}

}  // namespace initdb
