// The audit trail of prescription saves: the first save and every later save that changes or
// removes lines leave one MZ_CZRZ row, written in the save's own transaction.
#include <gtest/gtest.h>

#include <QDateTime>

#include "db/Connection.h"
#include "db/Error.h"
#include "prescription/PrescriptionStore.h"
#include "support/TestDatabase.h"

namespace {

using prescription::PrescriptionStore;

// Runs each test once per backend on its own TestDatabase; SetUp skips the test when that backend
// is unavailable.
class PrescriptionAudit : public ::testing::TestWithParam<test::Backend> {
protected:
    void SetUp() override {
        if (!test::TestDatabase::available(GetParam())) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
        m_db = std::make_unique<test::TestDatabase>(GetParam());
    }

    void TearDown() override {
        // Resets the failure point to 0, the value under which the failure test expects saves to
        // succeed again.
        if (m_db) m_db->connection().failStatementForTesting(0);
    }

    // Every line belongs to prescription 240305100000 at a fixed price of 2.0, so je is quantity ×
    // 2.0; an empty key marks a line not yet stored.
    static PrescriptionStore::Values line(const QString& drug, int group, int number, double quantity,
                                          const QVariant& key = {}) {
        return {{u"xh"_qs, key},         {u"mzcfh"_qs, u"240305100000"_qs},
                {u"mzname"_qs, u"王五"_qs}, {u"createdate"_qs, QDateTime::currentDateTime()},
                {u"mainfzh"_qs, group},  {u"subfzh"_qs, number},
                {u"cflr"_qs, drug},      {u"sl"_qs, quantity},
                {u"lsdj"_qs, 2.0},       {u"je"_qs, quantity * 2.0}};
    }

    PrescriptionStore::Input input(const QList<PrescriptionStore::Values>& lines, bool firstSave) {
        PrescriptionStore::Input in;
        in.number = u"240305100000"_qs;
        in.firstSave = firstSave;
        in.lines = lines;
        in.patient = {{u"rid"_qs, QVariant()}, {u"mzname"_qs, u"王五"_qs},
                      {u"createdate"_qs, QDateTime::currentDateTime()}};
        // On a later save every XH now in MZ_CFXX counts as stored, so the store can tell which
        // stored lines are missing from lines.
        if (!firstSave)
            for (const QString& key : m_db->rows(u"SELECT XH FROM MZ_CFXX ORDER BY XH"_qs))
                in.storedLineKeys.insert(key.toLongLong());
        return in;
    }

    qlonglong keyOf(const QString& drug) {
        // Drug names are unique within each test, so the scalar is that line's key.
        return m_db->scalar(u"SELECT XH FROM MZ_CFXX WHERE CFLR='"_qs + drug + u"'"_qs).toLongLong();
    }

    // Ordering by RID returns the audit rows in the order they were written.
    QStringList audit() { return m_db->rows(u"SELECT CZLX, BM, ZJ, JZ, XZ FROM MZ_CZRZ ORDER BY RID"_qs); }

    std::unique_ptr<test::TestDatabase> m_db;
};

// Each audit row as its fields: action, table, key, the lines before, the lines after.
QList<QStringList> fieldsOf(const QStringList& rows) {
    QList<QStringList> result;
    // Splitting on '|' gives the five columns in audit()'s order.
    for (const QString& row : rows) result.append(row.split(u'|'));
    return result;
}

TEST_P(PrescriptionAudit, FirstSaveAndSavesThatChangeOrRemoveLinesAreRecorded) {
    PrescriptionStore store(m_db->connection());
    // The first save writes one 保存处方 row with an empty JZ and an XZ of one text line per saved
    // line, starting with group, number and drug.
    store.save(input({line(u"阿莫西林"_qs, 1, 1, 2), line(u"布洛芬"_qs, 1, 2, 1)}, true));
    QList<QStringList> rows = fieldsOf(audit());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].mid(0, 4), (QStringList{u"保存处方"_qs, u"MZ_CFXX"_qs, u"240305100000"_qs, QString()}));
    const QStringList added = rows[0].value(4).split(u'\n');
    ASSERT_EQ(added.size(), 2);
    EXPECT_TRUE(added[0].startsWith(u"MAINFZH=1 SUBFZH=1 CFLR=阿莫西林 "_qs)) << added[0].toStdString();
    EXPECT_TRUE(added[1].startsWith(u"MAINFZH=1 SUBFZH=2 CFLR=布洛芬 "_qs)) << added[1].toStdString();

    // Saved again unchanged, or with a line added only: nothing more is recorded.
    const qlonglong a = keyOf(u"阿莫西林"_qs);
    const qlonglong b = keyOf(u"布洛芬"_qs);
    // Passing keys a and b marks those lines as stored; neither the unchanged save nor the one
    // adding 维C without a key writes an audit row.
    store.save(input({line(u"阿莫西林"_qs, 1, 1, 2, a), line(u"布洛芬"_qs, 1, 2, 1, b)}, false));
    store.save(input({line(u"阿莫西林"_qs, 1, 1, 2, a), line(u"布洛芬"_qs, 1, 2, 1, b), line(u"维C"_qs, 2, 3, 1)},
                     false));
    EXPECT_EQ(audit().size(), 1);

    // A changed quantity and a removed line: the removed and the old line before, the new after.
    const qlonglong c = keyOf(u"维C"_qs);
    // 阿莫西林 goes from 2 to 3 and 布洛芬 is dropped; the unchanged 维C is listed in neither JZ nor XZ.
    store.save(input({line(u"阿莫西林"_qs, 1, 1, 3, a), line(u"维C"_qs, 2, 3, 1, c)}, false));
    rows = fieldsOf(audit());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].mid(0, 3), (QStringList{u"修改处方"_qs, u"MZ_CFXX"_qs, u"240305100000"_qs}));
    const QStringList before = rows[1].value(3).split(u'\n');
    const QStringList after = rows[1].value(4).split(u'\n');
    ASSERT_EQ(before.size(), 2);
    ASSERT_EQ(after.size(), 1);
    EXPECT_TRUE(before[0].contains(u"CFLR=布洛芬"_qs)) << before[0].toStdString();
    EXPECT_TRUE(before[1].contains(u"CFLR=阿莫西林"_qs)) << before[1].toStdString();
    EXPECT_TRUE(after[0].contains(u"CFLR=阿莫西林"_qs)) << after[0].toStdString();
    // The old and new 阿莫西林 texts differ by their quantity.
    EXPECT_NE(before[1], after[0]);
}

// A failure at any statement of the first save, the audit row and the commit included,
// leaves neither the prescription nor its audit row.
TEST_P(PrescriptionAudit, AFailureAnywhereInTheSaveLeavesNeitherTheLinesNorTheAuditRow) {
    PrescriptionStore store(m_db->connection());
    int failed = 0;
    // Each pass sets the failure at the next statement number; the first save that throws no
    // db::Error ends the loop, and each failing pass must leave all three tables empty.
    for (int n = 1;; ++n) {
        m_db->connection().failStatementForTesting(n);
        try {
            store.save(input({line(u"阿莫西林"_qs, 1, 1, 2)}, true));
        } catch (const db::Error&) {
            ++failed;
            for (const char* table : {"MZ_CFXX", "MZ_PatBasInf", "MZ_CZRZ"})
                EXPECT_EQ(m_db->scalar(u"SELECT COUNT(*) FROM "_qs + QString::fromLatin1(table)).toInt(), 0)
                    << "statement " << n << " " << table;
            continue;
        }
        break;
    }
    m_db->connection().failStatementForTesting(0);
    // At least four statements of the first save must have been made to fail, and the save that
    // finally went through left one line and one audit row.
    EXPECT_GE(failed, 4);
    EXPECT_EQ(m_db->scalar(u"SELECT COUNT(*) FROM MZ_CFXX"_qs).toInt(), 1);
    EXPECT_EQ(audit().size(), 1);
}

// Names each instance after its backend, so a failure shows which database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, PrescriptionAudit,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<test::Backend>& info) {
                             return test::TestDatabase::name(info.param).toStdString();
                         });

}  // namespace
