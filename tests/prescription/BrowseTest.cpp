// The pages "浏览处方" and "历史处方" and "复制" from their lists, on SQLite and on the
// PostgreSQL server.
#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "StoreFixture.h"
#include "ui/DataGrid.h"
#include "ui/MaskEdit.h"

using rx_test::StoreFixture;

namespace {

// Formats a time as the CreateDate text that store() inserts, so rows placed relative to the
// current moment can be compared with the browse range.
QString at(const QDateTime& time) {
    return time.toString(u"yyyy-MM-dd hh:mm:ss"_qs);
}

}  // namespace

// Each test runs once per backend listed in INSTANTIATE_TEST_SUITE_P, against the window and
// database that StoreFixture provides.
class BrowseTest : public StoreFixture {
protected:
    // Writes one prescription line straight into MZ_CFXX without going through the window. The
    // name has its apostrophes doubled to fit inside the SQL quotes, which is what lets the
    // O'Brien case store its row. GG is stored with surrounding spaces, and the copy test expects
    // those spaces to be trimmed away.
    void store(const QString& number, const QString& name, int group, int line, const QString& drug,
               const QString& createDate) {
        database().exec(
            u"INSERT INTO MZ_CFXX (MZCFH, MZNAME, MAINFZH, SUBFZH, CFLR, GG, SL, SLDW, LSDJ, JE, YPFL, "
            u"CreateDate) "
            "VALUES ('%1', '%2', %3, %4, '%5', ' 饮片 ', 10, '克', 0.5, 5, '中草药', '%6')"_qs.arg(
                number, QString(name).replace(u"'"_qs, u"''"_qs), QString::number(group),
                QString::number(line), drug, createDate));
    }

    // Each listed row as "number|group|line|drug".
    QStringList listed() const {
        // A dataset that was never opened, such as the list of a page that was never searched,
        // gives an empty list rather than an error.
        QStringList rows;
        const db::DataSet* list = window->ADO_CX;
        if (!list->isActive()) return rows;
        for (int row = 0; row < list->recordCount(); ++row) {
            QStringList cells;
            // Each row is the same four columns joined with '|', for example "240305140000|1|2|B".
            for (const char* field : {"MZCFH", "MAINFZH", "SUBFZH", "CFLR"})
                cells << list->textAt(row, list->fieldIndex(QString::fromLatin1(field)));
            rows << cells.join(u'|');
        }
        return rows;
    }

    // The browse search reads both ends of the range from the two mask editors when BitBtn1 is
    // clicked, and its result lands in ADO_CX.
    void browse(const QString& from, const QString& to) {
        window->MaskEdit1->setText(from);
        window->MaskEdit2->setText(to);
        window->BitBtn1->click();
    }

    // RadBut1 searches by name and RadBut2 by prescription number, as the cases below use them.
    // The text is read from Edit15 when BitBtn2 is clicked.
    void history(bool byName, const QString& text) {
        (byName ? window->RadBut1 : window->RadBut2)->setChecked(true);
        window->Edit15->setText(text);
        window->BitBtn2->click();
    }

    // Pending events are processed first so that the grid has laid out its cells and visualRect
    // returns real geometry. The Ctrl modifier adds the row to the selection instead of replacing
    // it.
    static void ctrlClick(ui::DataGrid* grid, int row) {
        QApplication::processEvents();
        const QRect cell = grid->visualRect(grid->model()->index(row, grid->columnOf(u"CFLR"_qs)));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    }

    // Only messages of kind Error are kept, so information messages such as a save notice do not
    // fail the checks.
    QStringList errors() const {
        QStringList result;
        for (const ui::Message& message : log.messages())
            if (message.kind == ui::Message::Kind::Error) result << message.text;
        return result;
    }
};

// Rows at 12:59:59 and 14:07:10 fall outside the range 13:00:00–14:07:09, while rows at exactly
// 13:00:00 and 14:07:09 are listed. The rows come back sorted by number, then group, then line,
// whatever order they were inserted in.
TEST_P(BrowseTest, TheRangeIncludesBothEndsAndListsByNumberGroupAndLine) {
    store(u"240305140000"_qs, u"甲"_qs, 2, 3, u"C"_qs, u"2024-03-05 14:00:00"_qs);
    store(u"240305140000"_qs, u"甲"_qs, 1, 2, u"B"_qs, u"2024-03-05 14:00:00"_qs);
    store(u"240305150000"_qs, u"丙"_qs, 1, 1, u"late"_qs, u"2024-03-05 14:07:10"_qs);
    store(u"240305130000"_qs, u"乙"_qs, 1, 1, u"A"_qs, u"2024-03-05 13:00:00"_qs);
    store(u"240305140000"_qs, u"甲"_qs, 1, 1, u"A2"_qs, u"2024-03-05 14:07:09"_qs);
    store(u"240305125959"_qs, u"丁"_qs, 1, 1, u"early"_qs, u"2024-03-05 12:59:59"_qs);

    browse(u"2024-03-05 13:00:00"_qs, u"2024-03-05 14:07:09"_qs);
    EXPECT_EQ(listed(), (QStringList{u"240305130000|1|1|A"_qs, u"240305140000|1|1|A2"_qs,
                                     u"240305140000|1|2|B"_qs, u"240305140000|2|3|C"_qs}));
    // The browse grid must be bound to the same dataset that listed() reads.
    EXPECT_EQ(window->DBGridEh2->dataSet(), window->ADO_CX);

    // A range whose start is after its end lists nothing and must raise no error message.
    browse(u"2024-03-05 14:07:10"_qs, u"2024-03-05 14:07:09"_qs);
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(errors(), QStringList());
}

// Only switching to the browse page runs the search, with no button pressed. The row from eight
// days ago falls outside the range and the row from six days ago falls inside it; the row from a
// minute ago shows that the range reaches the present.
TEST_P(BrowseTest, TheBrowsePageShownListsTheLastSevenDays) {
    const QDateTime now = QDateTime::currentDateTime();
    store(u"000000000001"_qs, u"甲"_qs, 1, 1, u"eight days ago"_qs, at(now.addDays(-8)));
    store(u"000000000002"_qs, u"乙"_qs, 1, 1, u"six days ago"_qs, at(now.addDays(-6)));
    store(u"000000000003"_qs, u"丙"_qs, 1, 1, u"a minute ago"_qs, at(now.addSecs(-60)));
    window->AdvOfficePager1->setCurrentWidget(window->AdvOfficePager12);
    EXPECT_EQ(listed(),
              (QStringList{u"000000000002|1|1|six days ago"_qs, u"000000000003|1|1|a minute ago"_qs}));
}

// Showing the history page copies the header name from Edit1 into Edit15 and searches with it.
// "张三丰" and "李四" are left out, so the match is on the whole name and not a prefix.
TEST_P(BrowseTest, TheHistoryPageShownListsThePatientOfTheHeader) {
    store(u"240305140000"_qs, u"张三"_qs, 1, 2, u"B"_qs, u"2024-03-05 14:00:00"_qs);
    store(u"240101090000"_qs, u"张三"_qs, 1, 1, u"A"_qs, u"2024-01-01 09:00:00"_qs);
    store(u"240305140000"_qs, u"张三"_qs, 1, 1, u"A2"_qs, u"2024-03-05 14:00:00"_qs);
    store(u"240202100000"_qs, u"张三丰"_qs, 1, 1, u"other"_qs, u"2024-02-02 10:00:00"_qs);
    store(u"240202110000"_qs, u"李四"_qs, 1, 1, u"other"_qs, u"2024-02-02 11:00:00"_qs);
    window->Edit1->setText(u"张三"_qs);
    window->AdvOfficePager1->setCurrentWidget(window->AdvOfficePager13);
    EXPECT_EQ(window->Edit15->text(), u"张三"_qs);
    EXPECT_EQ(listed(),
              (QStringList{u"240101090000|1|1|A"_qs, u"240305140000|1|1|A2"_qs, u"240305140000|1|2|B"_qs}));
    EXPECT_EQ(window->DBGridEh3->dataSet(), window->ADO_CX);
}

// Each case runs the history search and compares the listed rows. A lone apostrophe, the prefix
// "张", the number prefix "24030515" and a text with quotes and OR all list nothing and raise no
// error.
TEST_P(BrowseTest, HistoryMatchesTheWholeTextAndAnApostropheIsJustACharacter) {
    store(u"240305140000"_qs, u"O'Brien"_qs, 1, 1, u"A"_qs, u"2024-03-05 14:00:00"_qs);
    store(u"240305150000"_qs, u"张三"_qs, 1, 1, u"B"_qs, u"2024-03-05 15:00:00"_qs);
    const struct {
        bool byName;
        QString text;
        QStringList rows;
    } cases[] = {
        {true, u"O'Brien"_qs, {u"240305140000|1|1|A"_qs}},
        {true, u"'"_qs, {}},
        {true, u"张"_qs, {}},
        {false, u"240305150000"_qs, {u"240305150000|1|1|B"_qs}},
        {false, u"24030515"_qs, {}},
        {false, u"' OR '1'='1"_qs, {}},
    };
    for (const auto& c : cases) {
        // Names the failing case's search text in the gtest output.
        SCOPED_TRACE(c.text.toStdString());
        history(c.byName, c.text);
        EXPECT_EQ(listed(), c.rows);
    }
    EXPECT_EQ(errors(), QStringList());
}

// "复制" on either list holds the drug columns of the selected rows, trimmed; "粘贴" adds
// them to the prescription being written each time.
TEST_P(BrowseTest, CopyingTwoLinesAndPastingTwiceAddsFourLines) {
    // The leading and trailing spaces here are what the copied CFLR must lose.
    store(u"240305140000"_qs, u"张三"_qs, 1, 1, u"  当归 "_qs, u"2024-03-05 14:00:00"_qs);
    store(u"240305140000"_qs, u"张三"_qs, 1, 2, u"白术"_qs, u"2024-03-05 14:00:00"_qs);
    store(u"240305140000"_qs, u"张三"_qs, 1, 3, u"黄芪"_qs, u"2024-03-05 14:00:00"_qs);
    const struct {
        QWidget* page;
        ui::DataGrid* list;
        QAction* copy;
    } lists[] = {{window->AdvOfficePager12, window->DBGridEh2, window->N13},
                 {window->AdvOfficePager13, window->DBGridEh3, window->N7}};
    // The range is set before any page is shown, so the browse page's automatic search covers
    // 2024-03-05.
    window->MaskEdit1->setText(u"2024-03-05 00:00:00"_qs);
    window->MaskEdit2->setText(u"2024-03-05 23:59:59"_qs);
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list->objectName().toStdString());
        // 新建 starts each round from a fresh prescription, so every round can expect exactly four
        // pasted lines. Edit1 is then filled so that the history page finds 张三.
        window->ADVTB1->click();
        window->Edit1->setText(u"张三"_qs);
        window->AdvOfficePager1->setCurrentWidget(l.page);
        // All three stored lines must be listed before rows can be chosen.
        ASSERT_EQ(window->ADO_CX->recordCount(), 3);
        // Rows 0 and 2 are 当归 and 黄芪; the middle line 白术 is left out.
        ctrlClick(l.list, 0);
        ctrlClick(l.list, 2);
        ASSERT_EQ(l.list->selectedCount(), 2);
        l.copy->trigger();

        // ADO_COPY holds what was copied. Row 0 has CFLR and GG trimmed ("  当归 " becomes "当归", "
        // 饮片 " becomes "饮片"), and row 1 keeps SL 10 as stored.
        const db::DataSet* copied = window->ADO_COPY;
        ASSERT_EQ(copied->recordCount(), 2);
        EXPECT_EQ(copied->textAt(0, copied->fieldIndex(u"CFLR"_qs)), u"当归"_qs);
        EXPECT_EQ(copied->textAt(0, copied->fieldIndex(u"GG"_qs)), u"饮片"_qs);
        EXPECT_EQ(copied->textAt(1, copied->fieldIndex(u"SL"_qs)), u"10"_qs);
        // The number and group they came from go with them, to keep the group together.
        EXPECT_EQ(copied->textAt(1, copied->fieldIndex(u"MZCFH"_qs)), u"240305140000"_qs);
        // Both copied lines come from group 1.
        EXPECT_EQ(copied->textAt(1, copied->fieldIndex(u"MAINFZH"_qs)), u"1"_qs);

        // The first paste fills the empty line the prescription starts with.
        window->AdvOfficePager1->setCurrentWidget(window->AdvOfficePager11);
        // Two pastes of two lines each: the first fills the prescription's empty starting line and
        // adds one, the second adds two more, giving four lines.
        window->N2->trigger();
        window->N2->trigger();
        EXPECT_EQ(heldColumn(u"CFLR"_qs), (QStringList{u"当归"_qs, u"黄芪"_qs, u"当归"_qs, u"黄芪"_qs}));
        // Pasted lines take the current prescription's number(), not the 240305140000 they were
        // copied from.
        EXPECT_EQ(heldColumn(u"MZCFH"_qs), QStringList(4, number()));
        // There is only one copied group and the current group is 1, so every pasted line stays in
        // group 1.
        EXPECT_EQ(heldColumn(u"MAINFZH"_qs), QStringList(4, u"1"_qs));
        EXPECT_EQ(heldColumn(u"YPFL"_qs), QStringList(4, u"中草药"_qs));
    }
    EXPECT_EQ(errors(), QStringList());
}

// The copy hold is replaced on every 复制, not added to, even when nothing is selected.
TEST_P(BrowseTest, CopyingWithNoRowSelectedHoldsNothing) {
    store(u"240305140000"_qs, u"张三"_qs, 1, 1, u"当归"_qs, u"2024-03-05 14:00:00"_qs);
    window->MaskEdit1->setText(u"2024-03-05 00:00:00"_qs);
    window->MaskEdit2->setText(u"2024-03-05 23:59:59"_qs);
    window->AdvOfficePager1->setCurrentWidget(window->AdvOfficePager12);
    ctrlClick(window->DBGridEh2, 0);
    window->N13->trigger();
    // One selected row gives one held row; this is the baseline that the empty copies below must
    // clear.
    ASSERT_EQ(window->ADO_COPY->recordCount(), 1);

    window->DBGridEh2->clearSelection();
    window->N13->trigger();
    // Copying with the selection cleared empties the hold.
    EXPECT_EQ(window->ADO_COPY->recordCount(), 0);
    window->N7->trigger();  // a list never searched
    // Copying from the history list that was never searched also leaves the hold empty.
    EXPECT_EQ(window->ADO_COPY->recordCount(), 0);
    window->N2->trigger();
    // Pasting an empty hold leaves only the single empty line the prescription starts with.
    EXPECT_EQ(lines()->recordCount(), 1);
    EXPECT_EQ(errors(), QStringList());
}

// Every test above runs twice, once on SQLite and once on PostgreSQL, and each run is named by
// rx_test::backendName.
INSTANTIATE_TEST_SUITE_P(Backends, BrowseTest,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL),
                         rx_test::backendName);
