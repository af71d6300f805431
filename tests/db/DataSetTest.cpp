// The data set contract, run on every backend the tests can reach: the same suite on a
// fresh SQLite file and on the PostgreSQL server of the test command.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "support/TestDatabase.h"

using db::DataSet;
using test::Backend;
using test::TestDatabase;

namespace {

// Each test runs once per backend on a fresh TestDatabase seeded with three MZ_ZXPL rows coded 01,
// 02 and 03; SetUp skips instead of failing when the backend is not available.
class DataSetTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (!TestDatabase::available(GetParam())) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
        database = std::make_unique<TestDatabase>(GetParam());
        database->exec(u"INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('01', 'QD', '每日一次')"_qs);
        database->exec(u"INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('02', 'BID', '每日两次')"_qs);
        database->exec(u"INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('03', 'TID', '每日三次')"_qs);
    }

    // Opens a set on the test connection; the BatchOptimistic default holds posted changes in
    // memory until updateBatch, while Immediate writes each post and ReadOnly refuses edits, as
    // later tests show.
    std::unique_ptr<DataSet> openSet(const QString& sql, DataSet::LockType lock = DataSet::LockType::BatchOptimistic) {
        auto set = std::make_unique<DataSet>(database->connection());
        set->setSql(sql);
        set->setLockType(lock);
        set->open();
        return set;
    }

    // Reads the first column of a separate query joined by commas, so it shows what the database
    // holds rather than the rows cached in a set.
    QString column(const QString& sql) {
        auto set = db::openQuery(sql, database->connection());
        QStringList texts;
        for (set->first(); !set->eof(); set->next()) texts << set->field(0).asString();
        return texts.join(u',');
    }

    // Walks from first to eof, which moves the set's cursor and so posts any row being written;
    // rows hidden by the filter are not visited.
    static QString texts(DataSet& set, const QString& field) {
        QStringList result;
        for (set.first(); !set.eof(); set.next()) result << set.fieldByName(field).asString();
        return result.join(u',');
    }

    std::unique_ptr<TestDatabase> database;
};

// The three aliased columns come first; opening adds a fourth, hidden column holding the key used
// to write rows back.
const QString kFrequencies = u"SELECT DM 代码,PYM 拼音码,ZXPL 执行频率 FROM MZ_ZXPL order by DM"_qs;

TEST_P(DataSetTest, ReadsRowsWithAliasesAndFindsFieldsWithoutRegardToCase) {
    auto set = openSet(kFrequencies);
    EXPECT_EQ(set->recordCount(), 3);
    EXPECT_EQ(set->fieldNames().mid(0, 3), (QStringList{u"代码"_qs, u"拼音码"_qs, u"执行频率"_qs}));
    // The key is read for writing back, but hidden from grids.
    ASSERT_EQ(set->fieldCount(), 4);
    EXPECT_TRUE(set->column(3).hidden);
    EXPECT_EQ(set->column(2).baseName, u"ZXPL"_qs);
    EXPECT_EQ(texts(*set, u"执行频率"_qs), u"每日一次,每日两次,每日三次"_qs);

    auto all = openSet(u"SELECT * FROM MZ_ZXPL"_qs, DataSet::LockType::ReadOnly);
    // ReadOnly set over SELECT *: names match without regard to case, name() returns the column's
    // own spelling, and an unknown name throws.
    EXPECT_EQ(all->fieldByName(u"zxpl"_qs).asString(), u"每日一次"_qs);
    EXPECT_EQ(all->fieldByName(u"Pym"_qs).name(), u"PYM"_qs);
    EXPECT_THROW(all->fieldByName(u"nothing"_qs), db::Error);
}

TEST_P(DataSetTest, CursorMovesLikeTheWindowsExpect) {
    auto set = openSet(kFrequencies);
    // first sets bof; eof turns true only when next moves past the last row, and recNo stays at 3
    // rather than counting on to 4.
    set->first();
    EXPECT_TRUE(set->bof());
    EXPECT_FALSE(set->eof());
    set->next();
    set->next();
    EXPECT_EQ(set->recNo(), 3);
    EXPECT_FALSE(set->eof());
    set->next();
    EXPECT_TRUE(set->eof());
    EXPECT_EQ(set->recNo(), 3);
    set->prior();
    EXPECT_EQ(set->fieldByName(u"代码"_qs).asString(), u"02"_qs);
    // last reports eof as well, yet row 03 stays readable.
    set->last();
    EXPECT_TRUE(set->eof());
    EXPECT_EQ(set->fieldByName(u"代码"_qs).asString(), u"03"_qs);

    // The bookmark taken on row 03 must still reach that row after setSort rebuilds the row order.
    const DataSet::Bookmark mark = set->bookmark();
    set->setSort(u"代码 DESC"_qs);
    set->first();
    set->gotoBookmark(mark);
    EXPECT_EQ(set->fieldByName(u"代码"_qs).asString(), u"03"_qs);
}

TEST_P(DataSetTest, EditOnAnEmptySetBeginsARowAndAppendPostsTheCurrentOne) {
    // 'where 1=2' gives the table's columns with no rows.
    auto set = openSet(u"SELECT * FROM MZ_CFXX where 1=2"_qs);
    EXPECT_EQ(set->recordCount(), 0);
    // edit on an empty set starts an insert; append then posts that row and opens a second one, so
    // recordCount already counts 2 while the set stays in Insert.
    set->edit();
    EXPECT_EQ(set->state(), DataSet::State::Insert);
    set->fieldByName(u"CFLR"_qs).setAsString(u"阿莫西林胶囊"_qs);
    set->append();
    EXPECT_EQ(set->recordCount(), 2);
    EXPECT_EQ(set->state(), DataSet::State::Insert);
    set->fieldByName(u"CFLR"_qs).setAsString(u"布洛芬缓释胶囊"_qs);
    set->first();  // moving the cursor posts the row being written
    EXPECT_EQ(set->state(), DataSet::State::Browse);
    EXPECT_EQ(texts(*set, u"CFLR"_qs), u"阿莫西林胶囊,布洛芬缓释胶囊"_qs);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM MZ_CFXX"_qs), u"0"_qs);  // held until the batch
}

TEST_P(DataSetTest, UpdateBatchWritesInsertsUpdatesAndDeletesAndHandsOutKeys) {
    // One batch holds an update of 01, a delete of 02 and an insert of 04, and the query
    // afterwards lists them in DM order 01, 03, 04.
    auto set = openSet(kFrequencies);
    set->first();
    set->fieldByName(u"执行频率"_qs).setAsString(u"每日1次"_qs);
    set->next();
    set->remove();
    set->append();
    set->fieldByName(u"代码"_qs).setAsString(u"04"_qs);
    set->fieldByName(u"执行频率"_qs).setAsString(u"O'Brien 每晚"_qs);  // bound, not pasted into SQL
    set->updateBatch();
    EXPECT_FALSE(set->hasPendingChanges());
    EXPECT_EQ(column(u"SELECT ZXPL FROM MZ_ZXPL ORDER BY DM"_qs), u"每日1次,每日三次,O'Brien 每晚"_qs);
    set->last();
    EXPECT_GT(set->field(3).asInteger(), 0);  // the key the database gave the new row

    // The new row can be changed again with the key it received.
    set->fieldByName(u"拼音码"_qs).setAsString(u"MW"_qs);
    set->updateBatch();
    EXPECT_EQ(column(u"SELECT PYM FROM MZ_ZXPL WHERE DM='04'"_qs), u"MW"_qs);
}

TEST_P(DataSetTest, AFailedBatchStoresNothingAndKeepsEveryChangeForTheNextTry) {
    auto set = openSet(kFrequencies);
    set->first();
    set->fieldByName(u"执行频率"_qs).setAsString(u"改过"_qs);
    set->next();
    set->remove();
    set->append();
    set->fieldByName(u"代码"_qs).setAsString(u"09"_qs);
    set->post();

    database->exec(u"ALTER TABLE MZ_ZXPL RENAME TO MZ_ZXPL_AWAY"_qs);
    // With the table renamed away the batch cannot write; after the rename back the table is
    // unchanged and the set still holds all three changes.
    EXPECT_THROW(set->updateBatch(), db::Error);
    database->exec(u"ALTER TABLE MZ_ZXPL_AWAY RENAME TO MZ_ZXPL"_qs);
    EXPECT_EQ(column(u"SELECT ZXPL FROM MZ_ZXPL ORDER BY DM"_qs), u"每日一次,每日两次,每日三次"_qs);
    EXPECT_TRUE(set->hasPendingChanges());
    // 3 rows: the original 3, less the deleted 02, plus the new 09.
    EXPECT_EQ(set->recordCount(), 3);

    // The retry writes everything held since the failure.
    set->updateBatch();
    EXPECT_EQ(column(u"SELECT DM FROM MZ_ZXPL ORDER BY DM"_qs), u"01,03,09"_qs);
    EXPECT_EQ(column(u"SELECT ZXPL FROM MZ_ZXPL WHERE DM='01'"_qs), u"改过"_qs);
}

TEST_P(DataSetTest, AConstraintFailureMidBatchRollsBackTheRowsBeforeIt) {
    // Row 1 is valid; row 2 breaks NOT NULL on V, and the count of 0 shows row 1 was rolled back
    // with it, while both rows stay in the set for the retry after V is filled.
    database->exec(u"CREATE TABLE T_CHECK (RID INTEGER PRIMARY KEY, V TEXT NOT NULL)"_qs);
    auto set = openSet(u"SELECT RID, V FROM T_CHECK"_qs);
    set->append();
    set->fieldByName(u"RID"_qs).setAsInteger(1);
    set->fieldByName(u"V"_qs).setAsString(u"first"_qs);
    set->append();
    set->fieldByName(u"RID"_qs).setAsInteger(2);  // V left empty: refused by the database
    EXPECT_THROW(set->updateBatch(), db::Error);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM T_CHECK"_qs), u"0"_qs);
    set->last();
    set->fieldByName(u"V"_qs).setAsString(u"second"_qs);
    set->updateBatch();
    EXPECT_EQ(column(u"SELECT V FROM T_CHECK ORDER BY RID"_qs), u"first,second"_qs);
}

TEST_P(DataSetTest, CancelBatchRestoresDeletedRowsAndEditedValues) {
    auto set = openSet(kFrequencies);
    set->first();
    set->fieldByName(u"执行频率"_qs).setAsString(u"改过"_qs);
    set->next();
    set->remove();
    set->append();
    set->fieldByName(u"代码"_qs).setAsString(u"09"_qs);
    // cancelBatch undoes every held change: the edit of 01 reverts, deleted 02 returns and
    // appended 09 goes, so the following updateBatch writes nothing.
    set->cancelBatch();
    EXPECT_FALSE(set->hasPendingChanges());
    EXPECT_EQ(texts(*set, u"执行频率"_qs), u"每日一次,每日两次,每日三次"_qs);
    set->updateBatch();
    EXPECT_EQ(column(u"SELECT ZXPL FROM MZ_ZXPL ORDER BY DM"_qs), u"每日一次,每日两次,每日三次"_qs);
}

TEST_P(DataSetTest, ARowChangedByAnotherWorkstationIsNotOverwritten) {
    auto set = openSet(kFrequencies);
    // openAnother opens a second connection to the same database; it changes row 01 after this set
    // has read it.
    auto other = database->openAnother();
    db::execute(u"update MZ_ZXPL set ZXPL='别人改的' where DM='01'"_qs, *other);

    set->first();
    set->fieldByName(u"执行频率"_qs).setAsString(u"我改的"_qs);
    try {
        // updateBatch must throw with a message containing 其他用户, leave the other connection's
        // value in place and keep this change pending.
        set->updateBatch();
        FAIL() << "the batch overwrote another user's change";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(u"其他用户"_qs)) << e.message().toStdString();
    }
    EXPECT_EQ(column(u"SELECT ZXPL FROM MZ_ZXPL WHERE DM='01'"_qs), u"别人改的"_qs);
    EXPECT_TRUE(set->hasPendingChanges());

    // A row deleted by the other workstation cannot be deleted again silently either.
    set->cancelBatch();
    db::execute(u"DELETE * FROM MZ_ZXPL where DM='02'"_qs, *other);
    // setRecNo(2) selects row 02, which the other connection has just deleted, so deleting it here
    // must also fail the batch.
    set->setRecNo(2);
    set->remove();
    EXPECT_THROW(set->updateBatch(), db::Error);
}

TEST_P(DataSetTest, FiltersAsTheWindowsWriteThem) {
    database->exec(u"INSERT INTO MZ_MZYF (DM, PYM, ZDYM, YPMC, YPBM, GG, LSDJ, YPFL) VALUES "
                   "('1001', 'AMXLJN', 'am', '阿莫西林胶囊', '', '0.25g*24粒', 12.5, '西药')"_qs);
    database->exec(u"INSERT INTO MZ_MZYF (DM, PYM, ZDYM, YPMC, YPBM, GG, LSDJ, YPFL) VALUES "
                   "('1002', 'BLFHSJN', '', '布洛芬缓释胶囊', 'O''Neil', '0.3g*20粒', 15, '西药')"_qs);
    database->exec(u"INSERT INTO MZ_MZYF (DM, PYM, ZDYM, YPMC, YPBM, GG, LSDJ, YPFL) VALUES "
                   "('2001', 'HQ', '', '黄芪', '', '克', 0.08, '中草药')"_qs);
    // Three drug rows: 1001 and 1002 are 西药 priced 12.5 and 15, 2001 is 中草药; filters name aliased
    // columns by alias and the others by column name.
    auto set = openSet(u"SELECT DM, PYM, ZDYM, YPMC AS 药品名称, YPBM, LSDJ 单价, YPFL FROM MZ_MZYF ORDER BY DM"_qs);

    struct Case {
        QString filter;
        QString codes;
    };
    const QString am = u"am"_qs;
    // 'b%' matching BLFHSJN shows LIKE ignores letter case; the threshold 13 keeps 1002 at 15 and
    // drops 1001 at 12.5; the quoteFilter case finds the apostrophe in 1002's YPBM; an empty
    // filter keeps all three.
    const QList<Case> cases = {
        {u"药品名称 LIKE '%"_qs + am + u"%'  or DM LIKE '%"_qs + am + u"%'  or PYM LIKE '%"_qs + am +
             u"%'  or ZDYM LIKE '%"_qs + am + u"%'  or YPBM LIKE '%"_qs + am + u"%' "_qs,
         u"1001"_qs},
        {u"PYM like 'b%'"_qs, u"1002"_qs},
        {u"YPFL='西药' and 单价 >= 13"_qs, u"1002"_qs},
        {u"not (YPFL = '西药')"_qs, u"2001"_qs},
        {u"药品名称 like '%胶囊'"_qs, u"1001,1002"_qs},
        {u"YPBM LIKE '%"_qs + db::quoteFilter(u"o'n"_qs) + u"%'"_qs, u"1002"_qs},
        {u""_qs, u"1001,1002,2001"_qs},
    };
    set->setFiltered(true);
    for (const Case& c : cases) {
        set->setFilter(c.filter);
        EXPECT_EQ(texts(*set, u"DM"_qs), c.codes) << c.filter.toStdString();
        // recordCount counts only the rows the filter lets through, so it must equal the number of
        // codes expected.
        EXPECT_EQ(set->recordCount(), c.codes.split(u',').size()) << c.filter.toStdString();
    }

    set->setFilter(u"PYM like 'b%'"_qs);
    // The lone apostrophe in o'n leaves the literal unbalanced, so setFilter throws.
    EXPECT_THROW(set->setFilter(u"YPBM LIKE '%o'n%'"_qs), db::Error);
    EXPECT_EQ(set->recordCount(), 3);  // an invalid filter leaves the set unfiltered

    set->setFilter(u"YPFL='西药'"_qs);
    // The sort applies within the filter: of the two 西药 rows, 1002 at 15 comes before 1001 at
    // 12.5.
    set->setSort(u"单价 DESC"_qs);
    EXPECT_EQ(texts(*set, u"DM"_qs), u"1002,1001"_qs);
}

TEST_P(DataSetTest, SortsStablyByPinyinAndByNumber) {
    database->exec(u"INSERT INTO MZ_MedOffice (DM, PYM, MedOffice, UseFlag) VALUES ('1', 'WK', '外科', '启用')"_qs);
    database->exec(u"INSERT INTO MZ_MedOffice (DM, PYM, MedOffice, UseFlag) VALUES ('2', 'NK', '内科', '停用')"_qs);
    database->exec(u"INSERT INTO MZ_MedOffice (DM, PYM, MedOffice, UseFlag) VALUES ('3', 'EK', '儿科', '启用')"_qs);
    database->exec(u"INSERT INTO MZ_MedOffice (DM, PYM, MedOffice, UseFlag) VALUES ('10', 'ZYK', '中医科', '启用')"_qs);
    // DM is text, so the query's order by DM reads the rows as 1, 10, 2, 3.
    auto set = openSet(u"SELECT DM as 代码, MedOffice as 科室, UseFlag as 使用标志 FROM MZ_MedOffice order by DM"_qs);
    set->setSort(u"科室"_qs);
    // Names sort by pinyin: er, nei, wai, zhong.
    EXPECT_EQ(texts(*set, u"科室"_qs), u"儿科,内科,外科,中医科"_qs);
    set->setSort(u"科室 DESC"_qs);
    EXPECT_EQ(texts(*set, u"科室"_qs), u"中医科,外科,内科,儿科"_qs);
    set->setSort(u"使用标志"_qs);  // equal keys keep the order they were read in (by DM as text)
    // 启用 (qi) sorts before 停用 (ting): the three 启用 rows keep read order 1, 10, 3, and 2 comes
    // last.
    EXPECT_EQ(texts(*set, u"代码"_qs), u"1,10,3,2"_qs);
    set->setSort(u""_qs);
    EXPECT_EQ(texts(*set, u"代码"_qs), u"1,10,2,3"_qs);
}

TEST_P(DataSetTest, AValueThatDoesNotConvertIsRefusedAndNamed) {
    database->exec(u"INSERT INTO MZ_CFXX (MZCFH, CFLR, YCJL, MAINFZH) VALUES ('240305140709', '黄芪', 10, 1)"_qs);
    auto set = openSet(u"SELECT * FROM MZ_CFXX WHERE MZCFH='240305140709' "_qs);
    // Float, integer and date-time fields each refuse 'abc' with an error naming the value and the
    // field, and keep the value they had.
    for (const QString& field : {u"YCJL"_qs, u"MAINFZH"_qs, u"CreateDate"_qs}) {
        try {
            set->fieldByName(field).setAsString(u"abc"_qs);
            FAIL() << "accepted abc into " << field.toStdString();
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().contains(u"abc"_qs) && e.message().contains(field)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(set->fieldByName(u"YCJL"_qs).asFloat(), 10.0);
    EXPECT_EQ(set->fieldByName(u"MAINFZH"_qs).asInteger(), 1);
    EXPECT_TRUE(set->fieldByName(u"CreateDate"_qs).isNull());
    EXPECT_EQ(set->fieldByName(u"MZNAME"_qs).asString(), u""_qs);  // NULL reads as empty text
    // SL was not inserted, so a NULL number reads as 0.
    EXPECT_EQ(set->fieldByName(u"SL"_qs).asFloat(), 0.0);

    set->fieldByName(u"YCJL"_qs).setAsString(u"0.5"_qs);
    // Text in yyyy-MM-dd hh:mm:ss form is taken by a date-time field, and a new set reads it back
    // as the same text and as a QDateTime.
    set->fieldByName(u"CreateDate"_qs).setAsString(u"2024-03-05 14:07:09"_qs);
    set->updateBatch();
    EXPECT_EQ(column(u"SELECT YCJL FROM MZ_CFXX"_qs), u"0.5"_qs);
    auto again = openSet(u"SELECT * FROM MZ_CFXX"_qs, DataSet::LockType::ReadOnly);
    EXPECT_EQ(again->fieldByName(u"CreateDate"_qs).asString(), u"2024-03-05 14:07:09"_qs);
    EXPECT_EQ(again->fieldByName(u"CreateDate"_qs).asDateTime(),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
}

TEST_P(DataSetTest, ImmediateSetsWriteEachPostAndReadOnlySetsRefuseEdits) {
    // Immediate writes at once: post makes 3 rows 4, and remove of 01 leaves 02, 03, 05 without
    // any updateBatch.
    auto set = openSet(kFrequencies, DataSet::LockType::Immediate);
    set->append();
    set->fieldByName(u"代码"_qs).setAsString(u"05"_qs);
    set->post();
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM MZ_ZXPL"_qs), u"4"_qs);
    set->first();
    set->remove();
    EXPECT_EQ(column(u"SELECT DM FROM MZ_ZXPL ORDER BY DM"_qs), u"02,03,05"_qs);

    auto readOnly = openSet(kFrequencies, DataSet::LockType::ReadOnly);
    // ReadOnly refuses both entering edit and writing a field directly.
    EXPECT_THROW(readOnly->edit(), db::Error);
    EXPECT_THROW(readOnly->fieldByName(u"代码"_qs).setAsString(u"x"_qs), db::Error);
}

// A new row that nothing was set in since it was added (its defaults apart) goes at its
// post, wherever the post comes from, and the cursor lands on the row it was sent to. An
// empty text is no value; anything else set after the defaults, by a user or a window, is.
TEST_P(DataSetTest, ANewRowNeverTypedIntoIsNotKept) {
    // An empty entry in rows is a kept row with no ZXPL, and an empty current means the cursor is
    // on a kept new row that has no 代码.
    struct Case {
        const char* name;
        std::function<void(DataSet&)> act;
        QString rows;     // 执行频率 of the rows kept, in order
        QString current;  // 代码 of the current row after the act
    };
    // In the insert cases the empty row sits above 01, so setRecNo(3) names 02 and next names 01,
    // and the cursor stays on that row once the empty one is dropped.
    const QList<Case> cases = {
        {"post", [](DataSet& s) { s.append(); s.post(); }, u"每日一次,每日两次,每日三次"_qs, u"03"_qs},
        {"append twice, fill the second",
         [](DataSet& s) {
             s.append();
             s.append();
             s.fieldByName(u"代码"_qs).setAsString(u"04"_qs);
             s.fieldByName(u"执行频率"_qs).setAsString(u"每晚一次"_qs);
             s.post();
         },
         u"每日一次,每日两次,每日三次,每晚一次"_qs, u"04"_qs},
        {"moving down past a row inserted above",
         [](DataSet& s) { s.first(); s.insert(); s.setRecNo(3); }, u"每日一次,每日两次,每日三次"_qs, u"02"_qs},
        {"next from a row inserted above", [](DataSet& s) { s.first(); s.insert(); s.next(); },
         u"每日一次,每日两次,每日三次"_qs, u"01"_qs},
        {"a sort", [](DataSet& s) { s.append(); s.setSort(u"代码 DESC"_qs); }, u"每日三次,每日两次,每日一次"_qs,
         u"03"_qs},
        {"an empty text set is no value",
         [](DataSet& s) { s.append(); s.fieldByName(u"拼音码"_qs).setAsString(QString()); s.post(); },
         u"每日一次,每日两次,每日三次"_qs, u"03"_qs},
        {"defaults of the new-record hook alone are no value",
         [](DataSet& s) {
             s.setOnNewRecord([&s] { s.fieldByName(u"拼音码"_qs).setAsString(u"QD"_qs); });
             s.append();
             s.post();
         },
         u"每日一次,每日两次,每日三次"_qs, u"03"_qs},
        {"a value set after the defaults is kept",
         [](DataSet& s) {
             // Only the ZXPL set after the hook's PYM makes this row one to keep.
             s.setOnNewRecord([&s] { s.fieldByName(u"拼音码"_qs).setAsString(u"QD"_qs); });
             s.append();
             s.fieldByName(u"执行频率"_qs).setAsString(u"每日四次"_qs);
             s.post();
         },
         u"每日一次,每日两次,每日三次,每日四次"_qs, QString()},
        {"a value set by the program is kept",
         [](DataSet& s) { s.append(); s.fieldByName(u"代码"_qs).setAsString(u"09"_qs); s.post(); },
         u"每日一次,每日两次,每日三次,"_qs, u"09"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = openSet(kFrequencies);
        // Every case starts on row 03, the last row.
        set->last();
        c.act(*set);
        EXPECT_EQ(set->state(), DataSet::State::Browse);
        EXPECT_EQ(set->fieldByName(u"代码"_qs).asString(), c.current);
        set->updateBatch();
        // texts walks the set after updateBatch; the table query below checks the database holds
        // as many rows as the set.
        EXPECT_EQ(texts(*set, u"执行频率"_qs), c.rows);
        EXPECT_EQ(column(u"SELECT COALESCE(ZXPL, '') FROM MZ_ZXPL ORDER BY ZXPL"_qs).split(u',').size(),
                  c.rows.split(u',').size());
        // Removes rows added by the case, including those with no DM, so each case starts from 01,
        // 02 and 03.
        database->exec(u"DELETE FROM MZ_ZXPL WHERE DM IS NULL OR DM NOT IN ('01', '02', '03')"_qs);
    }
}

TEST_P(DataSetTest, TheUpdateDataEventRunsBeforeEveryPostAndCanStopIt) {
    auto set = openSet(u"SELECT * FROM MZ_CFXX where 1=2"_qs);
    db::DataSource source(set.get(), nullptr);
    bool refuse = false;
    // The hook runs on each post: it computes JE from SL and LSDJ, 2 × 12.5 = 25, and when it
    // throws the post fails.
    source.setOnUpdateData([&] {
        if (refuse) throw db::Error(u"不能保存"_qs);
        DataSet& s = *source.dataSet();
        s.fieldByName(u"JE"_qs).setAsFloat(s.fieldByName(u"SL"_qs).asFloat() * s.fieldByName(u"LSDJ"_qs).asFloat());
    });
    set->append();
    set->fieldByName(u"SL"_qs).setAsFloat(2);
    set->fieldByName(u"LSDJ"_qs).setAsFloat(12.5);
    set->post();
    EXPECT_EQ(set->fieldByName(u"JE"_qs).asString(), u"25"_qs);

    refuse = true;
    set->fieldByName(u"SL"_qs).setAsFloat(3);
    // The failing hook leaves the set in Edit, and cancel brings SL back to the posted 2.
    EXPECT_THROW(set->post(), db::Error);
    EXPECT_EQ(set->state(), DataSet::State::Edit);
    set->cancel();
    EXPECT_EQ(set->fieldByName(u"SL"_qs).asString(), u"2"_qs);
}

TEST_P(DataSetTest, SignalsTellViewsWhatChanged) {
    auto set = openSet(kFrequencies);
    QSignalSpy inserted(set.get(), &DataSet::rowInserted);
    QSignalSpy removed(set.get(), &DataSet::rowRemoved);
    QSignalSpy changed(set.get(), &DataSet::rowChanged);
    QSignalSpy reset(set.get(), &DataSet::reset);
    // append then cancel gives one rowInserted and one rowRemoved, the field write at least one
    // rowChanged, and turning filtering on one reset.
    set->append();
    set->cancel();
    set->first();
    set->fieldByName(u"代码"_qs).setAsString(u"00"_qs);
    set->setFiltered(true);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(reset.count(), 1);
}

TEST_P(DataSetTest, DateRangeThroughFormatIncludesBothBoundsToTheSecond) {
    // Rows one second before and after each bound test that both bounds are inclusive and that the
    // comparison goes to the second.
    for (const char* when : {"2024-03-05 14:07:08", "2024-03-05 14:07:09", "2024-03-06 09:00:00", "2024-03-06 09:00:01"})
        database->exec(u"INSERT INTO MZ_CFXX (MZCFH, CreateDate) VALUES ('1', '"_qs + QLatin1String(when) + u"')"_qs);
    const auto range = [&](const QString& from, const QString& to) {
        // Counts rows through column(); SkipEmptyParts makes an empty result count 0, not 1.
        return column(u"SELECT * FROM MZ_CFXX where  Format(CreateDate,'yyyy-mm-dd hh:mm:ss')  >='"_qs + from +
                      u"' and "_qs + u" Format(CreateDate,'yyyy-mm-dd hh:mm:ss')  <='"_qs + to + u"' order by XH"_qs)
            .split(u',', Qt::SkipEmptyParts)
            .size();
    };
    // Both bound rows match, giving 2; moving the lower bound up one second leaves 1.
    EXPECT_EQ(range(u"2024-03-05 14:07:09"_qs, u"2024-03-06 09:00:00"_qs), 2);
    EXPECT_EQ(range(u"2024-03-05 14:07:10"_qs, u"2024-03-06 09:00:00"_qs), 1);
    EXPECT_EQ(range(u"2024-03-05"_qs, u"2024-03-06"_qs), 2);  // an incomplete bound compares as text
}

// Instances are named by TestDatabase::name of their backend.
INSTANTIATE_TEST_SUITE_P(Backends, DataSetTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return TestDatabase::name(info.param).toStdString(); });

}  // namespace
