// The tree, what each node shows, the column settings and the states of the window.
#include <QAbstractItemModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "db/DataSet.h"
#include "refdata/RefdataFixture.h"
#include "ui/ArtworkView.h"
#include "ui/DataGrid.h"
#include "ui/GridModel.h"

namespace refdata_test {
namespace {

// Fixture for the node tests: its helpers read the editing toolbar, look up grid column
// definitions by title and ask the grid model whether a cell can be edited, all on the window that
// RefdataFixture provides.
class NewXtwhNodes : public RefdataFixture {
protected:
    // Only buttons 1 to 6, in this fixed order, so position i of editingButtonStates lines up with
    // position i of the six-entry lists the tests compare against; buttons 7 and 8 are checked one
    // by one.
    QList<QToolButton*> editingButtons() const {
        return {m_window->AdvToolBarButton1, m_window->AdvToolBarButton2, m_window->AdvToolBarButton3,
                m_window->AdvToolBarButton4, m_window->AdvToolBarButton5, m_window->AdvToolBarButton6};
    }
    // 增加 保存 删除 取消 导出 导入, as enabled or not.
    QList<bool> editingButtonStates() const {
        QList<bool> states;
        for (const QToolButton* button : editingButtons()) states.append(button->isEnabled());
        return states;
    }
    // Scans the grid's column list and returns the first column whose title matches; the tests
    // compare the returned column's width and pickList.
    const ui::GridColumn& definition(const QString& title) const {
        const QList<ui::GridColumn>& columns = m_window->DBGridEh1->columns();
        for (const ui::GridColumn& c : columns)
            if (c.title == title) return c;
        // A missing title is a non-fatal failure, so the test goes on and compares against an
        // empty definition.
        ADD_FAILURE() << "no column " << title.toStdString();
        // Function-local static, so the returned reference stays valid after the call;
        // default-constructed, so its pickList is empty.
        static const ui::GridColumn none;
        return none;
    }
    // The model column is the title's position in titles(), so this relies on titles() being in
    // the same order as the model's columns.
    bool editable(int row, const QString& title) const {
        const QAbstractItemModel* model = m_window->DBGridEh1->model();
        // Masking flags with ItemIsEditable and returning it as bool gives true only when that
        // flag is set for the cell.
        return model->flags(model->index(row, int(titles().indexOf(title)))) & Qt::ItemIsEditable;
    }
};

// The state before any node is clicked: picture shown, grid and both search panels hidden, the
// note box hidden, no editing button enabled, and the dataset closed.
TEST_F(NewXtwhNodes, ShowingTheWindowShowsThePictureWithEveryButtonDisabled) {
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("电子处方系统综合维护"));
    EXPECT_TRUE(m_window->showsPicture());
    EXPECT_FALSE(m_window->DBGridEh1->isVisible());
    // Six falses, one for each of buttons 1 to 6 in the order editingButtons gives them.
    EXPECT_EQ(editingButtonStates(), QList<bool>(6, false));
    EXPECT_FALSE(m_window->AdvToolBarButton7->isEnabled());
    // Button 8 is the only toolbar button enabled before a node is chosen.
    EXPECT_TRUE(m_window->AdvToolBarButton8->isEnabled());
    EXPECT_EQ(m_window->Edit15->text(), QStringLiteral("无项目"));
    EXPECT_FALSE(m_window->Panel3->isVisible());
    EXPECT_FALSE(m_window->Panel4->isVisible());
    EXPECT_FALSE(m_window->GroupBox1->isVisible());
    // The lock type is checked while the dataset is still closed, so it must be set before any
    // node opens a table.
    EXPECT_EQ(m_window->ADO_Xtwh->lockType(), db::DataSet::LockType::BatchOptimistic);
    EXPECT_FALSE(m_window->ADO_Xtwh->isActive());
}

TEST_F(NewXtwhNodes, TreeHoldsTheTopNodesAndTheTwoGroupsInOrder) {
    const QTreeWidget* tree = m_window->TreeView1;
    QStringList top;
    // Only column 0 holds a caption, so only that column is collected.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) top.append(tree->topLevelItem(i)->text(0));
    EXPECT_EQ(top, (QStringList{u"科室"_qs, u"操作员"_qs, u"医保类型"_qs, u"合疗类型"_qs, u"药品项目"_qs,
                                u"诊疗项目"_qs, u"用药方式"_qs, u"执行频率"_qs, u"系统设置"_qs,
                                u"操作日志"_qs}));
    // Collects the child captions of the top-level item at the given index; by the order checked
    // above, index 4 is 药品项目 and index 5 is 诊疗项目.
    const auto children = [tree](int index) {
        QStringList captions;
        for (int i = 0; i < tree->topLevelItem(index)->childCount(); ++i)
            captions.append(tree->topLevelItem(index)->child(i)->text(0));
        return captions;
    };
    EXPECT_EQ(children(4), (QStringList{u"药品"_qs, u"进货包装"_qs, u"零售单位"_qs, u"剂量单位"_qs,
                                        u"药品大类"_qs, u"剂型"_qs}));
    EXPECT_EQ(children(5), (QStringList{u"收费项目"_qs, u"项目大类"_qs}));
    // Index 9 (操作日志) is not in this list, so its child count is not checked here.
    for (int i : {0, 1, 2, 3, 6, 7, 8}) EXPECT_EQ(tree->topLevelItem(i)->childCount(), 0);
    EXPECT_EQ(tree->indentation(), 35);
}

// Every table node: its table name, its columns in the order of its SELECT, its search bar
// and note, and the buttons it enables.
TEST_F(NewXtwhNodes, EveryTableNodeShowsItsTableWithItsColumns) {
    // The three flags default to false, so a short initializer means no search bar and no note.
    // For example, 药品 passes only a fourth value (drugSearch), 收费项目 a fifth (chargeSearch) and 操作员
    // a sixth (note).
    struct Case {
        QString caption;
        QString table;
        QStringList titles;
        bool drugSearch = false;
        bool chargeSearch = false;
        bool note = false;
    };
    // Covers the table nodes only; the two group nodes and 操作日志 are left out.
    const QList<Case> cases = {
        {u"科室"_qs,
         u"MZ_MedOffice"_qs,
         {u"代码"_qs, u"拼音码"_qs, u"自定义码"_qs, u"科室"_qs, u"使用标志"_qs}},
        {u"操作员"_qs,
         u"MZ_User"_qs,
         {u"编号"_qs, u"用户名称"_qs, u"职称"_qs, u"级别"_qs, u"科室"_qs, u"最大未归档人数"_qs,
          u"人员类型"_qs, u"使用标志"_qs},
         false,
         false,
         true},
        {u"医保类型"_qs, u"MZ_YBLX"_qs, {u"代码"_qs, u"医保类型"_qs}},
        {u"合疗类型"_qs, u"MZ_HLLX"_qs, {u"代码"_qs, u"合疗类型"_qs}},
        {u"药品"_qs,
         u"MZ_MZYF"_qs,
         {u"代码"_qs, u"拼音码"_qs, u"自定义码"_qs, u"药品名称"_qs, u"药品别名"_qs, u"规格"_qs,
          u"剂量单位"_qs, u"零售单位"_qs, u"购入单价"_qs, u"零售单价"_qs, u"药品分类"_qs},
         true},
        {u"进货包装"_qs, u"MZ_BZ"_qs, {u"代码"_qs, u"进货包装"_qs}},
        {u"零售单位"_qs, u"MZ_DW"_qs, {u"代码"_qs, u"零售单位"_qs}},
        {u"剂量单位"_qs, u"MZ_JLDW"_qs, {u"代码"_qs, u"剂量单位"_qs}},
        {u"药品大类"_qs, u"MZ_YPDL"_qs, {u"代码"_qs, u"药品大类"_qs}},
        {u"剂型"_qs, u"MZ_JX"_qs, {u"代码"_qs, u"剂型"_qs}},
        {u"收费项目"_qs,
         u"MZ_SFXM"_qs,
         {u"收费代码"_qs, u"拼音码"_qs, u"自定义码"_qs, u"项目大类"_qs, u"收费项目"_qs, u"单位"_qs,
          u"单价"_qs, u"使用标志"_qs, u"医保类型"_qs, u"合疗类型"_qs, u"说明1"_qs, u"说明2"_qs, u"说明3"_qs},
         false,
         true},
        {u"项目大类"_qs, u"MZ_XMDL"_qs, {u"代码"_qs, u"项目大类"_qs}},
        {u"用药方式"_qs, u"MZ_YYFS"_qs, {u"代码"_qs, u"拼音码"_qs, u"用药方式"_qs}},
        {u"执行频率"_qs, u"MZ_ZXPL"_qs, {u"代码"_qs, u"拼音码"_qs, u"执行频率"_qs}},
        {u"系统设置"_qs, u"MZ_System"_qs, {u"序号"_qs, u"类型"_qs, u"值"_qs, u"备注"_qs}},
    };
    // The nodes are clicked one after another with no reset in between, so each case also checks
    // that a node replaces the panels, note and buttons the previous node left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        clickNode(c.caption);
        EXPECT_EQ(m_window->Edit4->text(), c.caption);
        EXPECT_EQ(m_window->Edit15->text(), c.caption);
        // Edit52 shows the node's table name; Edit4 and Edit15 both show its caption.
        EXPECT_EQ(m_window->Edit52->text(), c.table);
        // The statement is compared with the node's own entry from nodeOf, not with a literal, so
        // this checks that the dataset was given that node's SQL; the literal column titles cover
        // what the SQL selects.
        EXPECT_EQ(m_window->ADO_Xtwh->sql(), TForm_NewXtwh::nodeOf(c.caption)->sql);
        EXPECT_EQ(titles(), c.titles);
        EXPECT_FALSE(m_window->showsPicture());
        EXPECT_TRUE(m_window->DBGridEh1->isVisible());
        EXPECT_EQ(m_window->Panel3->isVisible(), c.drugSearch);
        EXPECT_EQ(m_window->Panel4->isVisible(), c.chargeSearch);
        EXPECT_EQ(m_window->GroupBox1->isVisible(), c.note);
        const bool system = c.caption == u"系统设置"_qs;
        // Only 系统设置 turns off buttons 1, 3 and 6 (增加, 删除, 导入 in the order given above); there
        // system is true and the list becomes {false, true, false, true, true, false}. Every other
        // node enables all six.
        EXPECT_EQ(editingButtonStates(), (QList<bool>{!system, true, !system, true, true, !system}));
        EXPECT_FALSE(m_window->AdvToolBarButton7->isEnabled());
        EXPECT_TRUE(m_window->DBGridEh1->titleSort());
    }
}

TEST_F(NewXtwhNodes, GroupNodesShowThePictureAndLeaveTheButtonsDisabled) {
    for (const QString& group : {u"药品项目"_qs, u"诊疗项目"_qs}) {
        SCOPED_TRACE(group.toStdString());
        // 药品 is clicked first so a grid is showing, and the group click must then bring the
        // picture back.
        clickNode(u"药品"_qs);
        // An ASSERT returns from the whole test body, so a failure here also skips the remaining
        // group.
        ASSERT_FALSE(m_window->showsPicture());
        clickNode(group);
        EXPECT_TRUE(m_window->showsPicture());
        EXPECT_FALSE(m_window->DBGridEh1->isVisible());
        EXPECT_TRUE(m_window->Image1->isVisible());
        EXPECT_EQ(editingButtonStates(), QList<bool>(6, false));
        EXPECT_FALSE(m_window->AdvToolBarButton7->isEnabled());
        EXPECT_FALSE(m_window->Panel3->isVisible());
        EXPECT_EQ(m_window->Edit4->text(), group);
    }
}

TEST_F(NewXtwhNodes, SystemSettingsLetOnlyTheValueChange) {
    // The rows go straight into the database before the node is clicked, so they are loaded when
    // the node opens its table.
    m_database.exec(u"INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('打印机', 'A4', '处方纸张')"_qs);
    m_database.exec(u"INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('使用电子签名', '否', '')"_qs);
    clickNode(u"系统设置"_qs);
    EXPECT_FALSE(m_window->AdvToolBarButton1->isEnabled());
    EXPECT_FALSE(m_window->AdvToolBarButton3->isEnabled());
    EXPECT_FALSE(m_window->AdvToolBarButton6->isEnabled());
    QList<int> widths;
    for (const ui::GridColumn& c : m_window->DBGridEh1->columns()) widths.append(c.width);
    // Widths in column order 序号, 类型, 值, 备注.
    EXPECT_EQ(widths, (QList<int>{53, 100, 100, 150}));
    // In row 0, 值 is the only editable cell.
    for (const QString& title : titles())
        EXPECT_EQ(editable(0, title), title == u"值"_qs) << title.toStdString();

    // The grid's own row deletion is not offered on the parameters either.
    clickCell(0, u"类型"_qs);
    // Ctrl+Delete on the grid must leave both rows in place.
    QTest::keyClick(m_window->DBGridEh1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(rowCount(), 2);

    // The test expects the first row to be the 打印机 row, because only that row's Parameter is read
    // back as B5.
    m_window->ADO_Xtwh->first();
    m_window->ADO_Xtwh->fieldByName(u"值"_qs).setAsString(u"B5"_qs);
    clickButton(m_window->AdvToolBarButton2);
    // m_messages must hold exactly one text: the save confirmation.
    EXPECT_EQ(m_messages.texts(), QStringList{u"数据保存成功!"_qs});
    EXPECT_EQ(m_database.scalar(u"SELECT Parameter FROM MZ_System WHERE Type='打印机'"_qs).toString(),
              u"B5"_qs);
}

TEST_F(NewXtwhNodes, UserGridNeverShowsManagerAndShowsItsNote) {
    // Manager is filtered out by its exact name: Managerial is still shown, so this is not a
    // prefix match.
    addUser(u"0"_qs, u"Manager"_qs, u"信息科"_qs, u"admin"_qs);
    addUser(u"1001"_qs, u"张伟"_qs, u"内科"_qs, u"123"_qs);
    addUser(u"1002"_qs, u"Managerial"_qs, u"外科"_qs, u"123"_qs);
    clickNode(u"操作员"_qs);
    EXPECT_EQ(column(u"用户名称"_qs), (QStringList{u"张伟"_qs, u"Managerial"_qs}));

    // The note is split on CRLF and must give 11 lines; the memo must show the same lines
    // separated by plain newlines.
    const QStringList lines = TForm_NewXtwh::userNote().split(u"\r\n"_qs);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.at(0), u"①操作员的“级别”列中只能录入数字，数字越大，代表医师的级别越高，高级别的医师"_qs);
    EXPECT_EQ(lines.at(7), u"    "_qs + QString(58, u'='));
    EXPECT_EQ(lines.at(10), u"           当使用查询时，人员类型选为“查询”"_qs);
    EXPECT_EQ(m_window->Memo1->toPlainText().split(u'\n'), lines);
    EXPECT_TRUE(m_window->Memo1->isReadOnly());
}

TEST_F(NewXtwhNodes, UserColumnsOfferDepartmentsPersonTypesAndUseFlags) {
    // 外科 is inserted before 内科, and 内科 is marked 停用. The expected list keeps insertion order
    // rather than code order (01 before 02) and still includes the department marked 停用.
    m_database.exec(u"INSERT INTO MZ_MedOffice (DM, MedOffice, UseFlag) VALUES ('02', '外科', '启用')"_qs);
    m_database.exec(u"INSERT INTO MZ_MedOffice (DM, MedOffice, UseFlag) VALUES ('01', '内科', '停用')"_qs);
    clickNode(u"操作员"_qs);
    EXPECT_EQ(definition(u"科室"_qs).pickList, (QStringList{u"外科"_qs, u"内科"_qs}));
    EXPECT_EQ(definition(u"人员类型"_qs).pickList,
              (QStringList{u"医生"_qs, u"护士"_qs, u"系统"_qs, u"门诊"_qs, u"查询"_qs, u"质控"_qs}));
    EXPECT_EQ(definition(u"使用标志"_qs).pickList, (QStringList{u"启用"_qs, u"停用"_qs}));
    // A column with no list has an empty pickList.
    EXPECT_TRUE(definition(u"编号"_qs).pickList.isEmpty());

    // The 使用标志 list is the same on the 科室 node.
    clickNode(u"科室"_qs);
    EXPECT_EQ(definition(u"使用标志"_qs).pickList, (QStringList{u"启用"_qs, u"停用"_qs}));
}

TEST_F(NewXtwhNodes, DrugColumnsAreSeventyWideWithWiderUnitsAndTheCategoryList) {
    clickNode(u"药品"_qs);
    for (const ui::GridColumn& c : m_window->DBGridEh1->columns()) {
        const bool unit = c.title == u"剂量单位"_qs || c.title == u"零售单位"_qs;
        // The two unit columns are 120 wide and every other drug column is 70.
        EXPECT_EQ(c.width, unit ? 120 : 70) << c.title.toStdString();
        // The view's actual width, found through the column's field, must match the width in the
        // definition.
        EXPECT_EQ(m_window->DBGridEh1->columnWidth(m_window->DBGridEh1->columnOf(c.field)), c.width);
    }
    EXPECT_EQ(definition(u"药品分类"_qs).pickList, (QStringList{u"西药"_qs, u"中成药"_qs, u"中草药"_qs}));
}

TEST_F(NewXtwhNodes, ChargeItemColumnsTakeTheirListsFromTheirQueries) {
    // The category is padded with blanks, to show that list entries are trimmed.
    m_database.exec(
        u"INSERT INTO MZ_SFXM (收费代码, 项目大类, 收费项目) VALUES ('200', ' 化验 ', '血常规')"_qs);
    m_database.exec(u"INSERT INTO MZ_SFXM (收费代码, 项目大类, 收费项目) VALUES ('100', '检查', 'B超')"_qs);
    m_database.exec(
        u"INSERT INTO MZ_SFXM (收费代码, 项目大类, 收费项目) VALUES ('300', '检查', '心电图')"_qs);
    m_database.exec(u"INSERT INTO MZ_YBLX (代码, 医保类型) VALUES ('2', '职工医保 ')"_qs);
    m_database.exec(u"INSERT INTO MZ_YBLX (代码, 医保类型) VALUES ('1', '自费')"_qs);
    m_database.exec(u"INSERT INTO MZ_HLLX (代码, 合疗类型) VALUES ('1', '新农合')"_qs);
    clickNode(u"收费项目"_qs);
    for (const ui::GridColumn& c : m_window->DBGridEh1->columns())
        EXPECT_EQ(c.width, c.title == u"收费项目"_qs ? 100 : 50) << c.title.toStdString();
    // One entry per row of the query, in its order, trimmed.
    EXPECT_EQ(definition(u"项目大类"_qs).pickList, (QStringList{u"检查"_qs, u"化验"_qs, u"检查"_qs}));
    // Inserted as code 2 then code 1, but listed as 自费 then 职工医保 (code order), with the trailing
    // blank trimmed.
    EXPECT_EQ(definition(u"医保类型"_qs).pickList, (QStringList{u"自费"_qs, u"职工医保"_qs}));
    EXPECT_EQ(definition(u"合疗类型"_qs).pickList, QStringList{u"新农合"_qs});
    // The charge code can still be edited in row 0.
    EXPECT_TRUE(editable(0, u"收费代码"_qs));
}

}  // namespace
}  // namespace refdata_test
