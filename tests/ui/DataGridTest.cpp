/*
 * Drives a ui::DataGrid over the fixture's data set with clicks, keys and direct calls, then
 * checks what the grid's model, indicators, footer, signals and editor show. As these expectations
 * read it, the set starts with four rows in the order T01, A01, B01, V01, with JE values 12.5 and
 * 8 for the first two and 3 and 15.25 for the other two, summing to 38.75. The grid and the set
 * must stay in step both ways: cursor moves, edits, sorts and filters made on either side show on
 * the other. Checks on commits and layout run after QApplication::processEvents() so that queued
 * events have been handled first.
 */
#include <QComboBox>
#include <QImage>
#include <functional>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "GridFixture.h"
#include "db/DataSource.h"
#include "db/Error.h"
#include "ui/GridFooter.h"
#include "ui/FindDialog.h"
#include "ui/MessageLog.h"

using ui_test::GridFixture;

namespace {

// Each definition gives the field name, the title, the width, a flag that makes the column
// read-only (set only for DM) and an empty pick list. YYZ names a field the set lacks, and je
// differs from the set's JE only in case, so these definitions also exercise field lookup by a
// differently cased name.
QList<ui::GridColumn> drugColumns() {
    return {
        ui::GridColumn{QStringLiteral("YPMC"), QStringLiteral("药品名称"), 150, false, {}},
        ui::GridColumn{QStringLiteral("YYZ"), QStringLiteral("拥有者"), 60, false, {}},
        ui::GridColumn{QStringLiteral("je"), QStringLiteral("金额"), 70, false, {}},
        ui::GridColumn{QStringLiteral("DM"), QStringLiteral("代码"), 50, true, {}},
    };
}

}  // namespace

// Titles come straight from field names in the set's own order, DM first, so they differ from
// drugColumns in order and in case (JE, not je).
TEST_F(GridFixture, WithoutDefinitionsShowsEveryVisibleFieldUnderItsName) {
    // The key column the data set reads on its own (RID) stays hidden.
    ASSERT_EQ(grid->model()->columnCount(), 3);
    EXPECT_EQ(title(0), QStringLiteral("DM"));
    EXPECT_EQ(title(1), QStringLiteral("YPMC"));
    EXPECT_EQ(title(2), QStringLiteral("JE"));
    EXPECT_EQ(cell(0, QStringLiteral("YPMC")), QStringLiteral("头孢克肟片"));
}

// setColumns replaces the default columns. Order and titles follow the list, widths are applied as
// given, and a field is found even when its definition spells it in another case.
TEST_F(GridFixture, ColumnDefinitionsGiveOrderTitlesWidthsAndEmptyColumnsForMissingFields) {
    grid->setColumns(drugColumns());
    ASSERT_EQ(grid->model()->columnCount(), 4);
    EXPECT_EQ(title(0), QStringLiteral("药品名称"));
    EXPECT_EQ(title(1), QStringLiteral("拥有者"));
    EXPECT_EQ(title(2), QStringLiteral("金额"));
    EXPECT_EQ(grid->columnWidth(0), 150);
    EXPECT_EQ(grid->columnWidth(2), 70);
    EXPECT_EQ(cell(1, QStringLiteral("YPMC")), QStringLiteral("阿莫西林胶囊"));
    // Row 1 is A01, whose JE of 8 is read through the lower-case je definition.
    EXPECT_EQ(cell(1, QStringLiteral("je")), QStringLiteral("8"));

    // The data set has no YYZ: the column is empty and cannot be edited.
    const QModelIndex owner = grid->model()->index(0, 1);
    EXPECT_EQ(owner.data().toString(), QString());
    EXPECT_FALSE(owner.flags() & Qt::ItemIsEditable);
    // Column 3 is DM, which exists in the set but is read-only through the flag in its definition.
    EXPECT_FALSE(grid->model()->index(0, 3).flags() & Qt::ItemIsEditable);  // read-only column
    EXPECT_TRUE(grid->model()->index(0, 0).flags() & Qt::ItemIsEditable);

    // Definitions and widths survive a reopen of the set.
    set->open();
    QApplication::processEvents();
    EXPECT_EQ(title(0), QStringLiteral("药品名称"));
    EXPECT_EQ(grid->columnWidth(0), 150);

    // Read-only on the whole grid also locks YPMC, which its definition leaves editable.
    grid->setReadOnly(true);
    EXPECT_FALSE(grid->model()->index(0, 0).flags() & Qt::ItemIsEditable);
}

// View rows are 0-based while recNo is 1-based, so clicking view row 2 gives recNo 3.
TEST_F(GridFixture, GridFollowsTheCursorAndTheCursorFollowsClicks) {
    grid->setColumns(drugColumns());
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // The indicator column marks the current row; the mark moves with the cursor and changes with
    // the set's state.
    EXPECT_EQ(grid->rowIndicator(0), QStringLiteral("▶"));

    clickCell(2, QStringLiteral("YPMC"));
    EXPECT_EQ(set->recNo(), 3);
    EXPECT_EQ(currentText(QStringLiteral("DM")), QStringLiteral("B01"));
    EXPECT_EQ(grid->rowIndicator(2), QStringLiteral("▶"));
    EXPECT_EQ(grid->rowIndicator(0), QString());

    // The grid follows cursor moves made from code and keeps the column last chosen.
    set->last();
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(grid->currentField(), QStringLiteral("YPMC"));  // the column stays
    set->prior();
    EXPECT_EQ(grid->currentIndex().row(), 2);

    // From view row 2, Up moves the set back to recNo 2.
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(set->recNo(), 2);

    // The current row is view row 1, so edit turns its mark into the edit sign; append then adds
    // view row 4, marked as new.
    set->edit();
    EXPECT_EQ(grid->rowIndicator(1), QStringLiteral("✎"));
    set->append();
    EXPECT_EQ(grid->currentIndex().row(), 4);
    EXPECT_EQ(grid->rowIndicator(4), QStringLiteral("*"));
}

// Handlers can rely on this order: leaving a column is reported first, then entering the new one,
// and the click comes last, after the current cell has changed.
TEST_F(GridFixture, ClickReportsTheCellAndColumnChangesReportExitThenEnter) {
    grid->setColumns(drugColumns());
    QStringList events;
    QObject::connect(grid.get(), &ui::DataGrid::cellClicked, grid.get(),
                     [&](int row, const QString& field) { events << QStringLiteral("click %1 %2").arg(row).arg(field); });
    QObject::connect(grid.get(), &ui::DataGrid::columnExited, grid.get(),
                     [&](const QString& field) { events << QStringLiteral("exit ") + field; });
    QObject::connect(grid.get(), &ui::DataGrid::columnEntered, grid.get(),
                     [&](const QString& field) { events << QStringLiteral("enter ") + field; });
    // The first click makes YPMC current; its events are cleared so only the change to je is
    // compared.
    clickCell(1, QStringLiteral("YPMC"));
    events.clear();
    clickCell(1, QStringLiteral("je"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("exit YPMC"), QStringLiteral("enter je"),
                                   QStringLiteral("click 1 je")}));
    events.clear();
    // A column change from code reports the same exit/enter pair but no click.
    grid->setCurrentField(QStringLiteral("DM"));
    EXPECT_EQ(grid->currentField(), QStringLiteral("DM"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("exit je"), QStringLiteral("enter DM")}));
    events.clear();
    set->next();  // a row change alone is no column change
    EXPECT_TRUE(events.isEmpty());
}

// The sum covers the rows as the view sees them, so an edit, an append, a removal and a filter
// each change it. Worked: 12.5 + 8 + 3 + 15.25 = 38.75; editing A01 from 8 to 10.1 adds 2.1 for
// 40.85; a new row of 0.15 gives 41, shown without decimals; removing it returns 40.85; JE > 9
// drops the 3 for 37.85.
TEST_F(GridFixture, FooterShowsFixedTextAndASumThatFollowsEdits) {
    grid->setColumns(drugColumns());
    grid->setFooterVisible(true);
    grid->setFooterColor(Qt::yellow);
    grid->setFooterText(QStringLiteral("YPMC"), QStringLiteral("总计："));
    grid->setFooterSum(QStringLiteral("JE"));
    // Footer lookups ignore case: text set under YPMC reads back under ypmc.
    EXPECT_EQ(grid->footerText(QStringLiteral("ypmc")), QStringLiteral("总计："));
    EXPECT_EQ(grid->footerText(QStringLiteral("JE")), QStringLiteral("38.75"));
    EXPECT_TRUE(grid->footer()->isVisible());

    // Typed into the cell: the sum changes before anything is saved.
    clickCell(1, QStringLiteral("je"));
    // F2 opens the editor on je. setEditorText puts the text in directly, and Return commits it.
    QTest::keyClick(grid.get(), Qt::Key_F2);
    ASSERT_TRUE(grid->isEditing());
    grid->setEditorText(QStringLiteral("10.1"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(currentText(QStringLiteral("JE")), QStringLiteral("10.1"));
    EXPECT_EQ(grid->footerText(QStringLiteral("JE")), QStringLiteral("40.85"));

    set->append();
    set->fieldByName(QStringLiteral("JE")).setAsFloat(0.15);
    EXPECT_EQ(grid->footerText(QStringLiteral("JE")), QStringLiteral("41"));
    set->remove();
    EXPECT_EQ(grid->footerText(QStringLiteral("JE")), QStringLiteral("40.85"));
    set->setFilter(QStringLiteral("JE > 9"));
    set->setFiltered(true);
    EXPECT_EQ(grid->footerText(QStringLiteral("JE")), QStringLiteral("37.85"));
}

// The footer's place is checked by geometry and the sum's alignment by pixels, so the layout is
// settled by processEvents first.
TEST_F(GridFixture, FooterCellsLineUpWithTheirColumns) {
    grid->setColumns(drugColumns());
    grid->setFooterVisible(true);
    grid->setFooterSum(QStringLiteral("JE"));
    QApplication::processEvents();
    const QRect footer = grid->footer()->geometry();
    // Right under the rows, inside the frame, as wide as the rows' area and the indicator.
    EXPECT_EQ(footer.top(), grid->viewport()->geometry().bottom() + 1);
    EXPECT_LT(footer.bottom(), grid->height());
    // The footer starts left of the viewport by the vertical header's width, so it also spans the
    // row indicator column.
    EXPECT_EQ(footer.left(), grid->viewport()->geometry().left() - grid->verticalHeader()->width());
    EXPECT_EQ(footer.right(), grid->viewport()->geometry().right());
    const QImage image = grid->footer()->grab().toImage();
    // x is the left edge of column 2 (je) in footer coordinates: the column's viewport position
    // mapped into the grid, minus the footer's left edge.
    const int x = grid->viewport()->mapTo(grid.get(), QPoint(grid->columnViewportPosition(2), 0)).x() - footer.left();
    // The sum is right-aligned in the third column: ink near its right edge.
    int ink = 0;
    // Scans a strip from 30 to 2 pixels left of je's right edge over the footer's full height,
    // counting pixels darker than lightness 120. More than five dark pixels means text sits at the
    // right of the cell.
    for (int px = x + grid->columnWidth(2) - 30; px < x + grid->columnWidth(2) - 2; ++px)
        for (int py = 0; py < image.height(); ++py) ink += image.pixelColor(px, py).lightness() < 120 ? 1 : 0;
    EXPECT_GT(ink, 5);
}

// With 30 rows appended to the four, the last row is view row 33. The grid is rebuilt with its
// footer set up before the set is attached and before it is shown, and the checks require the
// footer's height to stay out of the rows' area anyway.
TEST_F(GridFixture, LastRowIsNotHiddenUnderTheFooter) {
    for (int i = 0; i < 30; ++i) {
        set->append();
        set->fieldByName(QStringLiteral("DM")).setAsString(QStringLiteral("X%1").arg(i));
    }
    // Only the last appended row is posted explicitly here; the check on view row 33 relies on all
    // 30 rows being kept.
    set->post();
    // Laid out before it is first shown, as a window's grid is.
    grid = std::make_unique<ui::DataGrid>();
    grid->setFooterVisible(true);
    grid->setFooterSum(QStringLiteral("JE"));
    grid->setDataSet(set.get());
    grid->resize(520, 260);
    grid->show();
    QApplication::processEvents();
    grid->scrollToBottom();
    QApplication::processEvents();
    const QRect last = grid->visualRect(grid->model()->index(33, 0));
    EXPECT_GE(last.top(), 0);
    EXPECT_LE(last.bottom(), grid->viewport()->height());
    // The last row's bottom, mapped into grid coordinates, lies at or above the footer's top, so
    // no part of the row is under the footer.
    EXPECT_LE(grid->viewport()->mapTo(grid.get(), last.bottomLeft()).y(), grid->footer()->geometry().top());

    // Moving to the last row from code scrolls it into view as well.
    set->first();
    QApplication::processEvents();
    set->last();
    QApplication::processEvents();
    EXPECT_LE(grid->visualRect(grid->model()->index(33, 0)).bottom(), grid->viewport()->height());
}

// Sorting is by pinyin, not by code point: 阿 (a), 布 (b), 头 (t), 维 (w). Each click on the same
// title flips the order; a click on another title sorts that column ascending and clears the old
// marker. The marker follows the set's sort string, whoever sets it.
TEST_F(GridFixture, TitleClicksSortByPinyinAndTheMarkerAgreesWithTheOrder) {
    grid->setColumns(drugColumns());
    grid->setTitleSort(true);
    QStringList clicked;
    QObject::connect(grid.get(), &ui::DataGrid::titleClicked, grid.get(),
                     [&](const QString& field) { clicked << field; });
    EXPECT_EQ(grid->sortMarker(QStringLiteral("YPMC")), ui::SortMarker::None);

    clickTitle(QStringLiteral("YPMC"));
    EXPECT_EQ(set->sort(), QStringLiteral("YPMC"));
    EXPECT_EQ(grid->sortMarker(QStringLiteral("YPMC")), ui::SortMarker::Ascending);
    EXPECT_EQ(columnTexts(QStringLiteral("YPMC")),
              (QStringList{QStringLiteral("阿莫西林胶囊"), QStringLiteral("布洛芬缓释胶囊"),
                           QStringLiteral("头孢克肟片"), QStringLiteral("维生素C片")}));

    clickTitle(QStringLiteral("YPMC"));
    // A second click on the same title adds DESC to the set's sort.
    EXPECT_EQ(set->sort(), QStringLiteral("YPMC DESC"));
    EXPECT_EQ(grid->sortMarker(QStringLiteral("YPMC")), ui::SortMarker::Descending);
    EXPECT_EQ(cell(0, QStringLiteral("YPMC")), QStringLiteral("维生素C片"));
    EXPECT_EQ(cell(3, QStringLiteral("YPMC")), QStringLiteral("阿莫西林胶囊"));

    clickTitle(QStringLiteral("YPMC"));
    EXPECT_EQ(grid->sortMarker(QStringLiteral("YPMC")), ui::SortMarker::Ascending);

    // Another column: its marker alone; a sort set elsewhere moves the marker too.
    clickTitle(QStringLiteral("je"));
    EXPECT_EQ(grid->sortMarker(QStringLiteral("YPMC")), ui::SortMarker::None);
    EXPECT_EQ(grid->sortMarker(QStringLiteral("JE")), ui::SortMarker::Ascending);
    // Numbers sort by value, so 3 comes before 12.5 although "12.5" would come first as text.
    EXPECT_EQ(columnTexts(QStringLiteral("JE")),
              (QStringList{QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("12.5"), QStringLiteral("15.25")}));
    set->setSort(QStringLiteral("DM DESC"));
    EXPECT_EQ(grid->sortMarker(QStringLiteral("JE")), ui::SortMarker::None);
    EXPECT_EQ(grid->sortMarker(QStringLiteral("DM")), ui::SortMarker::Descending);
    set->setSort(QString());
    EXPECT_EQ(grid->sortMarker(QStringLiteral("DM")), ui::SortMarker::None);

    // A column the set lacks is no sort button; every click is still reported.
    clickTitle(QStringLiteral("YYZ"));
    EXPECT_EQ(set->sort(), QString());
    EXPECT_EQ(clicked.size(), 5);
    EXPECT_EQ(clicked.last(), QStringLiteral("YYZ"));
}

// Without setTitleSort a title click leaves the rows in the set's own order, with T01 first.
TEST_F(GridFixture, TitleClicksDoNotSortWithoutTitleSort) {
    clickTitle(QStringLiteral("YPMC"));
    EXPECT_EQ(set->sort(), QString());
    EXPECT_EQ(cell(0, QStringLiteral("YPMC")), QStringLiteral("头孢克肟片"));
}

// Sorting by YPMC moves T01 from view row 0 to row 2, and the cursor and indicator go with the
// record rather than staying on row 0.
TEST_F(GridFixture, SortKeepsTheCurrentRow) {
    grid->setTitleSort(true);
    clickCell(0, QStringLiteral("YPMC"));  // 头孢克肟片
    clickTitle(QStringLiteral("YPMC"));
    EXPECT_EQ(currentText(QStringLiteral("DM")), QStringLiteral("T01"));
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->rowIndicator(2), QStringLiteral("▶"));
    // A title click is no column selection: the current cell stays where it was.
    clickTitle(QStringLiteral("JE"));
    EXPECT_EQ(grid->currentField(), QStringLiteral("YPMC"));
    EXPECT_EQ(currentText(QStringLiteral("DM")), QStringLiteral("T01"));
    EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 1);
}

// Picks view rows 2, 0 and 3, and the cursor ends on the last click, recNo 4. Bookmarks come back
// in view order 0, 2, 3, giving T01, B01, V01, not in click order B01, T01, V01.
TEST_F(GridFixture, MultiSelectionGivesBookmarksInViewOrder) {
    grid->setMultiSelect(true);
    clickCell(2, QStringLiteral("YPMC"));
    clickCell(0, QStringLiteral("YPMC"), Qt::ControlModifier);
    clickCell(3, QStringLiteral("YPMC"), Qt::ControlModifier);
    EXPECT_EQ(grid->selectedCount(), 3);
    EXPECT_EQ(set->recNo(), 4);

    const QList<db::DataSet::Bookmark> bookmarks = grid->selectedBookmarks();
    ASSERT_EQ(bookmarks.size(), 3);
    EXPECT_EQ(set->recNo(), 4);  // asking changes nothing
    QStringList codes;
    for (db::DataSet::Bookmark bookmark : bookmarks) {
        set->gotoBookmark(bookmark);
        codes << currentText(QStringLiteral("DM"));
    }
    EXPECT_EQ(codes, (QStringList{QStringLiteral("T01"), QStringLiteral("B01"), QStringLiteral("V01")}));

    // Moving the cursor from code keeps the picked rows.
    set->first();
    EXPECT_EQ(grid->selectedCount(), 3);
    clickCell(0, QStringLiteral("YPMC"), Qt::ControlModifier);
    EXPECT_EQ(grid->selectedCount(), 2);
    EXPECT_FALSE(grid->isRowSelected(0));

    // selectAll picks all four rows.
    grid->selectAll();
    EXPECT_EQ(grid->selectedCount(), 4);
    grid->clearSelection();
    EXPECT_EQ(grid->selectedCount(), 0);
    EXPECT_TRUE(grid->selectedBookmarks().isEmpty());
}

// The pending edit is on the current row, view row 2 (B01), from the last click. selectedBookmarks
// posts it and the set returns to Browse, so the bookmark leads to the stored value.
TEST_F(GridFixture, SelectedBookmarksPostAnEditFirst) {
    grid->setMultiSelect(true);
    clickCell(1, QStringLiteral("YPMC"));
    clickCell(2, QStringLiteral("YPMC"), Qt::ControlModifier);
    set->fieldByName(QStringLiteral("YPMC")).setAsString(QStringLiteral("布洛芬片"));
    ASSERT_EQ(set->state(), db::DataSet::State::Edit);
    const QList<db::DataSet::Bookmark> bookmarks = grid->selectedBookmarks();
    ASSERT_EQ(bookmarks.size(), 2);
    EXPECT_EQ(set->state(), db::DataSet::State::Browse);
    set->gotoBookmark(bookmarks[1]);
    EXPECT_EQ(currentText(QStringLiteral("YPMC")), QStringLiteral("布洛芬片"));
}

// The press handler sees each key first, both on the grid and inside the editor, and returning
// true swallows the key. Return is swallowed here, so the editor stays open with its text
// uncommitted until commitEditor.
TEST_F(GridFixture, KeyHandlerSeesKeysInTheEditorAndCanSwallowEnter) {
    grid->setColumns(drugColumns());
    clickCell(0, QStringLiteral("YPMC"));
    QStringList pressed;
    QString textAtEnter;
    grid->setKeyPressHandler([&](QKeyEvent* event) {
        // Return is logged as a sign rather than as its text.
        pressed << (event->key() == Qt::Key_Return ? QStringLiteral("⏎") : event->text());
        if (event->key() != Qt::Key_Return) return false;
        textAtEnter = grid->editorText();
        return true;
    });
    // A letter on the grid opens the editor seeded with that letter, and the handler still sees
    // it: a, then m and x typed in the editor, give amx.
    QTest::keyClick(grid.get(), Qt::Key_A);  // opens the editor with the letter in it
    ASSERT_TRUE(grid->isEditing());
    QTest::keyClicks(grid->cellEditor(), QStringLiteral("mx"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(pressed, (QStringList{QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("x"),
                                    QStringLiteral("⏎")}));
    EXPECT_EQ(textAtEnter, QStringLiteral("amx"));
    QApplication::processEvents();
    EXPECT_TRUE(grid->isEditing());  // Enter was swallowed: the editor stays open
    EXPECT_EQ(currentText(QStringLiteral("YPMC")), QStringLiteral("头孢克肟片"));

    grid->commitEditor();
    QApplication::processEvents();
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(currentText(QStringLiteral("YPMC")), QStringLiteral("amx"));
}

// The key-down handler sees Up and Down inside the editor. Returning true keeps the cursor where
// it is; false lets the grid move and commit the editor. keyUp is a signal, so key releases are
// reported either way.
TEST_F(GridFixture, KeyDownHandlerTakesUpAndDownWhileEditing) {
    clickCell(1, QStringLiteral("YPMC"));
    int ups = 0;
    QStringList downs;
    QStringList releases;
    grid->setKeyDownHandler([&](QKeyEvent* event) {
        downs << QKeySequence(event->key()).toString();
        if (event->key() != Qt::Key_Up) return false;
        ++ups;
        return true;
    });
    QObject::connect(grid.get(), &ui::DataGrid::keyUp, grid.get(),
                     [&](QKeyEvent* event) { releases << QKeySequence(event->key()).toString(); });
    grid->startEditing();
    ASSERT_TRUE(grid->isEditing());
    // From view row 1 (recNo 2), Up would move to recNo 1; because it is swallowed, the cursor
    // stays.
    QTest::keyClick(grid->cellEditor(), Qt::Key_Up);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(set->recNo(), 2);  // swallowed: the cursor did not move
    EXPECT_TRUE(grid->isEditing());

    // Not swallowed: the grid moves down, posting the editor's text on the way.
    grid->setEditorText(QStringLiteral("阿莫西林片"));
    // Down moves to recNo 3, and the edited text is stored into the row it leaves, which is read
    // back after prior().
    QTest::keyClick(grid->cellEditor(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(set->recNo(), 3);
    EXPECT_FALSE(grid->isEditing());
    set->prior();
    EXPECT_EQ(currentText(QStringLiteral("YPMC")), QStringLiteral("阿莫西林片"));
    EXPECT_EQ(downs, (QStringList{QStringLiteral("Up"), QStringLiteral("Down")}));
    EXPECT_EQ(releases.value(0), QStringLiteral("Up"));
}

// keyDown fires for every key, keyPressed only for keys that carry text: Down has none, while B
// and Return do, hence 3 and 2.
TEST_F(GridFixture, KeyPressSignalReportsCharactersOnly) {
    int characters = 0;
    int keys = 0;
    QObject::connect(grid.get(), &ui::DataGrid::keyPressed, grid.get(), [&] { ++characters; });
    QObject::connect(grid.get(), &ui::DataGrid::keyDown, grid.get(), [&] { ++keys; });
    grid->setReadOnly(true);  // letters open no editor
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_B);
    QTest::keyClick(grid.get(), Qt::Key_Return);
    EXPECT_EQ(keys, 3);
    EXPECT_EQ(characters, 2);
}

// The grid catches an exception thrown by the handler and shows it as a message. The key counts as
// handled, so Q opens no editor.
TEST_F(GridFixture, HandlerThatThrowsShowsTheErrorAndConsumesTheKey) {
    ui::MessageLog log;
    grid->setKeyPressHandler([](QKeyEvent*) -> bool { throw db::Error(QStringLiteral("字段 XX 不存在")); });
    QTest::keyClick(grid.get(), Qt::Key_Q);
    EXPECT_FALSE(grid->isEditing());
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().text, QStringLiteral("字段 XX 不存在"));
}

// JE takes numbers only. Committing 十二 is refused, an error naming the text is shown, and row 0
// keeps 12.5.
TEST_F(GridFixture, RefusedValueIsShownAsAnErrorAndNotStored) {
    ui::MessageLog log;
    clickCell(0, QStringLiteral("JE"));
    grid->startEditing();
    grid->setEditorText(QStringLiteral("十二"));
    grid->commitEditor();
    QApplication::processEvents();
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().kind, ui::Message::Kind::Error);
    EXPECT_TRUE(log.last().text.contains(QStringLiteral("十二")));
    EXPECT_EQ(currentText(QStringLiteral("JE")), QStringLiteral("12.5"));
}

// A pick list on the YPMC definition turns its editor into an editable combo box holding the three
// words. The editor starts with the cell's current text even though that text is not among them.
TEST_F(GridFixture, PickListColumnsEditWithADropDownOfTheirWords) {
    QList<ui::GridColumn> columns = drugColumns();
    columns[0].pickList = QStringList{QStringLiteral("口服"), QStringLiteral("静滴"), QStringLiteral("肌注")};
    grid->setColumns(columns);
    clickCell(1, QStringLiteral("YPMC"));
    grid->startEditing();
    auto* combo = qobject_cast<QComboBox*>(grid->cellEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(grid->editorText(), QStringLiteral("阿莫西林胶囊"));
    // Choosing index 1 (静滴) and committing stores the chosen word, not the text the editor first
    // held.
    combo->setCurrentIndex(1);
    grid->commitEditor();
    QApplication::processEvents();
    EXPECT_EQ(currentText(QStringLiteral("YPMC")), QStringLiteral("静滴"));
}

// Ctrl+F opens the grid's find dialog. Find next walks forward from the current row and makes the
// matching column current: 胶囊 matches A01, then B01. A third press finds nothing after B01, so the
// cursor stays and a message reports it; Find previous goes back to A01.
TEST_F(GridFixture, FindDialogMovesToTheNextMatch) {
    ui::MessageLog log;
    grid->setColumns(drugColumns());
    QTest::keyClick(grid.get(), Qt::Key_F, Qt::ControlModifier);
    ui::FindDialog* dialog = grid->findDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // Chinese comes through an input method, which key clicks cannot drive: set the text.
    dialog->findChild<QLineEdit*>(QStringLiteral("findText"))->setText(QStringLiteral("胶囊"));
    auto* next = dialog->findChild<QPushButton*>(QStringLiteral("findNext"));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(currentText(QStringLiteral("DM")), QStringLiteral("A01"));
    EXPECT_EQ(grid->currentField(), QStringLiteral("YPMC"));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(currentText(QStringLiteral("DM")), QStringLiteral("B01"));
    EXPECT_TRUE(log.isEmpty());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(currentText(QStringLiteral("DM")), QStringLiteral("B01"));  // none after: stays
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().text, QStringLiteral("找不到“胶囊”。"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("findPrevious")), Qt::LeftButton);
    EXPECT_EQ(currentText(QStringLiteral("DM")), QStringLiteral("A01"));
}

// find takes the text, the field and two flags. With both flags true, v01 matches V01 regardless
// of case, moving to recNo 4 and making DM current. 片 is not found in DM because it appears only
// in YPMC. With the last flag true, 12 does not match 12.5 but 12.5 does, found at recNo 1
// although the cursor was on recNo 4.
TEST_F(GridFixture, FindInOneColumnWholeCellAndWithoutRegardToCase) {
    grid->setColumns(drugColumns());
    EXPECT_TRUE(grid->find(QStringLiteral("v01"), QStringLiteral("DM"), true, true));
    EXPECT_EQ(set->recNo(), 4);
    EXPECT_EQ(grid->currentField(), QStringLiteral("DM"));
    EXPECT_FALSE(grid->find(QStringLiteral("片"), QStringLiteral("DM")));
    EXPECT_FALSE(grid->find(QStringLiteral("12"), QStringLiteral("je"), false, true));
    EXPECT_TRUE(grid->find(QStringLiteral("12.5"), QStringLiteral("je"), false, true));
    EXPECT_EQ(set->recNo(), 1);
}

// Ctrl+Delete asks a question first. A No answer keeps all four rows; Yes deletes the current row
// (A01), and the model drops to three rows.
TEST_F(GridFixture, CtrlDeleteAsksBeforeDeletingAndEscapeDropsANewRow) {
    ui::MessageLog log;
    clickCell(1, QStringLiteral("YPMC"));
    log.answerWith(QMessageBox::No);
    QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(set->recordCount(), 4);
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().kind, ui::Message::Kind::Question);
    log.answerWith(QMessageBox::Yes);
    QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(set->recordCount(), 3);
    EXPECT_EQ(grid->model()->rowCount(), 3);

    // Escape on an appended, unposted row cancels it, so both the state and the row count return
    // to what they were.
    set->append();
    EXPECT_EQ(grid->model()->rowCount(), 4);
    QTest::keyClick(grid.get(), Qt::Key_Escape);
    EXPECT_EQ(set->state(), db::DataSet::State::Browse);
    EXPECT_EQ(grid->model()->rowCount(), 3);
}

// The grid reads its set through the data source. With no set it shows no rows, and it follows the
// source's switch to a set, the set's close and open (which puts the cursor back on row 0) and a
// switch to none.
TEST_F(GridFixture, FollowsTheDataSourcesDataSet) {
    db::DataSource source;
    grid->setDataSource(&source);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    source.setDataSet(set.get());
    EXPECT_EQ(grid->dataSet(), set.get());
    EXPECT_EQ(grid->model()->rowCount(), 4);
    set->close();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    set->open();
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    source.setDataSet(nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

// What is typed into an open cell editor reaches the row before the rows are sorted,
// filtered or their order is stepped by a title click, instead of going with the editor.
TEST_F(GridFixture, OpenEditorIsCommittedBeforeTheRowsAreRearranged) {
    // Each case holds a name for SCOPED_TRACE and the action that rearranges the rows.
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const QList<Case> cases = {
        {"sort", [this] { set->setSort(QStringLiteral("DM")); }},
        {"filter",
         [this] {
             set->setFilter(QStringLiteral("DM LIKE 'A%'"));
             set->setFiltered(true);
         }},
        {"title click",
         [this] {
             grid->setTitleSort(true);
             clickTitle(QStringLiteral("YPMC"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening starts each case from a freshly opened set with the cursor on the first row.
        set->open();
        QApplication::processEvents();
        // Row 1 is A01 in the set's own order. The action may move it or filter the rows around
        // it, so it is found again by locate afterwards.
        clickCell(1, QStringLiteral("YPMC"));
        grid->startEditing();
        ASSERT_TRUE(grid->isEditing());
        grid->setEditorText(QStringLiteral("阿莫西林分散片"));
        // The action must commit the editor's text into A01 before the rows move; otherwise the
        // text could land on whichever row takes row 1's place, or be lost.
        c.act();
        EXPECT_FALSE(grid->isEditing());
        ASSERT_TRUE(set->locate(QStringLiteral("DM"), QStringLiteral("A01")));
        EXPECT_EQ(currentText(QStringLiteral("YPMC")), QStringLiteral("阿莫西林分散片"));
        // Clearing the filter and the sort lets the next case start from the set's own order.
        set->setFiltered(false);
        set->setSort(QString());
    }
}

// Where Enter acts is seen: every cell of the current row stands on a ground of its own,
// and the current cell's edge differs from its neighbours' edges.
TEST_F(GridFixture, CurrentRowAndCellStandOut) {
    grid->setColumns(drugColumns());
    clickCell(1, QStringLiteral("YPMC"));
    QApplication::processEvents();
    // Point (3,3) samples inside a cell's ground and (1,1) its edge; each is compared with the
    // same spot in the row below, which is not current.
    const QImage image = grid->viewport()->grab().toImage();
    auto pixel = [&](int row, const QString& field, int dx, int dy) {
        const QRect rect = grid->visualRect(grid->model()->index(row, grid->columnOf(field)));
        return image.pixelColor(rect.topLeft() + QPoint(dx, dy));
    };
    // A cell of the current row away from the current cell, against the same cell a row down.
    EXPECT_NE(pixel(1, QStringLiteral("je"), 3, 3), pixel(2, QStringLiteral("je"), 3, 3));
    // The current cell's edge against the edge of the cell under it.
    EXPECT_NE(pixel(1, QStringLiteral("YPMC"), 1, 1), pixel(2, QStringLiteral("YPMC"), 1, 1));
}
