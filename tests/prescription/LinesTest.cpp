/*
 * Drives the prescription window through the fixture as a user would, with keys, cell clicks and
 * toolbar buttons, and then reads the lines data set, the grid, the lookup pages and the message
 * log. One test walks the header and a whole line by keyboard alone. Another runs a table of cases
 * on how lines get their group and number, each starting from a new prescription. The last two
 * check that quantities and amounts are recomputed in the window before any save, and that a
 * non-numeric dose is refused while the old values are kept.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

#include "WindowFixture.h"

using rx_test::WindowFixture;

namespace {

using Numbers = QList<QPair<QString, QString>>;

// Returns only the texts of the log's messages of kind Error, in log order; an empty list means no
// error was logged, even if other kinds of message were.
QStringList errorsIn(const ui::MessageLog& log) {
    QStringList errors;
    for (const ui::Message& message : log.messages())
        if (message.kind == ui::Message::Kind::Error) errors << message.text;
    return errors;
}

}  // namespace

TEST_F(WindowFixture, KeyboardRoadOfOneLine) {
    // The header, walked with Enter.
    const QList<QPair<QWidget*, QString>> header = {
        {window->Edit1, u"zhang"_qs}, {window->ComboBox1, QString()}, {window->Edit2, u"35"_qs},
        {window->Edit13, u"4"_qs},    {window->Edit10, u"60"_qs},     {window->Edit11, u"dizhi"_qs},
        {window->Edit12, u"123"_qs},  {window->Edit7, u"uri"_qs}};
    // Each control must hold the focus before its input, so an Enter that skips or repeats a
    // control fails with that control's object name; the combo takes Key_Up instead of typed text.
    for (const auto& [control, text] : header) {
        ASSERT_EQ(focus(), control) << control->objectName().toStdString();
        if (control == window->ComboBox1)
            press(Qt::Key_Up);  // 男
        else
            type(text);
        press(Qt::Key_Return);
    }
    // After the last header edit, Enter moves the focus into the lines grid on the group column,
    // and one more Enter moves on to the drug column.
    ASSERT_EQ(focus(), grid());
    EXPECT_EQ(grid()->currentField(), u"MAINFZH"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(grid()->currentField(), u"CFLR"_qs);

    // The drug: letters narrow the list, Down moves in it, Enter picks.
    type(u"am"_qs);
    // "am" narrows the drug catalogue to 5 of its 9 records; the count of 9 after the pick shows
    // the filter is gone.
    EXPECT_EQ(window->ADO_MZYF->recordCount(), 5);
    press(Qt::Key_Down);
    // Down moves the catalogue cursor to the next match while the line cursor stays on the first
    // line.
    EXPECT_EQ(window->ADO_MZYF->fieldByName(u"YPMC"_qs).asString(), u"布洛芬缓释胶囊"_qs);
    EXPECT_EQ(lines()->recNo(), 1);
    press(Qt::Key_Return);
    // The pick copies the drug's columns into the line, sets SL and ZYFS to 1, clears Edit3 and so
    // the filter, switches to the route page and moves past GG to YYFS.
    EXPECT_EQ(current(u"CFLR"_qs), u"布洛芬缓释胶囊"_qs);
    EXPECT_EQ(current(u"GG"_qs), u"0.3g*20粒"_qs);
    EXPECT_EQ(current(u"JLDW"_qs), u"g"_qs);
    EXPECT_EQ(current(u"SLDW"_qs), u"盒"_qs);
    EXPECT_EQ(current(u"LSDJ"_qs), u"7.5"_qs);
    EXPECT_EQ(current(u"SL"_qs), u"1"_qs);
    EXPECT_EQ(current(u"ZYFS"_qs), u"1"_qs);
    EXPECT_EQ(current(u"YPFL"_qs), u"西药"_qs);
    EXPECT_EQ(window->Edit3->text(), QString());
    EXPECT_EQ(window->ADO_MZYF->recordCount(), 9);
    EXPECT_EQ(window->PageControl1->currentWidget(), window->TabSheet2);
    EXPECT_EQ(grid()->currentField(), u"YYFS"_qs);  // over the read-only "规格"

    // The route, then the frequency.
    type(u"k"_qs);
    press(Qt::Key_Down);
    EXPECT_EQ(lines()->recNo(), 1);
    press(Qt::Key_Return);
    EXPECT_EQ(current(u"YYFS"_qs), u"外用"_qs);
    EXPECT_EQ(window->PageControl1->currentWidget(), window->TabSheet3);
    EXPECT_EQ(grid()->currentField(), u"ZXPL"_qs);
    type(u"b"_qs);
    // "b" leaves exactly one frequency, so Enter picks it with no Down.
    EXPECT_EQ(window->ADO_ZXPL->recordCount(), 1);
    press(Qt::Key_Return);
    EXPECT_EQ(current(u"ZXPL"_qs), u"bid"_qs);
    EXPECT_EQ(window->PageControl1->currentWidget(), window->TabSheet1);
    EXPECT_EQ(grid()->currentField(), u"YCJL"_qs);

    // Dose and quantity: typed into the open editor, Enter puts them in and walks on.
    type(u"2"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(current(u"YCJL"_qs), u"2"_qs);
    EXPECT_EQ(grid()->currentField(), u"JLDW"_qs);
    // JLDW and SLDW are passed with Enter alone; nothing is typed there.
    press(Qt::Key_Return);
    EXPECT_EQ(grid()->currentField(), u"ZYFS"_qs);
    press(Qt::Key_Return);
    type(u"3"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(grid()->currentField(), u"SLDW"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(grid()->currentField(), u"JE"_qs);
    // JE is SL × LSDJ = 3 × 7.5 = 22.5, and with a single line the footer total equals it.
    EXPECT_EQ(current(u"JE"_qs), u"22.5"_qs);
    EXPECT_EQ(grid()->footerText(u"JE"_qs), u"22.5"_qs);

    // Enter in "金额": the next line, same group, next number, cursor in its "处方内容".
    press(Qt::Key_Return);
    // Enter in JE appends a line: the pairs go from (1,1) to (1,2), the group kept and the number
    // stepped by one.
    ASSERT_EQ(lines()->recordCount(), 2);
    EXPECT_EQ(numbers(), (Numbers{{u"1"_qs, u"1"_qs}, {u"1"_qs, u"2"_qs}}));
    EXPECT_EQ(lines()->recNo(), 2);
    EXPECT_EQ(grid()->currentField(), u"CFLR"_qs);
    EXPECT_EQ(focus(), grid());
    EXPECT_EQ(line(0, u"SL"_qs), u"3"_qs);
    EXPECT_EQ(line(0, u"JE"_qs), u"22.5"_qs);
    // The new line carries the header as it stands.
    const QStringList headerColumns = {u"MZCFH"_qs,     u"MZNAME"_qs,   u"MZSEX"_qs,
                                       u"MZAGEONE"_qs,  u"MZAGETWO"_qs, u"MZWEIGHT"_qs,
                                       u"MZADDRESS"_qs, u"MZTEL"_qs,    u"MZDIAGNOSIS"_qs};
    QStringList copied;
    for (const QString& field : headerColumns) copied << line(1, field);
    // MZCFH must match Edit14 as it stands, and MZSEX holds the combo's text after the Up key.
    EXPECT_EQ(copied, (QStringList{window->Edit14->text(), u"zhang"_qs, u"男"_qs, u"35"_qs, u"4"_qs, u"60"_qs,
                                   u"dizhi"_qs, u"123"_qs, u"uri"_qs}));
    // log.isEmpty demands no message of any kind, stricter than errorsIn.
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'\n').toStdString();
}

TEST_F(WindowFixture, LinesAreNumberedIntoGroups) {
    // ADVTB6 adds a line; setGroup types a group into a row's MAINFZH and commits it with Enter.
    auto add = [this] { window->ADVTB6->click(); };
    auto setGroup = [this](int row, const QString& group) {
        clickCell(grid(), row, u"MAINFZH"_qs);
        type(group);
        press(Qt::Key_Return);
    };
    auto deleteLine = [this](int row) {
        clickCell(grid(), row, u"CFLR"_qs);
        // Yes is queued before Ctrl+Delete so the delete confirmation is accepted.
        log.answerWith(QMessageBox::Yes);
        press(Qt::Key_Delete, Qt::ControlModifier);
    };
    auto paste = [this] { window->N2->trigger(); };
    // Two lines held for pasting, as a copy from the stored lists leaves them.
    window->ADO_COPY->setSql(u"select * from  MZ_CFXX  where 1=2 "_qs);
    window->ADO_COPY->open();
    for (const auto& [drug, ypfl, dose, doses, quantity, price] :
         {std::tuple{u"头孢克肟片"_qs, u"西药"_qs, u""_qs, u"1"_qs, u"2"_qs, u"12.5"_qs},
          std::tuple{u"当归"_qs, u"中草药"_qs, u"10"_qs, u"7"_qs, u"1"_qs, u"0.05"_qs}}) {
        window->ADO_COPY->append();
        // The two leading spaces let the final checks show that a paste trims the drug name.
        window->ADO_COPY->fieldByName(u"CFLR"_qs).setAsString(u"  "_qs + drug);
        window->ADO_COPY->fieldByName(u"YPFL"_qs).setAsString(ypfl);
        window->ADO_COPY->fieldByName(u"YCJL"_qs).setAsString(dose);
        window->ADO_COPY->fieldByName(u"ZYFS"_qs).setAsString(doses);
        window->ADO_COPY->fieldByName(u"SL"_qs).setAsString(quantity);
        window->ADO_COPY->fieldByName(u"LSDJ"_qs).setAsString(price);
        window->ADO_COPY->post();
    }

    // Every case runs from ADVTB1's new prescription, which holds one line numbered (1,1), as
    // every expected list that keeps it starts with that pair.
    struct Case {
        const char* name;
        std::function<void()> steps;
        Numbers expected;
    };
    const QList<Case> cases = {
        {"增加 keeps the group; a group typed into 组号 goes to the lines added after it",
         [&] {
             add();
             setGroup(1, u"2"_qs);
             add();
         },
         {{u"1"_qs, u"1"_qs}, {u"2"_qs, u"2"_qs}, {u"2"_qs, u"3"_qs}}},
        {"a deleted line leaves a gap; numbers are never reused",
         [&] {
             add();
             add();
             // Deleting the second of three lines leaves numbers 1 and 3, and the next add gets 4,
             // not 2.
             deleteLine(1);
             add();
         },
         {{u"1"_qs, u"1"_qs}, {u"1"_qs, u"3"_qs}, {u"1"_qs, u"4"_qs}}},
        {"an earlier line current gives its group to a line added at the end",
         [&] {
             add();
             setGroup(1, u"2"_qs);
             add();
             clickCell(grid(), 0, u"CFLR"_qs);
             // With row 0 current, the line is added at the end but in row 0's group 1, its number
             // continuing at 4.
             add();
         },
         {{u"1"_qs, u"1"_qs}, {u"2"_qs, u"2"_qs}, {u"2"_qs, u"3"_qs}, {u"1"_qs, u"4"_qs}}},
        {"Enter in 金额 adds to the group of its line",
         [&] {
             add();
             setGroup(1, u"3"_qs);
             clickCell(grid(), 1, u"JE"_qs);
             press(Qt::Key_Return);
         },
         {{u"1"_qs, u"1"_qs}, {u"3"_qs, u"2"_qs}, {u"3"_qs, u"3"_qs}}},
        {"pasted lines take the group of the line current before the paste and fill an empty last line; "
         "held lines stay held",
         [&] {
             add();
             setGroup(1, u"2"_qs);
             // The added line (2,2) has no drug, so the first held line fills it and the second
             // becomes (2,3); the second paste, from row 0, gives (1,4) and (1,5).
             paste();
             clickCell(grid(), 0, u"CFLR"_qs);
             paste();
         },
         {{u"1"_qs, u"1"_qs}, {u"2"_qs, u"2"_qs}, {u"2"_qs, u"3"_qs}, {u"1"_qs, u"4"_qs}, {u"1"_qs, u"5"_qs}}},
        {"after every line is deleted a click begins an unnumbered line, and 增加 gives group 0",
         [&] {
             deleteLine(0);
             ASSERT_EQ(lines()->recordCount(), 0);
             // With no lines left, a click in the grid's viewport creates one line with neither
             // group nor number; 增加 then gives group 0 and number 2, since 1 was used by the
             // deleted line.
             QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
             ASSERT_EQ(lines()->recordCount(), 1);
             add();
         },
         {{QString(), QString()}, {u"0"_qs, u"2"_qs}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->ADVTB1->click();  // 新建
        c.steps();
        EXPECT_EQ(numbers(), c.expected);
        // CurSUBFZH must equal the last line's number, the highest given out so far (4 in the gap
        // case).
        EXPECT_EQ(CurSUBFZH, c.expected.last().second.toInt());
        EXPECT_TRUE(errorsIn(log).isEmpty()) << errorsIn(log).join(u'\n').toStdString();
    }
    // The last pasted lines: drug columns trimmed, amounts computed, header and number given.
    window->ADVTB1->click();
    window->Edit1->setText(u"李四"_qs);
    paste();
    // The new prescription's single empty line is filled by the first held line and the second is
    // appended, so there are 2 lines.
    ASSERT_EQ(lines()->recordCount(), 2);
    EXPECT_EQ(line(0, u"CFLR"_qs), u"头孢克肟片"_qs);
    // Computed on paste: 2 × 12.5 = 25; for the herb, SL = 10 × 7 = 70 and JE = 70 × 0.05 = 3.5.
    EXPECT_EQ(line(0, u"JE"_qs), u"25"_qs);
    EXPECT_EQ(line(1, u"SL"_qs), u"70"_qs);
    EXPECT_EQ(line(1, u"JE"_qs), u"3.5"_qs);
    EXPECT_EQ(line(1, u"MZNAME"_qs), u"李四"_qs);
    EXPECT_EQ(line(1, u"MZCFH"_qs), window->Edit14->text());
    // The held records are still there after the paste.
    EXPECT_EQ(window->ADO_COPY->recordCount(), 2);
}

TEST_F(WindowFixture, AmountsFollowTheQuantityAndPriceAndHerbsTheirDosesBeforeAnythingIsSaved) {
    struct Case {
        const char* name;
        QString drug;
        QList<QPair<QString, QString>> typed;
        QString quantity;
        QString amount;
    };
    // Worked numbers: herb SL = YCJL × ZYFS = 10 × 7 = 70, JE = 70 × 0.05 = 3.5; 黄芪 gives 12 × 2 =
    // 24; a typed price gives 10 × 2.5 = 25; one 付 gives 12 × 1 = 12 and 12 × 0.05 = 0.6.
    const QList<Case> cases = {
        {"herb: 领用总量 is 一次剂量 x 中药副数",
         u"当归"_qs,
         {{u"YCJL"_qs, u"10"_qs}, {u"ZYFS"_qs, u"7"_qs}},
         u"70"_qs,
         u"3.5"_qs},
        {"western: 领用总量 x 单价", u"头孢克肟片"_qs, {{u"SL"_qs, u"2"_qs}}, u"2"_qs, u"25"_qs},
        {"patent drug", u"板蓝根颗粒"_qs, {{u"SL"_qs, u"3"_qs}}, u"3"_qs, u"12.6"_qs},
        {"herb: a typed quantity gives way to doses",
         u"黄芪"_qs,
         {{u"SL"_qs, u"5"_qs}, {u"YCJL"_qs, u"12"_qs}, {u"ZYFS"_qs, u"2"_qs}},
         u"24"_qs,
         u"1.92"_qs},
        {"western: a typed price",
         u"头孢克肟片"_qs,
         {{u"LSDJ"_qs, u"10"_qs}, {u"SL"_qs, u"2.5"_qs}},
         u"2.5"_qs,
         u"25"_qs},
        {"herb: one 付 until more are typed", u"当归"_qs, {{u"YCJL"_qs, u"12"_qs}}, u"12"_qs, u"0.6"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->ADVTB1->click();
        pickDrug(c.drug);
        // enterCell commits each field in list order, so in the 黄芪 case the typed 5 is replaced
        // once the doses come in.
        for (const auto& [field, text] : c.typed) enterCell(field, text);
        EXPECT_EQ(current(u"SL"_qs), c.quantity);
        EXPECT_EQ(current(u"JE"_qs), c.amount);
        EXPECT_EQ(grid()->footerText(u"JE"_qs), c.amount);
    }

    // Two lines: the footer sums them; nothing has gone to the database.
    window->ADVTB1->click();
    pickDrug(u"当归"_qs);
    enterCell(u"YCJL"_qs, u"10"_qs);
    enterCell(u"ZYFS"_qs, u"7"_qs);
    window->ADVTB6->click();
    pickDrug(u"头孢克肟片"_qs);
    enterCell(u"SL"_qs, u"2"_qs);
    // The footer sums both lines: 3.5 + 25 = 28.5.
    EXPECT_EQ(grid()->footerText(u"JE"_qs), u"28.5"_qs);
    // MZ_CFXX is still empty: every amount above was computed in the window's data set alone.
    EXPECT_EQ(database().scalar(u"SELECT COUNT(*) FROM MZ_CFXX"_qs).toInt(), 0);
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'\n').toStdString();
}

TEST_F(WindowFixture, NonNumericDoseIsRefusedClearlyAndTheAmountStays) {
    pickDrug(u"当归"_qs);
    enterCell(u"YCJL"_qs, u"10"_qs);
    enterCell(u"ZYFS"_qs, u"7"_qs);
    ASSERT_EQ(current(u"JE"_qs), u"3.5"_qs);

    // The field is made current and the grid focused before typing, so the "x" goes into that
    // cell's editor.
    grid()->setCurrentField(u"YCJL"_qs);
    grid()->setFocus();
    type(u"x"_qs);
    press(Qt::Key_Return);
    // Exactly one error is logged, quoting the typed text and naming the field YCJL.
    ASSERT_EQ(errorsIn(log).size(), 1);
    EXPECT_TRUE(errorsIn(log).first().contains(u"“x”"_qs)) << errorsIn(log).first().toStdString();
    EXPECT_TRUE(errorsIn(log).first().contains(u"YCJL"_qs));
    EXPECT_EQ(current(u"YCJL"_qs), u"10"_qs);
    EXPECT_EQ(current(u"JE"_qs), u"3.5"_qs);
    // The editor stays open on the dose for the doctor to correct it.
    EXPECT_TRUE(grid()->isEditing());
    EXPECT_EQ(grid()->currentField(), u"YCJL"_qs);
    grid()->setEditorText(u"20"_qs);
    press(Qt::Key_Return);
    // After the correction, SL = 20 × 7 = 140 and JE = 140 × 0.05 = 7; the error count stays at 1,
    // so the valid entry logs nothing.
    EXPECT_EQ(current(u"SL"_qs), u"140"_qs);
    EXPECT_EQ(current(u"JE"_qs), u"7"_qs);
    EXPECT_EQ(errorsIn(log).size(), 1);
}
