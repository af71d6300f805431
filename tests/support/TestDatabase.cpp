/*
 * Gives each test a fresh database. The constructor runs the schema script over a raw Qt SQL
 * connection, opened lazily by rawConnection under a random name, and only then opens the
 * db::Connection the test uses through the same connection string. exec and scalar keep using the
 * raw connection, while rows reads through the program's own connection as another workstation
 * would.
 */
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "db/Query.h"
#include "db/Schema.h"

namespace test {

namespace {

QString schemaFile(Backend backend) {
    return QStringLiteral(MZCF_SOURCE_DIR "/schema/") +
           (backend == Backend::SQLite ? u"sqlite.sql"_qs : u"postgresql.sql"_qs);
}

QString pgDataSource() {
    return qEnvironmentVariable("MZCF_TEST_PG_DSN");
}

}  // namespace

// A statement ends at a line whose trimmed text ends with a semicolon, and that semicolon is
// dropped: the lines "CREATE TABLE A (", "X INT" and ");" become one statement ending in ")". A
// semicolon inside a line does not split, lines starting with -- are skipped whole, and trailing
// text without a semicolon still counts as a last statement.
QStringList scriptStatements(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + path).toStdString());
    QStringList statements;
    QString current;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.trimmed().startsWith(u"--")) continue;
        current += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty()) statements << current.trimmed();
    return statements;
}

bool TestDatabase::available(Backend backend) {
    return backend == Backend::SQLite || !pgDataSource().isEmpty();
}

QString TestDatabase::name(Backend backend) {
    return backend == Backend::SQLite ? u"SQLite"_qs : u"PostgreSQL"_qs;
}

TestDatabase::TestDatabase(Backend backend) : m_backend(backend) {
    if (backend == Backend::SQLite) {
        m_file = m_dir.filePath(u"MZCFData.db"_qs);
        m_connectionString = u"Driver=SQLite3;Database="_qs + m_file;
    } else {
        m_connectionString =
            u"Provider=MSDASQL.1;Persist Security Info=False;Data Source="_qs + pgDataSource();
    }
    // The PostgreSQL data source outlives each test, so every schema table, with CASCADE for its
    // dependents, and T_CHECK are dropped before the script creates them again; a SQLite file in
    // the fresh temporary folder starts empty.
    if (backend == Backend::PostgreSQL) {
        for (const db::schema::TableInfo& table : db::schema::allTables())
            exec(u"DROP TABLE IF EXISTS "_qs + table.name + u" CASCADE"_qs);
        exec(u"DROP TABLE IF EXISTS T_CHECK"_qs);
    }
    // One transaction for the whole script: a file database syncs once instead of per table.
    exec(u"BEGIN"_qs);
    for (const QString& statement : scriptStatements(schemaFile(backend))) exec(statement);
    exec(u"COMMIT"_qs);
    // The program's connection opens only after COMMIT, so it sees every table.
    m_connection = openAnother();
}

TestDatabase::~TestDatabase() {
    // The program's connection goes first; the raw connection is closed before Qt forgets its
    // name.
    m_connection.reset();
    if (!m_rawName.isEmpty()) {
        QSqlDatabase::database(m_rawName, false).close();
        QSqlDatabase::removeDatabase(m_rawName);
    }
}

// Each connection gets a random UUID name, so several can be open on one database at once.
std::unique_ptr<db::Connection> TestDatabase::openAnother() const {
    auto connection = std::make_unique<db::Connection>(QUuid::createUuid().toString());
    connection->setConnectionString(m_connectionString);
    return connection;
}

// Only drops the raw connection; the next exec or scalar opens it anew through rawConnection.
void TestDatabase::reconnect() {
    if (m_rawName.isEmpty()) return;
    QSqlDatabase::database(m_rawName, false).close();
    QSqlDatabase::removeDatabase(m_rawName);
    m_rawName.clear();
}

QString TestDatabase::rawConnection() {
    if (!m_rawName.isEmpty()) return m_rawName;
    m_rawName = QUuid::createUuid().toString();
    QSqlDatabase db;
    if (m_backend == Backend::SQLite) {
        db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, m_rawName);
        db.setDatabaseName(m_file);
    } else {
        db = QSqlDatabase::addDatabase(u"QODBC"_qs, m_rawName);
        db.setDatabaseName(pgDataSource());
    }
    // An open failure throws std::runtime_error instead of adding a test failure.
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    return m_rawName;
}

void TestDatabase::exec(const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(rawConnection(), false));
    // A failed statement adds a non-fatal failure, so setup goes on with the statements after it.
    if (!query.exec(sql))
        ADD_FAILURE() << "setup SQL failed: " << query.lastError().text().toStdString() << "\n"
                      << sql.toStdString();
}

QVariant TestDatabase::scalar(const QString& sql) {
    QSqlQuery query(QSqlDatabase::database(rawConnection(), false));
    // Yields the first column of the first row; on an error or an empty result it fails the test
    // and returns a null QVariant.
    if (!query.exec(sql) || !query.next()) {
        ADD_FAILURE() << "query failed: " << query.lastError().text().toStdString() << "\n"
                      << sql.toStdString();
        return {};
    }
    return query.value(0);
}

QStringList TestDatabase::rows(const QString& sql) {
    const auto set = db::openQuery(sql, connection());
    QStringList result;
    for (set->first(); !set->eof(); set->next()) {
        QStringList row;
        for (int i = 0; i < set->fieldCount(); ++i) row << set->field(i).asString();
        result << row.join(u'|');
    }
    return result;
}

}  // namespace test
