#pragma once
// Brings a database made by an earlier version of the scripts to the current one, in one
// transaction and without touching its data: tables the scripts have and it lacks are
// created (with their indexes), missing columns added, columns the scripts have widened
// widened, and parameter rows of the reference seed it lacks inserted. Running it again
// changes nothing.
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include "DatabaseInitializer.h"

namespace initdb {

class DatabaseUpgrader {
public:
    DatabaseUpgrader(QSqlDatabase database, DatabaseInitializer::Backend backend, QString schemaDir);

    // Throws db::Error naming the failing statement; nothing is kept then. Returns what was
    // done, one line per change (empty when the database was current).
    QStringList upgrade();

private:
    void upgradeTables();
    void addMissingParameters();
    bool tableExists(const QString& table);
    QSqlRecord columnsOf(const QString& table);
    int count(const QString& sql, const QString& value);
    void exec(const QString& sql, const QString& what);

    QSqlDatabase m_db;
    DatabaseInitializer::Backend m_backend;
    QString m_schemaDir;
    QStringList m_done;
};

}  // namespace initdb
