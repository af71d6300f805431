/*
 * Checks where the program's folders and files are found. The root folder comes from MZCF_ROOT, or
 * else from a folder under the home folder. Program files sit beside the executable unless a test
 * sets another program folder.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "platform/Paths.h"
#include "platform/ScratchEnvironment.h"

using platform::Paths;
using platform_test::ScratchEnvironment;

TEST(Paths, RootFolderIsMzcfRootElseUnderTheHomeFolder) {
    ScratchEnvironment env;
    EXPECT_EQ(Paths::rootFolder(), env.rootFolder());
    EXPECT_EQ(Paths::configFile(), env.rootFolder() + "/MZCFData/MZCFConfig.ini");
    EXPECT_EQ(Paths::localReportFile("门诊中西药处方.rmf"), env.rootFolder() + "/门诊中西药处方.rmf");

    // A null and an empty MZCF_ROOT both count as unset.
    for (const QByteArray& unset : {QByteArray(), QByteArray("")}) {
        env.setVariable("MZCF_ROOT", unset);
        EXPECT_EQ(Paths::rootFolder(), QDir::homePath() + "/.local/share/mzcf");
        EXPECT_EQ(Paths::configFile(), QDir::homePath() + "/.local/share/mzcf/MZCFData/MZCFConfig.ini");
    }
}

TEST(Paths, ProgramFilesAreBesideTheExecutable) {
    {
        ScratchEnvironment env;
        const QString program = env.programFolder();
        EXPECT_EQ(Paths::programFolder(), program);
        EXPECT_EQ(Paths::databaseFile(), program + "/MZCFData.db");
        EXPECT_EQ(Paths::exportFolder(), program + "/Export");
        EXPECT_EQ(Paths::userGuide(), program + "/docs/index.html");
        // A trailing slash on the folder set for testing does not double the separator in paths
        // built from it.
        Paths::setProgramFolderForTesting(program + "/");
        EXPECT_EQ(Paths::databaseFile(), program + "/MZCFData.db");
    }
    // Once the scratch environment is gone, the program folder is the executable's folder again.
    EXPECT_EQ(Paths::programFolder(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(Paths::databaseFile(), QCoreApplication::applicationDirPath() + "/MZCFData.db");
}
