#pragma once

#include <QString>

namespace app {

// The name of the data source of the single-file database.
inline const QString accessDataSourceName = QStringLiteral("EHDataAccessDB");

// Creates or refreshes the user data source of the single-file database, pointing at
// MZCFData.db in the program's folder. Runs at every start, so a data source changed
// outside the program, or a program moved to another folder, is set right again. A
// failure is ignored: nothing may stop the start here, and the first statement reports
// a database that cannot be reached.
void createAccessDataSource();

// The connection string of the single-file database, through its data source.
QString accessConnectionString();

// The connection string of a SQL Server database through the data source named after it.
QString sqlServerConnectionString(const QString& password, const QString& login, const QString& database);

// The start-up set-up of the shared connection: refreshes the data source and points the
// connection at it. The connection opens on its first statement.
void setUpSharedConnection();

}  // namespace app
