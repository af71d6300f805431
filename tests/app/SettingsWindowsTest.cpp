// The connection settings dialog, the hospital-name window and the about box.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "app/Config.h"
#include "app/TForm_About.h"
#include "app/TForm_RegYYMC.h"
#include "app/TForm_SJKLJPZ.h"
#include "app/TForm_ZCK.h"
#include "app/Windows.h"
#include "db/Connection.h"
#include "platform/OdbcRegistry.h"
#include "platform/ProfileFile.h"
#include "platform/ScratchEnvironment.h"
#include "support/TestDatabase.h"
#include "ui/Messages.h"

namespace {

// Records every message shown while it lives.
class Messages {
public:
    Messages() {
        // Appends the text of each message in the order it is shown.
        ui::setMessageListener([this](const ui::Message& m) { texts << m.text; });
    }
    // Clears the listener, so messages shown after this object is gone are not recorded.
    ~Messages() { ui::setMessageListener({}); }
    QStringList texts;
};

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString dsn = qEnvironmentVariable("MZCF_TEST_PG_DSN");
        // The real server's port is read before the scratch environment is made, so the data
        // source's port is known to the tests.
        if (!dsn.isEmpty()) pgPort = platform::OdbcRegistry::value(dsn, u"Port"_qs);
        scratch = std::make_unique<platform_test::ScratchEnvironment>();
        // The configuration folder exists by default; the tests that need it missing or blocked
        // remove it themselves.
        QDir(scratch->rootFolder()).mkpath(u"MZCFData"_qs);
        scratch->setVariable("MZCF_SQLSERVER_DRIVER", "PostgreSQL Unicode");
        // Points the shared connection at a file that does not exist, so no test reaches a real
        // database until the dialog switches it.
        db::Connection::shared().setConnectionString(u"Driver=SQLite3;Database=/nonexistent.db"_qs);
    }
    void TearDown() override { db::Connection::shared().setConnectionString({}); }

    void fill(TForm_SJKLJPZ& dialog, const QString& database, const QString& server) {
        dialog.show();
        dialog.Edit1->setText(database);
        // The user name keeps its spaces and the password is left empty, so the tests can see what
        // is trimmed and what is stored as typed.
        dialog.Edit2->setText(u" postgres "_qs);
        dialog.Edit3->clear();
        dialog.Edit4->setText(server);
    }
    QString configText() {
        // Compared with an empty string in the tests where nothing may be saved.
        return QString::fromLatin1(platform_test::ScratchEnvironment::readAll(scratch->rootFolder() +
                                                                             u"/MZCFData/MZCFConfig.ini"_qs));
    }

    QString pgPort;
    std::unique_ptr<platform_test::ScratchEnvironment> scratch;
};

TEST_F(SettingsDialogTest, ShowsTheSavedSettingsAndRefusesABlankDatabaseName) {
    app::Config::setValue(u"DataBaseLogIn"_qs, u"DataBase"_qs, u"his"_qs);
    app::Config::setValue(u"DataBaseLogIn"_qs, u"PassWord"_qs, u"Soft"_qs);
    Messages messages;
    TForm_SJKLJPZ dialog;
    dialog.show();
    EXPECT_EQ(dialog.Edit1->text(), u"his"_qs);
    // The user name box shows "sa" although no user name was saved, and the saved password "Soft"
    // is shown as an empty box.
    EXPECT_EQ(dialog.Edit2->text(), u"sa"_qs);
    EXPECT_EQ(dialog.Edit3->text(), u""_qs);
    EXPECT_EQ(dialog.ComboBox3->currentText(), u"否"_qs);
    EXPECT_FALSE(dialog.AdvTb3->isVisible());

    dialog.Edit1->setText(u"   "_qs);
    // A database name of spaces only is refused with a message, and no data source is registered.
    dialog.AdvTb1->click();
    EXPECT_EQ(messages.texts, QStringList{u"请输入数据库名"_qs});
    EXPECT_TRUE(platform::OdbcRegistry::dataSources().isEmpty());
}

TEST_F(SettingsDialogTest, ConfirmingRegistersTheDataSourceSwitchesTheConnectionAndSavesTheSettings) {
    if (pgPort.isEmpty()) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
    Messages messages;
    TForm_SJKLJPZ dialog;
    fill(dialog, u" mzcf_test "_qs, u"127.0.0.1,"_qs + pgPort);
    dialog.AdvTb1->click();
    EXPECT_EQ(messages.texts, QStringList{u"已成功创建新的ODBC数据源！"_qs});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(db::Connection::shared().backend(), db::Backend::PostgreSQL);

    const QString odbc = QString::fromUtf8(platform_test::ScratchEnvironment::readAll(scratch->odbcFile()));
    // The keys must come in alphabetical order in the data source file: Database, Description,
    // Driver, LastUser, Server.
    const qsizetype database = odbc.indexOf(u"Database"_qs), description = odbc.indexOf(u"Description"_qs),
                    driver = odbc.indexOf(u"Driver"_qs), lastUser = odbc.indexOf(u"LastUser"_qs),
                    server = odbc.indexOf(u"Server="_qs);
    EXPECT_TRUE(database >= 0 && database < description && description < driver && driver < lastUser &&
                lastUser < server)
        << odbc.toStdString();
    // The registry holds the user name trimmed, while the configuration below keeps its spaces.
    EXPECT_EQ(platform::OdbcRegistry::value(u"mzcf_test"_qs, u"LastUser"_qs), u"postgres"_qs);
    EXPECT_EQ(platform::OdbcRegistry::value(u"ODBC Data Sources"_qs, u"mzcf_test"_qs), u"SQL Server"_qs);

    // The configuration keeps the texts as typed; an empty password is stored as "Soft".
    EXPECT_TRUE(configText().contains(u"DataBase= mzcf_test \r\n"_qs)) << configText().toStdString();
    EXPECT_TRUE(configText().contains(u"UserName= postgres \r\n"_qs));
    EXPECT_EQ(app::Config::value(u"DataBaseLogIn"_qs, u"PassWord"_qs), u"Soft"_qs);
    EXPECT_EQ(app::Config::value(u"DataBaseType"_qs, u"DataType"_qs), u"SQL"_qs);
}

TEST_F(SettingsDialogTest, AFailedTestKeepsTheDialogAndTheSwitchedConnectionButSavesNothing) {
    Messages messages;
    TForm_SJKLJPZ dialog;
    // Port 1 has no server listening, so the connection test fails.
    fill(dialog, u"nodb"_qs, u"127.0.0.1,1"_qs);
    dialog.AdvTb1->click();
    EXPECT_EQ(messages.texts, QStringList{u"增加ODBC数据源失败  代码03！"_qs});
    EXPECT_TRUE(dialog.isVisible());
    // The shared connection has already been switched to the new data source when the test fails;
    // it is not switched back.
    EXPECT_TRUE(db::Connection::shared().connectionString().contains(u"Data Source=nodb;"_qs));
    EXPECT_EQ(configText(), QString());
}

// A file where the configuration folder should be: the folder cannot be made.
TEST_F(SettingsDialogTest, AConfigurationThatCannotBeWrittenIsReportedAfterTheSuccess) {
    if (pgPort.isEmpty()) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
    // A plain file in place of the configuration folder keeps the folder from being made.
    QDir(scratch->rootFolder() + u"/MZCFData"_qs).removeRecursively();
    QFile blocker(scratch->rootFolder() + u"/MZCFData"_qs);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Messages messages;
    TForm_SJKLJPZ dialog;
    fill(dialog, u"mzcf_test"_qs, u"127.0.0.1,"_qs + pgPort);
    dialog.AdvTb1->click();
    // The success message comes first and the failure message follows it, and the dialog stays
    // open.
    EXPECT_EQ(messages.texts, (QStringList{u"已成功创建新的ODBC数据源！"_qs, u"增加ODBC数据源失败  代码03！"_qs}));
    EXPECT_TRUE(dialog.isVisible());
}

// On a fresh account nothing has made the configuration folder yet: saving makes it.
TEST_F(SettingsDialogTest, AFreshAccountSavesTheConfiguration) {
    if (pgPort.isEmpty()) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
    // Removes the whole scratch root, so saving must make the folders itself.
    QDir(scratch->rootFolder()).removeRecursively();
    Messages messages;
    TForm_SJKLJPZ dialog;
    fill(dialog, u"mzcf_test"_qs, u"127.0.0.1,"_qs + pgPort);
    dialog.AdvTb1->click();
    EXPECT_EQ(messages.texts, QStringList{u"已成功创建新的ODBC数据源！"_qs});
    EXPECT_EQ(app::Config::load().database, u"mzcf_test"_qs);
}

TEST_F(SettingsDialogTest, LeavingWritesNothingAndKeepsTheConnection) {
    const QString before = db::Connection::shared().connectionString();
    TForm_SJKLJPZ dialog;
    fill(dialog, u"other"_qs, u"server"_qs);
    // The second button leaves without registering, switching or saving anything.
    dialog.AdvTb2->click();
    EXPECT_EQ(db::Connection::shared().connectionString(), before);
    EXPECT_EQ(configText(), QString());
    EXPECT_TRUE(platform::OdbcRegistry::dataSources().isEmpty());
}

class HospitalNameTest : public ::testing::Test {
protected:
    void SetUp() override { db::Connection::shared().setConnectionString(database.connectionString()); }
    void TearDown() override { db::Connection::shared().setConnectionString({}); }
    test::TestDatabase database;
};

TEST_F(HospitalNameTest, ShowsTheStoredNameAndStoresTheTypedOneTrimmed) {
    // The stored name has spaces around it; the window shows it trimmed.
    database.exec(u"INSERT INTO MZ_Register (HisName) VALUES ('  某某医院 ')"_qs);
    Messages messages;
    TForm_RegYYMC window;
    window.show();
    EXPECT_EQ(window.Edit1->text(), u"某某医院"_qs);
    // The apostrophe checks that the typed name reaches the table whole; it is stored trimmed, and
    // the window stays open after saving.
    window.Edit1->setText(u"  O'Neil 诊所  "_qs);
    window.ADVTB1->click();
    EXPECT_EQ(messages.texts, QStringList{u"医院名称注册成功！"_qs});
    EXPECT_EQ(database.scalar(u"SELECT HisName FROM MZ_Register"_qs).toString(), u"O'Neil 诊所"_qs);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(HospitalNameTest, WithNoRowTheNameStaysEmptyAndSavingCreatesTheRow) {
    Messages messages;
    TForm_RegYYMC window;
    window.show();
    EXPECT_EQ(window.Edit1->text(), u""_qs);
    window.Edit1->setText(u"新医院"_qs);
    window.ADVTB1->click();
    EXPECT_EQ(messages.texts, QStringList{u"医院名称注册成功！"_qs});
    // With no row in the table, saving makes exactly one.
    EXPECT_EQ(database.scalar(u"SELECT COUNT(*) FROM MZ_Register"_qs).toInt(), 1);
    EXPECT_EQ(database.scalar(u"SELECT HisName FROM MZ_Register"_qs).toString(), u"新医院"_qs);
}

TEST(AboutBox, ClosesOnItsButtonAndOnAClickAnywhere) {
    TForm_About about;
    about.show();
    about.BitBtn1->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    TForm_About again;
    again.show();
    // A click anywhere on the box, here at (300, 300), also closes it.
    QTest::mouseClick(&again, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_FALSE(again.isVisible());
}

}  // namespace

namespace {

TEST(TemplateStoreOption, StartingWithItOffersTheHiddenMenuItem) {
    // The flag is read when the window is made: the first window keeps it after the flag is turned
    // off, and turning it off also leaves the default for later tests.
    app::setTemplateStoreOffered(true);
    TForm_ZCK offered;
    app::setTemplateStoreOffered(false);
    TForm_ZCK plain;
    EXPECT_TRUE(offered.N6->isVisible());
    EXPECT_FALSE(plain.N6->isVisible());
}

}  // namespace
