// The template window: its list under the owner choice, the search, the lines of the
// chosen template, and marks, deletions and their storing.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include "TemplateFixture.h"
#include "db/DataSet.h"
#include "templates/TForm_CFMB.h"
#include "templates/TForm_CFMBSAVE.h"
#include "ui/DataGrid.h"
#include "ui/ToolBar.h"

using templates_test::StoredLine;
using templates_test::TemplateFixture;

namespace {

// Quantity 2 at 8.9 gives the amount 17.8.
const StoredLine kLine1{u"阿莫西林胶囊"_qs, u"0.25g*24粒"_qs, u"口服"_qs, u"tid"_qs,
                        u"0.5"_qs,          u"g"_qs,          u"1"_qs,    u"2"_qs,
                        u"盒"_qs,           u"8.9"_qs,        u"17.8"_qs};
// Quantity 1 at 4.2 gives the amount 4.2.
const StoredLine kLine2{u"板蓝根颗粒"_qs, u"10g*20袋"_qs, u"冲服"_qs, u"bid"_qs, u"10"_qs, u"g"_qs,
                        u"1"_qs,          u"1"_qs,        u"包"_qs,   u"4.2"_qs, u"4.2"_qs};
// A herb line: dose 10 × 7 doses gives the quantity 70, and 70 × 0.05 gives the amount 3.5.
const StoredLine kLine3{u"当归"_qs, u"饮片"_qs, u"煎服"_qs, u"bid"_qs,  u"10"_qs, u"克"_qs,
                        u"7"_qs,    u"70"_qs,   u"克"_qs,   u"0.05"_qs, u"3.5"_qs};

// Numbers of the stored templates.
const QString kOwnDepartment = u"20240101080000"_qs;    // 感冒方, 内科
const QString kOwnUser = u"20240202090000"_qs;          // 胃炎方, 张伟
const QString kHospital = u"20240303100000"_qs;         // D'A方, 全院
const QString kOtherDepartment = u"20230404110000"_qs;  // 外科换药, 外科
const QString kOtherUser = u"20240505120000"_qs;        // 李医生方, 李娜

// Adds five templates owned by the logged-in department, the logged-in doctor, the whole hospital,
// another department and another doctor, so the owner choice has something to filter out.
class TemplateWindowTest : public TemplateFixture {
protected:
    void SetUp() override {
        TemplateFixture::SetUp();
        // A skipped SetUp has no database to write to.
        if (IsSkipped()) return;
        // 3 + 2 + 1 + 1 + 1 gives 8 stored line rows in all, the count the deletion test starts
        // from.
        addTemplate(kOwnDepartment, u"感冒方"_qs, u"GMF"_qs, u"A1"_qs, u"内科"_qs, {kLine1, kLine2, kLine3});
        addTemplate(kOwnUser, u"胃炎方"_qs, u"WYF"_qs, u"B2"_qs, u"张伟"_qs, {kLine2, kLine1});
        addTemplate(kHospital, u"D'A方"_qs, u"DAF"_qs, u"C3"_qs, u"全院"_qs, {kLine3});
        addTemplate(kOtherDepartment, u"外科换药"_qs, u"WKHY"_qs, u"A4"_qs, u"外科"_qs, {kLine1});
        addTemplate(kOtherUser, u"李医生方"_qs, u"LYSF"_qs, u"12"_qs, u"李娜"_qs, {kLine2});
    }

    // A closed data set yields an empty list rather than failing, so `listed` on a window with
    // nothing open is empty.
    static QStringList column(db::DataSet* set, const QString& field) {
        QStringList texts;
        if (!set->isActive()) return texts;
        for (int row = 0; row < set->recordCount(); ++row) texts << set->textAt(row, set->fieldIndex(field));
        return texts;
    }

    static QStringList listed(TForm_CFMB& window) { return column(window.ADO_CFMB, u"MBBH"_qs); }

    // A mouse click on the template's name in the list.
    static void choose(TForm_CFMB& window, const QString& number) {
        // The row index comes from the data set's order of numbers, which must match the grid's
        // rows. ASSERT_GE returns only from choose.
        const int row = listed(window).indexOf(number);
        ASSERT_GE(row, 0) << number.toStdString();
        QApplication::processEvents();
        ui::DataGrid* grid = window.DBGrid1;
        // Clicks the centre of the name cell, so selection and loading go through the grid's own
        // mouse handling, not a direct call.
        const QRect cell = grid->visualRect(grid->model()->index(row, grid->columnOf(u"MBMC"_qs)));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Letters are typed key by key; other characters arrive as an input method gives them.
    static void typeInto(QLineEdit* edit, const QString& text) {
        for (QChar c : text) {
            // ASCII characters are sent as key presses. Any other character is inserted whole, as
            // a committed input-method string would be.
            if (c.unicode() < 128)
                QTest::keyClick(edit, c.toLatin1());
            else
                edit->insert(QString(c));
        }
    }

    static QStringList titles(ui::DataGrid* grid) {
        QStringList result;
        for (int i = 0; i < grid->model()->columnCount(); ++i)
            result << grid->model()->headerData(i, Qt::Horizontal).toString();
        return result;
    }

    static QStringList visibleButtons(QToolBar* bar) {
        QStringList captions;
        // Only the bar's direct children are read. Buttons the ToolBar reports hidden, and buttons
        // without a caption, are left out.
        for (QToolButton* button : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (ui::ToolBar::isButtonVisible(button) && !button->text().isEmpty()) captions << button->text();
        return captions;
    }
};

TEST_P(TemplateWindowTest, OwnChoiceListsTheDoctorsTemplatesAndAllListsEveryOne) {
    openTemplateWindow([&](TForm_CFMB& window) {
        // The own choice is the one checked when the window opens.
        EXPECT_TRUE(window.RadioButton1->isChecked());
        // The own choice lists the logged-in department's, the doctor's and the hospital-wide
        // templates, each in number order. The other department's and the other doctor's are left
        // out.
        EXPECT_EQ(listed(window), (QStringList{kOwnDepartment, kOwnUser, kHospital}));
        EXPECT_EQ(column(window.ADO_CFMB, u"HoldOperator"_qs),
                  (QStringList{u"内科"_qs, u"张伟"_qs, u"全院"_qs}));
        // Column 3 of the upper grid is the owner column.
        EXPECT_EQ(window.DBGrid1->model()->index(0, 3).data().toString(), u"内科"_qs);  // 拥有者

        window.RadioButton2->click();
        // The all choice lists all five, again in number order, so the other department's template
        // comes first.
        EXPECT_EQ(listed(window),
                  (QStringList{kOtherDepartment, kOwnDepartment, kOwnUser, kHospital, kOtherUser}));

        // A search typed stays in force when the choice changes.
        QTest::keyClicks(window.Edit1, u"A"_qs);
        // "A" matches the custom codes A1 and A4 at their start.
        EXPECT_EQ(listed(window), (QStringList{kOtherDepartment, kOwnDepartment}));
        window.RadioButton1->click();
        // The own choice under the same search keeps only the template that both filters allow.
        EXPECT_EQ(listed(window), (QStringList{kOwnDepartment}));
        window.RadioButton2->click();
        EXPECT_EQ(listed(window), (QStringList{kOtherDepartment, kOwnDepartment}));
    });
}

TEST_P(TemplateWindowTest, SearchMatchesNumberInsideAndCodesOrNameAtTheStart) {
    struct Case {
        QString typed;
        QStringList listed;
    };
    // Each case clears the box and types afresh. The expected lists are in number order.
    const QList<Case> cases = {
        {u"0202"_qs, {kOwnUser}},                                              // number contains
        {u"gm"_qs, {kOwnDepartment}},                                          // pinyin code begins
        {u"胃"_qs, {kOwnUser}},                                                // name begins
        {u"A"_qs, {kOtherDepartment, kOwnDepartment}},                         // custom code begins
        {u"1"_qs, {kOtherDepartment, kOwnDepartment, kHospital, kOtherUser}},  // number or code
        {u"D'A"_qs, {kHospital}},                                              // an apostrophe is a character
        {u"'"_qs, {}},
        {u"方"_qs, {}},  // a name is searched from its start only
    };
    openTemplateWindow([&](TForm_CFMB& window) {
        window.RadioButton2->click();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            window.Edit1->clear();
            typeInto(window.Edit1, c.typed);
            EXPECT_EQ(listed(window), c.listed);
        }
        // Blanks alone search nothing: the box is emptied and every template listed.
        window.Edit1->setText(u"  "_qs);
        EXPECT_EQ(window.Edit1->text(), QString());
        // All five templates are listed again, because the all choice is still in force.
        EXPECT_EQ(listed(window).size(), 5);

        // The same text filters the open lines, by their template's number, name and codes.
        choose(window, kOwnDepartment);
        // The chosen template has its three lines open in the lower data set.
        EXPECT_EQ(window.ADO_CFMBMX->recordCount(), 3);
        QTest::keyClicks(window.Edit1, u"WYF"_qs);
        // WYF is another template's pinyin code, so none of the open lines pass.
        EXPECT_EQ(window.ADO_CFMBMX->recordCount(), 0);
        window.Edit1->clear();
        // Clearing the box brings back all three lines without choosing the template again.
        EXPECT_EQ(window.ADO_CFMBMX->recordCount(), 3);
        // No message may appear while searching, including the apostrophe cases.
        EXPECT_EQ(m_messages.count(), 0) << m_messages.texts().join(u'\n').toStdString();
    });
}

TEST_P(TemplateWindowTest, ChoosingATemplateShowsItsLinesInTheirOrder) {
    openTemplateWindow([&](TForm_CFMB& window) {
        choose(window, kOwnUser);
        // Lines come in stored order: this template was stored with kLine2 before kLine1.
        EXPECT_EQ(column(window.ADO_CFMBMX, u"CFLR"_qs), (QStringList{u"板蓝根颗粒"_qs, u"阿莫西林胶囊"_qs}));
        choose(window, kOwnDepartment);
        EXPECT_EQ(column(window.ADO_CFMBMX, u"CFLR"_qs),
                  (QStringList{u"阿莫西林胶囊"_qs, u"板蓝根颗粒"_qs, u"当归"_qs}));
        // The quantities follow the three stored lines: 2, 1 and 70.
        EXPECT_EQ(column(window.ADO_CFMBMX, u"SL"_qs), (QStringList{u"2"_qs, u"1"_qs, u"70"_qs}));
        EXPECT_EQ(window.DBGridEh1->dataSet(), window.ADO_CFMBMX);
    });
}

TEST_P(TemplateWindowTest, MarksAndDeletionsAreStoredOnlyWithSave) {
    // Only the three rows of the own department's template are read back.
    const QString lines = u"WHERE MBBH='"_qs + kOwnDepartment + u"'"_qs;
    const auto marks = [&] {
        QStringList result;
        for (const QStringList& row : storedRows({u"SELFLAG"_qs}, lines)) result << row;
        return result;
    };
    // The BOOLEAN column reads back as the texts False and True on both backends.
    const QStringList unmarked{u"False"_qs, u"False"_qs, u"False"_qs};
    const QStringList marked{u"True"_qs, u"True"_qs, u"True"_qs};
    openTemplateWindow([&](TForm_CFMB& window) {
        choose(window, kOwnDepartment);
        window.ADVTB21->click();  // 全选
        // 全选 marks every open line in the data set, but storage is unchanged until 保存.
        EXPECT_EQ(column(window.ADO_CFMBMX, u"SELFLAG"_qs), marked);
        EXPECT_EQ(marks(), unmarked);
        window.ADVTB3->click();  // 取消
        EXPECT_EQ(column(window.ADO_CFMBMX, u"SELFLAG"_qs), unmarked);

        window.ADVTB21->click();
        window.ADVTB7->click();  // 保存
        EXPECT_EQ(m_messages.last().text, u"保存成功!"_qs);
        // Only 保存 writes the marks.
        EXPECT_EQ(marks(), marked);

        window.ASVTB22->click();  // 全清, then 删除 the first line: held only
        EXPECT_EQ(column(window.ADO_CFMBMX, u"SELFLAG"_qs), unmarked);
        window.ADO_CFMBMX->first();
        // 删除 removes the current line, now the first, from the data set only: 3 lines become 2.
        window.ADVTB2->click();
        EXPECT_EQ(window.ADO_CFMBMX->recordCount(), 2);
        window.ADVTB5->click();  // 退出 without storing
        EXPECT_FALSE(window.isVisible());
    });
    // Leaving by 退出 drops the held deletion, and the stored marks are those saved earlier.
    EXPECT_EQ(marks(), marked);

    openTemplateWindow([&](TForm_CFMB& window) {
        window.ADVTB2->click();  // no template open
        // The message is recorded through m_messages, and the window stays open.
        EXPECT_EQ(m_messages.last().text, u"无记录可删除！"_qs);
        choose(window, kOwnDepartment);
        window.ADO_CFMBMX->first();
        window.ADVTB2->click();
        window.ADVTB7->click();
    });
    // After deleting the first line and saving, only the second and third stored lines remain, in
    // their order.
    EXPECT_EQ(storedRows({u"CFLR"_qs}, lines), (QList<QStringList>{{u"板蓝根颗粒"_qs}, {u"当归"_qs}}));
    // Eight rows were stored at the start, and one is deleted, so 7 remain across all templates.
    EXPECT_EQ(storedCount(), 7);
}

TEMPLATES_ON_BOTH_BACKENDS(TemplateWindowTest);

class TemplateWindowLookTest : public TemplateWindowTest {};

TEST_P(TemplateWindowLookTest, TheWheelMovesTheFocusedGridOneRowPerNotch) {
    openTemplateWindow([&](TForm_CFMB& window) {
        window.RadioButton2->click();
        // Starts from record 1 with all five templates listed, so two rows down stays within
        // range.
        window.ADO_CFMB->first();
        window.DBGrid1->setFocus();
        ASSERT_TRUE(window.DBGrid1->hasFocus());
        // Sends a synthetic wheel event to the grid's viewport with a vertical angle delta. 120 is
        // one notch.
        const auto wheel = [&](int delta) {
            const QPointF at = window.DBGrid1->viewport()->rect().center();
            QWheelEvent event(at, window.DBGrid1->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(window.DBGrid1->viewport(), &event);
        };
        wheel(-120);  // towards the user: down
        wheel(-120);
        // Two notches down: record 1 → 2 → 3.
        EXPECT_EQ(window.ADO_CFMB->recNo(), 3);
        wheel(120);
        EXPECT_EQ(window.ADO_CFMB->recNo(), 2);
        wheel(-60);  // half a notch, then the other half
        EXPECT_EQ(window.ADO_CFMB->recNo(), 2);
        wheel(-60);
        // The two half notches add up to one notch, so only the second moves the record: 2 → 3.
        EXPECT_EQ(window.ADO_CFMB->recNo(), 3);
    });
}

TEST_P(TemplateWindowLookTest, ToolBarsAndColumnsOfBothWindows) {
    openTemplateWindow([&](TForm_CFMB& window) {
        EXPECT_EQ(window.windowTitle(), u"处方模板"_qs);
        EXPECT_EQ(visibleButtons(window.AdvToolBar2),
                  (QStringList{u"全选"_qs, u"全清"_qs, u"使用模板"_qs, u"删除"_qs, u"取消"_qs, u"保存"_qs,
                               u"退出"_qs}));
        EXPECT_EQ(window.ADVTB6->text(), u"浏览"_qs);
        // ADVTB6 keeps its caption but is hidden, which is why visibleButtons leaves it out.
        EXPECT_FALSE(ui::ToolBar::isButtonVisible(window.ADVTB6));
        EXPECT_EQ(window.GroupBox1->title(), u" 检索"_qs);
        EXPECT_EQ(titles(window.DBGrid1),
                  (QStringList{u"模板编号"_qs, u"模板名称"_qs, u"拼音码"_qs, u"拥有者"_qs}));
        EXPECT_EQ(titles(window.DBGridEh1),
                  (QStringList{u"序号"_qs, u"选择"_qs, u"模板名称"_qs, u"处方内容"_qs, u"规格"_qs,
                               u"执行频率"_qs, u"用药方式"_qs, u"一次剂量"_qs, u"剂量单位"_qs, u"中药副数"_qs,
                               u"领用总量"_qs, u"单位"_qs}));
        // Both grids of the template window are read only, so lines change only through the
        // buttons.
        EXPECT_TRUE(window.DBGrid1->isReadOnly());
        EXPECT_TRUE(window.DBGridEh1->isReadOnly());
    });
    // Row 0 of the prescription grid is selected before the save window is opened.
    selectLines({0});
    openSaveWindow([&](TForm_CFMBSAVE& window) {
        EXPECT_EQ(visibleButtons(window.AdvToolBar1),
                  (QStringList{u"保存"_qs, u"取消"_qs, u"删除"_qs, u"退出"_qs}));
        EXPECT_EQ(window.AdvTB3->text(), u"显示"_qs);
        EXPECT_FALSE(ui::ToolBar::isButtonVisible(window.AdvTB3));
        EXPECT_EQ((QStringList{window.Label1->text(), window.Label2->text(), window.Label3->text(),
                               window.Label4->text()}),
                  (QStringList{u"模析名称"_qs, u"模板拼音码"_qs, u"模板自定义码"_qs, u"拥有者"_qs}));
        EXPECT_EQ(titles(window.DBGridEh1),
                  (QStringList{u"处方内容"_qs, u"规格"_qs, u"执行频率"_qs, u"用药方式"_qs, u"一次剂量"_qs,
                               u"剂量单位"_qs, u"中药副数"_qs, u"领用总量"_qs, u"单位"_qs}));
        window.AdvTB2->click();  // 退出
        // 退出 hides the save window.
        EXPECT_FALSE(window.isVisible());
    });
}

TEMPLATES_ON_SQLITE(TemplateWindowLookTest);

}  // namespace
