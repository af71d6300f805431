// Two workstations, each its own process, save 500 prescriptions each at the same time on
// one database. Every prescription starts from the same number, so every save but the
// first finds its number taken and must take the next free one. Afterwards there are
// exactly 1,000 prescriptions, each whole and each its own.
#include <gtest/gtest.h>

#include <QSet>
#include <iostream>
#include <memory>

#include "StoredPrescriptions.h"
#include "WorkerProcess.h"
#include "support/TestDatabase.h"

// Texts in failure messages as text, one to a line.
static void PrintTo(const QStringList& list, std::ostream* out) {
    *out << "{\n  " << list.join(QStringLiteral("\n  ")).toStdString() << "\n}";
}

using reliability::StoredPrescriptions;
using reliability::WorkerProcess;

namespace {

constexpr int kPerWorkstation = 500;
constexpr int kFinishTimeout = 150000;
const QString kFirstNumber = QStringLiteral("250301100000");

class WorkstationSoakTest : public ::testing::TestWithParam<test::Backend> {
protected:
    void SetUp() override {
        if (!test::TestDatabase::available(GetParam())) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
        database = std::make_unique<test::TestDatabase>(GetParam());
    }

    static QStringList expectedNames(const QString& prefix) {
        QStringList names;
        for (int i = 0; i < kPerWorkstation; ++i)
            names << prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        return names;
    }

    std::unique_ptr<test::TestDatabase> database;
};

TEST_P(WorkstationSoakTest, TwoWorkstationsSavingAtOnceKeepEveryPrescriptionWholeAndApart) {
    const QString backend = test::TestDatabase::name(GetParam());
    WorkerProcess first, second;
    ASSERT_TRUE(
        first.start(database->connectionString(), kPerWorkstation, QStringLiteral("甲"), kFirstNumber))
        << first.errors().toStdString();
    ASSERT_TRUE(
        second.start(database->connectionString(), kPerWorkstation, QStringLiteral("乙"), kFirstNumber))
        << second.errors().toStdString();
    first.go();
    second.go();
    const bool firstFinished = first.waitFinished(kFinishTimeout);
    const bool secondFinished = second.waitFinished(kFinishTimeout);
    if (!firstFinished) first.kill();
    if (!secondFinished) second.kill();

    // No workstation saw a failure: every 保存 answered "保存成功!" and nothing else.
    for (WorkerProcess* worker : {&first, &second}) {
        EXPECT_TRUE(worker->exitedCleanly()) << worker->errors().toStdString();
        EXPECT_FALSE(worker->errors().contains(QStringLiteral("locked"))) << worker->errors().toStdString();
    }
    const WorkerProcess::Done a = first.done();
    const WorkerProcess::Done b = second.done();
    EXPECT_EQ(a.saved, kPerWorkstation);
    EXPECT_EQ(b.saved, kPerWorkstation);
    std::cout << "[ figures  ] " << backend.toStdString() << ": workstation 甲 " << a.saved << " saves in "
              << a.milliseconds << " ms (" << (a.milliseconds ? a.saved * 1000 / a.milliseconds : 0)
              << "/s), 乙 " << b.saved << " in " << b.milliseconds << " ms ("
              << (b.milliseconds ? b.saved * 1000 / b.milliseconds : 0)
              << "/s); numbers taken and moved on: " << a.collisions + b.collisions << std::endl;

    // Each reported number is a prescription of its own.
    const QStringList reported = first.savedNumbers() + second.savedNumbers();
    const QSet<QString> distinct(reported.begin(), reported.end());
    EXPECT_EQ(reported.size(), 2 * kPerWorkstation);
    EXPECT_EQ(distinct.size(), reported.size());

    // At most the first 20 of each kind of fault are shown.
    StoredPrescriptions stored(database->connection());
    const QStringList faults = stored.faults();
    EXPECT_EQ(faults.mid(0, 20), QStringList()) << faults.size() << " faults";
    EXPECT_EQ(stored.count(), 2 * kPerWorkstation);
    // Every patient once: none lost, none stored twice.
    const QStringList names = stored.patientNames();
    const QSet<QString> storedNames(names.begin(), names.end());
    QStringList missing;
    for (const QString& name : expectedNames(QStringLiteral("甲")) + expectedNames(QStringLiteral("乙")))
        if (!storedNames.contains(name)) missing << name;
    EXPECT_EQ(missing.mid(0, 20), QStringList()) << missing.size() << " patients missing";
    EXPECT_EQ(names.size(), 2 * kPerWorkstation);
    for (const QString& number : distinct) EXPECT_TRUE(stored.contains(number)) << number.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, WorkstationSoakTest,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL),
                         [](const auto& info) { return test::TestDatabase::name(info.param).toStdString(); });

}  // namespace
