// The common-diagnosis and common-address windows, opened from the prescription window's
// "..." buttons beside 诊断 and 住址, on each backend.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <tuple>

#include "db/DataSet.h"
#include "db/Query.h"
#include "refdata/HeaderPickerFixture.h"
#include "refdata/TForm_ADDRESS.h"
#include "refdata/TForm_DIAGNOSIS.h"

namespace picker_test {
namespace {

using refdata::PhrasePicker;
using test::Backend;

// Everything that differs between the diagnosis and address windows, including the prescription's
// button and target box as member pointers.
struct PickerCase {
    const char* name;
    QString caption;
    QSize size;
    QString table;
    QString textField;
    QList<HeaderPickerFixture::Column> columns;
    QPushButton* TForm_CFLR::*button;
    QLineEdit* TForm_CFLR::*target;
    // Returns the global window pointer, read at each call, so it shows whether the window is open
    // at that moment.
    PhrasePicker* (*instance)();
    // The stored phrases, in table order: the second with blanks around it, the third with
    // insideWord only inside it, the fourth holding an apostrophe that apostropheWord finds.
    QStringList phrases;
    QString insideWord;
    QString apostropheWord;
};

const PickerCase kDiagnoses{
    "Diagnoses",
    u"常用诊断"_qs,
    QSize(618, 449),
    u"MZ_MZCYZD"_qs,
    u"MZZD"_qs,
    {{u"DM"_qs, u"代码"_qs, 62}, {u"PYM"_qs, u"拼音码"_qs, 83}, {u"MZZD"_qs, u"门诊诊断"_qs, 380}},
    &TForm_CFLR::Button2,
    &TForm_CFLR::Edit7,
    []() -> PhrasePicker* { return Form_DIAGNOSIS; },
    {u"上呼吸道感染"_qs, u"  急性支气管炎 "_qs, u"原发性高血压"_qs, u"Crohn's 克罗恩病"_qs},
    u"高血压"_qs,
    u"n's"_qs,
};

const PickerCase kAddresses{
    "Addresses",
    u"常用住址"_qs,
    QSize(646, 446),
    u"MZ_DZDM"_qs,
    u"DZ"_qs,
    {{u"DM"_qs, u"代码"_qs, 55}, {u"PYM"_qs, u"拼音码"_qs, 87}, {u"DZ"_qs, u"地址"_qs, 364}},
    &TForm_CFLR::Button1,
    &TForm_CFLR::Edit11,
    []() -> PhrasePicker* { return Form_ADDRESS; },
    {u"城关镇"_qs, u"  东城区解放路12号 "_qs, u"西城区人民路"_qs, u"O'Neil Street 8号"_qs},
    u"人民路"_qs,
    u"O'N"_qs,
};

void PrintTo(const PickerCase& c, std::ostream* out) {
    *out << c.name;
}

// Seeded in this order alongside the phrases; A03 is the only code with a letter, so A0 and a0
// find only the third row.
const QStringList kCodes = {u"001"_qs, u"002"_qs, u"A03"_qs, u"004"_qs};
// XDG lies only inside the first code and ZQ only inside the second, which the case-insensitive
// searches rely on.
const QStringList kPinyin = {u"SHXDGR"_qs, u"JXZQGY"_qs, u"YFXGXY"_qs, u"KLEB"_qs};

class Pickers : public ::testing::TestWithParam<std::tuple<PickerCase, Backend>>, public HeaderPickerFixture {
protected:
    const PickerCase& picker() const { return std::get<0>(GetParam()); }

    void SetUp() override {
        setUpWorld(std::get<1>(GetParam()));
        if (IsSkipped()) return;
        for (int i = 0; i < kCodes.size(); ++i)
            database().exec(u"INSERT INTO "_qs + picker().table + u" (DM, PYM, "_qs + picker().textField +
                            u") VALUES ('"_qs + kCodes[i] + u"', '"_qs + kPinyin[i] + u"', '"_qs +
                            QString(picker().phrases[i]).replace(u"'"_qs, u"''"_qs) + u"')"_qs);
        // A known text in the target box, so a pick that replaces it and a close that leaves it
        // are both visible.
        target()->setText(u"原来的内容"_qs);
    }
    void TearDown() override { tearDownWorld(); }

    QLineEdit* target() const { return prescription.get()->*picker().target; }

    bool open(const std::function<void(PhrasePicker&)>& act) {
        return openFrom<PhrasePicker>(prescription.get()->*picker().button, act);
    }

    QStringList phrasesShown(const PhrasePicker& window) const {
        return column(window.list(), picker().textField);
    }

    // Phrases stored in the table, as another workstation reads them.
    QStringList stored() {
        // A separate connection cannot see rows still held in the window's batch dataset, only
        // what was written.
        const auto other = database().openAnother();
        const auto rows = db::openQuery(
            u"SELECT "_qs + picker().textField + u" FROM "_qs + picker().table + u" ORDER BY RID"_qs, *other);
        return column(rows.get(), picker().textField);
    }

    // Held changes of every kind: the first phrase edited, the second removed, one added.
    void changeList(PhrasePicker& window) {
        // Afterwards the list holds edited 001, the untouched third and fourth rows and new 009;
        // 002 is deleted.
        window.list()->first();
        typeCell(window, picker().textField, u"改过的"_qs);
        window.list()->next();
        click(window.ADVTB2);
        click(window.ADVTB1);
        typeCell(window, u"DM"_qs, u"009"_qs);
        typeCell(window, picker().textField, u"新加的"_qs);
    }

    QStringList changedPhrases() const {
        return {u"改过的"_qs, picker().phrases[2], picker().phrases[3], u"新加的"_qs};
    }
};

TEST_P(Pickers, OpensOnTheWholeListInTableOrderWithAnEmptySearchBox) {
    ASSERT_TRUE(open([&](PhrasePicker& window) {
        EXPECT_EQ(picker().instance(), &window);
        EXPECT_EQ(window.windowTitle(), picker().caption);
        EXPECT_EQ(window.size(), picker().size);
        EXPECT_EQ(shownButtons(window.AdvToolBar1),
                  QStringList({u"确定"_qs, u"增加"_qs, u"删除"_qs, u"取消"_qs, u"保存"_qs, u"退出"_qs}));
        for (QToolButton* hidden : {window.ADVTB6, window.ADVTB4, window.ASVTB22})
            EXPECT_FALSE(ui::ToolBar::isButtonVisible(hidden)) << hidden->text().toStdString();
        EXPECT_EQ(columnsOf(window.DBGridEh1), picker().columns);
        EXPECT_EQ(window.DBGridEh1->toolTip(), u"双击选择"_qs);
        EXPECT_EQ(phrasesShown(window), picker().phrases);
        // Batch-optimistic locking: edits stay in the dataset until 保存, as the later tests check.
        EXPECT_EQ(window.list()->lockType(), db::DataSet::LockType::BatchOptimistic);
        EXPECT_TRUE(window.Edit1->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), window.Edit1);
        click(window.ADVTB5);
        EXPECT_FALSE(window.isVisible());
    }));
    // ADVTB5 has closed the window, so the pointer is null and the target kept its text.
    EXPECT_EQ(picker().instance(), nullptr);
    EXPECT_EQ(target()->text(), u"原来的内容"_qs);
}

// 确定, a double click and Enter in the grid each put the current row's phrase, trimmed,
// into the header box in place of its text, and close the window.
TEST_P(Pickers, EveryWayOfPickingReplacesTheHeaderBoxAndCloses) {
    const std::vector<std::pair<const char*, std::function<void(PhrasePicker&)>>> ways = {
        {"确定", [](PhrasePicker& w) { click(w.ADVTB21); }},
        {"double click", [](PhrasePicker& w) { doubleClickRow(w.DBGridEh1, 1); }},
        {"Enter in the grid", [](PhrasePicker& w) { QTest::keyClick(w.DBGridEh1, Qt::Key_Return); }},
    };
    for (const auto& [name, pickRow] : ways) {
        SCOPED_TRACE(name);
        // Each way starts from the original target text and a name in Edit1, so a pick that
        // touched another box would show.
        target()->setText(u"原来的内容"_qs);
        prescription->Edit1->setText(u"李四"_qs);
        ASSERT_TRUE(open([&](PhrasePicker& window) {
            // Down moves from the first row to the second, the row every way then picks:
            // phrases[1] without its blanks.
            QTest::keyClick(window.Edit1, Qt::Key_Down);
            pickRow(window);
            EXPECT_FALSE(window.isVisible());
        }));
        EXPECT_EQ(target()->text(), picker().phrases[1].trimmed());
        EXPECT_EQ(prescription->Edit1->text(), u"李四"_qs);
    }
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

TEST_P(Pickers, UpAndDownInTheSearchBoxMoveTheListAndEnterThereDoesNotPick) {
    ASSERT_TRUE(open([&](PhrasePicker& window) {
        // From record 1 two Downs reach record 3; recNo counts from 1 while the grid row counts
        // from 0, so record 2 is row 1.
        QTest::keyClick(window.Edit1, Qt::Key_Down);
        QTest::keyClick(window.Edit1, Qt::Key_Down);
        EXPECT_EQ(window.list()->recNo(), 3);
        QTest::keyClick(window.Edit1, Qt::Key_Up);
        EXPECT_EQ(window.list()->recNo(), 2);
        EXPECT_EQ(window.DBGridEh1->currentIndex().row(), 1);
        // Enter in the search box neither picks nor closes.
        QTest::keyClick(window.Edit1, Qt::Key_Return);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(target()->text(), u"原来的内容"_qs);
        click(window.ADVTB21);
    }));
    EXPECT_EQ(target()->text(), picker().phrases[1].trimmed());
}

TEST_P(Pickers, PickingFromAnEmptyOrFilteredEmptyListEmptiesTheBoxAndCloses) {
    ASSERT_TRUE(open([&](PhrasePicker& window) {
        // zzz matches no code, pinyin code or phrase of either window.
        typeInto(window.Edit1, u"zzz"_qs);
        EXPECT_EQ(window.list()->recordCount(), 0);
        QTest::keyClick(window.DBGridEh1, Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
    }));
    EXPECT_EQ(target()->text(), QString());

    // Second half: an empty table rather than an empty filter, with the same result.
    database().exec(u"DELETE FROM "_qs + picker().table);
    target()->setText(u"原来的内容"_qs);
    ASSERT_TRUE(open([&](PhrasePicker& window) {
        EXPECT_EQ(window.list()->recordCount(), 0);
        click(window.ADVTB21);
        EXPECT_FALSE(window.isVisible());
    }));
    EXPECT_EQ(target()->text(), QString());
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

// The typed text is looked for anywhere in the code, the pinyin code and the phrase,
// without regard to letter case; an apostrophe is an ordinary character.
TEST_P(Pickers, SearchFindsTheTextAnywhereInCodePinyinOrPhrase) {
    const QStringList& all = picker().phrases;
    // insideWord lies only inside the third phrase, and the code and pinyin entries depend on
    // kCodes and kPinyin being the same for both windows.
    const std::vector<std::pair<QString, QStringList>> searches = {
        {picker().insideWord, {all[2]}},
        {u"A0"_qs, {all[2]}},
        {u"a0"_qs, {all[2]}},
        {u"XDG"_qs, {all[0]}},
        {u"zq"_qs, {all[1]}},
        {picker().apostropheWord, {all[3]}},
        {u"zzz"_qs, {}},
        {u"   "_qs, all},
    };
    ASSERT_TRUE(open([&](PhrasePicker& window) {
        for (const auto& [text, expected] : searches) {
            SCOPED_TRACE(text.toStdString());
            window.Edit1->clear();
            typeInto(window.Edit1, text);
            EXPECT_EQ(phrasesShown(window), expected);
        }
        // Blanks alone empty the box again.
        EXPECT_EQ(window.Edit1->text(), QString());
    }));
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

TEST_P(Pickers, DeleteWithNoVisibleRowSaysSoAndChangesNothing) {
    ASSERT_TRUE(open([&](PhrasePicker& window) {
        typeInto(window.Edit1, u"zzz"_qs);
        // ADVTB2 with nothing visible only reports 无记录可删除！; clearing the search shows all four
        // phrases and nothing held.
        click(window.ADVTB2);
        ASSERT_EQ(log.count(), 1);
        EXPECT_EQ(log.last().kind, ui::Message::Kind::Info);
        EXPECT_EQ(log.last().caption, u"提示"_qs);
        EXPECT_EQ(log.last().text, u"无记录可删除！"_qs);
        window.Edit1->clear();
        EXPECT_EQ(phrasesShown(window), picker().phrases);
        EXPECT_FALSE(window.list()->hasPendingChanges());
    }));
}

TEST_P(Pickers, SaveWritesEveryHeldChangeInOneStep) {
    ASSERT_TRUE(open([&](PhrasePicker& window) {
        changeList(window);
        EXPECT_EQ(phrasesShown(window), changedPhrases());
        // Before 保存 the table still holds the seeded phrases.
        EXPECT_EQ(stored(), picker().phrases);
        EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
        click(window.ADVTB7);
        ASSERT_EQ(log.count(), 1);
        EXPECT_EQ(log.last().kind, ui::Message::Kind::Info);
        EXPECT_EQ(log.last().caption, u"提示"_qs);
        EXPECT_EQ(log.last().text, u"保存成功!"_qs);
        // The window stays open after a successful save.
        EXPECT_TRUE(window.isVisible());
    }));
    EXPECT_EQ(stored(), changedPhrases());
    // Opened again, the window lists the rows as stored (in the order the backend keeps them).
    ASSERT_TRUE(open([&](PhrasePicker& window) {
        QStringList shown = phrasesShown(window);
        QStringList expected = changedPhrases();
        // Sorted because the backend decides the order after rows are deleted and added.
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
    }));
}

// A phrase kept without a pinyin code gets the initials of its text; a code typed stays.
TEST_P(Pickers, APhraseWithoutAPinyinCodeGetsTheInitialsOfItsText) {
    ASSERT_TRUE(open([&](PhrasePicker& window) {
        click(window.ADVTB1);
        // The first new row gets no PYM; the expected CCLKSMZ3H keeps the digit 3 between the
        // initials.
        typeCell(window, u"DM"_qs, u"010"_qs);
        typeCell(window, picker().textField, u"长春路咳嗽门诊3号"_qs);
        click(window.ADVTB1);
        typeCell(window, u"DM"_qs, u"011"_qs);
        typeCell(window, u"PYM"_qs, u"ZD"_qs);
        typeCell(window, picker().textField, u"自定拼音"_qs);
        click(window.ADVTB7);
    }));
    // Read through another connection, so only what 保存 wrote is seen.
    const auto rows = db::openQuery(u"SELECT PYM FROM "_qs + picker().table + u" WHERE DM IN ('010','011') ORDER BY DM"_qs,
                                    *database().openAnother());
    EXPECT_EQ(column(rows.get(), u"PYM"_qs), (QStringList{u"CCLKSMZ3H"_qs, u"ZD"_qs}));
}

// Held changes reach the table only through 保存: 取消, 退出 and a pick leave it as it was.
TEST_P(Pickers, CancelExitAndPickLeaveTheTableAsItWas) {
    ASSERT_TRUE(open([&](PhrasePicker& window) {
        changeList(window);
        // ADVTB3 (取消) drops every held change and brings back the four stored phrases.
        click(window.ADVTB3);
        EXPECT_EQ(phrasesShown(window), picker().phrases);
        EXPECT_FALSE(window.list()->hasPendingChanges());
        changeList(window);
        click(window.ADVTB5);
    }));
    EXPECT_EQ(stored(), picker().phrases);
    ASSERT_TRUE(open([&](PhrasePicker& window) {
        changeList(window);
        // A pick takes the current row, here the added one, but does not save it.
        click(window.ADVTB21);
    }));
    EXPECT_EQ(target()->text(), u"新加的"_qs);
    EXPECT_EQ(stored(), picker().phrases);
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

// Enter finishing a cell that is being typed keeps the window open; the next Enter picks.
TEST_P(Pickers, EnterWhileTypingACellFinishesTheCellWithoutPicking) {
    ASSERT_TRUE(open([&](PhrasePicker& window) {
        click(window.ADVTB1);
        // A new row starts editing at DM, and the keys go to whatever widget has focus.
        EXPECT_EQ(window.DBGridEh1->currentField(), u"DM"_qs);
        for (char key : {'X', '7'}) QTest::keyClick(QApplication::focusWidget(), key);
        ASSERT_TRUE(window.DBGridEh1->isEditing());
        QTest::keyClick(window.DBGridEh1->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();  // the editor hands its text over from the event loop
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.list()->fieldByName(u"DM"_qs).asString(), u"X7"_qs);
        typeCell(window, picker().textField, u" 新加的 "_qs);
        EXPECT_TRUE(window.isVisible());
        // Enter on the grid itself, with no editor open, picks and trims " 新加的 ".
        QTest::keyClick(window.DBGridEh1, Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
    }));
    EXPECT_EQ(target()->text(), u"新加的"_qs);
}

// A row changed by another workstation since it was read stops the save with the data
// layer's message; the changes stay held and no success is reported.
TEST_P(Pickers, SaveThatMeetsARowChangedElsewhereFailsAndKeepsTheChanges) {
    ASSERT_TRUE(open([&](PhrasePicker& window) {
        changeList(window);
        // Written through the fixture's connection after the window read the row, so the save
        // meets a conflicting 001.
        database().exec(u"UPDATE "_qs + picker().table + u" SET "_qs + picker().textField +
                        u"='别处改的' WHERE DM='001'"_qs);
        click(window.ADVTB7);
        ASSERT_EQ(log.count(), 1);
        EXPECT_EQ(log.last().kind, ui::Message::Kind::Error);
        EXPECT_TRUE(window.list()->hasPendingChanges());
        EXPECT_EQ(phrasesShown(window), changedPhrases());
    }));
    // The table keeps the other workstation's change and none of the window's.
    QStringList elsewhere = picker().phrases;
    elsewhere[0] = u"别处改的"_qs;
    EXPECT_EQ(stored(), elsewhere);
}

INSTANTIATE_TEST_SUITE_P(Windows, Pickers,
                         ::testing::Combine(::testing::Values(kDiagnoses, kAddresses),
                                            ::testing::Values(Backend::SQLite, Backend::PostgreSQL)),
                         [](const auto& info) {
                             // Names join the window case and the backend with no separator.
                             return std::string(std::get<0>(info.param).name) +
                                    test::TestDatabase::name(std::get<1>(info.param)).toStdString();
                         });

}  // namespace
}  // namespace picker_test
