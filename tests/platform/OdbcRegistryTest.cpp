/*
 * Checks the registry of ODBC data sources kept in the user's odbc.ini: which file is the user
 * file, how keys are read, written, listed and removed, and which entries are refused because they
 * would break the file. Each test runs inside a ScratchEnvironment, whose own odbc.ini is the user
 * file while it lives. keysOf reads the raw text back so the tests can check the layout the
 * registry left.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <array>

#include "platform/Error.h"
#include "platform/OdbcRegistry.h"
#include "platform/ScratchEnvironment.h"

using platform::OdbcRegistry;
using platform_test::ScratchEnvironment;

namespace {

// Keys of one section of an ini text, in file order.
QStringList keysOf(const QByteArray& text, const QString& section) {
    // Walks the text line by line. A bracketed header turns collection on only when it names the
    // section exactly, and inside that section each line holding '=' adds its trimmed left side.
    // For "[A]\nk=1\n[B]\nj=2" and section A this gives {"k"}.
    QStringList keys;
    bool inSection = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            inSection = line == u'[' + section + u']';
        else if (inSection && line.contains(u'='))
            keys.append(line.left(line.indexOf(u'=')).trimmed());
    }
    return keys;
}

}  // namespace

// Inside the scratch environment, userFile is the environment's own file. With HOME pointed
// elsewhere and ODBCINI cleared, it falls back to .odbc.ini in the home folder taken from the
// current user's password database entry, so HOME does not decide it.
TEST(OdbcRegistry, UserFileIsOdbciniElseTheHomeOfThePasswordDatabase) {
    ScratchEnvironment env;
    EXPECT_EQ(OdbcRegistry::userFile(), env.odbcFile());

    env.setVariable("HOME", "/nowhere");
    env.setVariable("ODBCINI", QByteArray());
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(OdbcRegistry::userFile(), QString::fromLocal8Bit(entry->pw_dir) + "/.odbc.ini");
}

TEST(OdbcRegistry, WritesReadsListsAndRemovesDataSources) {
    ScratchEnvironment env;
    // An empty file lists no data sources, and a missing section or key reads as an empty string.
    EXPECT_TRUE(OdbcRegistry::dataSources().isEmpty());
    EXPECT_EQ(OdbcRegistry::value("Clinic", "Database"), "");

    OdbcRegistry::setValue("Clinic", "Driver", "SQLite3");
    OdbcRegistry::setValue("Clinic", "Database", "/data/门诊.db");
    OdbcRegistry::setValue("Ward", "Driver", "PostgreSQL Unicode");

    EXPECT_EQ(OdbcRegistry::value("Clinic", "Database"), "/data/门诊.db");
    EXPECT_EQ(OdbcRegistry::value("Clinic", "Missing"), "");
    EXPECT_EQ(OdbcRegistry::value("Nowhere", "Driver"), "");
    EXPECT_EQ(OdbcRegistry::dataSources(), QStringList({"Clinic", "Ward"}));

    // Removing reports true only when the section was there, so the second call finds nothing. The
    // other section keeps its values.
    EXPECT_TRUE(OdbcRegistry::removeDataSource("Clinic"));
    EXPECT_FALSE(OdbcRegistry::removeDataSource("Clinic"));
    EXPECT_EQ(OdbcRegistry::dataSources(), QStringList({"Ward"}));
    EXPECT_EQ(OdbcRegistry::value("Clinic", "Database"), "");
    EXPECT_EQ(OdbcRegistry::value("Ward", "Driver"), "PostgreSQL Unicode");
}

// The [ODBC] section holds driver manager options, so dataSources leaves it out.
TEST(OdbcRegistry, DriverManagerOptionsAreNotADataSource) {
    ScratchEnvironment env;
    ScratchEnvironment::writeAll(env.odbcFile(), "[ODBC]\nTrace=No\n\n[Clinic]\nDriver=SQLite3\n");
    EXPECT_EQ(OdbcRegistry::dataSources(), QStringList({"Clinic"}));
}

TEST(OdbcRegistry, ValueRewrittenWithinTheSameSecondReadsBackNew) {
    ScratchEnvironment env;
    // Each write is read back at once, well within the same second. The last value "/a" is also
    // shorter than the one before, so the file shrinks between reads.
    for (const QString value : {"/first/MZCFData.db", "/second/MZCFData.db", "/a"}) {
        OdbcRegistry::setValue("Clinic", "Database", value);
        EXPECT_EQ(OdbcRegistry::value("Clinic", "Database"), value);
    }
    OdbcRegistry::writeDataSource("Clinic", {{"Driver", "SQLite3"}, {"Database", "/third/MZCFData.db"}});
    EXPECT_EQ(OdbcRegistry::value("Clinic", "Database"), "/third/MZCFData.db");
}

TEST(OdbcRegistry, AnotherUserFileIsReadAfresh) {
    // The same data source and key in two files, read one right after the other.
    ScratchEnvironment first;
    OdbcRegistry::setValue("Clinic", "Database", "/first.db");
    EXPECT_EQ(OdbcRegistry::value("Clinic", "Database"), "/first.db");
    {
        // While the inner environment lives, its file is the user file and holds /second.db. Once
        // it is gone the first file is in effect again, so a value read from one file is never
        // served for the other.
        ScratchEnvironment second;
        ScratchEnvironment::writeAll(second.odbcFile(), "[Clinic]\nDriver=SQLite3\nDatabase=/second.db\n");
        EXPECT_EQ(OdbcRegistry::value("Clinic", "Database"), "/second.db");
    }
    EXPECT_EQ(OdbcRegistry::value("Clinic", "Database"), "/first.db");
}

TEST(OdbcRegistry, WriteDataSourceReplacesItWithThePairsInOrder) {
    ScratchEnvironment env;
    ScratchEnvironment::writeAll(env.odbcFile(),
                                 "[Before]\nDriver=SQLite3\n\n"
                                 "[Clinic]\nDatabase=/old.db\nDriver=Old\nStale=1\n\n"
                                 "[After]\nDriver=SQLite3\n");
    OdbcRegistry::writeDataSource("Clinic", {{"Driver", "SQLite3"},
                                             {"Database", "/new.db"},
                                             {"Description", "门诊电子处方系统"},
                                             {"PWD", "123"}});
    const QByteArray text = ScratchEnvironment::readAll(env.odbcFile());
    // The Clinic section is replaced whole: its keys follow the order of the pairs, Stale is gone,
    // the sections before and after keep their keys, and the description is stored as the same
    // text, not escaped.
    EXPECT_EQ(keysOf(text, "Clinic"), QStringList({"Driver", "Database", "Description", "PWD"}));
    EXPECT_EQ(keysOf(text, "Before"), QStringList({"Driver"}));
    EXPECT_EQ(keysOf(text, "After"), QStringList({"Driver"}));
    EXPECT_EQ(OdbcRegistry::value("Clinic", "Stale"), "");
    EXPECT_EQ(OdbcRegistry::value("Clinic", "Description"), "门诊电子处方系统");
    EXPECT_TRUE(text.contains("Description=门诊电子处方系统"));
}

TEST(OdbcRegistry, UnwritableFileThrows) {
    ScratchEnvironment env;
    // The folder named in ODBCINI does not exist, so both writers throw platform::Error naming the
    // file, and neither creates it.
    const QString file = env.path() + "/missing/odbc.ini";
    env.setVariable("ODBCINI", file.toLocal8Bit());
    try {
        OdbcRegistry::setValue("Clinic", "Driver", "SQLite3");
        FAIL() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.message(), "Unable to write to " + file);
    }
    EXPECT_THROW(OdbcRegistry::writeDataSource("Clinic", {{"Driver", "SQLite3"}}), platform::Error);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(OdbcRegistry, EntriesThatWouldBreakTheFileAreRefused) {
    ScratchEnvironment env;
    OdbcRegistry::setValue("Clinic", "Driver", "SQLite3");
    const QByteArray before = ScratchEnvironment::readAll(env.odbcFile());
    // Each case puts a line break, a bracket or '=' where it would split or start a line, leaves a
    // name empty, or makes a line too long. Both writers refuse every case, and the file's bytes
    // must equal the copy taken before.
    const QList<std::array<QString, 3>> cases = {
        {"Clinic", "Database", "/a.db\n[Other]"},
        {"Clinic", "Data=base", "x"},
        {"Cli\nnic", "Database", "x"},
        {"[Clinic]", "Database", "x"},
        {"", "Database", "x"},
        {"Clinic", "", "x"},
        // Lines longer than the driver manager reads whole (three bytes per character).
        {"Clinic", "Server", QString(326, u'长')},
        {QString(1000, u'a'), "Database", "x"},
        {"Clinic", QString(1000, u'k'), "x"},
    };
    for (const auto& [dsn, key, value] : cases) {
        EXPECT_THROW(OdbcRegistry::setValue(dsn, key, value), platform::Error) << dsn.toStdString();
        EXPECT_THROW(OdbcRegistry::writeDataSource(dsn, {{"Driver", "SQLite3"}, {key, value}}),
                     platform::Error);
    }
    EXPECT_EQ(ScratchEnvironment::readAll(env.odbcFile()), before);
    // 324 characters of three bytes each make a 972-byte value and are accepted, while 326 make
    // 978 bytes and are refused. The line length the file accepts lies between the two.
    OdbcRegistry::setValue("Clinic", "Server", QString(324, u'长'));
    EXPECT_EQ(OdbcRegistry::value("Clinic", "Server"), QString(324, u'长'));
}

// A driver named in the driver list gives its library file; an unknown driver gives an empty
// string.
TEST(OdbcRegistry, DriverLibraryComesFromTheDriverList) {
    ScratchEnvironment env;
    EXPECT_EQ(OdbcRegistry::driverLibrary("SQLite3"), "libsqlite3odbc.so");
    EXPECT_EQ(OdbcRegistry::driverLibrary("No Such Driver"), "");
}
