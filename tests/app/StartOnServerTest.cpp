// A workstation that keeps "启动时连接此数据库" starts on its PostgreSQL server and logs in
// with a department only that server has; without the box every start returns to the local
// database file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/Config.h"
#include "app/ConnectionSetup.h"
#include "app/TForm_LongIn.h"
#include "app/TForm_SJKLJPZ.h"
#include "db/Connection.h"
#include "db/Quote.h"
#include "platform/OdbcRegistry.h"
#include "platform/Paths.h"
#include "platform/ScratchEnvironment.h"
#include "support/TestDatabase.h"
#include "ui/MessageLog.h"
#include "ui/ScopedModalInterceptor.h"

namespace {

// The department box's items in list order, the current one or not.
QStringList departmentsOf(TForm_LongIn& login) {
    QStringList items;
    for (int i = 0; i < login.ComboBox1->count(); ++i) items << login.ComboBox1->itemText(i);
    return items;
}

TEST(StartOnServer, TheBoxDecidesWhereTheWorkstationStartsAndItsDoctorLogsInThere) {
    const QString dsn = qEnvironmentVariable("MZCF_TEST_PG_DSN");
    if (dsn.isEmpty()) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
    const QString port = platform::OdbcRegistry::value(dsn, u"Port"_qs);
    test::TestDatabase server(test::Backend::PostgreSQL);
    server.exec(u"INSERT INTO MZ_MedOffice (DM, MedOffice, UseFlag) VALUES ('09', '服务器科', '启用')"_qs);
    // The department and user exist only on the server; the semicolon in the password checks that
    // it reaches the connection whole.
    server.exec(
        u"INSERT INTO MZ_User (UserId, UserName, MedOffice, DocNurseType, UseFlag, PassWord) "
        "VALUES ('9001', '赵医生', '服务器科', '医生', '启用', 'p;w')"_qs);

    platform_test::ScratchEnvironment scratch;
    test::TestDatabase local;  // the workstation's own file, with none of the server's departments
    local.exec(u"INSERT INTO MZ_MedOffice (DM, MedOffice, UseFlag) VALUES ('01', '本机科', '启用')"_qs);
    // The local file is copied to the program's own database path, so a start without the box
    // finds only the local department.
    QFile::copy(local.file(), platform::Paths::databaseFile());
    ui::MessageLog messages;

    {
        // The dialog lives only in this block, so it is gone before any login is made; the ASSERT
        // stops the test if no data source was created.
        TForm_SJKLJPZ dialog;
        dialog.show();
        dialog.ComboBox1->setCurrentText(u"PostgreSQL"_qs);
        dialog.Edit1->setText(u"mzcf_test"_qs);
        dialog.Edit2->setText(u"postgres"_qs);
        dialog.Edit4->setText(u"127.0.0.1,"_qs + port);
        dialog.CheckBox1->setChecked(true);
        dialog.AdvTb1->click();
        ASSERT_EQ(messages.texts(), QStringList{u"已成功创建新的ODBC数据源！"_qs});
    }
    EXPECT_EQ(platform::OdbcRegistry::value(u"mzcf_test"_qs, u"Driver"_qs), u"PostgreSQL Unicode"_qs);

    for (const bool startOnServer : {true, false}) {
        SCOPED_TRACE(startOnServer);
        // Loading, changing one field and saving keeps the other settings, and clearing the shared
        // connection makes each login choose its own start.
        app::ServerSettings settings = app::Config::load();
        settings.startOnServer = startOnServer;
        app::Config::save(settings);
        db::Connection::shared().setConnectionString({});
        TForm_LongIn login;
        login.show();
        EXPECT_EQ(departmentsOf(login),
                  startOnServer ? QStringList{u"服务器科"_qs} : QStringList{u"本机科"_qs});
        if (!startOnServer) continue;
        login.ComboBox1->setCurrentIndex(0);
        login.ComboBox2->setFocus();
        login.ComboBox2->setEditText(u"赵医生"_qs);
        login.Edit1->setText(u"p;w"_qs);
        // The main window is closed at once; exactly one dialog of the main window's class shows
        // that the login succeeded, and any messages are printed if it did not.
        ui::ScopedModalInterceptor modal([](QDialog*) { return int(QDialog::Rejected); });
        login.RzBitBtn1->click();
        EXPECT_EQ(modal.openedClasses(), QStringList{u"TForm_ZCK"_qs})
            << messages.texts().join(u'|').toStdString();
    }
    db::Connection::shared().setConnectionString({});
}

TEST(StartOnServer, ValuesHoldingSeparatorsOrBracesReachTheConnectionWhole) {
    // Values holding ';' or braces are wrapped in braces with each closing brace doubled: the
    // password "p;w{x}" becomes "{p;w{x}}}".
    EXPECT_EQ(app::sqlServerConnectionString(u"p;w{x}"_qs, u"sa"_qs, u"mz"_qs),
              u"Provider=MSDASQL.1;Password={p;w{x}}}; Persist Security Info=True;User ID=sa; Data Source=mz;"
              "Initial Catalog=mz "_qs);
    // The data layer reads a braced value back whole: a database file whose path holds both.
    test::TestDatabase database;
    // A file name holding both ';' and '}' checks that odbcValue's braced form is read back as one
    // path.
    const QString odd = QFileInfo(database.file()).absolutePath() + u"/a;b}c.db"_qs;
    ASSERT_TRUE(QFile::copy(database.file(), odd));
    db::Connection connection(u"braced"_qs);
    connection.setConnectionString(u"Driver=SQLite3;Database="_qs + db::odbcValue(odd));
    EXPECT_NO_THROW(connection.open());
    EXPECT_TRUE(connection.isOpen());
    connection.close();
}

}  // namespace
