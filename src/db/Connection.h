#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "db/Backend.h"
#include "db/Dialect.h"
#include "db/Error.h"

namespace db {

// The one shared database connection of the program. It takes an ADO-style connection
// string ("Provider=MSDASQL.1;...;Data Source=EHDataAccessDB"), resolves the data source
// through the ODBC registry and opens on its first statement: a data source whose driver
// is SQLite3 opens the file natively, any other through Qt's ODBC driver.
//
// A lost server connection is reopened by the next statement: a read that finds the
// connection gone reconnects once and runs again; a write that was cut off fails with a
// clear error and is never repeated, and the statement after it reconnects.
class Connection {
public:
    enum class Access { Read, Write };

    explicit Connection(const QString& name);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The connection every window works through.
    static Connection& shared();

    void setConnectionString(const QString& text);  // closes the connection if it is open
    const QString& connectionString() const { return m_connectionString; }

    void open();  // throws db::Error when the database cannot be reached
    void close();
    bool isOpen() const;

    // The backend behind the connection; opens it when needed.
    Backend backend();
    const Dialect& dialect();
    QSqlDatabase database();  // opens when needed

    // Runs one statement with bound parameters and returns the query, positioned before
    // the first row of its result. The text must already be in the backend's dialect.
    QSqlQuery run(const QString& sql, const QVariantList& params, Access access);
    // Runs a prepared query again (used by batches that repeat one statement text).
    void runPrepared(QSqlQuery& query, const QString& sql, Access access);
    QSqlQuery prepare(const QString& sql);

    // Write transactions; writers use db::Transaction rather than these. SQLite takes the
    // write lock at the start (BEGIN IMMEDIATE), so that a batch that reads and then writes
    // is never refused half-way by another writer. A statement that fails inside a
    // transaction rolls the whole transaction back at once (psqlODBC would otherwise undo
    // only that statement), so that nothing of it can be committed afterwards.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Test hook: makes the n-th statement from now (prepare, execute or commit) fail, to
    // check that every writer leaves the database as it was. 0 switches it off.
    void failStatementForTesting(int n) { m_failCountdown = n; }

    // After a read that failed outside run() (the block reader): inside a transaction, rolls it
    // back and throws the error as a failed write reports it; outside one, opens a server
    // connection that turns out to be gone anew and returns, so that the read can run once
    // more; otherwise throws the error.
    void recoverFailedRead(const Error& error);

    // Counts a statement for failStatementForTesting; throws when it is the one to fail.
    void countStatement(const QString& what);

private:
    struct Target;
    Target resolve() const;
    void openTarget(const Target& target);
    void applySqliteSettings();
    bool connectionLost();
    bool reopenIfLost();
    // Rolls back after `error` ended a write and gives the error to report: a write cut off by
    // a lost connection says that nothing was stored and the changes are kept for another try.
    Error rolledBack(const Error& error);
    [[noreturn]] void fail(const QSqlError& error, const QString& sql, Access access);

    QString m_name;
    QString m_connectionString;
    Backend m_backend = Backend::Other;
    std::unique_ptr<Dialect> m_dialect;
    bool m_inTransaction = false;
    int m_failCountdown = 0;
};

}  // namespace db
