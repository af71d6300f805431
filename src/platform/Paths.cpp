#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QString& Paths::programFolderOverride() {
    static QString folder;
    return folder;
}

QString Paths::rootFolder() {
    const QString fromEnvironment = qEnvironmentVariable("MZCF_ROOT");
    if (!fromEnvironment.isEmpty()) return QDir::cleanPath(fromEnvironment);
    return QDir::homePath() + QStringLiteral("/.local/share/mzcf");
}

QString Paths::programFolder() {
    const QString& folder = programFolderOverride();
    if (!folder.isEmpty()) return folder;
    return QCoreApplication::applicationDirPath();
}

void Paths::setProgramFolderForTesting(const QString& folder) {
    programFolderOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString Paths::configFile() {
    return rootFolder() + QStringLiteral("/MZCFData/MZCFConfig.ini");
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

QString Paths::userGuide() {
    return programFolder() + QStringLiteral("/docs/index.html");
}

}  // namespace platform
