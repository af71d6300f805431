// The patient lookup, opened from the "..." button beside 姓名 of the prescription window,
// on each backend.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QTest>

#include "db/DataSet.h"
#include "refdata/HeaderPickerFixture.h"
#include "refdata/TForm_HZXXCX.h"
#include "ui/MaskEdit.h"

namespace picker_test {
namespace {

using test::Backend;

// Second-precision text form used both to write CreateDate and to read the range boxes back, so a
// saved time and a listed time compare as equal strings, e.g. 2024-03-05 14:07:09.
const QString kFormat = u"yyyy-MM-dd hh:mm:ss"_qs;

// Header values of one saved prescription, all as text in the table's column order; texts()
// reorders them into the order the window's boxes are filled.
struct Patient {
    QString name;
    QString sex;
    QString years;
    QString months;
    QString weight;
    QString address;
    QString telephone;
    QString diagnosis;
};

// Builds a patient with only a name; every other field stays an empty string, which is enough for
// tests that look only at names and dates.
Patient named(const QString& name) {
    Patient patient;
    patient.name = name;
    return patient;
}

// Full patient whose months value is 3 and whose telephone holds 0755012 with no dash, which the
// search test relies on.
const Patient kWang{u"王建国"_qs,           u"男"_qs,          u"45"_qs,          u"3"_qs, u"68"_qs,
                    u"城关镇解放路12号"_qs, u"13807550123"_qs, u"急性支气管炎"_qs};
// Empty months, sex 女 and a dashed telephone; the address contains 人民路, which the apostrophe
// patient of the search test shares.
const Patient kLi{u"李秀英"_qs,          u"女"_qs,           u"32"_qs,          u""_qs, u"55"_qs,
                  u"东城区人民路8号"_qs, u"0755-6612345"_qs, u"上呼吸道感染"_qs};

// Each test runs once per backend of the instantiation; HeaderPickerFixture supplies the
// prescription window, the database, the message log and the open and click helpers.
class PatientLookup : public ::testing::TestWithParam<Backend>, public HeaderPickerFixture {
protected:
    void SetUp() override {
        setUpWorld(GetParam());
        // The fixture may skip the test when its backend is unavailable, and then no window may be
        // touched.
        if (IsSkipped()) return;
        // Boxes that hold something before a copy, so that each copy shows.
        for (QLineEdit* box : header()) box->setText(u"旧"_qs);
        // Index 1 is the sex a copy of 李秀英 (女) selects, so a copy of 王建国 must visibly move it and
        // a failed copy must leave it here.
        prescription->ComboBox1->setCurrentIndex(1);
    }
    void TearDown() override { tearDownWorld(); }

    // A saved prescription: each of its lines repeats the header and the save time.
    void save(const Patient& p, const QDateTime& at, int lines = 2) {
        // Shared by every call in the process, so each saved prescription gets a new MZCFH across
        // tests and backends, while all lines of one call share it.
        static int number = 0;
        ++number;
        for (int line = 1; line <= lines; ++line) {
            // MZCFH is 240000000000 plus the counter, e.g. the third call stores 240000000003;
            // only CFLR varies per line (药1, 药2, …).
            QStringList values = {QString::number(240000000000LL + number),
                                  p.name,
                                  p.sex,
                                  p.years,
                                  p.months,
                                  p.weight,
                                  p.address,
                                  p.telephone,
                                  p.diagnosis,
                                  u"药"_qs + QString::number(line),
                                  at.toString(kFormat)};
            // Each value becomes an SQL literal with inner apostrophes doubled, so O'Neil is
            // stored as written; an empty field becomes '' rather than NULL.
            for (QString& v : values) v = u'\'' + v.replace(u"'"_qs, u"''"_qs) + u'\'';
            // One INSERT per line, so a prescription with three lines is three rows sharing
            // number, header and time; the lookup must still list it once.
            database().exec(
                u"INSERT INTO MZ_CFXX (MZCFH, MZNAME, MZSEX, MZAGEONE, MZAGETWO, MZWEIGHT, MZADDRESS, MZTEL, "
                "MZDIAGNOSIS, CFLR, CreateDate) VALUES ("_qs +
                values.join(u", "_qs) + u")"_qs);
        }
    }

    // The seven boxes a copy fills, in the order the window fills them.
    QList<QLineEdit*> header() const {
        // This order is the one texts() and the partial-copy expectation of the failure test
        // follow, name first and weight last.
        return {prescription->Edit1,  prescription->Edit2, prescription->Edit13, prescription->Edit11,
                prescription->Edit12, prescription->Edit7, prescription->Edit10};
    }
    QStringList headerTexts() const {
        QStringList texts;
        for (const QLineEdit* box : header()) texts << box->text();
        return texts;
    }
    // Patient values in header() order; the sex is absent because a copy puts it into the combo
    // box, not a line edit.
    static QStringList texts(const Patient& p) {
        return {p.name, p.years, p.months, p.address, p.telephone, p.diagnosis, p.weight};
    }

    bool open(const std::function<void(TForm_HZXXCX&)>& act) {
        // Clicks Button3 of the prescription window and runs act on the lookup it opens; every
        // test asserts the result is true.
        return openFrom<TForm_HZXXCX>(prescription->Button3, act);
    }

    // The MZNAME column of the lookup's dataset in its current row order.
    static QStringList names(const TForm_HZXXCX& window) { return column(window.ADO_HZXXCX, u"MZNAME"_qs); }
    static QStringList dates(const TForm_HZXXCX& window) {
        return column(window.ADO_HZXXCX, u"CreateDate"_qs);
    }

    // The row of that patient and save time.
    static void selectRow(TForm_HZXXCX& window, const QString& name) {
        // Moves the current row to the first row whose MZNAME equals name; the assertion fails the
        // test here if none matches.
        ASSERT_TRUE(window.ADO_HZXXCX->locate(u"MZNAME"_qs, name));
    }

    // Only fills the two range boxes; the list is not requeried until BitBtn1 (查询) is clicked, as
    // the range test checks.
    static void setRange(TForm_HZXXCX& window, const QString& start, const QString& end) {
        window.MaskEdit1->setText(start);
        window.MaskEdit2->setText(end);
    }
};

TEST_P(PatientLookup, OpensOnThePrescriptionsOfTheLastSevenDays) {
    const QDateTime now = QDateTime::currentDateTime();
    // 王 gets prescriptions at −1 day (three lines) and −2 days, 李 at −8 days and +1 day; only the
    // two of 王 fall inside now − 7 days to now.
    save(kWang, now.addDays(-1), 3);
    save(kWang, now.addDays(-2));
    save(kLi, now.addDays(-8));
    save(kLi, now.addDays(1));
    // Time cut to whole seconds before the window opens, since the range boxes hold no fractions;
    // the window's defaults must lie between this and after.
    const QDateTime before = QDateTime::fromString(QDateTime::currentDateTime().toString(kFormat), kFormat);
    ASSERT_TRUE(open([&](TForm_HZXXCX& window) {
        const QDateTime after = QDateTime::currentDateTime();
        // Form_HZXXCX points at the window while it is open and is null again once open returns.
        EXPECT_EQ(Form_HZXXCX, &window);
        EXPECT_EQ(window.windowTitle(), u"患者信息"_qs);
        EXPECT_EQ(window.size(), QSize(837, 458));
        EXPECT_EQ(shownButtons(window.AdvToolBar1), QStringList({u"确定"_qs, u"选择"_qs, u"退出"_qs}));
        // Every other tool button is hidden; the streamed text names a button that is not.
        for (QToolButton* hidden :
             {window.ADVTB6, window.ASVTB22, window.ADVTB1, window.ADVTB2, window.ADVTB3, window.ADVTB7})
            EXPECT_FALSE(ui::ToolBar::isButtonVisible(hidden)) << hidden->text().toStdString();
        EXPECT_EQ(window.BitBtn1->text(), u"查询"_qs);
        // The save time is shown whole; the address column gives up the room it takes.
        const QList<Column> shown = columnsOf(window.DBGridEh1);
        ASSERT_EQ(shown.size(), 9);
        // The last column is the save time; its width is chosen by the window and must fit a full
        // timestamp plus 8 pixels.
        const int timeWidth = shown[8].width;
        EXPECT_GE(timeWidth,
                  window.DBGridEh1->fontMetrics().horizontalAdvance(u"2024-03-05 14:07:09"_qs) + 8);
        // All widths but the address are fixed; the address gives up what the time column takes
        // beyond 93, e.g. a time width of 130 leaves 185 − 37 = 148.
        const QList<Column> columns = {
            {u"MZNAME"_qs, u"姓名"_qs, 71},
            {u"MZSEX"_qs, u"性别"_qs, 40},
            {u"MZAGEONE"_qs, u"年龄"_qs, 52},
            {u"MZAGETWO"_qs, u"月"_qs, 38},
            {u"MZWEIGHT"_qs, u"体重"_qs, 44},
            {u"MZDIAGNOSIS"_qs, u"诊断"_qs, 170},
            {u"MZADDRESS"_qs, u"住址"_qs, 185 - (timeWidth - 93)},
            {u"MZTEL"_qs, u"电话"_qs, 96},
            {u"CreateDate"_qs, u"日期"_qs, timeWidth},
        };
        EXPECT_EQ(shown, columns);
        EXPECT_TRUE(window.DBGridEh1->isReadOnly());
        EXPECT_TRUE(window.DBGridEh1->rowSelect());
        EXPECT_EQ(window.DBGridEh1->toolTip(), u"双击选择"_qs);
        EXPECT_EQ(window.MaskEdit1->editMask(), u"9999-99-99 00:00:00;1;_"_qs);
        EXPECT_EQ(window.MaskEdit2->editMask(), u"9999-99-99 00:00:00;1;_"_qs);

        const QDateTime start = QDateTime::fromString(window.MaskEdit1->text(), kFormat);
        const QDateTime end = QDateTime::fromString(window.MaskEdit2->text(), kFormat);
        // The start default is seven days before opening, so it is checked against before and
        // after shifted back by the same seven days.
        EXPECT_TRUE(start >= before.addDays(-7) && start <= after.addDays(-7))
            << window.MaskEdit1->text().toStdString();
        EXPECT_TRUE(end >= before && end <= after) << window.MaskEdit2->text().toStdString();
        EXPECT_TRUE(window.Edit1->text().isEmpty());

        // A prescription is one row, however many lines it has; a patient seen twice is
        // listed twice, with both save times.
        QStringList listed = dates(window);
        // Sorted because row order is not under test here; the three lines at −1 day still give
        // only one date.
        listed.sort();
        EXPECT_EQ(names(window), QStringList({kWang.name, kWang.name}));
        EXPECT_EQ(listed,
                  QStringList({now.addDays(-2).toString(kFormat), now.addDays(-1).toString(kFormat)}));
        // ADVTB5 closes without copying, so every header box keeps 旧 after open returns.
        click(window.ADVTB5);
        EXPECT_FALSE(window.isVisible());
    }));
    EXPECT_EQ(Form_HZXXCX, nullptr);
    EXPECT_EQ(headerTexts(), QStringList(7, u"旧"_qs));
    // The log collects every message the windows showed; any entry means an unexpected prompt or
    // error.
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

// Both ends of the range count, to the second; new dates take effect with 查询.
TEST_P(PatientLookup, TheRangeIncludesBothBoundsToTheSecond) {
    // Four rows: one second before start, start, end, one second after end; only the two on the
    // bounds may be listed.
    const QDateTime start = QDateTime::fromString(u"2024-03-01 08:00:00"_qs, kFormat);
    const QDateTime end = QDateTime::fromString(u"2024-03-05 14:07:09"_qs, kFormat);
    save(named(u"早一秒"_qs), start.addSecs(-1));
    save(named(u"起点"_qs), start);
    save(named(u"终点"_qs), end);
    save(named(u"晚一秒"_qs), end.addSecs(1));
    ASSERT_TRUE(open([&](TForm_HZXXCX& window) {
        // The default range is the last seven days, so none of these 2024 rows is listed on
        // opening.
        EXPECT_TRUE(names(window).isEmpty());
        setRange(window, start.toString(kFormat), end.toString(kFormat));
        EXPECT_TRUE(names(window).isEmpty());
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        QStringList listed = names(window);
        listed.sort();
        // The expected order is 终点 before 起点 because QString sorts by code unit, not by time.
        EXPECT_EQ(listed, QStringList({u"终点"_qs, u"起点"_qs}));
    }));
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

TEST_P(PatientLookup, SearchNarrowsByNameAddressOrTelephone) {
    const QDateTime now = QDateTime::currentDateTime();
    // Three patients at −1, −2 and −3 days; O'Neil shares 李's address and has a telephone that no
    // search matches.
    save(kWang, now.addDays(-1));
    save(kLi, now.addDays(-2));
    Patient apostrophe = kLi;
    apostrophe.name = u"O'Neil"_qs;
    apostrophe.telephone = u"8800"_qs;
    save(apostrophe, now.addDays(-3));
    const std::vector<std::pair<QString, QStringList>> searches = {
        {u"0755012"_qs, {kWang.name}},             // part of a telephone number
        {u"6612"_qs, {kLi.name}},                  // another, after a dash
        {u"秀"_qs, {kLi.name}},                    // part of a name
        {u"人民路"_qs, {kLi.name, u"O'Neil"_qs}},  // part of an address
        {u"o'n"_qs, {u"O'Neil"_qs}},               // an apostrophe is a character, letters match either case
        {u"急性"_qs, {}},                          // the diagnosis is not searched
        {u"  "_qs, {kWang.name, kLi.name, u"O'Neil"_qs}},
    };
    ASSERT_TRUE(open([&](TForm_HZXXCX& window) {
        // Newest first makes each expected name list deterministic: 王 (−1), then 李 (−2), then
        // O'Neil (−3).
        window.ADO_HZXXCX->setSort(u"CreateDate DESC"_qs);
        for (const auto& [text, expected] : searches) {
            SCOPED_TRACE(text.toStdString());
            // Cleared before each entry so searches never accumulate text.
            window.Edit1->clear();
            typeInto(window.Edit1, text);
            EXPECT_EQ(names(window), expected);
        }
        // After the blanks-only search the box is empty again: blanks alone are removed rather
        // than searched for.
        EXPECT_EQ(window.Edit1->text(), QString());
    }));
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

// 确定 and a double click copy the row, each value trimmed, into the seven boxes and the sex,
// and close; the number and the lines of the prescription are not touched.
TEST_P(PatientLookup, CopyingFillsTheHeaderAndLeavesTheRestOfThePrescription) {
    Patient padded = kWang;
    // Name and address carry blanks in the stored row; the boxes are later compared with kWang, so
    // the copy must trim them.
    padded.name = u" 王建国 "_qs;
    padded.address = u"城关镇解放路12号  "_qs;
    save(padded, QDateTime::currentDateTime().addDays(-1));
    // Prescription number and line count taken before any copy; both must be unchanged after each
    // way of copying.
    const QString number = prescription->Edit14->text();
    const int lines = prescription->ADO_CFLR->recordCount();
    const std::vector<std::pair<const char*, std::function<void(TForm_HZXXCX&)>>> ways = {
        {"确定", [](TForm_HZXXCX& w) { click(w.ADVTB21); }},
        {"double click", [](TForm_HZXXCX& w) { doubleClickRow(w.DBGridEh1, 0); }},
    };
    for (const auto& [name, copy] : ways) {
        SCOPED_TRACE(name);
        // Each way starts from 旧 in every box and sex index 1, so every copied value and the
        // switch to 男 show.
        for (QLineEdit* box : header()) box->setText(u"旧"_qs);
        prescription->ComboBox1->setCurrentIndex(1);
        ASSERT_TRUE(open([&](TForm_HZXXCX& window) {
            copy(window);
            EXPECT_FALSE(window.isVisible());
        }));
        EXPECT_EQ(headerTexts(), texts(kWang));
        EXPECT_EQ(prescription->ComboBox1->currentText(), u"男"_qs);
        EXPECT_EQ(prescription->Edit14->text(), number);
        EXPECT_EQ(prescription->ADO_CFLR->recordCount(), lines);
    }
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

// An empty months value empties the months box; a sex other than 男 and 女 selects nothing;
// an empty list empties all seven boxes and clears the sex.
TEST_P(PatientLookup, CopyingEmptyAndUnknownValues) {
    // Same values as 李 apart from the name and the sex 未知, which the combo box has no entry for.
    Patient unknownSex = kLi;
    unknownSex.name = u"张三"_qs;
    unknownSex.sex = u"未知"_qs;
    const QDateTime now = QDateTime::currentDateTime();
    save(kLi, now.addDays(-1));
    save(unknownSex, now.addDays(-2));
    // search is typed into the lookup (empty types nothing), row is the name made current (empty
    // when the list must be empty), and boxes with sexIndex are the expected header afterwards.
    struct Case {
        const char* what;
        QString search;
        QString row;
        QStringList boxes;
        int sexIndex;
    };
    const std::vector<Case> cases = {
        {"empty months", {}, kLi.name, texts(kLi), 1},
        {"sex neither 男 nor 女", {}, unknownSex.name, texts(unknownSex), -1},
        {"empty list", u"没有这个人"_qs, {}, QStringList(7, QString()), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (QLineEdit* box : header()) box->setText(u"旧"_qs);
        // Index 0 at the start, so both 1 (李's 女) and −1 (no selection) are visible changes.
        prescription->ComboBox1->setCurrentIndex(0);
        ASSERT_TRUE(open([&](TForm_HZXXCX& window) {
            typeInto(window.Edit1, c.search);
            if (!c.row.isEmpty()) selectRow(window, c.row);
            // With no row to select, the case checks instead that the search left the dataset
            // empty.
            EXPECT_EQ(window.ADO_HZXXCX->isEmpty(), c.row.isEmpty());
            click(window.ADVTB21);
            EXPECT_FALSE(window.isVisible());
        }));
        EXPECT_EQ(headerTexts(), c.boxes);
        EXPECT_EQ(prescription->ComboBox1->currentIndex(), c.sexIndex);
    }
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

// A copy that fails part-way keeps what it copied before the failure. A double click says
// "调用患者信息失败！" with the reason and stays open; 确定 leaves the failure to the general
// error display.
TEST_P(PatientLookup, ACopyThatFailsPartWayKeepsWhatItCopied) {
    // One saved prescription, so row 0 of any query over the table belongs to 王.
    save(kWang, QDateTime::currentDateTime().addDays(-1));
    // Name, years and months come before the address in header() order and are copied; the three
    // boxes after it keep 旧.
    const QStringList partly = {kWang.name, kWang.years, kWang.months, u"旧"_qs,
                                u"旧"_qs,   u"旧"_qs,    u"旧"_qs};
    ASSERT_TRUE(open([&](TForm_HZXXCX& window) {
        // Rows without the address column: the copy stops at 住址.
        window.ADO_HZXXCX->setSql(u"SELECT MZNAME,MZAGEONE,MZAGETWO FROM MZ_CFXX"_qs);
        // Reopened on the narrower query, the grid's row 0 now has no MZADDRESS.
        window.ADO_HZXXCX->open();
        doubleClickRow(window.DBGridEh1, 0);
        // The double-click path stays open and shows one Info message whose text adds a reason
        // after the fixed line and carriage return.
        EXPECT_TRUE(window.isVisible());
        ASSERT_EQ(log.count(), 1);
        EXPECT_EQ(log.last().kind, ui::Message::Kind::Info);
        EXPECT_EQ(log.last().caption, u"提示"_qs);
        EXPECT_TRUE(log.last().text.startsWith(u"调用患者信息失败！\r"_qs)) << log.last().text.toStdString();
        EXPECT_GT(log.last().text.size(), u"调用患者信息失败！\r"_qs.size());
        EXPECT_EQ(headerTexts(), partly);
        // The sex is not reached either: index 1 from SetUp remains.
        EXPECT_EQ(prescription->ComboBox1->currentIndex(), 1);

        // Log and boxes reset so the 确定 path is judged on its own.
        log.clear();
        for (QLineEdit* box : header()) box->setText(u"旧"_qs);
        click(window.ADVTB21);
        EXPECT_TRUE(window.isVisible());
        ASSERT_EQ(log.count(), 1);
        // 确定 hands the failure to the general handler, which logs an Error rather than the Info
        // prompt.
        EXPECT_EQ(log.last().kind, ui::Message::Kind::Error);
        EXPECT_EQ(headerTexts(), partly);
        click(window.ADVTB5);
    }));
}

// Test names end with the backend's name from TestDatabase.
INSTANTIATE_TEST_SUITE_P(Backends, PatientLookup, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return test::TestDatabase::name(info.param).toStdString(); });

}  // namespace
}  // namespace picker_test
