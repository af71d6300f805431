#include "app/ConnectionSetup.h"

#include <QDir>

#include "db/Connection.h"
#include "db/Quote.h"
#include "platform/OdbcRegistry.h"
#include "platform/Paths.h"

namespace app {

void createAccessDataSource() {
    const QString folder = QDir::cleanPath(platform::Paths::programFolder());
    const QString file = platform::Paths::databaseFile();
    // The pairs, in the order they are written to the user's ODBC file: the driver first
    // (Debian's SQLite ODBC driver), then the database file under the SQLite driver's key
    // "Database", then the Access-style pairs in their usual order, DBQ naming the same
    // file. DefaultDir has no trailing separator. PWD is the fixed password of the
    // database file, kept in the data source so that no connection string carries it.
    const platform::OdbcRegistry::Pairs pairs = {
        {QStringLiteral("Driver"), QStringLiteral("SQLite3")},
        {QStringLiteral("Database"), file},
        {QStringLiteral("DBQ"), file},
        {QStringLiteral("DefaultDir"), folder},
        {QStringLiteral("FIL"), QStringLiteral("MS Access")},
        {QStringLiteral("MaxBufferSize"), QStringLiteral("2048")},
        {QStringLiteral("PageTimeout"), QStringLiteral("5")},
        {QStringLiteral("Description"), QStringLiteral("门诊电子处方系统")},
        {QStringLiteral("PWD"), QStringLiteral("40817265930")},
    };
    try {
        platform::OdbcRegistry::writeDataSource(accessDataSourceName, pairs);
    } catch (const std::exception&) {
        // Not reported: a data source that could not be written shows up as a database
        // that cannot be opened, on the first statement.
    }
}

QString accessConnectionString() {
    return QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Data Source=") +
           accessDataSourceName;
}

QString sqlServerConnectionString(const QString& password, const QString& login, const QString& database) {
    // The blanks after the separators and at the end belong to the form; the provider
    // ignores them.
    // Values holding ';' or braces are braced, so that a password with ";" stays whole.
    return QStringLiteral("Provider=MSDASQL.1;Password=") + db::odbcValue(password) + u';' +
           QStringLiteral(" Persist Security Info=True;User ID=") + db::odbcValue(login) + u';' +
           QStringLiteral(" Data Source=") + db::odbcValue(database) + QStringLiteral(";Initial Catalog=") +
           db::odbcValue(database) + u' ';
}

QString serverDriver(ServerType type) {
    if (type == ServerType::PostgreSQL) return QStringLiteral("PostgreSQL Unicode");
    const QString chosen = qEnvironmentVariable("MZCF_SQLSERVER_DRIVER");
    return chosen.isEmpty() ? QStringLiteral("FreeTDS") : chosen;
}

QString startServerConnectionString() {
    const ServerSettings settings = Config::load();
    const QString database = settings.database.trimmed();
    if (!settings.startOnServer || database.isEmpty()) return {};
    return sqlServerConnectionString(settings.password.trimmed(), settings.userName.trimmed(), database);
}

void setUpSharedConnection() {
    createAccessDataSource();
    const QString server = startServerConnectionString();
    db::Connection::shared().setConnectionString(server.isEmpty() ? accessConnectionString() : server);
}

}  // namespace app
