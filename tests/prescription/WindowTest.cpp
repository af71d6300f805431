/*
 * Checks the prescription-entry window through WindowFixture: what a freshly opened window shows,
 * what New resets and what it keeps, the captions of its toolbar, grid and tabs, that Exit closes
 * silently, and that a screenshot of the filled window is written. Each test drives the window's
 * own widgets and then reads back its fields, the lines data set, the grid and the fixture's
 * message log. An empty log means the window raised no message.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "WindowFixture.h"
#include "prescription/PrescriptionScreenshot.h"
#include "ui/MaskEdit.h"
#include "ui/ToolBar.h"

using rx_test::WindowFixture;

namespace {

// Formats a time as twelve digits, two per field, e.g. 2025-03-01 10:00:05 gives "250301100005".
// Equal-length digit strings compare in the same order as the times they encode.
QString numberAt(const QDateTime& time) {
    return time.toString(u"yyMMddhhmmss"_qs);
}

}  // namespace

TEST_F(WindowFixture, OpeningStartsAnEmptyPrescriptionWithANumberFromTheTime) {
    const QDateTime shownBy = QDateTime::currentDateTime();
    for (QLineEdit* edit : {window->Edit1, window->Edit2, window->Edit13, window->Edit10, window->Edit11,
                            window->Edit12, window->Edit7, window->Edit15})
        EXPECT_EQ(edit->text(), QString()) << edit->objectName().toStdString();
    EXPECT_EQ(window->ComboBox1->currentText(), u"女"_qs);
    EXPECT_EQ(focus(), window->Edit1);

    const QString number = window->Edit14->text();
    EXPECT_TRUE(window->Edit14->isReadOnly());
    // A prescription number is a twelve-digit time. It must fall between the fixture's opening
    // time and the moment this test started reading, both taken at whole seconds.
    ASSERT_EQ(number.size(), 12);
    EXPECT_GE(number, numberAt(openedAt));
    EXPECT_LE(number, numberAt(shownBy));

    ASSERT_EQ(lines()->recordCount(), 1);
    EXPECT_EQ(numbers(), (QList<QPair<QString, QString>>{{u"1"_qs, u"1"_qs}}));
    EXPECT_EQ(line(0, u"MZCFH"_qs), number);
    EXPECT_EQ(CurMAINFZH, 1);
    EXPECT_EQ(CurSUBFZH, 1);
    EXPECT_EQ(grid()->footerText(u"CFLR"_qs), u"总计："_qs);
    EXPECT_EQ(grid()->footerText(u"JE"_qs), u"0"_qs);
    EXPECT_EQ(window->Label20->text(), u"共计9个药品"_qs);
    EXPECT_EQ(window->PageControl1->currentWidget(), window->TabSheet1);
    EXPECT_EQ(window->AdvOfficePager1->currentWidget(), window->AdvOfficePager11);
    EXPECT_EQ(window->windowTitle(), ui::productTitle());

    // The browse range: from seven days ago to the end of today.
    const QDateTime from = QDateTime::fromString(window->MaskEdit1->text(), u"yyyy-MM-dd hh:mm:ss"_qs);
    const QDateTime to = QDateTime::fromString(window->MaskEdit2->text(), u"yyyy-MM-dd hh:mm:ss"_qs);
    // The shown text drops milliseconds, so it can read up to a second earlier than openedAt minus
    // seven days. The extra second allows for that.
    EXPECT_GE(from, openedAt.addDays(-7).addSecs(-1));
    EXPECT_LE(from, shownBy.addDays(-7));
    // The upper end is the last second of the day on which the test reads it.
    EXPECT_EQ(to, QDateTime(shownBy.date(), QTime(23, 59, 59)));
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'\n').toStdString();
}

TEST_F(WindowFixture, NewDropsUnsavedLinesAndKeepsTheChosenSex) {
    window->ComboBox1->setCurrentIndex(0);  // 男
    window->Edit1->setText(u"张三"_qs);
    window->Edit7->setText(u"感冒"_qs);
    pickDrug(u"头孢克肟片"_qs);
    window->ADVTB6->click();
    window->ADVTB6->click();
    // pickDrug fills the first line and each 增加 click appends one more, so three lines are
    // expected.
    ASSERT_EQ(lines()->recordCount(), 3);
    // Switches the drug catalogue to another category. The catalogue count then changes from the 9
    // shown on opening to 2.
    window->RadB4->click();

    window->ADVTB1->click();  // 新建
    EXPECT_EQ(window->ComboBox1->currentText(), u"男"_qs);
    EXPECT_EQ(window->Edit1->text(), QString());
    EXPECT_EQ(window->Edit7->text(), QString());
    EXPECT_EQ(window->Edit14->text().size(), 12);
    EXPECT_EQ(numbers(), (QList<QPair<QString, QString>>{{u"1"_qs, u"1"_qs}}));
    EXPECT_EQ(line(0, u"CFLR"_qs), QString());
    EXPECT_EQ(CurSUBFZH, 1);
    EXPECT_EQ(focus(), window->Edit1);
    // The catalogue is read anew for the category chosen.
    EXPECT_EQ(window->Label20->text(), u"共计2个药品"_qs);
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'\n').toStdString();
}

TEST_F(WindowFixture, ControlsOfTheWholeWindowCarryTheirTexts) {
    QStringList captions;
    for (const char* name :
         {"ADVTB1", "ADVTB6", "ADVTB9", "ADVTB4", "ADVTB3", "ADVTB12", "ADVTB10", "ADVTB13", "ADVTB5"})
        captions << ui::ToolBar::button(window->AdvToolBar1, QString::fromLatin1(name))->text();
    EXPECT_EQ(captions, (QStringList{u"新建"_qs, u"增加"_qs, u"删除"_qs, u"取消"_qs, u"保存"_qs, u"打印"_qs,
                                     u"调用模板"_qs, u"存为模板"_qs, u"退出"_qs}));
    QStringList titles;
    for (int i = 0; i < grid()->model()->columnCount(); ++i)
        titles << grid()->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"序号"_qs, u"组号"_qs, u"处方内容"_qs, u"规格"_qs, u"用药方式"_qs,
                                   u"执行频率"_qs, u"一次剂量"_qs, u"剂量单位"_qs, u"中药副数"_qs,
                                   u"领用总量"_qs, u"总量单位"_qs, u"单价"_qs, u"金额"_qs}));
    // 规格 cells cannot be edited, while the 组号 (SUBFZH) cells can.
    EXPECT_FALSE(grid()->model()->index(0, grid()->columnOf(u"GG"_qs)).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid()->model()->index(0, grid()->columnOf(u"SUBFZH"_qs)).flags() & Qt::ItemIsEditable);
    QStringList pages;
    // Collects the tab captions of the three tab widgets in this order, so the expected list is
    // their tabs concatenated.
    for (QTabWidget* pager : {window->AdvOfficePager1, window->PageControl1, window->AdvOfficePager2})
        for (int i = 0; i < pager->count(); ++i) pages << pager->tabText(i);
    EXPECT_EQ(pages, (QStringList{u"处方信息"_qs, u"浏览处方"_qs, u"历史处方"_qs, u"药品信息"_qs,
                                  u"用药方式"_qs, u"执行频率"_qs, u"药品显示"_qs}));
    EXPECT_TRUE(window->RadB1->isChecked());
    EXPECT_FALSE(window->GroupBox1->isVisible());
}

// The picked drug is never saved, yet Exit closes the window, and the empty log shows no
// confirmation was asked.
TEST_F(WindowFixture, ExitClosesWithoutAQuestion) {
    pickDrug(u"当归"_qs);
    window->ADVTB5->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(WindowFixture, ScreenshotSavesTheFilledWindow) {
    QTemporaryDir dir;
    const QString file = prescriptionScreenshot(dir.path());
    // The screenshot is named after the prescription form class and written into the given folder.
    // QTemporaryDir deletes it when the test ends.
    EXPECT_EQ(file, dir.filePath(u"TForm_CFLR.png"_qs));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'\n').toStdString();
}
