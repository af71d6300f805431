/*
 * Maps ServerSettings to and from keys of the profile file at Paths::configFile(), opening a new
 * ProfileFile for each call. load reads each key and turns the stored flags and server type into
 * values. save checks every value before writing any, creates the folder, then writes the keys in
 * list order. Passwords are stored as Base64 of their GBK bytes on one line, with a fixed marker
 * for none.
 */
#include "app/Config.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

#include "db/Base64.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"

namespace app {

namespace {

const QString kLogIn = QStringLiteral("DataBaseLogIn");
const QString kType = QStringLiteral("DataBaseType");
const QString kMenu = QStringLiteral("ExternalMenu");
const QString kYz = QStringLiteral("UseYz");
const QString kPostgreSQLType = QStringLiteral("PostgreSQL");
const QString kWorkstation = QStringLiteral("Workstation");

platform::ProfileFile configFile() {
    return platform::ProfileFile(platform::Paths::configFile());
}

}  // namespace

QString Config::value(const QString& section, const QString& key) {
    return configFile().read(section, key);
}

void Config::setValue(const QString& section, const QString& key, const QString& value) {
    configFile().write(section, key, value);
}

ServerSettings Config::load() {
    const platform::ProfileFile file = configFile();
    ServerSettings settings;
    settings.alias = file.read(kLogIn, QStringLiteral("UserAlias"));
    settings.database = file.read(kLogIn, QStringLiteral("DataBase"));
    settings.userName = file.read(kLogIn, QStringLiteral("UserName"), defaultUserName);
    settings.password = decodePassword(file.read(kLogIn, QStringLiteral("PassWord")));
    settings.serverName = file.read(kLogIn, QStringLiteral("ServerName"));
    // Only the exact text "1" turns the external menu on; "yes", "true" or an empty value read as
    // off.
    settings.externalMenu = file.read(kMenu, QStringLiteral("UseExternalMenu")) == u"1";
    settings.useYz = file.read(kYz, QStringLiteral("Yz")) == u"yes";
    // Any DataType other than exactly "PostgreSQL", including empty or "SQL", gives SqlServer.
    settings.type = file.read(kType, QStringLiteral("DataType")) == kPostgreSQLType ? ServerType::PostgreSQL
                                                                                    : ServerType::SqlServer;
    settings.startOnServer = file.read(kWorkstation, QStringLiteral("StartOnServer")) == u"1";
    return settings;
}

void Config::save(const ServerSettings& settings) {
    const QString yz = settings.useYz ? QStringLiteral("yes") : QStringLiteral("no");
    // The useYz flag is written under both hsz and Yz with the same value, while load reads only
    // Yz.
    const QList<std::array<QString, 3>> entries = {
        {kLogIn, QStringLiteral("UserAlias"), settings.alias},
        {kLogIn, QStringLiteral("DataBase"), settings.database},
        {kLogIn, QStringLiteral("UserName"), settings.userName},
        {kLogIn, QStringLiteral("PassWord"), encodePassword(settings.password)},
        {kLogIn, QStringLiteral("ServerName"), settings.serverName},
        {kType, QStringLiteral("DataType"),
         settings.type == ServerType::PostgreSQL ? kPostgreSQLType : QStringLiteral("SQL")},
        {kMenu, QStringLiteral("UseExternalMenu"),
         settings.externalMenu ? QStringLiteral("1") : QStringLiteral("0")},
        {kYz, QStringLiteral("hsz"), yz},
        {kYz, QStringLiteral("Yz"), yz},
        {kWorkstation, QStringLiteral("StartOnServer"),
         settings.startOnServer ? QStringLiteral("1") : QStringLiteral("0")},
    };
    // Every text is checked before the first write, so that a value the file cannot hold
    // leaves the file as it was instead of half rewritten.
    platform::ProfileFile file = configFile();
    for (const auto& [section, key, value] : entries)
        if (!platform::ProfileFile::canStore(value) || value.contains(u'\n') || value.contains(u'\r'))
            throw platform::Error(
                QStringLiteral("无法在 %2 中保存 %1：含有换行或 GBK 不能表示的字符").arg(key, file.path()));
    // A fresh account has no configuration folder yet.
    QDir().mkpath(QFileInfo(file.path()).absolutePath());
    for (const auto& [section, key, value] : entries) file.write(section, key, value);
}

QString Config::encodePassword(const QString& plain) {
    if (plain.isEmpty()) return noPassword;
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder(plain);
    // The encoder's error state is checked, so a character GBK cannot hold throws rather than
    // storing bytes that would not decode to the same password.
    if (encoder.hasError()) throw platform::Error(QStringLiteral("密码中含有 GBK 不能表示的字符，无法保存"));
    // A long password would take several lines of Base64; a profile value is one line,
    // and the decoder does not need the breaks.
    return db::base64Encode(bytes).remove(u'\r').remove(u'\n');
}

QString Config::decodePassword(const QString& stored) {
    // A real password that happens to be "Soft" is still stored as Base64: its 4 GBK bytes give 8
    // characters, which differ from the marker, so it round-trips.
    if (stored.isEmpty() || stored == noPassword) return {};
    QStringDecoder decoder("GBK");
    return decoder(db::base64Decode(stored));
}

}  // namespace app
