/*
 * Resolves every file location from three bases: the root folder from MZCF_ROOT or the home
 * folder, the read-only data folder and the writable program folder. Data and program folders
 * first honour a test override held in a function-local static, otherwise they depend on
 * isInstalled(), fixed on first call. The file getters only append fixed names to those bases.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString& Paths::programFolderOverride() {
    static QString folder;
    return folder;
}

QString Paths::rootFolder() {
    const QString fromEnvironment = qEnvironmentVariable("MZCF_ROOT");
    // cleanPath drops a trailing slash, so MZCF_ROOT=/srv/mzcf/ still gives
    // /srv/mzcf/MZCFData/MZCFConfig.ini.
    if (!fromEnvironment.isEmpty()) return QDir::cleanPath(fromEnvironment);
    return QDir::homePath() + QStringLiteral("/.local/share/mzcf");
}

namespace {

QString installedDataFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/mzcf"));
}

}  // namespace

// The executable does not move while it runs: looked up once.
bool Paths::isInstalled() {
    // An executable at /usr/bin/mzcf counts as installed when /usr/share/mzcf/schema exists.
    static const bool installed = QFileInfo::exists(installedDataFolder() + QStringLiteral("/schema"));
    return installed;
}

QString Paths::dataFolder() {
    if (!programFolderOverride().isEmpty()) return programFolderOverride();
    return isInstalled() ? installedDataFolder() : QCoreApplication::applicationDirPath();
}

QString Paths::programFolder() {
    const QString& folder = programFolderOverride();
    if (!folder.isEmpty()) return folder;
    const QString executableFolder = QCoreApplication::applicationDirPath();
    // A writable build tree keeps its database beside the executable; an installed or read-only
    // one falls back to the root folder.
    if (!isInstalled() && QFileInfo(executableFolder).isWritable()) return executableFolder;
    return rootFolder();
}

void Paths::setProgramFolderForTesting(const QString& folder) {
    programFolderOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString Paths::configFile() {
    return rootFolder() + QStringLiteral("/MZCFData/MZCFConfig.ini");
}

QString Paths::workstationFile() {
    return rootFolder() + QStringLiteral("/MZCFData/MZCFWorkstation.ini");
}

QString Paths::localReportFile(const QString& name) {
    return rootFolder() + u'/' + name;
}

QString Paths::databaseFile() {
    return programFolder() + QStringLiteral("/MZCFData.db");
}

QString Paths::exportFolder() {
    return programFolder() + QStringLiteral("/Export");
}

QString Paths::schemaFolder() {
    return dataFolder() + QStringLiteral("/schema");
}

QString Paths::userGuide() {
    return dataFolder() + QStringLiteral("/docs/index.html");
}

}  // namespace platform
