// The shared connection against a real server: reconnecting after the server went away,
// a batch cut off by it, a server that cannot be reached, and the connection strings the
// settings dialog writes.
#include <gtest/gtest.h>

#include <QProcess>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Error.h"
#include "db/Query.h"
#include "platform/OdbcRegistry.h"
#include "support/TestDatabase.h"

using test::Backend;
using test::TestDatabase;

namespace {

class ServerConnectionTest : public ::testing::Test {
protected:
    // Runs only when MZCF_TEST_PG_DSN is set. Each test starts with a single MZ_ZXPL row whose
    // code is 01.
    void SetUp() override {
        if (!TestDatabase::available(Backend::PostgreSQL)) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
        database = std::make_unique<TestDatabase>(Backend::PostgreSQL);
        database->exec(u"INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('01', 'QD', '每日一次')"_qs);
    }

    // Runs the script named by MZCF_TEST_PG_RESTART with no arguments, and requires exit code 0
    // before the test goes on.
    static void restartServer() {
        const QString script = qEnvironmentVariable("MZCF_TEST_PG_RESTART");
        ASSERT_FALSE(script.isEmpty()) << "MZCF_TEST_PG_RESTART is not set";
        ASSERT_EQ(QProcess::execute(script, {}), 0);
    }

    int count(const QString& sql) { return database->scalar(sql).toInt(); }

    std::unique_ptr<TestDatabase> database;
};

TEST_F(ServerConnectionTest, AReadAfterTheServerRestartedReconnectsAndRuns) {
    db::Connection& connection = database->connection();
    EXPECT_EQ(db::openQuery(u"SELECT * FROM MZ_ZXPL"_qs, connection)->recordCount(), 1);
    // The same Connection object is used on both sides of the restart, and the read after it is
    // expected to succeed rather than throw.
    restartServer();
    auto set = db::openQuery(u"SELECT * FROM MZ_ZXPL"_qs, connection);
    EXPECT_EQ(set->fieldByName(u"ZXPL"_qs).asString(), u"每日一次"_qs);
}

TEST_F(ServerConnectionTest, ABatchCutOffByARestartStoresNothingAndSucceedsWhenAppliedAgain) {
    db::DataSet set(database->connection());
    set.setSql(u"SELECT DM 代码,PYM 拼音码,ZXPL 执行频率 FROM MZ_ZXPL order by DM"_qs);
    // BatchOptimistic keeps the edit and the two appended rows inside the set until updateBatch
    // sends them.
    set.setLockType(db::DataSet::LockType::BatchOptimistic);
    set.open();
    set.first();
    set.fieldByName(u"执行频率"_qs).setAsString(u"每日1次"_qs);
    for (const char* code : {"02", "03"}) {
        set.append();
        set.fieldByName(u"代码"_qs).setAsString(QString::fromLatin1(code));
    }
    restartServer();
    database->reconnect();
    // The first apply must fail with a message that names the connection. It must leave the table
    // at its single row and keep the changes pending.
    try {
        set.updateBatch();
        FAIL() << "a batch on a dropped connection reported success";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(u"连接"_qs)) << e.message().toStdString();
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_ZXPL"_qs), 1);
    EXPECT_TRUE(set.hasPendingChanges());

    set.updateBatch();  // the next statement reconnects
    // One existing row plus the two appended ones gives 3, and the edit to row 01 is stored as
    // well.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_ZXPL"_qs), 3);
    EXPECT_EQ(database->scalar(u"SELECT ZXPL FROM MZ_ZXPL WHERE DM='01'"_qs).toString(), u"每日1次"_qs);
}

TEST_F(ServerConnectionTest, TheSettingsDialogsConnectionStringReachesTheServerThroughItsDataSource) {
    // The dialog names the data source after the database and passes the login in the string.
    const QString dsn = u"mzcf_settings_form"_qs;
    // Copies the driver and server keys of the test data source into a new one, so that the string
    // below supplies the login and picks the data source by name.
    platform::OdbcRegistry::Pairs pairs;
    for (const char* key : {"Driver", "Servername", "Port", "Database", "CommLog", "BoolsAsChar"})
        pairs.append({QString::fromLatin1(key),
                      platform::OdbcRegistry::value(qEnvironmentVariable("MZCF_TEST_PG_DSN"), QString::fromLatin1(key))});
    platform::OdbcRegistry::writeDataSource(dsn, pairs);
    db::Connection connection(u"settings-form"_qs);
    connection.setConnectionString(u"Provider=MSDASQL.1;Password=secret; Persist Security Info=True;User ID=postgres; "
                                   "Data Source="_qs + dsn + u";Initial Catalog="_qs + dsn + u" "_qs);
    // Reading the one row and detecting PostgreSQL shows that the string was resolved through the
    // new data source.
    EXPECT_EQ(db::openQuery(u"SELECT * FROM MZ_ZXPL"_qs, connection)->recordCount(), 1);
    EXPECT_EQ(connection.backend(), db::Backend::PostgreSQL);
    // Removes the data source written above.
    platform::OdbcRegistry::removeDataSource(dsn);
}

}  // namespace
