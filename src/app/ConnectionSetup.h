#pragma once

#include <QString>

#include "app/Config.h"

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

// The ODBC driver a server's data source names: the name the driver is registered under in
// the system's driver list ("FreeTDS" for SQL Server, "PostgreSQL Unicode"), so that no
// library path or machine architecture is assumed; $MZCF_SQLSERVER_DRIVER names another
// driver for SQL Server.
QString serverDriver(ServerType type);

// The connection string of the server this workstation's configuration starts on; empty
// when it starts on the single-file database (no "start on this server" in the file).
QString startServerConnectionString();

// The start-up set-up of the shared connection: refreshes the data source of the
// single-file database, and points the connection at the server the configuration names
// for the start, else at that data source. The connection opens on its first statement.
void setUpSharedConnection();

}  // namespace app
