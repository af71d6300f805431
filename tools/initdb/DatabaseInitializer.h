#pragma once
// Creates the tables of the prescription database on an open connection and loads the
// seed data, all in one transaction: either everything is there afterwards or nothing
// has changed.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace initdb {

class SqlScript;

// The clinic a new database opens with: its hospital name and a first department with a
// doctor who can log in at once and add everything else in the reference data window.
struct Clinic {
    QString hospital;  // empty: the seeded placeholder name stays
    QString department;
    QString doctor;
    QString password;
};

class DatabaseInitializer {
public:
    enum class Backend { SQLite, PostgreSQL, SqlServer };

    // The department and doctor of a new clinic whose creator named none.
    static Clinic defaultClinic();

    // `schemaDir` holds the DDL files and the seed scripts.
    DatabaseInitializer(QSqlDatabase database, Backend backend, QString schemaDir);

    // The backend the driver of `database` talks to; false when it is none of ours.
    static bool detectBackend(const QSqlDatabase& database, Backend* backend);

    // Tables of this system that the connection already reaches.
    QStringList existingTables() const;

    // Drops `dropFirst`, creates every table and loads the reference seed (and the
    // demonstration seed when `demo`), adds the clinic's department and doctor (when it names
    // a doctor) and hospital name, then stores the report templates found beside the scripts.
    // Throws db::Error naming the file and line of a failing statement; nothing is kept then.
    void create(bool demo, const Clinic& clinic = {}, const QStringList& dropFirst = {});

private:
    QString ddlFileName() const;
    void runScript(const QString& fileName);
    void exec(const QString& sql, const QString& where);
    void storeReportTemplates();
    void runAll(bool demo, const Clinic& clinic, const QStringList& dropFirst);
    void addClinic(const Clinic& clinic);
    void hashPasswords();
    int count(const QString& sql, const QVariantList& values);
    void execBound(const QString& sql, const QVariantList& values, const QString& where);

    QSqlDatabase m_db;
    Backend m_backend;
    QString m_schemaDir;
};

}  // namespace initdb
