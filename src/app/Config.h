#pragma once

#include <QString>

namespace app {

// The kinds of shared server a workstation can use, as the settings dialog offers them.
enum class ServerType { SqlServer, PostgreSQL };

// The server settings kept in the configuration file, as the connection settings dialog
// shows and stores them.
struct ServerSettings {
    QString alias;  // name of the ODBC data source (the database name)
    QString database;
    QString userName;  // "sa" when the file has no UserName
    QString password;  // plain text; empty for none
    QString serverName;
    bool externalMenu = false;
    bool useYz = false;
    ServerType type = ServerType::SqlServer;  // DataBaseType/DataType: "SQL" or "PostgreSQL"
    bool startOnServer = false;               // Workstation/StartOnServer: "1" starts on this server
};

// The configuration file (Paths::configFile()), read and written key by key. A missing
// file or key reads as empty.
class Config {
public:
    static inline const QString defaultUserName = QStringLiteral("sa");
    static inline const QString noPassword = QStringLiteral("Soft");

    static ServerSettings load();
    // Writes every key in a fixed order, making the file's folder first when it is missing;
    // throws platform::Error ("Unable to write to <file>") when the file cannot be written,
    // and then nothing has been stored.
    static void save(const ServerSettings& settings);

    // The stored form of a password: "Soft" for none, else Base64 of its GBK bytes, on one
    // line. decodePassword reads "Soft" and an empty value as no password.
    static QString encodePassword(const QString& plain);
    static QString decodePassword(const QString& stored);

    // Raw access to one key.
    static QString value(const QString& section, const QString& key);
    static void setValue(const QString& section, const QString& key, const QString& value);
};

}  // namespace app
