/*
 * Fills a new database for the system: it runs the DDL script for the detected backend, then the
 * reference seed data and, if asked, the demo data. It then adds the given clinic's hospital name,
 * department and doctor, replaces plain passwords in MZ_User with salted digests, and stores
 * report template files in MZ_SysFrxPath. create runs all of these steps inside runInTransaction
 * on the same connection. Each failed statement becomes a db::Error naming the step, the driver's
 * error text and the statement, cut to 300 characters. detectBackend maps the Qt driver to a
 * Backend, and existingTables finds which of the schema's tables a statement can reach.
 */
#include "DatabaseInitializer.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <utility>

#include "SqlScript.h"
#include "db/Error.h"
#include "db/Schema.h"
#include "platform/PasswordHash.h"
#include "SqlTransaction.h"

namespace initdb {

namespace {

// How much of a failing statement an error message quotes.
constexpr qsizetype kQuotedStatementLength = 300;

QString quoted(const QString& sql) {
    // A 450-character statement is quoted as its first 300 characters followed by " ...".
    if (sql.size() <= kQuotedStatementLength) return sql;
    return sql.left(kQuotedStatementLength) + QStringLiteral(" ...");
}

// Base64 text as the report template store keeps it: lines of 76 characters, CR LF between.
QString wrappedBase64(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    // 120 bytes encode to 160 characters, giving lines of 76, 76 and 8 joined by CR LF, with none
    // after the last line.
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        if (i > 0) out.append("\r\n");
        out.append(encoded.mid(i, 76));
    }
    return QString::fromLatin1(out);
}

}  // namespace

DatabaseInitializer::DatabaseInitializer(QSqlDatabase database, Backend backend, QString schemaDir)
    : m_db(std::move(database)), m_backend(backend), m_schemaDir(std::move(schemaDir)) {}

bool DatabaseInitializer::detectBackend(const QSqlDatabase& database, Backend* backend) {
    switch (database.driver()->dbmsType()) {
        case QSqlDriver::SQLite:
            *backend = Backend::SQLite;
            return true;
        case QSqlDriver::PostgreSQL:
            *backend = Backend::PostgreSQL;
            return true;
        case QSqlDriver::MSSqlServer:
            *backend = Backend::SqlServer;
            return true;
        default:
            // For any other driver, *backend is left unchanged and false tells the caller.
            return false;
    }
}

// A table counts as present when a statement naming it runs, so that only the tables the
// system's own statements would reach count (not those of another schema on the server).
QStringList DatabaseInitializer::existingTables() const {
    QStringList found;
    for (const db::schema::TableInfo& table : db::schema::allTables()) {
        QSqlQuery probe(m_db);
        probe.setForwardOnly(true);
        // "WHERE 1=2" returns no rows, so success only shows that the table name resolves.
        if (probe.exec(QStringLiteral("SELECT 1 FROM %1 WHERE 1=2").arg(table.name)))
            found.append(table.name);
        // Releases the probe's result before the next table is tried.
        probe.finish();
    }
    return found;
}

Clinic DatabaseInitializer::defaultClinic() {
    // The empty hospital leaves HisName unchanged, and the department, doctor and password are
    // defaults.
    return {QString(), QStringLiteral("门诊部"), QStringLiteral("管理员"), QStringLiteral("123456")};
}

void DatabaseInitializer::create(bool demo, const Clinic& clinic, const QStringList& dropFirst) {
    runInTransaction(m_db, [&] { runAll(demo, clinic, dropFirst); });
}

void DatabaseInitializer::runAll(bool demo, const Clinic& clinic, const QStringList& dropFirst) {
    for (const QString& table : dropFirst)
        exec(QStringLiteral("DROP TABLE %1").arg(table), QStringLiteral("删除旧表 %1").arg(table));
    runScript(ddlFileName());
    runScript(QStringLiteral("seed-reference.sql"));
    if (demo) runScript(QStringLiteral("seed-demo.sql"));
    // The clinic is added before hashPasswords, so its doctor's typed password is hashed as well;
    // templates come last, after the seeds have filled MZ_SysFrxPath.
    addClinic(clinic);
    hashPasswords();
    storeReportTemplates();
}

// The seed scripts and the clinic's doctor give passwords as typed; the database keeps only
// their salted digests (a NULL password is the empty one).
void DatabaseInitializer::hashPasswords() {
    QList<std::pair<int, QString>> rows;  // RID, password
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT RID, PassWord FROM MZ_User")))
            throw db::Error(QStringLiteral("无法读取用户表：%1").arg(query.lastError().text()));
        while (query.next()) rows.append({query.value(0).toInt(), query.value(1).toString()});
    }
    for (const auto& [rid, password] : rows) {
        // Values that are already digests are skipped, so running this again does not hash a
        // digest a second time.
        if (platform::PasswordHash::isHashed(password)) continue;
        execBound(QStringLiteral("UPDATE MZ_User SET PassWord=? WHERE RID=?"),
                  {platform::PasswordHash::hash(password.trimmed()), rid}, QStringLiteral("用户密码"));
    }
}

// The values go in bound, so a name holding an apostrophe is stored as typed.
void DatabaseInitializer::addClinic(const Clinic& clinic) {
    // An empty hospital name leaves MZ_Register alone; otherwise every row of it gets the name.
    if (!clinic.hospital.isEmpty())
        execBound(QStringLiteral("UPDATE MZ_Register SET HisName=?"), {clinic.hospital},
                  QStringLiteral("医院名称"));
    // Without a doctor, neither a department nor a user is added.
    if (clinic.doctor.isEmpty()) return;
    // A department is added only if none has that name. Its DM is the row count plus one, padded
    // to at least two digits: 3 rows give "04" and 99 give "100".
    if (count(QStringLiteral("SELECT COUNT(*) FROM MZ_MedOffice WHERE MedOffice=?"), {clinic.department}) ==
        0)
        execBound(
            QStringLiteral(
                "INSERT INTO MZ_MedOffice (DM, PYM, ZDYM, MedOffice, UseFlag) VALUES (?, '', '', ?, '启用')"),
            {QStringLiteral("%1").arg(count(QStringLiteral("SELECT COUNT(*) FROM MZ_MedOffice"), {}) + 1, 2,
                                      10, QLatin1Char('0')),
             clinic.department},
            QStringLiteral("科室 %1").arg(clinic.department));
    // The doctor always gets UserId '0001' and MaxNumber 25, and the password goes in as typed for
    // hashPasswords to replace.
    execBound(QStringLiteral(
                  "INSERT INTO MZ_User (UserId, UserName, Headship, Distinction, MedOffice, MaxNumber, "
                  "DocNurseType, UseFlag, PassWord) VALUES ('0001', ?, '', '', ?, 25, '医生', '启用', ?)"),
              {clinic.doctor, clinic.department, clinic.password},
              QStringLiteral("医生 %1").arg(clinic.doctor));
}

int DatabaseInitializer::count(const QString& sql, const QVariantList& values) {
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant& value : values) query.addBindValue(value);
    // A query that returns no row fails just like a failed query, with the statement quoted in
    // full.
    if (!query.exec() || !query.next())
        throw db::Error(
            QStringLiteral("执行失败：%1\n语句：%2").arg(query.lastError().text().trimmed(), sql));
    return query.value(0).toInt();
}

void DatabaseInitializer::execBound(const QString& sql, const QVariantList& values, const QString& where) {
    QSqlQuery query(m_db);
    query.prepare(sql);
    for (const QVariant& value : values) query.addBindValue(value);
    if (!query.exec())
        throw db::Error(QStringLiteral("执行失败（%1）：%2\n语句：%3")
                            .arg(where, query.lastError().text().trimmed(), quoted(sql)));
}

QString DatabaseInitializer::ddlFileName() const {
    // The final return is reached only for a value outside the three backends.
    switch (m_backend) {
        case Backend::SQLite:
            return QStringLiteral("sqlite.sql");
        case Backend::PostgreSQL:
            return QStringLiteral("postgresql.sql");
        case Backend::SqlServer:
            return QStringLiteral("sqlserver.sql");
    }
    return {};
}

void DatabaseInitializer::runScript(const QString& fileName) {
    const SqlScript script = SqlScript::load(QDir(m_schemaDir).filePath(fileName));
    for (const SqlStatement& statement : script.statements()) {
        const QString sql =
            m_backend == Backend::SqlServer ? SqlScript::withUnicodeLiterals(statement.text) : statement.text;
        // The location names the script path and the statement's line, e.g. "sqlite.sql 第 12 行".
        exec(sql, QStringLiteral("%1 第 %2 行").arg(script.path()).arg(statement.line));
    }
}

void DatabaseInitializer::exec(const QString& sql, const QString& where) {
    QSqlQuery query(m_db);
    // Runs unprepared, for script text and DROP statements that carry no bound values.
    if (!query.exec(sql)) {
        throw db::Error(QStringLiteral("执行失败（%1）：%2\n语句：%3")
                            .arg(where, query.lastError().text().trimmed(), quoted(sql)));
    }
}

// A report template file named after a row of MZ_SysFrxPath ("reports/<FrxName>.rmf" beside
// the scripts) is stored into that row, so that printing works in a new database at once.
void DatabaseInitializer::storeReportTemplates() {
    QList<std::pair<QString, QString>> rows;  // XH, FrxName
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT XH, FrxName FROM MZ_SysFrxPath")))
            throw db::Error(QStringLiteral("无法读取报表模板表：%1").arg(query.lastError().text()));
        while (query.next()) rows.append({query.value(0).toString(), query.value(1).toString().trimmed()});
    }
    for (const auto& [xh, name] : rows) {
        QFile file(QDir(m_schemaDir).filePath(QStringLiteral("reports/") + name + QStringLiteral(".rmf")));
        // A row whose name is empty or whose file is missing is skipped without error; a file that
        // exists but cannot be opened stops the whole run.
        if (name.isEmpty() || !file.exists()) continue;
        if (!file.open(QIODevice::ReadOnly))
            throw db::Error(
                QStringLiteral("无法读取报表模板：%1（%2）").arg(file.fileName(), file.errorString()));
        QSqlQuery update(m_db);
        update.prepare(QStringLiteral("UPDATE MZ_SysFrxPath SET Frx=? WHERE XH=?"));
        // The whole file is stored as wrapped Base64 text, not as raw bytes.
        update.addBindValue(wrappedBase64(file.readAll()));
        update.addBindValue(xh);
        if (!update.exec()) {
            throw db::Error(
                QStringLiteral("无法保存报表模板 %1：%2").arg(file.fileName(), update.lastError().text()));
        }
    }
}

}  // namespace initdb
