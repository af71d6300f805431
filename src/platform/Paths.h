#pragma once

#include <QString>

namespace platform {

// Where the program's files are. Three places matter:
// - the data folder, read-only: the schema and seed scripts, the report forms and the user
//   guide; "../share/mzcf" from the executable in an installed tree, the executable's own
//   folder in a build tree (the build copies them beside the programs);
// - the program folder: the database file and exports. The executable's folder while it is
//   a writable build tree (so a build runs as it is), otherwise the root folder;
// - the root folder, which holds what a Windows installation keeps at the top of drive C:
//   (the configuration file and the local report files).
class Paths {
public:
    // $MZCF_ROOT when set and not empty, else ~/.local/share/mzcf.
    static QString rootFolder();
    static QString dataFolder();
    // The folder of the database file and exports.
    static QString programFolder();
    // Makes a test's folder the program folder and the data folder; empty: back to the default.
    static void setProgramFolderForTesting(const QString& folder);
    // Whether the running program is an installed one (its data folder is share/mzcf).
    static bool isInstalled();

    static QString configFile();                          // <root>/MZCFData/MZCFConfig.ini
    static QString workstationFile();                     // <root>/MZCFData/MZCFWorkstation.ini
    static QString localReportFile(const QString& name);  // <root>/<name>
    static QString databaseFile();                        // <program>/MZCFData.db
    static QString exportFolder();                        // <program>/Export
    static QString schemaFolder();                        // <data>/schema
    static QString userGuide();                           // <data>/docs/index.html

private:
    static QString& programFolderOverride();
};

}  // namespace platform
