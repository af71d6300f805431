#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace platform {

// The user data sources of the ODBC driver manager (unixODBC). They live in the user's
// ODBC file: $ODBCINI when set, else ".odbc.ini" in the home folder of the password
// database (not $HOME). Every value is read and written on its own through libodbcinst,
// so the file stays in the form the driver manager and other ODBC tools expect.
//
// libodbcinst keeps single values it has read for up to 20 seconds and forgets them at
// every write it makes itself. Calls name the file by its full path, so that a process
// that changes $ODBCINI never reads values of the previous file.
class OdbcRegistry {
public:
    using Pairs = QList<QPair<QString, QString>>;

    // The file that holds the user data sources.
    static QString userFile();

    // Names of the user data sources, in file order.
    static QStringList dataSources();

    // One value of a data source; empty when the data source or the key is missing.
    static QString value(const QString& dsn, const QString& key);

    // Writes one value, adding the data source and the key when missing.
    // Throws platform::Error when the file cannot be written or the text cannot be stored.
    static void setValue(const QString& dsn, const QString& key, const QString& value);

    // Replaces the data source by one holding exactly these pairs, in this order. The
    // "Driver" pair conventionally comes first. Throws platform::Error on failure.
    static void writeDataSource(const QString& dsn, const Pairs& pairs);

    // Removes the data source; false when there was none or it could not be removed.
    static bool removeDataSource(const QString& dsn);

    // The driver library registered for a driver name in odbcinst.ini ("SQLite3" ->
    // "libsqlite3odbc.so"); empty when the driver is not registered.
    static QString driverLibrary(const QString& driverName);
};

}  // namespace platform
