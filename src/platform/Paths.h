#pragma once

#include <QString>

namespace platform {

// Where the program's files are. Two places matter: the root folder, which holds what
// a Windows installation keeps at the top of drive C: (the configuration file and the
// local report files), and the program's own folder (the database file, exports, the
// user guide).
class Paths {
public:
    // $MZCF_ROOT when set and not empty, else ~/.local/share/mzcf.
    static QString rootFolder();
    // The folder of the running executable, unless a test has set another.
    static QString programFolder();
    static void setProgramFolderForTesting(const QString& folder);  // empty: back to the executable's

    static QString configFile();                          // <root>/MZCFData/MZCFConfig.ini
    static QString localReportFile(const QString& name);  // <root>/<name>
    static QString databaseFile();                        // <program>/MZCFData.db
    static QString exportFolder();                        // <program>/Export
    static QString userGuide();                           // <program>/docs/index.html

private:
    static QString& programFolderOverride();
};

}  // namespace platform
