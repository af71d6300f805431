// 保存, 删除 and 取消 in the prescription window, on SQLite and on the PostgreSQL server.
#include "StoreFixture.h"
#include "app/TForm_LongIn.h"
#include "db/Error.h"
#include "platform/ScratchEnvironment.h"

using rx_test::StoreFixture;

namespace {

// This is the refusal text for a blank name and, as a later test shows, for a saved prescription
// with every line deleted. It holds two numbered points joined by carriage returns.
const QString kIncomplete = u"信息不完整:\r1、请检查是否录入患者姓名！\r2、是否录入了处方药品"_qs;

// Adds `by` to a digit string and pads back to its width with leading zeros, e.g. "0099" plus 2
// gives "0101". Digits beyond the width are kept, not cut.
QString plus(const QString& number, int by) {
    return u"%1"_qs.arg(number.toULongLong() + by, int(number.size()), 10, QLatin1Char('0'));
}

// Waits until the clock shows a later second than `after`, so that a save stamps a new time.
void waitForNextSecond(const QDateTime& after) {
    while (QDateTime::currentDateTime().toSecsSinceEpoch() <= after.toSecsSinceEpoch()) QTest::qWait(20);
}

}  // namespace

class SaveTest : public StoreFixture {
protected:
    // Everything stored, one text per row, to compare the database before and after.
    QStringList everything() {
        // Both tables are ordered by key, so two snapshots compare row for row. texts() joins each
        // row's columns with "|".
        return texts(
                   u"SELECT XH, MZCFH, MZNAME, CFLR, MZDIAGNOSIS, SUBFZH, CreateDate FROM MZ_CFXX ORDER BY XH"_qs) +
               texts(
                   u"SELECT RID, MZCFH, MZNAME, MZDIAGNOSIS, SUMJE, CreateDate FROM MZ_PatBasInf ORDER BY RID"_qs);
    }

    // What the window holds: the number, the header's diagnosis and every held line.
    QStringList held() {
        // This is compared before and after a failed save, to show the window kept every unsaved
        // edit.
        QStringList result{number(), window->Edit7->text()};
        for (int row = 0; row < lines()->recordCount(); ++row)
            result << lines()->textAt(row, lines()->fieldIndex(u"CFLR"_qs)) + u'|' +
                          lines()->textAt(row, lines()->fieldIndex(u"SUBFZH"_qs));
        return result;
    }
};

// A null name and an all-blank name are both refused. The test checks that nothing is written and
// the entered drug line stays in the window.
TEST_P(SaveTest, AnEmptyNameIsRefusedAndNothingIsStored) {
    for (const QString& name : {QString(), u"   "_qs}) {
        SCOPED_TRACE(name.toStdString());
        log.clear();
        header(name);
        drug(u"阿莫西林胶囊"_qs);
        save();
        // Exactly one message is shown, so no other dialog comes before or after the refusal.
        ASSERT_EQ(log.count(), 1);
        EXPECT_EQ(log.last().kind, ui::Message::Kind::Info);
        EXPECT_EQ(log.last().caption, u"提示"_qs);
        EXPECT_EQ(log.last().text, kIncomplete);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_CFXX"_qs) + count(u"SELECT COUNT(*) FROM MZ_PatBasInf"_qs),
                  0);
        EXPECT_EQ(heldColumn(u"CFLR"_qs), QStringList{u"阿莫西林胶囊"_qs});
    }
}

// With a name and no drug line, the save still writes the patient row under the window's number
// with total 0. PrintCFH takes the same number.
TEST_P(SaveTest, ANameWithoutADrugStoresOnlyThePatientRowWithNoTotal) {
    header(u"张三"_qs);
    save();
    ASSERT_TRUE(savedOk()) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(log.last().caption, u"提示"_qs);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_CFXX"_qs), 0);
    EXPECT_EQ(texts(u"SELECT MZNAME, MZCFH, SUMJE FROM MZ_PatBasInf"_qs),
              QStringList{u"张三|"_qs + number() + u"|0"_qs});
    EXPECT_EQ(lines()->recordCount(), 0);
    EXPECT_EQ(PrintCFH, number());
}

TEST_P(SaveTest, BlankLinesAreDroppedAndEveryOtherLineTakesTheHeader) {
    header(u"张三"_qs, u"急性支气管炎"_qs);
    window->Edit13->setText(u"3"_qs);
    drug(u"阿莫西林胶囊"_qs);
    addLine({});
    addLine(u"头孢克肟片"_qs);
    // A name of only blanks is posted as a drug, yet the save drops it like the empty lines.
    addLine(u"  "_qs);
    addLine(u"板蓝根颗粒"_qs);
    addLine({});
    save();
    ASSERT_TRUE(savedOk()) << log.texts().join(u'\n').toStdString();

    // Every stored line repeats the header. MAINFZH stays 1, and SUBFZH keeps the gaps left by the
    // dropped lines (1, 3, 5), so kept lines are not renumbered.
    const QString stamp = u"|张三|男|35|3|60|城关镇|13800000000|急性支气管炎|"_qs;
    EXPECT_EQ(texts(u"SELECT CFLR, MZNAME, MZSEX, MZAGEONE, MZAGETWO, MZWEIGHT, MZADDRESS, MZTEL, "
                    u"MZDIAGNOSIS, MZCFH, "
                    "MAINFZH, SUBFZH FROM MZ_CFXX ORDER BY SUBFZH"_qs),
              (QStringList{u"阿莫西林胶囊"_qs + stamp + number() + u"|1|1"_qs,
                           u"头孢克肟片"_qs + stamp + number() + u"|1|3"_qs,
                           u"板蓝根颗粒"_qs + stamp + number() + u"|1|5"_qs}));
    EXPECT_EQ(heldColumn(u"CFLR"_qs), (QStringList{u"阿莫西林胶囊"_qs, u"头孢克肟片"_qs, u"板蓝根颗粒"_qs}));
    // Every stored line is given a creation stamp.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_CFXX WHERE CreateDate IS NULL"_qs), 0);
}

// Each amount is quantity times price: 1×25 + 1×3.5 + 0×9 = 28.5. The zero-quantity line is still
// stored, with amount 0.
TEST_P(SaveTest, ThePatientRowTotalsTheAmountsOfTheLines) {
    header(u"张三"_qs);
    drug(u"甲"_qs, u"1"_qs, u"25"_qs);
    addLine(u"乙"_qs, u"1"_qs, u"3.5"_qs);
    addLine(u"丙"_qs, u"0"_qs, u"9"_qs);
    save();
    ASSERT_TRUE(savedOk()) << log.texts().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(database().scalar(u"SELECT SUMJE FROM MZ_PatBasInf"_qs).toDouble(), 28.5);
    EXPECT_EQ(texts(u"SELECT JE FROM MZ_CFXX ORDER BY SUBFZH"_qs),
              (QStringList{u"25"_qs, u"3.5"_qs, u"0"_qs}));
}

TEST_P(SaveTest, SavingAgainChangesEveryStoredLineAndTheOnePatientRow) {
    header(u"张三"_qs, u"感冒"_qs);
    drug(u"阿莫西林胶囊"_qs);
    addLine(u"头孢克肟片"_qs);
    save();
    ASSERT_TRUE(savedOk());
    const QString saved = number();
    const QStringList firstStamps = texts(u"SELECT DISTINCT CreateDate FROM MZ_CFXX"_qs);
    ASSERT_EQ(firstStamps.size(), 1);

    // Stamps have one-second resolution, so waiting for the next second guarantees the second
    // save's stamp is later.
    waitForNextSecond(QDateTime::fromString(firstStamps.first(), u"yyyy-MM-dd hh:mm:ss"_qs));
    window->Edit7->setText(u"支气管炎"_qs);
    addLine(u"板蓝根颗粒"_qs, u"2"_qs, u"4"_qs);
    log.clear();
    save();
    ASSERT_TRUE(savedOk()) << log.texts().join(u'\n').toStdString();

    EXPECT_EQ(number(), saved);
    EXPECT_EQ(PrintCFH, saved);
    // All three lines, including the two stored before, carry the new diagnosis. The single
    // patient row totals 2 + 2 + 2×4 = 12 from the default price 2.
    EXPECT_EQ(texts(u"SELECT MZCFH, MZDIAGNOSIS FROM MZ_CFXX ORDER BY SUBFZH"_qs),
              QStringList(3, saved + u"|支气管炎"_qs));
    EXPECT_EQ(texts(u"SELECT MZCFH, MZDIAGNOSIS, SUMJE FROM MZ_PatBasInf"_qs),
              QStringList{saved + u"|支气管炎|12"_qs});
    // UNION drops duplicates, so one row means all lines and the patient row share one stamp. Its
    // yyyy-MM-dd hh:mm:ss text sorts as time, so the string comparison shows it is later.
    const QStringList stamps =
        texts(u"SELECT CreateDate FROM MZ_CFXX UNION SELECT CreateDate FROM MZ_PatBasInf"_qs);
    ASSERT_EQ(stamps.size(), 1);
    EXPECT_GT(stamps.first(), firstStamps.first());
}

// The print marks are written by printing after the window read the lines back; a later
// save changes what the window holds and leaves the marks.
TEST_P(SaveTest, SavingAgainKeepsTheStoredPrintMarks) {
    header(u"张三"_qs, u"感冒"_qs);
    drug(u"阿莫西林胶囊"_qs);
    addLine(u"头孢克肟片"_qs);
    save();
    ASSERT_TRUE(savedOk());
    // The marks are written straight into the stored lines, as printing would, without the window
    // seeing them.
    database().exec(u"UPDATE MZ_CFXX SET FZBZ='┓' WHERE SUBFZH=1"_qs);
    database().exec(u"UPDATE MZ_CFXX SET FZBZ='┛' WHERE SUBFZH=2"_qs);
    window->Edit7->setText(u"咳嗽"_qs);
    save();
    ASSERT_TRUE(savedOk()) << log.texts().join(u'\n').toStdString();
    // After the resave the diagnosis changes but FZBZ is unchanged, so a save must leave the
    // stored marks as they are.
    EXPECT_EQ(texts(u"SELECT CFLR, MZDIAGNOSIS, FZBZ FROM MZ_CFXX ORDER BY SUBFZH"_qs),
              (QStringList{u"阿莫西林胶囊|咳嗽|┓"_qs, u"头孢克肟片|咳嗽|┛"_qs}));
}

TEST_P(SaveTest, AnEmptyMonthsBoxStoresNoMonths) {
    const struct {
        QString months;
        QString stored;  // "NULL" when cleared
    } cases[] = {{QString(), u"NULL"_qs}, {u"  "_qs, u"NULL"_qs}, {u"3"_qs, u"3"_qs}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.months.toStdString());
        // Clicking ADVTB1 before each case gives it a number of its own, so the WHERE below
        // matches only that case's rows.
        window->ADVTB1->click();
        header(u"张三"_qs);
        window->Edit13->setText(c.months);
        drug(u"阿莫西林胶囊"_qs);
        save();
        ASSERT_TRUE(savedOk());
        const QString where = u" WHERE MZCFH='"_qs + number() + u'\'';
        // The line and the patient row are both checked. COALESCE shows a null as the text NULL,
        // so an empty box and a blank box must both store NULL, not an empty string.
        EXPECT_EQ(texts(u"SELECT COALESCE(MZAGETWO,'NULL') FROM MZ_CFXX"_qs + where +
                        u" UNION ALL SELECT COALESCE(MZAGETWO,'NULL') FROM MZ_PatBasInf"_qs + where),
                  QStringList(2, c.stored));
    }
}

// On a fresh window the first ADVTB9 removes the one empty line. The second finds nothing and
// reports it.
TEST_P(SaveTest, DeleteIsHeldUntilSaveAndCancelBringsTheLineBack) {
    window->ADVTB9->click();  // the one empty line of 新建
    window->ADVTB9->click();
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().text, u"无记录可删除！"_qs);
    EXPECT_EQ(log.last().caption, u"提示"_qs);

    window->ADVTB1->click();
    header(u"张三"_qs);
    drug(u"阿莫西林胶囊"_qs, u"1"_qs, u"10"_qs);
    addLine(u"头孢克肟片"_qs, u"1"_qs, u"20"_qs);
    save();
    ASSERT_TRUE(savedOk());

    lines()->setRecNo(1);
    window->ADVTB9->click();
    EXPECT_EQ(heldColumn(u"CFLR"_qs), QStringList{u"头孢克肟片"_qs});
    // ADVTB4 brings the deleted line back in its place. The lines keep SUBFZH 1 and 2, and
    // CurSUBFZH is back at 2.
    window->ADVTB4->click();
    EXPECT_EQ(heldColumn(u"CFLR"_qs), (QStringList{u"阿莫西林胶囊"_qs, u"头孢克肟片"_qs}));
    EXPECT_EQ(heldColumn(u"SUBFZH"_qs), (QStringList{u"1"_qs, u"2"_qs}));
    EXPECT_EQ(CurSUBFZH, 2);

    lines()->setRecNo(1);
    window->ADVTB9->click();
    // The delete reaches the database only with the save. The remaining line keeps SUBFZH 2, and
    // the total drops to its 20.
    save();
    ASSERT_TRUE(savedOk());
    EXPECT_EQ(texts(u"SELECT CFLR, SUBFZH FROM MZ_CFXX"_qs), QStringList{u"头孢克肟片|2"_qs});
    EXPECT_EQ(texts(u"SELECT SUMJE FROM MZ_PatBasInf"_qs), QStringList{u"20"_qs});
}

// Cancel on a prescription never saved clears every line but keeps the header fields.
TEST_P(SaveTest, CancelEmptiesAPrescriptionNeverSaved) {
    header(u"张三"_qs);
    drug(u"阿莫西林胶囊"_qs);
    addLine(u"头孢克肟片"_qs);
    window->ADVTB4->click();
    EXPECT_EQ(lines()->recordCount(), 0);
    EXPECT_EQ(window->Edit1->text(), u"张三"_qs);
}

// Deleting both lines of a saved prescription and saving is refused. Both stored lines and the
// patient row remain.
TEST_P(SaveTest, DeletingEveryLineOfASavedPrescriptionIsRefused) {
    header(u"张三"_qs);
    drug(u"阿莫西林胶囊"_qs);
    addLine(u"头孢克肟片"_qs);
    save();
    ASSERT_TRUE(savedOk());
    window->ADVTB9->click();
    window->ADVTB9->click();
    ASSERT_EQ(lines()->recordCount(), 0);
    save();
    EXPECT_EQ(log.last().text, kIncomplete);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_CFXX"_qs), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_PatBasInf"_qs), 1);
}

TEST_P(SaveTest, APatientTableGoneAfterTheLinesStoresNothingAndTheSaveCanBeRepeated) {
    header(u"张三"_qs, u"感冒"_qs);
    drug(u"阿莫西林胶囊"_qs);
    save();
    ASSERT_TRUE(savedOk());
    const QStringList before = everything();

    window->Edit7->setText(u"支气管炎"_qs);
    addLine(u"头孢克肟片"_qs);
    const QStringList changes = held();
    // With the patient table renamed away, the patient-row statement fails after the line
    // statements have run. The test then requires that none of them stays stored.
    database().exec(u"ALTER TABLE MZ_PatBasInf RENAME TO MZ_PatBasInf_away"_qs);
    log.clear();
    save();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last().kind, ui::Message::Kind::Error);
    EXPECT_FALSE(savedOk());
    database().exec(u"ALTER TABLE MZ_PatBasInf_away RENAME TO MZ_PatBasInf"_qs);
    // The database matches the first save exactly, and the window still holds the new diagnosis
    // and the added line.
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(held(), changes);

    save();
    ASSERT_TRUE(savedOk()) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(texts(u"SELECT CFLR, MZDIAGNOSIS FROM MZ_CFXX ORDER BY SUBFZH"_qs),
              (QStringList{u"阿莫西林胶囊|支气管炎"_qs, u"头孢克肟片|支气管炎"_qs}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_PatBasInf"_qs), 1);
}

// A failure at any statement of a save, from the first to the commit, leaves the database
// as it was and the window holding every change; the first and a later save.
TEST_P(SaveTest, AFailureAtAnyStepStoresNothingAndKeepsEveryChange) {
    header(u"张三"_qs, u"感冒"_qs);
    drug(u"阿莫西林胶囊"_qs);
    addLine({});
    addLine(u"头孢克肟片"_qs);

    // sweep makes statement 1, then 2, 3 and so on fail until a save changes the database. Every
    // run before that must store nothing, report an error and keep the window's content.
    const auto sweep = [this](const char* which, const QStringList& changes) {
        SCOPED_TRACE(which);
        const QStringList before = everything();
        int failing = 1;
        for (;; ++failing) {
            // The bound of 200 ends the test instead of looping forever if a save never gets
            // through.
            ASSERT_LT(failing, 200) << "the save never got through";
            log.clear();
            db::Connection::shared().failStatementForTesting(failing);
            save();
            // Failure injection is reset right after the save, so the checks' own queries and
            // later saves run normally.
            db::Connection::shared().failStatementForTesting(0);
            if (everything() != before) break;
            SCOPED_TRACE(failing);
            ASSERT_FALSE(log.isEmpty());
            EXPECT_EQ(log.last().kind, ui::Message::Kind::Error);
            EXPECT_FALSE(savedOk());
            EXPECT_EQ(held(), changes);
        }
        // At least five failing runs were checked, so the sweep reached steps beyond the first
        // statements.
        EXPECT_GT(failing, 5);
    };

    // The blank line is dropped at the first attempt; the others keep their numbers.
    sweep("first save", {number(), u"感冒"_qs, u"阿莫西林胶囊|1"_qs, u"头孢克肟片|3"_qs});
    // After the sweep the first save has stored both drug lines, without the blank one, and a
    // single patient row.
    EXPECT_EQ(texts(u"SELECT CFLR FROM MZ_CFXX ORDER BY SUBFZH"_qs),
              (QStringList{u"阿莫西林胶囊"_qs, u"头孢克肟片"_qs}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_PatBasInf"_qs), 1);

    // A later save that deletes, changes and adds.
    window->ADVTB1->click();
    header(u"李四"_qs, u"感冒"_qs);
    drug(u"甲"_qs);
    addLine(u"乙"_qs);
    save();
    ASSERT_TRUE(savedOk());
    // Deleting 甲, changing the diagnosis and adding 丙 gives the later save a delete, an update and
    // an insert to fail at.
    lines()->setRecNo(1);
    window->ADVTB9->click();
    window->Edit7->setText(u"咳嗽"_qs);
    addLine(u"丙"_qs);
    // held() is taken before the sweep, so each failing run is compared with the window as edited.
    sweep("later save", held());
    const QString where = u" WHERE MZCFH='"_qs + number() + u'\'';
    EXPECT_EQ(texts(u"SELECT CFLR, MZDIAGNOSIS FROM MZ_CFXX"_qs + where + u" ORDER BY SUBFZH"_qs),
              (QStringList{u"乙|咳嗽"_qs, u"丙|咳嗽"_qs}));
    EXPECT_EQ(texts(u"SELECT MZDIAGNOSIS FROM MZ_PatBasInf"_qs + where), QStringList{u"咳嗽"_qs});
}

// A save made to fail at statement 6 keeps the number. The retry stores two lines and one patient
// row, so the failed attempt left no rows to be doubled.
TEST_P(SaveTest, AFailedSaveSavedAgainStoresThePrescriptionOnce) {
    header(u"张三"_qs);
    drug(u"阿莫西林胶囊"_qs);
    addLine(u"头孢克肟片"_qs);
    const QString started = number();
    db::Connection::shared().failStatementForTesting(6);
    save();
    db::Connection::shared().failStatementForTesting(0);
    ASSERT_FALSE(savedOk());
    EXPECT_EQ(number(), started);
    save();
    ASSERT_TRUE(savedOk()) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_CFXX"_qs), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MZ_PatBasInf"_qs), 1);
}

// Another prescription already stored under the number (another workstation, or 新建
// twice in one second): this one takes the next free number; later saves keep it.
TEST_P(SaveTest, ANumberStoredUnderAnotherPrescriptionGivesTheNextFreeOne) {
    // Rows for other patients are stored under the window's number and the next one. The save must
    // skip both and take number plus 2.
    const QString taken = number();
    database().exec(u"INSERT INTO MZ_PatBasInf (MZCFH, MZNAME, SUMJE) VALUES ('"_qs + taken +
                    u"', '王五', 5)"_qs);
    database().exec(u"INSERT INTO MZ_CFXX (MZCFH, MZNAME, CFLR, MAINFZH, SUBFZH) VALUES ('"_qs + taken +
                    u"', '王五', '当归', 1, 1), ('"_qs + plus(taken, 1) + u"', '赵六', '黄芪', 1, 1)"_qs);
    const QStringList others = texts(u"SELECT MZCFH, MZNAME, CFLR FROM MZ_CFXX ORDER BY XH"_qs);

    header(u"张三"_qs);
    drug(u"阿莫西林胶囊"_qs);
    save();
    ASSERT_TRUE(savedOk()) << log.texts().join(u'\n').toStdString();
    const QString own = plus(taken, 2);
    EXPECT_EQ(number(), own);
    EXPECT_EQ(PrintCFH, own);
    EXPECT_EQ(heldColumn(u"MZCFH"_qs), QStringList{own});
    EXPECT_EQ(texts(u"SELECT MZNAME, CFLR FROM MZ_CFXX WHERE MZCFH='"_qs + own + u'\''),
              QStringList{u"张三|阿莫西林胶囊"_qs});

    // A second save stays on the new number and leaves the other patients' rows as they were.
    window->Edit7->setText(u"咳嗽"_qs);
    save();
    ASSERT_TRUE(savedOk());
    EXPECT_EQ(number(), own);
    EXPECT_EQ(texts(u"SELECT MZCFH, MZNAME FROM MZ_PatBasInf ORDER BY RID"_qs),
              (QStringList{taken + u"|王五"_qs, own + u"|张三"_qs}));
    EXPECT_EQ(texts(u"SELECT MZCFH, MZNAME, CFLR FROM MZ_CFXX WHERE MZCFH<>'"_qs + own + u"' ORDER BY XH"_qs),
              others);
}

// With a doctor logged in, the save records the department and the user on every line and
// on the patient row. (The login window writes its data source while it is created: it
// gets a private ODBC file and root folder.)
class LoginStampTest : public StoreFixture {};

TEST_P(LoginStampTest, LinesAndThePatientRowCarryTheLogin) {
    platform_test::ScratchEnvironment environment;
    TForm_LongIn login;
    // This is set after the login window is built, since its construction writes a data source, so
    // the save uses this test's database.
    db::Connection::shared().setConnectionString(database().connectionString());
    login.ComboBox1->addItem(u"内科"_qs);
    login.ComboBox1->setCurrentIndex(0);
    login.ComboBox2->setEditText(u"李医生"_qs);

    header(u"张三"_qs);
    drug(u"阿莫西林胶囊"_qs);
    addLine(u"头孢克肟片"_qs);
    save();
    ASSERT_TRUE(savedOk()) << log.texts().join(u'\n').toStdString();
    // Two lines and one patient row give three rows. Each carries the department and the login
    // user as both MainDoctor and Operator.
    EXPECT_EQ(texts(u"SELECT MZOffice, MainDoctor, Operator FROM MZ_CFXX UNION ALL "
                    "SELECT MZOffice, MainDoctor, Operator FROM MZ_PatBasInf"_qs),
              QStringList(3, u"内科|李医生|李医生"_qs));
}

INSTANTIATE_TEST_SUITE_P(SQLite, LoginStampTest, ::testing::Values(test::Backend::SQLite),
                         rx_test::backendName);

// Each SaveTest runs once per backend. StoreFixture skips the PostgreSQL run when its server is
// not set up.
INSTANTIATE_TEST_SUITE_P(Backends, SaveTest,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL),
                         rx_test::backendName);
