// Two workstations, each with its own connection to the same database, start prescriptions
// in the same second (so with the same number) and save them at the same moment.
#include <gtest/gtest.h>

#include <QUuid>
#include <barrier>
#include <thread>

#include "StoreFixture.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Error.h"
#include "prescription/PrescriptionStore.h"
#include "support/TestDatabase.h"

using prescription::PrescriptionStore;

namespace {

// Rounds per workstation. Every round both threads try the same number, so each round is another
// chance for a clash.
constexpr int kRounds = 12;

class WorkstationsTest : public ::testing::TestWithParam<test::Backend> {
protected:
    void SetUp() override {
        // Without a reachable backend the test is skipped. For PostgreSQL that depends on the
        // named environment variable.
        if (!test::TestDatabase::available(GetParam())) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
        database = std::make_unique<test::TestDatabase>(GetParam());
    }

    // Builds a prescription of two lines, 甲 and 乙, each worth 2.5, so the saved patient row should
    // total 5. Each line's text starts with the patient's name, so lines saved under the wrong
    // number show up.
    static PrescriptionStore::Input prescription(const QString& number, const QString& patient) {
        PrescriptionStore::Input input;
        input.number = number;
        for (const char* drug : {"甲", "乙"}) {
            input.lines << PrescriptionStore::Values{{u"mzcfh"_qs, number},
                                                     {u"mzname"_qs, patient},
                                                     {u"cflr"_qs, patient + QString::fromUtf8(drug)},
                                                     {u"je"_qs, 2.5}};
        }
        input.patient = {{u"mzcfh"_qs, number}, {u"mzname"_qs, patient}};
        return input;
    }

    // One workstation: a round is started by both at once and saved by both at once.
    void workstation(const QString& patient, std::barrier<>& start, QStringList& numbers, QString& failure) {
        // A fresh UUID names each thread's connection, so the two workstations never share one
        // named connection.
        db::Connection connection(QUuid::createUuid().toString());
        connection.setConnectionString(database->connectionString());
        for (int round = 0; round < kRounds; ++round) {
            // Both threads wait here, so each round's save begins at the same moment on both.
            start.arrive_and_wait();
            try {
                // Both threads build the same number, e.g. round 3 gives "250301100030". The store
                // must hand one of them a different number, which save returns.
                const QString number = u"2503011000%1"_qs.arg(round * 10, 2, 10, QLatin1Char('0'));
                numbers << PrescriptionStore(connection).save(prescription(number, patient)).number;
            } catch (const db::Error& error) {
                // Only the last error is kept. The loop goes on, so a failed round leaves that
                // thread with fewer numbers.
                failure = error.message();
            }
        }
        connection.close();
    }

    std::unique_ptr<test::TestDatabase> database;
};

TEST_P(WorkstationsTest, PrescriptionsStartedInTheSameSecondStaySeparate) {
    std::barrier start(2);
    QStringList numbersA, numbersB;
    QString failureA, failureB;
    std::thread a([&] { workstation(u"张三"_qs, start, numbersA, failureA); });
    std::thread b([&] { workstation(u"李四"_qs, start, numbersB, failureB); });
    a.join();
    b.join();
    ASSERT_EQ(failureA, QString());
    ASSERT_EQ(failureB, QString());
    ASSERT_EQ(numbersA.size(), kRounds);
    ASSERT_EQ(numbersB.size(), kRounds);

    db::DataSet stored(database->connection());
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // The two numbers actually used in one round must differ.
        EXPECT_NE(numbersA[round], numbersB[round]);
        for (const auto& [number, patient] :
             {std::pair{numbersA[round], u"张三"_qs}, {numbersB[round], u"李四"_qs}}) {
            // Reads the lines stored under each returned number. Exactly its own patient's two
            // lines, in XH order, must be there.
            stored.setSql(u"SELECT MZNAME, CFLR FROM MZ_CFXX WHERE MZCFH='"_qs + number +
                          u"' ORDER BY XH"_qs);
            stored.open();
            QStringList rows;
            for (int row = 0; row < stored.recordCount(); ++row)
                rows << stored.textAt(row, 0) + u'|' + stored.textAt(row, 1);
            EXPECT_EQ(rows, (QStringList{patient + u'|' + patient + u"甲"_qs,
                                         patient + u'|' + patient + u"乙"_qs}));
            // Each number has one patient row, holding its own patient and the sum 2.5 + 2.5 = 5.
            stored.setSql(u"SELECT MZNAME, SUMJE FROM MZ_PatBasInf WHERE MZCFH='"_qs + number + u'\'');
            stored.open();
            ASSERT_EQ(stored.recordCount(), 1);
            EXPECT_EQ(stored.textAt(0, 0) + u'|' + stored.textAt(0, 1), patient + u"|5"_qs);
        }
    }
    stored.close();
}

// Runs the test once per backend and names each run after its backend.
INSTANTIATE_TEST_SUITE_P(Backends, WorkstationsTest,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL),
                         [](const auto& info) { return test::TestDatabase::name(info.param).toStdString(); });

}  // namespace
