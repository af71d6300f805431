#include "app/ConnectionSetup.h"

#include <QDir>

#include "db/Connection.h"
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
    return QStringLiteral("Provider=MSDASQL.1;Password=") + password + u';' +
           QStringLiteral(" Persist Security Info=True;User ID=") + login + u';' +
           QStringLiteral(" Data Source=") + database + QStringLiteral(";Initial Catalog=") + database + u' ';
}

void setUpSharedConnection() {
    createAccessDataSource();
    db::Connection::shared().setConnectionString(accessConnectionString());
}

}  // namespace app
