#pragma once
// Creates the tables of the prescription database on an open connection and loads the
// seed data, all in one transaction: either everything is there afterwards or nothing
// has changed.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace initdb {

class SqlScript;

class DatabaseInitializer {
public:
    enum class Backend { SQLite, PostgreSQL, SqlServer };

    // `schemaDir` holds the DDL files and the seed scripts.
    DatabaseInitializer(QSqlDatabase database, Backend backend, QString schemaDir);

    // The backend the driver of `database` talks to; false when it is none of ours.
    static bool detectBackend(const QSqlDatabase& database, Backend* backend);

    // Tables of this system that the connection already reaches.
    QStringList existingTables() const;

    // Drops `dropFirst`, creates every table and loads the reference seed (and the
    // demonstration seed when `demo`), then stores the report templates found beside the
    // scripts. Throws db::Error naming the file and line of a failing statement; nothing
    // is kept then.
    void create(bool demo, const QStringList& dropFirst = {});

private:
    QString ddlFileName() const;
    void runScript(const QString& fileName);
    void exec(const QString& sql, const QString& where);
    void storeReportTemplates();
    void runAll(bool demo, const QStringList& dropFirst);

    QSqlDatabase m_db;
    Backend m_backend;
    QString m_schemaDir;
};

}  // namespace initdb
