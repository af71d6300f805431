// Opening the shared connection: what a workstation sees when the database is not there.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Query.h"
#include "support/TestDatabase.h"

namespace {

// Returns the message of the db::Error that opening a query on the connection throws, or an empty
// string when the query succeeds.
QString errorOf(db::Connection& connection) {
    try {
        db::openQuery(u"select distinct  MedOffice from MZ_MedOffice"_qs, connection);
    } catch (const db::Error& e) {
        return e.message();
    }
    return {};
}

TEST(Connection, AMissingDatabaseFileIsReportedAndNotCreated) {
    QTemporaryDir dir;
    // The temporary directory is new and empty, so the file cannot exist; the error must name its
    // path and the failed open must not create it.
    const QString file = dir.filePath(u"MZCFData.db"_qs);
    db::Connection connection(u"missing-file"_qs);
    connection.setConnectionString(u"Driver=SQLite3;Database="_qs + file);
    EXPECT_TRUE(errorOf(connection).contains(file));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(Connection, AServerThatCannotBeReachedGivesAClearErrorAndTheConnectionCanBePointedElsewhere) {
    db::Connection connection(u"unreachable"_qs);
    connection.setConnectionString(
        u"Driver=PostgreSQL Unicode;Servername=127.0.0.1;Port=1;Database=none"_qs);
    EXPECT_TRUE(errorOf(connection).startsWith(u"无法连接数据库"_qs));
    EXPECT_FALSE(connection.isOpen());

    // Pointing the same object at a reachable database after a failed open must succeed.
    test::TestDatabase database;
    connection.setConnectionString(database.connectionString());
    EXPECT_EQ(errorOf(connection), QString());
}

TEST(Connection, AConnectionStringWithoutADataSourceIsRefused) {
    db::Connection connection(u"no-source"_qs);
    // A provider without a database or server name must be refused with a message.
    connection.setConnectionString(u"Provider=MSDASQL.1;Persist Security Info=False"_qs);
    EXPECT_FALSE(errorOf(connection).isEmpty());
}

}  // namespace
