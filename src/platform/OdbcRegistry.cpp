#include "platform/OdbcRegistry.h"

#include <odbcinst.h>
#include <pwd.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>

#include "platform/Error.h"

namespace platform {

namespace {

constexpr int kValueBufferSize = 4096;
constexpr int kListBufferSize = 65536;

// Installer calls act on the user's file while this object lives; the driver manager's
// usual mode (user and system sources together) comes back afterwards.
class UserConfigMode {
public:
    UserConfigMode() { SQLSetConfigMode(ODBC_USER_DSN); }
    ~UserConfigMode() { SQLSetConfigMode(ODBC_BOTH_DSN); }
    UserConfigMode(const UserConfigMode&) = delete;
    UserConfigMode& operator=(const UserConfigMode&) = delete;
};

// The file name handed to the installer calls. A full path keeps the installer's cache of
// read values apart per file. libodbcinst sends any name containing "odbcinst" to the
// driver list, so such a path (and a relative $ODBCINI) is named "odbc.ini" instead,
// which the installer resolves to the same user file in user mode.
QByteArray profileName() {
    const QByteArray file = QFile::encodeName(OdbcRegistry::userFile());
    if (file.startsWith('/') && !file.contains("odbcinst") && !file.contains("ODBCINST")) return file;
    return QByteArrayLiteral("odbc.ini");
}

// Splits the installer's list form ("a\0b\0\0") into texts.
QStringList splitList(const QByteArray& buffer, int length) {
    QStringList names;
    for (const QByteArray& part : buffer.left(length).split('\0'))
        if (!part.isEmpty()) names.append(QString::fromUtf8(part));
    return names;
}

bool hasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

// Names and values that would break the file's line structure are refused.
// The driver manager reads a line of the profile into a buffer of 1,000 bytes (a longer value is
// cut short) and reads past the end of its copy of a longer entry when writing; entries that
// would not fit whole are refused here.
constexpr qsizetype kMaxLineBytes = 980;

bool tooLong(const QString& dsn, const QString& key, const QString& value) {
    return dsn.toUtf8().size() > kMaxLineBytes || key.toUtf8().size() + value.toUtf8().size() > kMaxLineBytes;
}

void checkEntry(const QString& dsn, const QString& key, const QString& value) {
    const bool badDsn =
        dsn.trimmed().isEmpty() || hasLineBreak(dsn) || dsn.contains(u'[') || dsn.contains(u']');
    const bool badKey =
        key.trimmed().isEmpty() || hasLineBreak(key) || key.contains(u'=') || key.trimmed().startsWith(u'[');
    if (badDsn || badKey || hasLineBreak(value) || tooLong(dsn, key, value))
        throw Error(QStringLiteral("ODBC 数据源的名称或取值无效：[%1] %2").arg(dsn, key));
}

Error writeError() {
    return Error(QStringLiteral("Unable to write to %1").arg(OdbcRegistry::userFile()));
}

}  // namespace

QString OdbcRegistry::userFile() {
    const QByteArray fromEnvironment = qgetenv("ODBCINI");
    if (!fromEnvironment.isEmpty()) return QFile::decodeName(fromEnvironment);
    QByteArray home = "/home";
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) home = entry->pw_dir;
    return QFile::decodeName(home) + QStringLiteral("/.odbc.ini");
}

QStringList OdbcRegistry::dataSources() {
    UserConfigMode mode;
    QByteArray buffer(kListBufferSize, '\0');
    const int length =
        SQLGetPrivateProfileString(nullptr, nullptr, "", buffer.data(), buffer.size(), profileName());
    QStringList names = splitList(buffer, length);
    // The [ODBC] section holds the driver manager's own options, not a data source.
    names.removeIf([](const QString& name) { return name.compare(u"ODBC", Qt::CaseInsensitive) == 0; });
    return names;
}

QString OdbcRegistry::value(const QString& dsn, const QString& key) {
    if (dsn.isEmpty() || key.isEmpty()) return {};
    UserConfigMode mode;
    QByteArray buffer(kValueBufferSize, '\0');
    const int length = SQLGetPrivateProfileString(dsn.toUtf8().constData(), key.toUtf8().constData(), "",
                                                  buffer.data(), buffer.size(), profileName());
    if (length <= 0) return {};
    return QString::fromUtf8(buffer.constData(), qstrnlen(buffer.constData(), length));
}

void OdbcRegistry::setValue(const QString& dsn, const QString& key, const QString& value) {
    checkEntry(dsn, key, value);
    UserConfigMode mode;
    if (!SQLWritePrivateProfileString(dsn.toUtf8().constData(), key.toUtf8().constData(),
                                      value.toUtf8().constData(), profileName()))
        throw writeError();
}

void OdbcRegistry::writeDataSource(const QString& dsn, const Pairs& pairs) {
    for (const auto& [key, value] : pairs) checkEntry(dsn, key, value);
    removeDataSource(dsn);
    for (const auto& [key, value] : pairs) setValue(dsn, key, value);
}

bool OdbcRegistry::removeDataSource(const QString& dsn) {
    const bool present = dataSources().contains(dsn, Qt::CaseInsensitive);
    if (!present) return false;
    UserConfigMode mode;
    return SQLWritePrivateProfileString(dsn.toUtf8().constData(), nullptr, nullptr, profileName());
}

QString OdbcRegistry::driverLibrary(const QString& driverName) {
    if (driverName.isEmpty()) return {};
    QByteArray buffer(kValueBufferSize, '\0');
    const int length = SQLGetPrivateProfileString(driverName.toUtf8().constData(), "Driver", "",
                                                  buffer.data(), buffer.size(), "odbcinst.ini");
    if (length <= 0) return {};
    return QString::fromUtf8(buffer.constData(), qstrnlen(buffer.constData(), length));
}

}  // namespace platform
