/*
 * Exercises the window's lookup lists: the drug catalogue filtered through Edit3 as letters are
 * typed into a line's drug cell, the route and frequency lists on their own pages, the category
 * radio buttons that reload the catalogue's SQL, the wheel over the catalogue grid, double-click
 * picks, and a pick from a list filtered down to nothing. Each test works through the fixture's
 * helpers and reads the ADO_MZYF, ADO_YYFS and ADO_ZXPL data sets together with their grids.
 */
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QWheelEvent>

#include "WindowFixture.h"

using rx_test::WindowFixture;

namespace {

// Sends one synthetic vertical wheel event to the centre of target; Qt measures delta in eighths
// of a degree, so 120 is one standard notch, and a positive delta is away from the user.
void turnWheel(QWidget* target, int delta) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

}  // namespace

TEST_F(WindowFixture, TypedLettersNarrowTheDrugListAndBackspaceWidensIt) {
    clickCell(grid(), 0, u"CFLR"_qs);
    type(u"a"_qs);
    // The first letter opens the cell editor; the later letters go on into it.
    ASSERT_TRUE(grid()->isEditing());
    type(u"m"_qs);
    EXPECT_EQ(window->Edit3->text(), u"am"_qs);
    // By pinyin code, code, user code, alias and name, without regard to case.
    EXPECT_EQ(column(window->ADO_MZYF, u"YPMC"_qs),
              (QStringList{u"阿莫西林胶囊"_qs, u"布洛芬缓释胶囊"_qs, u"板蓝根颗粒"_qs, u"银翘解毒片"_qs,
                           u"氨溴索片(Ambroxol)"_qs}));
    // The catalogue grid shows the same five rows as the filtered set.
    EXPECT_EQ(window->DBGrid1->model()->rowCount(), 5);

    press(Qt::Key_Backspace);
    EXPECT_EQ(window->Edit3->text(), u"a"_qs);
    press(Qt::Key_Backspace);
    EXPECT_EQ(window->Edit3->text(), QString());
    // Backspacing to an empty text removes the filter, so all 9 drugs are back.
    EXPECT_EQ(window->DBGrid1->model()->rowCount(), 9);

    // An apostrophe is a character like any other: it matches itself.
    type(u"d'a"_qs);
    EXPECT_EQ(window->Edit3->text(), u"d'a"_qs);
    // "d'a" matches "D'A" inside the name.
    EXPECT_EQ(column(window->ADO_MZYF, u"YPMC"_qs), QStringList{u"鱼肝油(D'A)"_qs});
    EXPECT_EQ(lines()->recordCount(), 1);  // typing never touched the lines
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'\n').toStdString();
}

TEST_F(WindowFixture, RoutesKeepCodesContainingTheTextAndPinyinOrNamesBeginningWithIt) {
    clickCell(grid(), 0, u"YYFS"_qs);
    EXPECT_EQ(window->PageControl1->currentWidget(), window->TabSheet2);
    type(u"k"_qs);
    EXPECT_EQ(window->Edit5->text(), u"k"_qs);
    EXPECT_EQ(column(window->ADO_YYFS, u"YYFS"_qs), (QStringList{u"口服"_qs, u"外用"_qs, u"K型吸入"_qs}));

    clickCell(grid(), 0, u"ZXPL"_qs);
    EXPECT_EQ(window->PageControl1->currentWidget(), window->TabSheet3);
    type(u"i"_qs);
    EXPECT_EQ(window->Edit6->text(), u"i"_qs);
    EXPECT_EQ(window->ADO_ZXPL->recordCount(), 0);  // no code has it, no pinyin or word begins with it
    press(Qt::Key_Backspace);
    // Backspace to an empty text restores all 3 frequencies.
    EXPECT_EQ(window->ADO_ZXPL->recordCount(), 3);

    clickCell(grid(), 0, u"YCJL"_qs);  // other columns leave the page alone
    EXPECT_EQ(window->PageControl1->currentWidget(), window->TabSheet3);
    clickCell(grid(), 0, u"CFLR"_qs);
    EXPECT_EQ(window->PageControl1->currentWidget(), window->TabSheet1);
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'\n').toStdString();
}

TEST_F(WindowFixture, CategoryButtonsReloadTheCatalogueAndCountIt) {
    QTest::mouseClick(window->RadB4, Qt::LeftButton);
    EXPECT_TRUE(window->RadB4->isChecked());
    // RadB4 replaces the catalogue's SQL with a YPFL condition, and Label20 reports the count of
    // what was loaded.
    EXPECT_EQ(window->ADO_MZYF->sql(), u"SELECT * FROM MZ_MZYF WHERE YPFL='中草药' "_qs);
    EXPECT_EQ(column(window->ADO_MZYF, u"YPFL"_qs), (QStringList{u"中草药"_qs, u"中草药"_qs}));
    EXPECT_EQ(window->Label20->text(), u"共计2个药品"_qs);
    EXPECT_EQ(window->DBGrid1->model()->rowCount(), 2);

    QTest::mouseClick(window->RadB2, Qt::LeftButton);
    EXPECT_EQ(window->Label20->text(), u"共计5个药品"_qs);
    QTest::mouseClick(window->RadB3, Qt::LeftButton);
    EXPECT_EQ(window->Label20->text(), u"共计2个药品"_qs);
    QTest::mouseClick(window->RadB1, Qt::LeftButton);
    // RadB1 loads the full catalogue of 9, the same count as the unfiltered list in the other
    // tests.
    EXPECT_EQ(window->Label20->text(), u"共计9个药品"_qs);
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'\n').toStdString();
}

TEST_F(WindowFixture, WheelOverTheFocusedDrugListMovesOneRowPerNotch) {
    window->ADO_MZYF->setRecNo(4);
    window->DBGrid1->setFocus();
    turnWheel(window->DBGrid1->viewport(), 120);  // away from the user
    EXPECT_EQ(window->ADO_MZYF->recNo(), 3);
    // -240 is two notches towards the user: record 3 becomes 5.
    turnWheel(window->DBGrid1->viewport(), -240);
    EXPECT_EQ(window->ADO_MZYF->recNo(), 5);
    turnWheel(window->DBGrid1->viewport(), -60);  // half a notch moves nothing yet
    EXPECT_EQ(window->ADO_MZYF->recNo(), 5);
    // The second half notch completes one that was left over, so the record moves from 5 to 6.
    turnWheel(window->DBGrid1->viewport(), -60);
    EXPECT_EQ(window->ADO_MZYF->recNo(), 6);

    // Without the focus the list scrolls as any list does; its highlight stays.
    window->Edit1->setFocus();
    // With the focus elsewhere, the wheel leaves the current record where it was.
    turnWheel(window->DBGrid1->viewport(), 120);
    EXPECT_EQ(window->ADO_MZYF->recNo(), 6);
}

TEST_F(WindowFixture, DoubleClicksPickIntoTheCurrentLine) {
    // Each list's page is made current before the double-click on its grid.
    window->PageControl1->setCurrentWidget(window->TabSheet2);
    doubleClickCell(window->DBGrid2, 2, u"YYFS"_qs);
    window->PageControl1->setCurrentWidget(window->TabSheet3);
    doubleClickCell(window->DBGrid3, 1, u"ZXPL"_qs);
    EXPECT_EQ(current(u"YYFS"_qs), u"静脉滴注"_qs);
    EXPECT_EQ(current(u"ZXPL"_qs), u"bid"_qs);

    // A drug fills the line and opens the next one in its group.
    window->PageControl1->setCurrentWidget(window->TabSheet1);
    // A double-click on a drug fills the line, with JE = 1 × 12.5 at the default quantity, and
    // unlike the keyboard pick it adds line (1,2) with the cursor on MAINFZH.
    doubleClickCell(window->DBGrid1, 1, u"YPMC"_qs);
    ASSERT_EQ(lines()->recordCount(), 2);
    EXPECT_EQ(line(0, u"CFLR"_qs), u"头孢克肟片"_qs);
    EXPECT_EQ(line(0, u"JE"_qs), u"12.5"_qs);
    EXPECT_EQ(numbers().last(), (QPair<QString, QString>{u"1"_qs, u"2"_qs}));
    EXPECT_EQ(lines()->recNo(), 2);
    EXPECT_EQ(grid()->currentField(), u"MAINFZH"_qs);
    EXPECT_EQ(focus(), grid());
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'\n').toStdString();
}

TEST_F(WindowFixture, PickFromAnEmptyListGivesEmptyTextsAndStillOneOfEach) {
    clickCell(grid(), 0, u"CFLR"_qs);
    type(u"zzz"_qs);
    // "zzz" matches no drug.
    ASSERT_EQ(window->ADO_MZYF->recordCount(), 0);
    press(Qt::Key_Return);
    EXPECT_EQ(current(u"CFLR"_qs), QString());
    EXPECT_EQ(current(u"GG"_qs), QString());
    EXPECT_EQ(current(u"LSDJ"_qs), QString());
    // Even with nothing picked, SL and ZYFS still get 1, and the cursor moves on to YYFS as after
    // any pick.
    EXPECT_EQ(current(u"SL"_qs), u"1"_qs);
    EXPECT_EQ(current(u"ZYFS"_qs), u"1"_qs);
    EXPECT_EQ(window->ADO_MZYF->recordCount(), 9);  // the filter went off with the pick
    EXPECT_EQ(grid()->currentField(), u"YYFS"_qs);
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'\n').toStdString();
}
