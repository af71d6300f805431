#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

#include "db/Connection.h"

namespace test {

enum class Backend { SQLite, PostgreSQL };

// A fresh database with every table of the system, for one test: a new SQLite file, or
// the PostgreSQL data source named by MZCF_TEST_PG_DSN with its tables made anew.
class TestDatabase {
public:
    explicit TestDatabase(Backend backend = Backend::SQLite);
    ~TestDatabase();

    // PostgreSQL tests need the data source that the test command sets up.
    static bool available(Backend backend);
    static QString name(Backend backend);

    Backend backend() const { return m_backend; }
    db::Connection& connection() { return *m_connection; }
    const QString& connectionString() const { return m_connectionString; }
    const QString& file() const { return m_file; }  // SQLite only

    // Another workstation on the same database.
    std::unique_ptr<db::Connection> openAnother() const;

    // Opens the raw setup connection anew (after the server was restarted).
    void reconnect();

    // Runs setup SQL on a separate raw connection; fails the test on an error.
    void exec(const QString& sql);
    QVariant scalar(const QString& sql);

    // The rows a statement reads through connection(), as another workstation reads them:
    // each row its columns' texts joined by "|".
    QStringList rows(const QString& sql);

private:
    QString rawConnection();

    Backend m_backend;
    QTemporaryDir m_dir;
    QString m_file;
    QString m_connectionString;
    QString m_rawName;
    std::unique_ptr<db::Connection> m_connection;
};

// Statements of a schema script: one per ';' at a line end, comment lines left out.
QStringList scriptStatements(const QString& path);

}  // namespace test
