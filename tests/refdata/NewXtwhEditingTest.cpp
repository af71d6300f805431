// 增加, 保存, 删除, 取消 and what happens to held changes.
#include <QLineEdit>
#include <QToolButton>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "refdata/RefdataFixture.h"
#include "ui/DataGrid.h"

namespace refdata_test {
namespace {

// Seeds MZ_YYFS with two routes, 口服 as '01' and 静注 as '02', so the 用药方式 node opens on exactly two
// rows in code order.
class NewXtwhEditing : public RefdataFixture {
protected:
    void SetUp() override {
        RefdataFixture::SetUp();
        m_database.exec(u"INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('01', 'KF', '口服')"_qs);
        m_database.exec(u"INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('02', 'JZ', '静注')"_qs);
    }
    // Reads through a separate query on the test database's connection, not through the window's
    // data set, so it shows only what 保存 has written. Ordering by DM lets whole lists be compared.
    QStringList storedRoutes() {
        QStringList routes;
        const auto set = db::openQuery(u"SELECT YYFS FROM MZ_YYFS ORDER BY DM"_qs, m_database.connection());
        for (set->first(); !set->eof(); set->next()) routes.append(set->fieldByName(u"YYFS"_qs).asString());
        return routes;
    }
    // The data set behind the window's grid; tests move its cursor and set its fields directly, as
    // a user's edits would.
    db::DataSet& set() { return *m_window->ADO_Xtwh; }
};

// Even with the cursor moved to the first row, 增加 (AdvToolBarButton1) appends: the new record is
// number 3, after the two seeded rows, and stays in Insert state until posted or saved.
TEST_F(NewXtwhEditing, AddAppendsOneEmptyRowAtTheEndThatSaveWrites) {
    clickNode(u"用药方式"_qs);
    set().first();
    clickButton(m_window->AdvToolBarButton1);
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(set().recNo(), 3);
    EXPECT_EQ(set().state(), db::DataSet::State::Insert);
    set().fieldByName(u"代码"_qs).setAsString(u"03"_qs);
    set().fieldByName(u"用药方式"_qs).setAsString(u"外用"_qs);
    // AdvToolBarButton2 is 保存; it must produce exactly one message, the success text, with caption
    // 提示.
    clickButton(m_window->AdvToolBarButton2);
    EXPECT_EQ(m_messages.texts(), QStringList{u"数据保存成功!"_qs});
    EXPECT_EQ(m_messages.last().caption, u"提示"_qs);
    EXPECT_EQ(storedRoutes(), (QStringList{u"口服"_qs, u"静注"_qs, u"外用"_qs}));
}

// Rows of the lists that carry a pinyin code get the initials of their name when kept
// without one (typed or imported); a code typed stays, a table without codes is left alone.
TEST_F(NewXtwhEditing, ARowKeptWithoutAPinyinCodeGetsTheInitialsOfItsName) {
    const struct {
        const char* node;
        const char* nameColumn;
        const char* name;
        const char* sql;
    } cases[] = {
        {"药品", "药品名称", "维生素B1片", "SELECT PYM FROM MZ_MZYF WHERE YPMC='维生素B1片'"},
        {"用药方式", "用药方式", "外用", "SELECT PYM FROM MZ_YYFS WHERE YYFS='外用'"},
        {"执行频率", "执行频率", "qd", "SELECT PYM FROM MZ_ZXPL WHERE ZXPL='qd'"},
        {"科室", "科室", "针灸推拿科", "SELECT PYM FROM MZ_MedOffice WHERE MedOffice='针灸推拿科'"},
        {"收费项目", "收费项目", "中药饮片调剂费", "SELECT 拼音码 FROM MZ_SFXM WHERE 收费项目='中药饮片调剂费'"},
    };
    const QStringList expected{u"WSSB1P"_qs, u"WY"_qs, u"QD"_qs, u"ZJTNK"_qs, u"ZYYPTJF"_qs};
    // For each node, a row gets only its name, is posted so the code is worked out before saving,
    // then saved and read back by SQL. For example, 维生素B1片 gives WSSB1P: the letter and digit pass
    // through, upper-cased, and each Chinese character gives one initial.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].node);
        clickNode(QString::fromUtf8(cases[i].node));
        clickButton(m_window->AdvToolBarButton1);
        set().fieldByName(QString::fromUtf8(cases[i].nameColumn)).setAsString(QString::fromUtf8(cases[i].name));
        set().post();
        // The derived code must already be in the data set after post(), not only in the stored
        // row.
        EXPECT_EQ(set().fieldByName(u"拼音码"_qs).asString(), expected[i]) << "shown before 保存";
        clickButton(m_window->AdvToolBarButton2);
        EXPECT_EQ(m_database.scalar(QString::fromUtf8(cases[i].sql)).toString(), expected[i]);
    }
    // A code typed stays as it is.
    clickNode(u"用药方式"_qs);
    // A second added row with a typed code: JZ must be stored as typed, not replaced by the name's
    // initials.
    clickButton(m_window->AdvToolBarButton1);
    set().fieldByName(u"用药方式"_qs).setAsString(u"静脉注射"_qs);
    set().fieldByName(u"拼音码"_qs).setAsString(u"JZ"_qs);
    clickButton(m_window->AdvToolBarButton2);
    EXPECT_EQ(m_database.scalar(u"SELECT PYM FROM MZ_YYFS WHERE YYFS='静脉注射'"_qs).toString(), u"JZ"_qs);
}

// 剂型 has no seeded rows, so this checks 增加 when there is no current row to append after.
TEST_F(NewXtwhEditing, AddOnAnEmptyTableGivesOneRow) {
    clickNode(u"剂型"_qs);
    ASSERT_EQ(rowCount(), 0);
    clickButton(m_window->AdvToolBarButton1);
    EXPECT_EQ(rowCount(), 1);
    set().fieldByName(u"剂型"_qs).setAsString(u"片剂"_qs);
    clickButton(m_window->AdvToolBarButton2);
    EXPECT_EQ(m_database.scalar(u"SELECT COUNT(*) FROM MZ_JX"_qs).toInt(), 1);
}

// AdvToolBarButton3 is 删除. On an empty table it gives one Info message and must leave no held
// change and no row.
TEST_F(NewXtwhEditing, DeleteOnAnEmptyTableSaysThereIsNothingToDelete) {
    clickNode(u"剂型"_qs);
    clickButton(m_window->AdvToolBarButton3);
    ASSERT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.last().text, u"无记录可删除！"_qs);
    EXPECT_EQ(m_messages.last().caption, u"提示"_qs);
    EXPECT_EQ(m_messages.last().kind, ui::Message::Kind::Info);
    EXPECT_FALSE(set().hasPendingChanges());
    EXPECT_EQ(rowCount(), 0);
}

// Clicking row 0 makes 口服 current. The deletion is only held: the grid shows 静注 alone while the
// table keeps both rows until 保存 writes the removal.
TEST_F(NewXtwhEditing, DeleteRemovesTheCurrentRowWithoutAskingAndSaveWritesIt) {
    clickNode(u"用药方式"_qs);
    clickCell(0, u"用药方式"_qs);
    clickButton(m_window->AdvToolBarButton3);
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(column(u"用药方式"_qs), QStringList{u"静注"_qs});
    EXPECT_EQ(storedRoutes(), (QStringList{u"口服"_qs, u"静注"_qs}));
    clickButton(m_window->AdvToolBarButton2);
    EXPECT_EQ(storedRoutes(), QStringList{u"静注"_qs});
}

// Holds all three kinds of change at once: 口服 edited to 含服, the last row (静注) deleted, and 外用
// appended. 取消 (AdvToolBarButton4) must restore the two stored rows, so a later 保存 writes nothing.
TEST_F(NewXtwhEditing, CancelDropsAddedChangedAndRemovedRows) {
    clickNode(u"用药方式"_qs);
    set().first();
    set().fieldByName(u"用药方式"_qs).setAsString(u"含服"_qs);
    set().last();
    clickButton(m_window->AdvToolBarButton3);
    clickButton(m_window->AdvToolBarButton1);
    set().fieldByName(u"用药方式"_qs).setAsString(u"外用"_qs);
    ASSERT_EQ(column(u"用药方式"_qs), (QStringList{u"含服"_qs, u"外用"_qs}));
    clickButton(m_window->AdvToolBarButton4);
    EXPECT_EQ(column(u"用药方式"_qs), (QStringList{u"口服"_qs, u"静注"_qs}));
    EXPECT_FALSE(set().hasPendingChanges());
    clickButton(m_window->AdvToolBarButton2);
    EXPECT_EQ(storedRoutes(), (QStringList{u"口服"_qs, u"静注"_qs}));
}

// Both a posted edit and an unposted insert are held here. Switching to another node must drop
// them silently, and returning reloads the stored rows.
TEST_F(NewXtwhEditing, AnotherNodeDropsHeldChangesWithoutAQuestion) {
    clickNode(u"用药方式"_qs);
    set().first();
    set().fieldByName(u"用药方式"_qs).setAsString(u"含服"_qs);
    set().post();
    clickButton(m_window->AdvToolBarButton1);
    ASSERT_TRUE(set().hasPendingChanges());
    clickNode(u"执行频率"_qs);
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_FALSE(set().hasPendingChanges());
    clickNode(u"用药方式"_qs);
    EXPECT_EQ(column(u"用药方式"_qs), (QStringList{u"口服"_qs, u"静注"_qs}));
    EXPECT_EQ(storedRoutes(), (QStringList{u"口服"_qs, u"静注"_qs}));
}

// A second connection changes row '01' after this window has posted its own edit but before 保存.
// The save must fail with an Error message and no success text. The window's held edit must stay
// visible, and the other workstation's value must stay stored.
TEST_F(NewXtwhEditing, ARowChangedOnAnotherWorkstationFailsTheSaveAndKeepsTheHeldChanges) {
    clickNode(u"用药方式"_qs);
    set().first();
    set().fieldByName(u"用药方式"_qs).setAsString(u"含服"_qs);
    set().post();
    // execute returns the number of rows changed, so 1 confirms the other connection really
    // updated row '01'.
    const auto other = m_database.openAnother();
    ASSERT_EQ(db::execute(u"UPDATE MZ_YYFS SET YYFS='舌下含服' WHERE DM='01'"_qs, *other), 1);

    clickButton(m_window->AdvToolBarButton2);
    ASSERT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.last().kind, ui::Message::Kind::Error);
    EXPECT_TRUE(m_messages.last().text.contains(u"已被其他用户修改或删除"_qs))
        << m_messages.last().text.toStdString();
    EXPECT_FALSE(m_messages.texts().contains(u"数据保存成功!"_qs));
    EXPECT_TRUE(set().hasPendingChanges());
    EXPECT_EQ(column(u"用药方式"_qs), (QStringList{u"含服"_qs, u"静注"_qs}));
    EXPECT_EQ(storedRoutes(), (QStringList{u"舌下含服"_qs, u"静注"_qs}));
}

}  // namespace
}  // namespace refdata_test
