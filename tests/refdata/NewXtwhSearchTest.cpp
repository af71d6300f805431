// The two search bars, sorting by the column titles and choosing a user.
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "db/DataSet.h"
#include "refdata/RefdataFixture.h"
#include "ui/DataGrid.h"

namespace refdata_test {
namespace {

class NewXtwhSearch : public RefdataFixture {
protected:
    void SetUp() override {
        RefdataFixture::SetUp();
        // Each of the first five rows holds "a" where exactly one term of the drug search
        // looks; the others hold it only where no term looks, or not at all.
        addDrug(u"X01"_qs, u"WSS"_qs, u"01"_qs, u"维生素a软胶囊"_qs, u""_qs);   // name contains
        addDrug(u"X02"_qs, u"YGY"_qs, u"02"_qs, u"鱼肝油"_qs, u"浓缩a丸"_qs);   // alias contains
        addDrug(u"A03"_qs, u"TBKW"_qs, u"03"_qs, u"头孢克肟片"_qs, u""_qs);     // code begins
        addDrug(u"X04"_qs, u"AMXL"_qs, u"04"_qs, u"阿莫西林胶囊"_qs, u""_qs);   // pinyin begins
        addDrug(u"X05"_qs, u"BLF"_qs, u"A5"_qs, u"布洛芬"_qs, u""_qs);          // user code begins
        addDrug(u"XA6"_qs, u"XBDP"_qs, u"06"_qs, u"硝苯地平片"_qs, u""_qs);     // code contains only
        addDrug(u"X07"_qs, u"QAMS"_qs, u"07"_qs, u"青霉素"_qs, u""_qs);         // pinyin contains only
        addDrug(u"X08"_qs, u"FFGC"_qs, u"8A"_qs, u"复方甘草片"_qs, u""_qs);     // user code contains only
        addDrug(u"X09"_qs, u"KTL"_qs, u"09"_qs, u"开塞露"_qs, u"O'Neil's"_qs);  // an apostrophe
    }
    void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->clear();
        // One key event per character, Chinese included.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
};

TEST_F(NewXtwhSearch, OneLetterKeepsNamesAndAliasesContainingItAndCodesBeginningWithIt) {
    clickNode(u"药品"_qs);
    ASSERT_TRUE(m_window->Panel3->isVisible());
    for (const QString& letter : {u"a"_qs, u"A"_qs}) {
        type(m_window->Edit51, letter);
        EXPECT_EQ(column(u"代码"_qs), (QStringList{u"A03"_qs, u"X01"_qs, u"X02"_qs, u"X04"_qs, u"X05"_qs}))
            << letter.toStdString();
    }
    type(m_window->Edit51, u"胶囊"_qs);
    EXPECT_EQ(column(u"药品名称"_qs), (QStringList{u"维生素a软胶囊"_qs, u"阿莫西林胶囊"_qs}));
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(NewXtwhSearch, BlanksAloneSwitchTheFilterOffAndEmptyTheBox) {
    clickNode(u"药品"_qs);
    for (const QString& blanks : {u" "_qs, u"   "_qs}) {
        type(m_window->Edit51, u"a"_qs);
        ASSERT_EQ(rowCount(), 5);
        type(m_window->Edit51, blanks);
        EXPECT_EQ(m_window->Edit51->text(), QString());
        EXPECT_FALSE(m_window->ADO_Xtwh->filtered());
        EXPECT_EQ(rowCount(), 9);
    }
    // Backspace to an empty box ends the search too.
    type(m_window->Edit51, u"am"_qs);
    ASSERT_EQ(rowCount(), 1);
    QTest::keyClick(m_window->Edit51, Qt::Key_Backspace);
    QTest::keyClick(m_window->Edit51, Qt::Key_Backspace);
    EXPECT_EQ(rowCount(), 9);
}

TEST_F(NewXtwhSearch, AnApostropheInTheSearchTextMatchesItself) {
    clickNode(u"药品"_qs);
    type(m_window->Edit51, u"'"_qs);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(column(u"代码"_qs), QStringList{u"X09"_qs});
    type(m_window->Edit51, u"O'N"_qs);
    EXPECT_EQ(column(u"代码"_qs), QStringList{u"X09"_qs});
}

TEST_F(NewXtwhSearch, ChargeItemsMatchByNameOrCodeAnywhereAndByPinyinOrUserCodeAtTheStart) {
    addChargeItem(u"J100"_qs, u"XCG"_qs, u"11"_qs, u"血常规"_qs);
    addChargeItem(u"J200"_qs, u"BC"_qs, u"22"_qs, u"B超"_qs);
    addChargeItem(u"J3B0"_qs, u"XDT"_qs, u"33"_qs, u"心电图"_qs);
    addChargeItem(u"J400"_qs, u"CT"_qs, u"B4"_qs, u"头颅CT"_qs);
    addChargeItem(u"J500"_qs, u"XBB"_qs, u"5B"_qs, u"胸片"_qs);
    clickNode(u"收费项目"_qs);
    ASSERT_TRUE(m_window->Panel4->isVisible());
    ASSERT_FALSE(m_window->Panel3->isVisible());
    type(m_window->Edit53, u"b"_qs);
    EXPECT_EQ(column(u"收费代码"_qs), (QStringList{u"J200"_qs, u"J3B0"_qs, u"J400"_qs}));
    type(m_window->Edit53, u"  "_qs);
    EXPECT_EQ(m_window->Edit53->text(), QString());
    EXPECT_EQ(rowCount(), 5);
}

TEST_F(NewXtwhSearch, AnotherNodeEmptiesTheSearchBoxesAndEndsTheFilter) {
    clickNode(u"药品"_qs);
    type(m_window->Edit51, u"a"_qs);
    clickNode(u"用药方式"_qs);
    clickNode(u"药品"_qs);
    EXPECT_EQ(m_window->Edit51->text(), QString());
    EXPECT_EQ(rowCount(), 9);
}

TEST_F(NewXtwhSearch, TwoClicksOnATitleSortAscendingThenDescendingByPinyin) {
    clickNode(u"药品"_qs);
    const QStringList ascending = {u"阿莫西林胶囊"_qs,  u"布洛芬"_qs,     u"复方甘草片"_qs,
                                   u"开塞露"_qs,        u"青霉素"_qs,     u"头孢克肟片"_qs,
                                   u"维生素a软胶囊"_qs, u"硝苯地平片"_qs, u"鱼肝油"_qs};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());

    clickTitle(u"药品名称"_qs);
    EXPECT_EQ(column(u"药品名称"_qs), ascending);
    EXPECT_EQ(m_window->DBGridEh1->sortMarker(u"药品名称"_qs), ui::SortMarker::Ascending);
    clickTitle(u"药品名称"_qs);
    EXPECT_EQ(column(u"药品名称"_qs), descending);
    EXPECT_EQ(m_window->DBGridEh1->sortMarker(u"药品名称"_qs), ui::SortMarker::Descending);

    // Another title takes the order over; the first marker goes.
    clickTitle(u"代码"_qs);
    EXPECT_EQ(m_window->DBGridEh1->sortMarker(u"药品名称"_qs), ui::SortMarker::None);
    EXPECT_EQ(m_window->DBGridEh1->sortMarker(u"代码"_qs), ui::SortMarker::Ascending);
    EXPECT_EQ(column(u"代码"_qs).first(), u"A03"_qs);

    // The order holds under a search, and goes with the table.
    type(m_window->Edit51, u"a"_qs);
    EXPECT_EQ(column(u"代码"_qs), (QStringList{u"A03"_qs, u"X01"_qs, u"X02"_qs, u"X04"_qs, u"X05"_qs}));
    clickNode(u"剂型"_qs);
    clickNode(u"药品"_qs);
    EXPECT_EQ(m_window->DBGridEh1->sortMarker(u"代码"_qs), ui::SortMarker::None);
    EXPECT_EQ(m_window->ADO_Xtwh->sort(), QString());
}

TEST_F(NewXtwhSearch, ClickingAUserChoosesItForSettingThePassword) {
    addUser(u" 1001 "_qs, u" 张伟 "_qs, u"内科"_qs, u"1"_qs);
    addUser(u"1002"_qs, u"李娜"_qs, u"内科"_qs, u"2"_qs);
    clickNode(u"操作员"_qs);
    EXPECT_FALSE(m_window->AdvToolBarButton7->isEnabled());
    clickCell(0, u"职称"_qs);
    EXPECT_EQ(m_window->Edit1->text(), u"1001"_qs);
    EXPECT_EQ(m_window->Edit2->text(), u"张伟"_qs);
    EXPECT_TRUE(m_window->AdvToolBarButton7->isEnabled());
    clickCell(1, u"级别"_qs);
    EXPECT_EQ(m_window->Edit2->text(), u"李娜"_qs);

    // Another node empties the choice and disables the button; on other tables a click does nothing.
    clickNode(u"药品"_qs);
    EXPECT_EQ(m_window->Edit1->text(), QString());
    EXPECT_FALSE(m_window->AdvToolBarButton7->isEnabled());
    clickCell(0, u"代码"_qs);
    EXPECT_EQ(m_window->Edit1->text(), QString());
    EXPECT_FALSE(m_window->AdvToolBarButton7->isEnabled());
}

}  // namespace
}  // namespace refdata_test
