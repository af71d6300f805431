#include "db/Connection.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "db/Error.h"
#include "db/Quote.h"
#include "platform/OdbcRegistry.h"

namespace db {

namespace {

using Pairs = QList<QPair<QString, QString>>;

// Where the pair after a value that ends before `end` starts: after the next ';'.
qsizetype nextPair(const QString& text, qsizetype end) {
    const qsizetype semicolon = text.indexOf(u';', end);
    return semicolon < 0 ? text.size() : semicolon + 1;
}

// A value in braces at `open`, as ODBC writes values holding ';' or braces: taken whole, the
// braces go and "}}" inside is one "}".
QString bracedValue(const QString& text, qsizetype open, qsizetype& next) {
    QString value;
    qsizetype at = open + 1;
    for (; at < text.size(); ++at) {
        if (text[at] != u'}') {
            value += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == u'}') {
            value += u'}';
            ++at;
        } else {
            break;
        }
    }
    next = nextPair(text, at);
    return value;
}

// The value that starts at `at` (just after "Key="), and in `next` where the pair after it
// starts: a braced value whole, any other up to the next ';', trimmed.
QString valueAt(const QString& text, qsizetype at, qsizetype& next) {
    while (at < text.size() && text[at] == u' ') ++at;
    if (at < text.size() && text[at] == u'{') return bracedValue(text, at, next);
    const qsizetype semicolon = text.indexOf(u';', at);
    next = semicolon < 0 ? text.size() : semicolon + 1;
    return text.mid(at, (semicolon < 0 ? text.size() : semicolon) - at).trimmed();
}

// Splits "Key=Value;Key=Value" into pairs, keys trimmed as written; a part without "=" is
// passed over.
Pairs parsePairs(const QString& text) {
    Pairs pairs;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype eq = text.indexOf(u'=', at);
        const qsizetype semicolon = text.indexOf(u';', at);
        if (eq < 0) break;
        if (semicolon >= 0 && semicolon < eq) {
            at = semicolon + 1;
            continue;
        }
        const QString key = text.mid(at, eq - at).trimmed();
        pairs.append({key, valueAt(text, eq + 1, at)});
    }
    return pairs;
}

QString valueOf(const Pairs& pairs, std::initializer_list<const char*> keys) {
    for (const auto& [key, value] : pairs)
        for (const char* wanted : keys)
            if (key.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0) return value;
    return {};
}

bool isSqliteDriver(const QString& driver) {
    return driver.compare(u"SQLite3", Qt::CaseInsensitive) == 0 ||
           driver.contains(u"sqlite3odbc", Qt::CaseInsensitive);
}

Backend backendOf(const QSqlDatabase& db) {
    switch (db.driver()->dbmsType()) {
        case QSqlDriver::SQLite:
            return Backend::SQLite;
        case QSqlDriver::PostgreSQL:
            return Backend::PostgreSQL;
        case QSqlDriver::MSSqlServer:
            return Backend::SqlServer;
        default:
            return Backend::Other;
    }
}

}  // namespace

struct Connection::Target {
    bool sqlite = false;
    QString file;         // SQLite: the database file
    QString odbcConnect;  // ODBC: a data source name, or a whole "Driver=...;" string
    QString user;
    QString password;
};

Connection::Connection(const QString& name) : m_name(name) {
    // Touching Qt's table of SQL connections first makes it outlive this object, so the
    // shared connection, a static, can still close itself at program exit.
    (void)QSqlDatabase::connectionNames();
}

Connection::~Connection() {
    close();
    if (QSqlDatabase::contains(m_name)) QSqlDatabase::removeDatabase(m_name);
}

Connection& Connection::shared() {
    static Connection connection(QStringLiteral("ADOConnection1"));
    return connection;
}

void Connection::setConnectionString(const QString& text) {
    close();
    m_connectionString = text;
}

bool Connection::isOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

Connection::Target Connection::resolve() const {
    const Pairs pairs = parsePairs(m_connectionString);
    Target target;
    QString driver = valueOf(pairs, {"Driver"});
    const QString dsn = valueOf(pairs, {"Data Source", "DSN"});
    if (driver.isEmpty() && !dsn.isEmpty()) {
        driver = platform::OdbcRegistry::value(dsn, QStringLiteral("Driver"));
        if (isSqliteDriver(driver)) {
            target.sqlite = true;
            target.file = platform::OdbcRegistry::value(dsn, QStringLiteral("Database"));
            if (target.file.isEmpty())
                target.file = platform::OdbcRegistry::value(dsn, QStringLiteral("DBQ"));
            return target;
        }
        // Qt's ODBC driver takes a bare data source name and adds the login itself.
        target.odbcConnect = dsn;
        target.user = valueOf(pairs, {"User ID", "UID"});
        target.password = valueOf(pairs, {"Password", "PWD"});
        return target;
    }
    if (driver.isEmpty()) throw Error(QStringLiteral("连接字符串没有指明数据源：%1").arg(m_connectionString));
    if (isSqliteDriver(driver)) {
        target.sqlite = true;
        target.file = valueOf(pairs, {"Database", "DBQ"});
        return target;
    }
    // A connection string without a data source goes to the driver manager as it stands,
    // less the keys that only the OLE DB provider understands.
    for (const auto& [key, value] : pairs) {
        if (key.compare(u"Provider", Qt::CaseInsensitive) == 0 ||
            key.compare(u"Persist Security Info", Qt::CaseInsensitive) == 0)
            continue;
        target.odbcConnect += key + u'=' + odbcValue(value) + u';';
    }
    return target;
}

void Connection::open() {
    if (isOpen()) return;
    openTarget(resolve());
}

void Connection::openTarget(const Target& target) {
    const QString driverName = target.sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC");
    if (QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).driverName() != driverName)
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(driverName, m_name);
    if (target.sqlite) {
        if (target.file.isEmpty() || !QFileInfo(target.file).isFile())
            throw Error(QStringLiteral("数据库文件不存在：%1").arg(target.file));
        db.setDatabaseName(target.file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    } else {
        db.setDatabaseName(target.odbcConnect);
        // Qt's ODBC driver joins "DSN=...;UID=...;PWD=..." itself: values that hold ';' or
        // braces go in braced, as ODBC reads them.
        db.setUserName(odbcValue(target.user));
        db.setPassword(odbcValue(target.password));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_ODBC_VERSION=SQL_OV_ODBC3"));
    }
    if (!db.open()) throw Error(QStringLiteral("无法连接数据库：%1").arg(db.lastError().text().trimmed()));
    m_backend = backendOf(db);
    m_dialect = std::make_unique<Dialect>(m_backend);
    m_inTransaction = false;
    if (m_backend == Backend::SQLite) applySqliteSettings();
}

void Connection::applySqliteSettings() {
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    // WAL lets readers go on while another workstation writes; the busy timeout above
    // makes a writer wait for the lock instead of failing at once.
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
}

void Connection::close() {
    m_inTransaction = false;
    if (!QSqlDatabase::contains(m_name)) return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen()) db.close();
}

Backend Connection::backend() {
    open();
    return m_backend;
}

const Dialect& Connection::dialect() {
    open();
    return *m_dialect;
}

QSqlDatabase Connection::database() {
    open();
    return QSqlDatabase::database(m_name, false);
}

void Connection::countStatement(const QString& what) {
    if (m_failCountdown <= 0) return;
    if (--m_failCountdown == 0) throw Error(QStringLiteral("模拟的数据库故障（%1）").arg(what));
}

bool Connection::connectionLost() {
    if (m_backend == Backend::SQLite || !isOpen()) return !isOpen();
    QSqlQuery probe(QSqlDatabase::database(m_name, false));
    return !probe.exec(QStringLiteral("SELECT 1"));
}

void Connection::recoverFailedRead(const Error& error) {
    if (m_inTransaction) throw rolledBack(error);
    if (!reopenIfLost()) throw error;
}

bool Connection::reopenIfLost() {
    if (m_inTransaction || m_backend == Backend::SQLite || !connectionLost()) return false;
    close();
    open();
    return true;
}

void Connection::fail(const QSqlError& error, const QString& sql, Access access) {
    const QString detail = error.text().trimmed();
    if (!m_inTransaction && connectionLost()) {
        close();
        if (access == Access::Write)
            throw Error(
                QStringLiteral("与数据库的连接已中断，这次写入可能没有完成，请检查后重试。\n%1").arg(detail));
        throw Error(QStringLiteral("与数据库的连接已中断：%1").arg(detail));
    }
    const Error failure(QStringLiteral("%1\n语句：%2").arg(detail, sql.simplified().left(400)));
    if (m_inTransaction) throw rolledBack(failure);
    throw failure;
}

QSqlQuery Connection::prepare(const QString& sql) {
    countStatement(QStringLiteral("prepare"));
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) fail(query.lastError(), sql, Access::Read);
    return query;
}

void Connection::runPrepared(QSqlQuery& query, const QString& sql, Access access) {
    countStatement(QStringLiteral("execute"));
    if (!query.exec()) fail(query.lastError(), sql, access);
}

QSqlQuery Connection::run(const QString& sql, const QVariantList& params, Access access) {
    // A read on a server connection that was dropped since the last statement reconnects
    // once and runs again; a write is never repeated, since it may have been applied, nor a
    // read inside a transaction, which the failure has rolled back.
    const bool inTransaction = m_inTransaction;
    for (int attempt = 0;; ++attempt) {
        try {
            QSqlQuery query = prepare(sql);
            for (const QVariant& value : params) query.addBindValue(value);
            runPrepared(query, sql, access);
            return query;
        } catch (const Error&) {
            if (attempt > 0 || access != Access::Read || inTransaction || isOpen()) throw;
        }
    }
}

void Connection::begin() {
    QSqlDatabase db = database();
    countStatement(QStringLiteral("begin"));
    if (m_backend == Backend::SQLite) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            fail(q.lastError(), QStringLiteral("BEGIN IMMEDIATE"), Access::Write);
    } else if (!db.transaction()) {
        fail(db.lastError(), QStringLiteral("BEGIN"), Access::Write);
    }
    m_inTransaction = true;
}

void Connection::commit() {
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    countStatement(QStringLiteral("commit"));
    bool ok;
    QSqlError error;
    if (m_backend == Backend::SQLite) {
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("COMMIT"));
        error = q.lastError();
    } else {
        ok = db.commit();
        error = db.lastError();
    }
    if (!ok) fail(error, QStringLiteral("COMMIT"), Access::Write);
    m_inTransaction = false;
}

Error Connection::rolledBack(const Error& error) {
    rollback();
    if (isOpen()) return error;
    return Error(
        QStringLiteral("保存时与数据库的连接中断，这次的修改没有写入数据库，仍保留在窗口中，请重新保存。\n%1")
            .arg(error.message()));
}

void Connection::rollback() {
    if (!m_inTransaction) return;
    m_inTransaction = false;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    bool ok;
    if (m_backend == Backend::SQLite) {
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("ROLLBACK"));
    } else {
        ok = db.rollback();
    }
    // A batch that failed because the server went away leaves a dead connection behind:
    // close it, so that the next statement reconnects. The server drops the unfinished
    // transaction by itself.
    if (!ok || connectionLost()) close();
}

}  // namespace db
