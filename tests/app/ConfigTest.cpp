/*
 * Tests for app::Config, each run in a ScratchEnvironment so that the configuration file is
 * private to the test. They cover the defaults for a missing file, the password encoding rule, the
 * exact bytes and key order that save writes, which flag words count as set, creation of the
 * folder, and that a save which fails throws platform::Error and leaves the file as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/Config.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/ScratchEnvironment.h"

using app::Config;
using app::ServerSettings;
using platform_test::ScratchEnvironment;

namespace {

// The configuration folder exists, as on an installed workstation.
void makeConfigFolder() {
    QDir().mkpath(QFileInfo(platform::Paths::configFile()).absolutePath());
}

}  // namespace

TEST(Config, MissingFileReadsAsEmpty) {
    ScratchEnvironment env;
    // No makeConfigFolder here, so neither the folder nor the file exists; the last check shows
    // that loading creates nothing.
    const ServerSettings settings = Config::load();
    EXPECT_EQ(settings.alias, "");
    EXPECT_EQ(settings.database, "");
    EXPECT_EQ(settings.userName, "sa");  // what the settings dialog shows for a missing key
    EXPECT_EQ(settings.password, "");
    EXPECT_EQ(settings.serverName, "");
    EXPECT_FALSE(settings.externalMenu);
    EXPECT_FALSE(settings.useYz);
    EXPECT_EQ(Config::value("DataBaseLogIn", "DataBase"), "");
    EXPECT_FALSE(QFile::exists(platform::Paths::configFile()));
}

TEST(Config, PasswordRule) {
    // Both "Soft" and empty decode to an empty password, line breaks inside the stored text are
    // ignored, and only the exact word Soft acts as the empty marker.
    const struct {
        QString stored;
        QString plain;
    } decoding[] = {
        {"Soft", ""},
        {"", ""},
        {"YWJj", "abc"},
        {"w8XV7w==", "门诊"},  // Base64 of the GBK bytes c3 c5 d5 ef
        {"w8XV\r\n7w==", "门诊"},
        {"U29mdA==", "Soft"},  // a password that happens to read "Soft" is stored encoded
    };
    for (const auto& c : decoding)
        EXPECT_EQ(Config::decodePassword(c.stored), c.plain) << c.stored.toStdString();

    // Encoding is the reverse of the table above, except that an empty password is written as the
    // marker Soft.
    EXPECT_EQ(Config::encodePassword(""), "Soft");
    EXPECT_EQ(Config::encodePassword("abc"), "YWJj");
    EXPECT_EQ(Config::encodePassword("门诊"), "w8XV7w==");
    EXPECT_EQ(Config::encodePassword("Soft"), "U29mdA==");
}

TEST(Config, LongPasswordsStayOnOneLineAndRoundTrip) {
    ScratchEnvironment env;
    makeConfigFolder();
    // Sixteen characters repeated eight times make 128, far past the 57 bytes that fit one
    // 76-character Base64 line; the quote, equals sign, semicolon and brackets have meaning in ini
    // syntax.
    const QString longPassword = QString("密码Pass'word=;[x]").repeated(8);  // well over 57 bytes
    const QString stored = Config::encodePassword(longPassword);
    EXPECT_GT(stored.size(), 76);
    EXPECT_FALSE(stored.contains(u'\n') || stored.contains(u'\r'));

    ServerSettings settings;
    settings.password = longPassword;
    Config::save(settings);
    EXPECT_EQ(Config::load().password, longPassword);
    // The raw value in the file is exactly the encoded text, so nothing was split or quoted on the
    // way in.
    EXPECT_EQ(Config::value("DataBaseLogIn", "PassWord"), stored);
}

TEST(Config, SaveWritesEveryKeyInOrderAndLoadReadsThemBack) {
    ScratchEnvironment env;
    makeConfigFolder();
    ServerSettings settings;
    settings.alias = "门诊库";
    settings.database = "门诊库";
    settings.userName = "doctor";
    settings.password = "门诊";
    settings.serverName = "srv\\SQL";
    settings.externalMenu = true;
    settings.useYz = false;
    Config::save(settings);

    const QByteArray db = QByteArray::fromHex("c3c5d5efbfe2");  // "门诊库" in GBK
    // Compared as bytes: the keys come in this fixed order, each line ends in CR LF, the booleans
    // appear as 1 and no, and the unset type and start flag still write DataType=SQL and
    // StartOnServer=0.
    EXPECT_EQ(ScratchEnvironment::readAll(platform::Paths::configFile()),
              "[DataBaseLogIn]\r\nUserAlias=" + db + "\r\nDataBase=" + db +
                  "\r\nUserName=doctor\r\nPassWord=w8XV7w==\r\nServerName=srv\\SQL\r\n"
                  "[DataBaseType]\r\nDataType=SQL\r\n"
                  "[ExternalMenu]\r\nUseExternalMenu=1\r\n"
                  "[UseYz]\r\nhsz=no\r\nYz=no\r\n"
                  "[Workstation]\r\nStartOnServer=0\r\n");

    const ServerSettings loaded = Config::load();
    EXPECT_EQ(loaded.alias, "门诊库");
    EXPECT_EQ(loaded.database, "门诊库");
    EXPECT_EQ(loaded.userName, "doctor");
    EXPECT_EQ(loaded.password, "门诊");
    EXPECT_EQ(loaded.serverName, "srv\\SQL");
    EXPECT_TRUE(loaded.externalMenu);
    EXPECT_FALSE(loaded.useYz);

    // A second save over the first rewrites the changed keys: the empty password becomes Soft and
    // both UseYz keys turn to yes.
    settings.password.clear();
    settings.externalMenu = false;
    settings.useYz = true;
    Config::save(settings);
    EXPECT_EQ(Config::value("DataBaseLogIn", "PassWord"), "Soft");
    EXPECT_EQ(Config::value("ExternalMenu", "UseExternalMenu"), "0");
    EXPECT_EQ(Config::value("UseYz", "Yz"), "yes");
    EXPECT_EQ(Config::value("UseYz", "hsz"), "yes");
    EXPECT_EQ(Config::load().password, "");
}

// A workstation on a PostgreSQL server that starts on it; the described keys keep their values.
TEST(Config, TheServerTypeAndTheStartOnTheServerAreKept) {
    ScratchEnvironment env;
    EXPECT_EQ(Config::load().type, app::ServerType::SqlServer);
    EXPECT_FALSE(Config::load().startOnServer);
    ServerSettings settings;
    settings.database = "mzcf";
    settings.type = app::ServerType::PostgreSQL;
    settings.startOnServer = true;
    Config::save(settings);
    // Server types are stored as the words PostgreSQL and SQL and read back as the same enum
    // values; save creates the folder here itself.
    EXPECT_EQ(Config::value("DataBaseType", "DataType"), "PostgreSQL");
    EXPECT_EQ(Config::load().type, app::ServerType::PostgreSQL);
    EXPECT_TRUE(Config::load().startOnServer);
    settings.type = app::ServerType::SqlServer;
    settings.startOnServer = false;
    Config::save(settings);
    EXPECT_EQ(Config::value("DataBaseType", "DataType"), "SQL");
    EXPECT_FALSE(Config::load().startOnServer);
}

TEST(Config, FlagsAreSetOnlyByTheirExactWords) {
    ScratchEnvironment env;
    makeConfigFolder();
    // Only 1 turns UseExternalMenu on and only lowercase yes turns Yz on; other digits, capitals,
    // other words and empty all read as off, with hsz never written in these cases.
    const struct {
        QString menu;
        QString yz;
        bool externalMenu;
        bool useYz;
    } cases[] = {
        {"1", "yes", true, true},   {"0", "no", false, false},  {"", "", false, false},
        {"2", "YES", false, false}, {"是", "是", false, false},
    };
    for (const auto& c : cases) {
        // setValue writes a single raw key without going through save, so load sees the text
        // exactly as given.
        Config::setValue("ExternalMenu", "UseExternalMenu", c.menu);
        Config::setValue("UseYz", "Yz", c.yz);
        const ServerSettings settings = Config::load();
        EXPECT_EQ(settings.externalMenu, c.externalMenu) << c.menu.toStdString();
        EXPECT_EQ(settings.useYz, c.useYz) << c.yz.toStdString();
    }
}

TEST(Config, EmptyUserNameStaysEmpty) {
    ScratchEnvironment env;
    makeConfigFolder();
    // A key that is present but empty stays empty, unlike a missing key, which reads as sa.
    Config::setValue("DataBaseLogIn", "UserName", "");
    EXPECT_EQ(Config::load().userName, "");
}

TEST(Config, SaveMakesAMissingConfigurationFolder) {
    ScratchEnvironment env;
    ServerSettings settings;
    settings.database = "mz";
    Config::save(settings);
    EXPECT_EQ(Config::load().database, "mz");
}

TEST(Config, SaveWhereTheFolderCannotBeMadeThrowsAndStoresNothing) {
    ScratchEnvironment env;
    // A plain file at the folder's path makes the folder impossible to create; the file's own
    // parent is made first so that the file can be opened.
    QFile blocker(QFileInfo(platform::Paths::configFile()).absolutePath());  // a file in the folder's place
    QDir().mkpath(QFileInfo(blocker.fileName()).absolutePath());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ServerSettings settings;
    settings.database = "mz";
    try {
        Config::save(settings);
        FAIL() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.message(), "Unable to write to " + platform::Paths::configFile());
    }
    EXPECT_FALSE(QFile::exists(platform::Paths::configFile()));
}

TEST(Config, TextTheFileCannotHoldLeavesItUnchanged) {
    ScratchEnvironment env;
    makeConfigFolder();
    ServerSettings settings;
    settings.database = "mz";
    Config::save(settings);
    const QByteArray before = ScratchEnvironment::readAll(platform::Paths::configFile());

    ServerSettings bad = settings;
    // Every one of these saves fails: an emoji has no GBK form, whether in the plain server name
    // or in the password before it is encoded, and CR LF in the user name would begin a new
    // section line.
    bad.serverName = "srv😀";
    EXPECT_THROW(Config::save(bad), platform::Error);
    bad = settings;
    bad.password = "pw😀";
    EXPECT_THROW(Config::save(bad), platform::Error);
    bad = settings;
    bad.userName = "sa\r\n[DataBaseType]";
    EXPECT_THROW(Config::save(bad), platform::Error);
    // Each rejected save leaves the file byte for byte as the first good save wrote it.
    EXPECT_EQ(ScratchEnvironment::readAll(platform::Paths::configFile()), before);
}
