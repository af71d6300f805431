/*
 * Checks how a report layout is laid out onto pages: each test builds XML bands with smallPage or
 * listReport, fills a MemoryRowSource, calls prepare and then inspects the primitives on each
 * PreparedPage. Positions are in millimetres from the page's corner, so a band's content starts at
 * the 5 mm margin plus the heights of the bands above it. rowTexts, expectFooterClear and
 * footerTop read the prepared pages back to check row order, which page each row lands on, and
 * that nothing but the footer reaches into the footer's room.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "ReportTestSupport.h"
#include "report/Error.h"

using namespace report;
using reporttest::column;
using reporttest::findText;
using reporttest::prepare;
using reporttest::smallPage;

namespace {

// Tolerance for comparing millimetre positions that come out of floating-point arithmetic.
constexpr double kEps = 1e-6;

// Page 100 x 100 mm, margins 5: header 5..15, footer 85..95, so 70 mm for rows.
QString listReport(const QString& masterAttributes = QStringLiteral("height=\"5\""),
                   const QString& textAttributes = QStringLiteral("width=\"90\" height=\"5\""),
                   const QString& summary = {}) {
    // On page 1 the title (5) and header (10) leave 20..85, that is 65 mm or 13 rows of 5 mm;
    // later pages start rows at 15 and hold 14. The three arguments are spliced, in order, into
    // the master band's attributes, its text's attributes and an optional band after it.
    return smallPage(
        QStringLiteral(
            "<band kind=\"reportTitle\" height=\"5\"><text x=\"0\" y=\"0\" width=\"90\" height=\"5\">"
            "标题</text></band>\n"
            "<band kind=\"pageHeader\" height=\"10\"><text x=\"0\" y=\"0\" width=\"90\" height=\"10\">"
            "页眉[PAGE#]</text></band>\n"
            "<band kind=\"masterData\" %1><text x=\"0\" y=\"0\" %2>[V]</text></band>\n"
            "%3\n"
            "<band kind=\"pageFooter\" height=\"10\"><text x=\"0\" y=\"2\" width=\"90\" height=\"6\">"
            "页脚[PAGE#]/[TOTALPAGES]</text></band>\n")
            .arg(masterAttributes, textAttributes, summary));
}

// Builds prefix1..prefixN, e.g. numbered(3) gives 行1, 行2, 行3; a count of zero or less gives an
// empty list.
QStringList numbered(int count, const QString& prefix = QStringLiteral("行")) {
    QStringList values;
    for (int i = 1; i <= count; ++i) values.append(prefix + QString::number(i));
    return values;
}

double footerTop(const PreparedPage& page) {
    // Starting from the page height means a page with no footer primitive yields that height,
    // which passes any footer check.
    double top = page.size.height();
    for (const Primitive& p : page.primitives)
        if (p.band == BandKind::PageFooter) top = qMin(top, p.bounds().top());
    return top;
}

// Every drawing step outside the page footer ends above the footer's room.
void expectFooterClear(const PreparedReport& prepared, double footerHeight) {
    for (int i = 0; i < prepared.pageCount(); ++i) {
        const PreparedPage& page = prepared.page(i);
        // Hard-codes the 100 mm page and 5 mm bottom margin of smallPage; with a 10 mm footer the
        // body ends at 85.
        const double bodyBottom = 100 - 5 - footerHeight;
        // The footer itself must not be pushed up into the body.
        EXPECT_GE(footerTop(page), bodyBottom - kEps) << "page " << i + 1;
        for (const Primitive& p : page.primitives) {
            if (p.band == BandKind::PageFooter) continue;
            EXPECT_LE(p.bounds().bottom(), bodyBottom + kEps)
                << "page " << i + 1 << " \"" << p.text.toStdString() << "\" reaches " << p.bounds().bottom();
        }
    }
}

// The texts of the master band in page order, and the page each one is on.
QStringList rowTexts(const PreparedReport& prepared, QList<int>* pages = nullptr) {
    QStringList found;
    for (int i = 0; i < prepared.pageCount(); ++i) {
        for (const Primitive& p : reporttest::texts(prepared.page(i))) {
            if (p.band != BandKind::MasterData) continue;
            found.append(p.text);
            // Page indices are 0-based and appended in step with found, so pages[i] is the page of
            // found[i].
            if (pages) pages->append(i);
        }
    }
    return found;
}

}  // namespace

// The first row's long text wraps inside its 20 mm width and makes the 12 mm band taller; the
// second row checks that later rows shift by that same growth.
TEST(Preparation, GrownTextStretchesItsBandAndPushesWhatIsBelowDown) {
    MemoryRowSource rows({QStringLiteral("V")});
    rows.addRow(
        QVariantList{QStringLiteral("注射用头孢曲松钠与地塞米松磷酸钠注射液静脉滴注一日一次连用三日")});
    rows.addRow(QVariantList{QStringLiteral("短")});
    const PreparedReport prepared = prepare(
        smallPage(QStringLiteral(
            "<band kind=\"masterData\" height=\"12\">"
            "<text x=\"0\" y=\"1\" width=\"20\" height=\"5\" canGrow=\"true\" frame=\"all\">[V]</text>"
            "<text x=\"40\" y=\"1\" width=\"30\" height=\"5\">旁边[LINE#]</text>"
            "<text x=\"40\" y=\"6\" width=\"30\" height=\"5\">下方[LINE#]</text>"
            "<line x1=\"0\" y1=\"11\" x2=\"90\" y2=\"11\"/>"
            "</band>")),
        &rows);
    ASSERT_EQ(prepared.pageCount(), 1);
    const PreparedPage& page = prepared.page(0);

    double grownBottom = 0;
    int lines = 0;
    for (const Primitive& p : reporttest::texts(page)) {
        // Picks the grown text's lines: left edge at the 5 mm margin, well inside the page,
        // excluding the second row's text.
        if (p.rect.left() < 20 && p.rect.top() < 60 && !p.text.contains(QStringLiteral("短"))) {
            ++lines;
            // 5 mm margin plus the 20 mm width.
            EXPECT_LE(p.rect.right(), 5 + 20 + kEps) << "stays inside its width";
            EXPECT_TRUE(p.clip.isEmpty()) << "a growing text is not cut";
            grownBottom = qMax(grownBottom, p.rect.bottom());
        }
    }
    ASSERT_GT(lines, 3);
    const Primitive* beside = findText(prepared, QStringLiteral("旁边1"));
    const Primitive* below = findText(prepared, QStringLiteral("下方1"));
    const Primitive* nextRow = findText(prepared, QStringLiteral("短"));
    ASSERT_TRUE(beside && below && nextRow);
    // Expected tops are margin plus the y in the band plus 0.5 mm, the same offset used throughout
    // these tests.
    EXPECT_NEAR(beside->rect.top(), 5 + 1 + 0.5, 1e-6) << "an object beside the grown one keeps its place";
    EXPECT_GE(below->rect.top(), grownBottom) << "an object below the grown one moves below it";
    // growth is how far the lower text moved from its unstretched top of 5 + 6 + 0.5.
    const double growth = below->rect.top() - (5 + 6 + 0.5);
    EXPECT_GT(growth, 0);

    // The frame follows the grown text; the band's line and the next row move by the growth.
    double frameBottom = 0;
    double bandLine = 0;
    for (const Primitive& p : page.primitives) {
        if (p.kind != Primitive::Kind::Line) continue;
        // The frame's horizontal sides span x 5..25; the lowest of them is its bottom edge.
        if (p.p1.x() == 5 && p.p2.x() == 25 && p.p1.y() == p.p2.y())
            frameBottom = qMax(frameBottom, p.p1.y());
        // The band's line ends at x2 90 plus the 5 mm margin; the first such line belongs to the
        // first row.
        if (p.p2.x() == 95 && bandLine == 0) bandLine = p.p1.y();
    }
    EXPECT_GE(frameBottom + kEps, grownBottom);
    EXPECT_NEAR(bandLine, 5 + 11 + growth, 1e-6);
    // The second row starts after the first band's 12 mm plus growth, then its own y of 1 and the
    // 0.5 offset.
    EXPECT_NEAR(nextRow->rect.top(), 5 + 12 + growth + 1 + 0.5, 1e-6);
}

// A text marked hideIfEmpty prints nothing, neither frame nor fill, on a row where it comes
// out blank, and prints whole where it does not; a text without the mark keeps its frame.
TEST(Preparation, AHideIfEmptyTextLeavesNoFrameOrFillWhereItIsBlank) {
    // Rows are a value, a null string and a single space; the expected counts show the space also
    // counts as blank.
    const MemoryRowSource rows = column(QStringLiteral("V"), {QStringLiteral("急诊"), QString(), QStringLiteral(" ")});
    const PreparedReport prepared = prepare(
        smallPage(QStringLiteral(
            "<band kind=\"masterData\" height=\"10\">"
            "<text x=\"0\" y=\"0\" width=\"20\" height=\"8\" frame=\"all\" fill=\"#eeeeee\" "
            "hideIfEmpty=\"true\">[V]</text>"
            "<text x=\"40\" y=\"0\" width=\"20\" height=\"8\" frame=\"left\">[V]</text>"
            "</band>")),
        &rows);
    ASSERT_EQ(prepared.pageCount(), 1);
    QList<int> boxSides(3), fills(3), plainSides(3);
    for (const Primitive& p : prepared.page(0).primitives) {
        // Each band is 10 mm, so the row is the top less the 5 mm margin, over 10; kEps keeps a
        // top of exactly 15 from truncating to row 0.
        const int row = int((p.bounds().top() - 5 + kEps) / 10);
        ASSERT_TRUE(row >= 0 && row < 3) << p.bounds().top();
        if (p.kind == Primitive::Kind::Rect && p.fill.isValid()) ++fills[row];
        // Lines left of 30 mm belong to the hideIfEmpty text (5..25), the rest to the left-framed
        // text at 45.
        if (p.kind == Primitive::Kind::Line) ++(p.p1.x() < 30 ? boxSides : plainSides)[row];
    }
    // A full frame is 4 lines, drawn only on the row that has a value.
    EXPECT_EQ(boxSides, (QList<int>{4, 0, 0}));
    EXPECT_EQ(fills, (QList<int>{1, 0, 0}));
    EXPECT_EQ(plainSides, (QList<int>{1, 1, 1}));
    EXPECT_TRUE(findText(prepared, QStringLiteral("急诊")));
}

TEST(Preparation, ManyRowsBreakIntoPagesWithHeaderFooterAndRowsInOrder) {
    const MemoryRowSource rows = column(QStringLiteral("V"), numbered(40));
    const PreparedReport prepared = prepare(listReport(), &rows);
    // Page 1: title and header take 15 of the 80 mm above the footer: 13 rows; later pages 14.
    ASSERT_EQ(prepared.pageCount(), 3);
    QList<int> pages;
    EXPECT_EQ(rowTexts(prepared, &pages), numbered(40));
    // 13 + 14 + 13 accounts for all 40 rows.
    EXPECT_EQ(pages.count(0), 13);
    EXPECT_EQ(pages.count(1), 14);
    EXPECT_EQ(pages.count(2), 13);
    for (int i = 0; i < 3; ++i) {
        const QStringList texts = reporttest::textsOf(prepared.page(i));
        EXPECT_EQ(texts.count(QStringLiteral("标题")), i == 0 ? 1 : 0);
        // TOTALPAGES resolves to the final count 3 even on page 1.
        EXPECT_TRUE(texts.contains(QStringLiteral("页眉%1").arg(i + 1)));
        EXPECT_TRUE(texts.contains(QStringLiteral("页脚%1/3").arg(i + 1)));
    }
    expectFooterClear(prepared, 10);
}

TEST(Preparation, FooterIsNeverOverprintedWhateverTheRows) {
    // Fixed seed, so row lengths repeat each run; bounded(1, 12) repeats the text 1 to 11 times.
    QRandomGenerator random(7);
    const QString text = QStringLiteral("每次两粒一日三次饭后服用忌辛辣注意观察不良反应");
    // The same rows run with keepTogether on and off, covering both moving and splitting grown
    // bands.
    for (const bool keepTogether : {true, false}) {
        MemoryRowSource rows({QStringLiteral("V")});
        for (int i = 0; i < 120; ++i) rows.addRow(QVariantList{text.repeated(random.bounded(1, 12))});
        const PreparedReport prepared = prepare(
            listReport(
                QStringLiteral("height=\"5\" keepTogether=\"%1\"").arg(keepTogether ? "true" : "false"),
                QStringLiteral("width=\"60\" height=\"5\" canGrow=\"true\" frame=\"all\"")),
            &rows);
        ASSERT_GT(prepared.pageCount(), 10);
        expectFooterClear(prepared, 10);
        // Compares character counts, since wrapped rows come back as several line primitives whose
        // joined text must hold each source value exactly once.
        EXPECT_EQ(rowTexts(prepared).join(QString()).size(), [&] {
            qsizetype total = 0;
            for (int i = 0; i < rows.rowCount(); ++i)
                total += rows.value(i, QStringLiteral("V")).toString().size();
            return total;
        }()) << "no text lost or printed twice";
    }
}

// The 11 short rows use 55 of page 1's 65 mm, leaving 10 mm, too little for the wrapped last row,
// which with keepTogether unset moves whole to page 2.
TEST(Preparation, BandThatDoesNotFitMovesWholeToTheNextPage) {
    QStringList values = numbered(11);
    values.append(QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥"));  // 3 lines of 8 mm width
    const MemoryRowSource rows = column(QStringLiteral("V"), values);
    const PreparedReport prepared =
        prepare(listReport(QStringLiteral("height=\"5\""),
                           QStringLiteral("width=\"30\" height=\"5\" canGrow=\"true\"")),
                &rows);
    ASSERT_EQ(prepared.pageCount(), 2);
    QList<int> pages;
    const QStringList texts = rowTexts(prepared, &pages);
    ASSERT_GT(texts.size(), 12);
    // texts[11] onward are the lines of that last row.
    for (int i = 11; i < texts.size(); ++i) EXPECT_EQ(pages[i], 1) << "every line of the last row on page 2";
    const Primitive* first = findText(prepared, texts[11]);
    EXPECT_NEAR(first->rect.top(), 5 + 10 + 0.5, 1e-6) << "it starts right under the page header";
}

// Same layout with keepTogether false and the text doubled: its lines fill the 10 mm left on page
// 1 and continue on page 2.
TEST(Preparation, BandThatMayNotKeepTogetherSplitsBetweenLines) {
    QStringList values = numbered(11);
    const QString longText = QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥").repeated(2);
    values.append(longText);
    const MemoryRowSource rows = column(QStringLiteral("V"), values);
    const PreparedReport prepared =
        prepare(listReport(QStringLiteral("height=\"5\" keepTogether=\"false\""),
                           QStringLiteral("width=\"30\" height=\"5\" canGrow=\"true\"")),
                &rows);
    QList<int> pages;
    const QStringList texts = rowTexts(prepared, &pages);
    // Joined, the split lines give back the whole text, so no character is lost or repeated at the
    // break.
    EXPECT_EQ(texts.mid(11).join(QString()), longText);
    EXPECT_EQ(pages[11], 0) << "the first lines use the room left on page 1";
    EXPECT_EQ(pages.last(), 1);
    expectFooterClear(prepared, 10);
}

// One row of 60 newline-separated lines grows far past the 70 mm a page offers, so the band itself
// must split across pages.
TEST(Preparation, BandTallerThanAPageIsSplitAndNothingIsLost) {
    QStringList lines;
    for (int i = 1; i <= 60; ++i) lines.append(QStringLiteral("第%1行").arg(i));
    const MemoryRowSource rows = column(QStringLiteral("V"), {lines.join(QLatin1Char('\n'))});
    const PreparedReport prepared =
        prepare(listReport(QStringLiteral("height=\"5\""),
                           QStringLiteral("width=\"90\" height=\"5\" canGrow=\"true\"")),
                &rows);
    EXPECT_GE(prepared.pageCount(), 4);
    // Each source line comes back as its own primitive, in order, none dropped or duplicated at
    // the breaks.
    EXPECT_EQ(rowTexts(prepared), lines);
    expectFooterClear(prepared, 10);
}

TEST(Preparation, StartNewPageAndSummaryAfterTheLastRow) {
    const MemoryRowSource rows = column(QStringLiteral("V"), numbered(3));
    const QString summary = QStringLiteral(
        "<band kind=\"reportSummary\" height=\"8\"><text x=\"0\" y=\"0\" width=\"90\" "
        "height=\"8\">合计[V]</text></band>");
    // startNewPage on the master band: each row after the first begins a page.
    const PreparedReport perRow = prepare(listReport(QStringLiteral("height=\"5\" startNewPage=\"true\""),
                                                     QStringLiteral("width=\"90\" height=\"5\""), summary),
                                          &rows);
    ASSERT_EQ(perRow.pageCount(), 3) << "the first row needs no new page of its own";
    QList<int> pages;
    EXPECT_EQ(rowTexts(perRow, &pages), numbered(3));
    EXPECT_EQ(pages, (QList<int>{0, 1, 2}));
    int summaryPage = -1;
    const Primitive* total = findText(perRow, QStringLiteral("合计"), &summaryPage);
    ASSERT_NE(total, nullptr);
    // [V] in the summary resolves to the last row's value.
    EXPECT_EQ(total->text, QStringLiteral("合计行3")) << "the summary sees the last row";
    EXPECT_EQ(summaryPage, 2);
    // The summary starts at or below the last row's bottom.
    EXPECT_GT(total->rect.top(), findText(perRow, QStringLiteral("行3"))->rect.bottom() - kEps);

    // 13 rows fill page 1 exactly: the summary goes to page 2, under that page's header.
    const MemoryRowSource full = column(QStringLiteral("V"), numbered(13));
    // 13 rows use all 65 mm of page 1, so the 8 mm summary cannot fit there.
    const PreparedReport moved = prepare(
        listReport(QStringLiteral("height=\"5\""), QStringLiteral("width=\"90\" height=\"5\""), summary),
        &full);
    ASSERT_EQ(moved.pageCount(), 2);
    findText(moved, QStringLiteral("合计"), &summaryPage);
    EXPECT_EQ(summaryPage, 1);
    // Page 2 still gets header and footer, and TOTALPAGES counts the page the summary added.
    EXPECT_TRUE(reporttest::textsOf(moved.page(1)).contains(QStringLiteral("页眉2")));
    EXPECT_TRUE(reporttest::textsOf(moved.page(1)).contains(QStringLiteral("页脚2/2")));
}

// The master band may not grow while its text may: the band stays 5 mm and wrapped lines beyond it
// are cut.
TEST(Preparation, BandThatMayNotGrowCutsWhatDoesNotFit) {
    const MemoryRowSource rows =
        column(QStringLiteral("V"),
               {QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥"), QStringLiteral("下一行")});
    const PreparedReport prepared =
        prepare(listReport(QStringLiteral("height=\"5\" canGrow=\"false\""),
                           QStringLiteral("width=\"30\" height=\"5\" canGrow=\"true\"")),
                &rows);
    const Primitive* next = findText(prepared, QStringLiteral("下一行"));
    ASSERT_NE(next, nullptr);
    // Margin 5 + title 5 + header 10 + the first band's 5, then the 0.5 offset.
    EXPECT_NEAR(next->rect.top(), 5 + 5 + 10 + 5 + 0.5, 1e-6) << "the band kept its 5 mm";
    for (const Primitive& p : reporttest::texts(prepared.page(0))) {
        if (p.band == BandKind::MasterData && p.text != QStringLiteral("下一行")) {
            // Nothing of the first row reaches below its band's bottom at 25 mm.
            EXPECT_LE(p.bounds().bottom(), 5 + 5 + 10 + 5 + kEps) << p.text.toStdString();
        }
    }
}

// Header 50 + footer 40 = 90 mm, the whole height between the 5 mm margins, leaving no room for
// any row.
TEST(Preparation, HeaderAndFooterThatLeaveNoRoomRaiseAnError) {
    const MemoryRowSource rows = column(QStringLiteral("V"), numbered(2));
    const QString xml = smallPage(
        QStringLiteral("<band kind=\"pageHeader\" height=\"50\"/><band kind=\"pageFooter\" height=\"40\"/>"
                       "<band kind=\"masterData\" height=\"5\"><text x=\"0\" y=\"0\" width=\"9\" "
                       "height=\"5\">[V]</text></band>"));
    EXPECT_THROW(prepare(xml, &rows), Error);
}
