// A workstation saving prescriptions on a database file is killed (SIGKILL) at random
// moments, again and again on the same file. After every kill the file opens, passes
// SQLite's integrity check, and every prescription in it is whole (its patient row and all
// its lines) or not there at all; every save the workstation reported done is there.
//
// The delays come from a seed printed at the start; MZCF_CRASH_SEED=<seed> repeats a run.
#include <gtest/gtest.h>

#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <iostream>
#include <random>

#include "StoredPrescriptions.h"
#include "WorkerProcess.h"
#include "db/Connection.h"
#include "support/TestDatabase.h"

// Texts in failure messages as text, one to a line.
static void PrintTo(const QStringList& list, std::ostream* out) {
    *out << "{\n  " << list.join(QStringLiteral("\n  ")).toStdString() << "\n}";
}

using reliability::StoredPrescriptions;
using reliability::WorkerProcess;

namespace {

constexpr int kKills = 200;
constexpr int kShortestDelay = 20;  // milliseconds after the worker was told to start
constexpr int kLongestDelay = 300;

unsigned seedOfRun() {
    bool given = false;
    const unsigned seed = qEnvironmentVariable("MZCF_CRASH_SEED").toUInt(&given);
    return given ? seed : std::random_device{}();
}

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file is opened only by the worker and by each check, as after a real crash.
        database.reconnect();
    }

    // Opens the file anew, as the next start of the program would, and checks it.
    void checkFile(const QStringList& reported) {
        db::Connection connection(QUuid::createUuid().toString());
        connection.setConnectionString(database.connectionString());
        {
            QSqlQuery check =
                connection.run(QStringLiteral("PRAGMA integrity_check"), {}, db::Connection::Access::Read);
            QStringList result;
            while (check.next()) result << check.value(0).toString();
            ASSERT_EQ(result, QStringList{QStringLiteral("ok")});
        }
        StoredPrescriptions stored(connection);
        ASSERT_EQ(stored.faults(), QStringList());
        for (const QString& number : reported)
            ASSERT_TRUE(stored.contains(number)) << "reported saved, then lost: " << number.toStdString();
        prescriptions = stored.count();
        lines = stored.lineCount();
        connection.close();
    }

    test::TestDatabase database{test::Backend::SQLite};
    int prescriptions = 0;
    int lines = 0;
};

TEST_F(CrashSafetyTest, AWorkstationKilledWhileSavingLeavesEveryPrescriptionWholeOrAbsent) {
    const unsigned seed = seedOfRun();
    std::cout << "[ seed     ] MZCF_CRASH_SEED=" << seed << std::endl;
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(kShortestDelay, kLongestDelay);

    QStringList reported;
    int kills = 0;
    for (int run = 0; run < kKills; ++run) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", kill " << run + 1);
        WorkerProcess worker;
        ASSERT_TRUE(worker.start(database.connectionString(), 0, QStringLiteral("R%1-").arg(run)))
            << worker.errors().toStdString();
        worker.go();
        QThread::msleep(delay(random));
        // Until killed it saves without end; having stopped by itself means a save failed.
        ASSERT_FALSE(worker.waitFinished(0)) << worker.errors().toStdString();
        worker.kill();
        ++kills;
        reported += worker.savedNumbers();
        ASSERT_NO_FATAL_FAILURE(checkFile(reported));
    }
    std::cout << "[ figures  ] kills " << kills << ", saves reported done " << reported.size()
              << ", prescriptions stored " << prescriptions << " with " << lines << " lines" << std::endl;
    EXPECT_EQ(kills, kKills);
    // A number reported twice would be two saves merged into one prescription.
    EXPECT_EQ(QSet<QString>(reported.begin(), reported.end()).size(), reported.size());
    EXPECT_GE(prescriptions, reported.size());
}

}  // namespace
