/*
 * Checks the functions that write the EHDataAccessDB ODBC data source and build connection
 * strings, each test inside a ScratchEnvironment with its own ODBC file and program folder.
 * sectionOf reads that file back as ordered key/value pairs, to compare against what expectedPairs
 * gives for a folder. makeDatabase puts a one-row SQLite file at Paths::databaseFile, so the last
 * two tests can read it back through the shared db::Connection and through Qt's ODBC driver.
 * SharedConnectionGuard puts back the shared connection string that a test changes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "app/ConnectionSetup.h"
#include "db/Connection.h"
#include "platform/OdbcRegistry.h"
#include "platform/Paths.h"
#include "platform/ScratchEnvironment.h"

using platform::OdbcRegistry;
using platform_test::ScratchEnvironment;

namespace {

using Pairs = QList<QPair<QString, QString>>;

// The key=value lines of one section of the user's ODBC file, in file order.
Pairs sectionOf(const QString& file, const QString& section) {
    Pairs pairs;
    bool inSection = false;
    // Lines are trimmed, so a "\r" ending or indenting does not hide a key. A header line turns
    // inSection on only for the exact bracketed name, so the next section ends the capture.
    for (const QByteArray& raw : ScratchEnvironment::readAll(file).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            inSection = line == u'[' + section + u']';
        else if (inSection && line.contains(u'='))
            pairs.append({line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed()});
    }
    return pairs;
}

// Order matters because sectionOf keeps file order. With folder "/p/bin", Database and DBQ are
// "/p/bin/MZCFData.db" and DefaultDir is "/p/bin".
Pairs expectedPairs(const QString& folder) {
    return {
        {"Driver", "SQLite3"},
        {"Database", folder + "/MZCFData.db"},
        {"DBQ", folder + "/MZCFData.db"},
        {"DefaultDir", folder},
        {"FIL", "MS Access"},
        {"MaxBufferSize", "2048"},
        {"PageTimeout", "5"},
        {"Description", "门诊电子处方系统"},
        {"PWD", "40817265930"},
    };
}

// A database file with one row, made with Qt's SQLite driver.
void makeDatabase(const QString& file) {
    {
        // A named connection leaves Qt's default one alone. The inner block destroys db and query
        // first, because removeDatabase expects nothing still using the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "connection-setup-test");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("CREATE TABLE MZ_Probe (Name TEXT)"));
        ASSERT_TRUE(query.exec("INSERT INTO MZ_Probe VALUES ('门诊')"));
    }
    QSqlDatabase::removeDatabase("connection-setup-test");
}

// Puts the shared connection back as it was.
class SharedConnectionGuard {
public:
    // The string is restored in the destructor, so setUpSharedConnection in one test does not
    // reach the next.
    SharedConnectionGuard() : m_saved(db::Connection::shared().connectionString()) {}
    ~SharedConnectionGuard() { db::Connection::shared().setConnectionString(m_saved); }

private:
    QString m_saved;
};

}  // namespace

TEST(ConnectionSetup, DataSourceHoldsThePairsInOrder) {
    ScratchEnvironment env;
    app::createAccessDataSource();
    EXPECT_EQ(OdbcRegistry::dataSources(), QStringList({"EHDataAccessDB"}));
    EXPECT_EQ(sectionOf(env.odbcFile(), "EHDataAccessDB"), expectedPairs(env.programFolder()));
}

TEST(ConnectionSetup, ChangesMadeOutsideLastUntilTheNextStart) {
    ScratchEnvironment env;
    // The old EHDataAccessDB section, with another driver and an extra key, must be replaced whole
    // rather than merged, and the Clinic section before it kept as written.
    ScratchEnvironment::writeAll(env.odbcFile(),
                                 "[Clinic]\nDriver=PostgreSQL Unicode\nDatabase=mz\n\n"
                                 "[EHDataAccessDB]\nDriver=Other\nDatabase=/elsewhere.db\nExtra=1\n");
    app::createAccessDataSource();
    EXPECT_EQ(sectionOf(env.odbcFile(), "EHDataAccessDB"), expectedPairs(env.programFolder()));
    EXPECT_EQ(sectionOf(env.odbcFile(), "Clinic"),
              Pairs({{"Driver", "PostgreSQL Unicode"}, {"Database", "mz"}}));
}

TEST(ConnectionSetup, MovingTheProgramFolderMovesTheDatabase) {
    ScratchEnvironment env;
    const QString moved = env.path() + "/moved/bin";
    app::createAccessDataSource();
    EXPECT_EQ(OdbcRegistry::value("EHDataAccessDB", "Database"), env.programFolder() + "/MZCFData.db");

    // A second call after the folder moves rewrites all three path entries from the new folder.
    platform::Paths::setProgramFolderForTesting(moved);
    app::createAccessDataSource();
    EXPECT_EQ(OdbcRegistry::value("EHDataAccessDB", "Database"), moved + "/MZCFData.db");
    EXPECT_EQ(OdbcRegistry::value("EHDataAccessDB", "DBQ"), moved + "/MZCFData.db");
    EXPECT_EQ(OdbcRegistry::value("EHDataAccessDB", "DefaultDir"), moved);
    EXPECT_EQ(sectionOf(env.odbcFile(), "EHDataAccessDB"), expectedPairs(moved));
}

TEST(ConnectionSetup, AFailureToWriteTheDataSourceIsNotReported) {
    ScratchEnvironment env;
    // ODBCINI names a file in a folder that does not exist, so the write fails. The call must
    // still return normally, and Database reads back empty.
    env.setVariable("ODBCINI", (env.path() + "/missing/odbc.ini").toLocal8Bit());
    EXPECT_NO_THROW(app::createAccessDataSource());
    EXPECT_EQ(OdbcRegistry::value("EHDataAccessDB", "Database"), "");
}

TEST(ConnectionSetup, ConnectionStrings) {
    EXPECT_EQ(app::accessConnectionString(),
              "Provider=MSDASQL.1;Persist Security Info=False;Data Source=EHDataAccessDB");
    // The arguments run password, user ID, catalog. The catalog fills both Data Source and Initial
    // Catalog, and the exact blanks, including the trailing one, are part of the expected string.
    EXPECT_EQ(app::sqlServerConnectionString("pw", "sa", "mzcf"),
              "Provider=MSDASQL.1;Password=pw; Persist Security Info=True;User ID=sa; Data Source=mzcf;"
              "Initial Catalog=mzcf ");
    EXPECT_EQ(
        app::sqlServerConnectionString("", "", ""),
        "Provider=MSDASQL.1;Password=; Persist Security Info=True;User ID=; Data Source=;Initial Catalog= ");
}

TEST(ConnectionSetup, SharedConnectionReachesTheDatabaseInTheProgramFolder) {
    ScratchEnvironment env;
    SharedConnectionGuard guard;
    makeDatabase(platform::Paths::databaseFile());

    app::setUpSharedConnection();
    db::Connection& connection = db::Connection::shared();
    EXPECT_EQ(connection.connectionString(), app::accessConnectionString());
    EXPECT_FALSE(connection.isOpen());  // opened by the first statement, not here

    // The first statement opens the connection. Reading the row back shows that the access string
    // leads to the file in the program folder.
    QSqlQuery query = connection.run("SELECT Name FROM MZ_Probe", {}, db::Connection::Access::Read);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), "门诊");
    connection.close();
}

TEST(ConnectionSetup, OdbcToolsOpenTheSameFileThroughTheDataSource) {
    ScratchEnvironment env;
    makeDatabase(platform::Paths::databaseFile());
    app::createAccessDataSource();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", "connection-setup-odbc");
        db.setDatabaseName("EHDataAccessDB");  // Qt's ODBC driver puts "DSN=" before a bare name
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("SELECT COUNT(*) FROM MZ_Probe"));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 1);
    }
    QSqlDatabase::removeDatabase("connection-setup-odbc");
}
