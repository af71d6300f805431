/*
 * Checks the two built-in prescription templates by parsing them and preparing them against sample
 * rows, then inspecting the primitives laid out on each page. The tests look at the texts present,
 * shared baselines and x positions, page size, page breaks, and the strokes the western form draws
 * as brackets around groups of lines. form is the shared path: load the template, attach the rows
 * and the sample variables, then prepare. The column lists mirror what the print window's queries
 * return, so a template that references any other name fails the first test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

#include "ReportTestSupport.h"
#include "report/DefaultTemplates.h"
#include "report/SampleData.h"
#include "report/TemplateParser.h"

using namespace report;
using reporttest::findText;

namespace {

// The columns the print window's queries return for each form, and its two variables.
const QStringList kWesternColumns = {
    "XH",        "MZID",  "MZCFH",       "MZNAME",     "MZSEX",    "MZAGEONE",  "MZAGETWO", "MZWEIGHT",
    "MZADDRESS", "MZTEL", "MZDIAGNOSIS", "MAINFZH",    "SUBFZH",   "CFLR",      "GG",       "YYFS",
    "ZXPL",      "YCJL",  "JLDW",        "ZYFS",       "SL",       "SLDW",      "LSDJ",     "JE",
    "YPFL",      "FZBZ",  "MZOFFICE",    "MAINDOCTOR", "OPERATOR", "CREATEDATE"};
// The herbal form has numbered fields, CFLR1 to JLDW3, one set per herb in a row of three.
const QStringList kHerbalColumns = {
    "MZCFH", "MZNAME",      "MZSEX", "MZAGEONE", "MZAGETWO",   "MZWEIGHT", "MZADDRESS",
    "MZTEL", "MZDIAGNOSIS", "YYFS",  "ZXPL",     "CREATEDATE", "CFLR1",    "YCJL1",
    "JLDW1", "CFLR2",       "YCJL2", "JLDW2",    "CFLR3",      "YCJL3",    "JLDW3"};
// These are names a template may reference besides the query columns.
const QStringList kOtherNames = {"ZJE", "YYMC", "JS", "KB", "YS", "CFLB", "PAGE#", "TOTALPAGES"};

// The report keeps a pointer to rows, so the caller's row source has to stay alive through
// prepare.
PreparedReport form(const QString& name, const RowSource& rows) {
    Report report;
    report.loadFromData(DefaultTemplates::content(name));
    report.setRowSource(&rows);
    report.setVariables(SampleData::variables());
    return report.prepare();
}

struct Segment {
    double top;
    double bottom;
};

// The vertical strokes in the bracket column (the 4 mm before the drug names), joined
// where they meet.
QList<Segment> bracketSpans(const PreparedPage& page) {
    QList<Segment> segments;
    for (const Primitive& p : page.primitives) {
        // Only vertical MasterData strokes with x strictly between 10 and 14 mm are taken as
        // bracket pieces.
        if (p.kind == Primitive::Kind::Line && p.band == BandKind::MasterData && p.p1.x() == p.p2.x() &&
            p.p1.x() > 10 && p.p1.x() < 14)
            segments.append({qMin(p.p1.y(), p.p2.y()), qMax(p.p1.y(), p.p2.y())});
    }
    // Sorting by top lets each segment be compared only with the last span built so far.
    std::sort(segments.begin(), segments.end(),
              [](const Segment& a, const Segment& b) { return a.top < b.top; });
    QList<Segment> spans;
    for (const Segment& s : segments) {
        // Segments touching within 1e-6 are merged: [20,25], [25,30], [40,45] become [20,30] and
        // [40,45].
        if (!spans.isEmpty() && s.top <= spans.last().bottom + 1e-6)
            spans.last().bottom = qMax(spans.last().bottom, s.bottom);
        else
            spans.append(s);
    }
    return spans;
}

}  // namespace

TEST(DefaultTemplates, BothFormsAreA5PortraitAndUseOnlyWhatPrintingGivesThem) {
    // Both the order of the names and the names themselves are checked, and an unknown name gives
    // empty content.
    EXPECT_EQ(DefaultTemplates::names(), (QStringList{"门诊中西药处方", "门诊中草药处方"}));
    EXPECT_TRUE(DefaultTemplates::content(QStringLiteral("别的报表")).isEmpty());
    for (const QString& name : DefaultTemplates::names()) {
        const ReportTemplate t = TemplateParser::parse(DefaultTemplates::content(name));
        EXPECT_EQ(t.name, name);
        EXPECT_FALSE(t.page.landscape);
        // A5 portrait is 148 × 210 mm, allowed to be off by up to half a millimetre.
        EXPECT_NEAR(t.page.size.width(), 148, 0.5);
        EXPECT_NEAR(t.page.size.height(), 210, 0.5);
        for (BandKind kind :
             {BandKind::PageHeader, BandKind::MasterData, BandKind::ReportSummary, BandKind::PageFooter})
            EXPECT_NE(t.band(kind), nullptr) << name.toStdString();
        const QStringList& columns =
            name == DefaultTemplates::westernName() ? kWesternColumns : kHerbalColumns;
        // Every field or variable a template references must appear in the columns of its own form
        // or in kOtherNames.
        for (const QString& reference : t.references())
            EXPECT_TRUE(columns.contains(reference) || kOtherNames.contains(reference))
                << name.toStdString() << ": " << reference.toStdString();
    }
    // The source tree's files are what the library carries.
    QFile file(QStringLiteral(MZCF_SOURCE_DIR "/schema/reports/门诊中西药处方.rmf"));
    // MZCF_SOURCE_DIR points at the source tree. The file must match the built-in content byte for
    // byte.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), DefaultTemplates::content(DefaultTemplates::westernName()));
}

TEST(DefaultTemplates, WesternFormPrintsEveryFieldOfTheHeaderAndTheLines) {
    MemoryRowSource rows = SampleData::westernRows(8);
    // The two age fields are printed together with 月: "35岁" and "3" become "年龄：35岁3月".
    rows.setValue(0, QStringLiteral("MZAGEONE"), QStringLiteral("35岁"));
    for (int i = 0; i < rows.rowCount(); ++i)
        rows.setValue(i, QStringLiteral("MZAGETWO"), QStringLiteral("3"));
    const PreparedReport prepared = form(DefaultTemplates::westernName(), rows);
    ASSERT_EQ(prepared.pageCount(), 1);
    const QStringList texts = reporttest::textsOf(prepared.page(0));
    for (const char* expected : {"示例县人民医院",
                                 "处 方 笺",
                                 "处方号：240315093012",
                                 "科别：内科",
                                 "日期：2024-03-15",
                                 "姓名：※※※※",
                                 "性别：男",
                                 "年龄：35岁3月",
                                 "体重：65kg",
                                 "住址：城关镇建设路12号",
                                 "电话：13800000000",
                                 "临床诊断：急性上呼吸道感染",
                                 "Rp",
                                 "（以下空白）",
                                 "金额：156.30 元",
                                 "医师：",
                                 "张明",
                                 "审核：",
                                 "调配：",
                                 "核对：",
                                 "发药：",
                                 "第 1 页 / 共 1 页"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;

    // One row per line: name and specification, dose and unit, route, frequency and
    // quantity on one baseline.
    const Primitive* name = findText(prepared, QStringLiteral("阿莫西林胶囊 0.25g×24粒"));
    ASSERT_NE(name, nullptr);
    for (const char* cell : {"0.5g", "口服", "×2盒"}) {
        const Primitive* p = findText(prepared, QString::fromUtf8(cell));
        ASSERT_NE(p, nullptr) << cell;
        // The cells must share the name's exact baseline and begin to the right of it.
        EXPECT_DOUBLE_EQ(p->baseline, name->baseline) << cell;
        EXPECT_GT(p->rect.left(), name->rect.right()) << cell;
    }
    EXPECT_FALSE(texts.contains(QStringLiteral("┏"))) << "bracket marks are drawn as strokes, not glyphs";
}

TEST(DefaultTemplates, WesternBracketsJoinTheLinesOfAGroupEvenWhenALineGrows) {
    // With groups of 1, 3, 2, 1 and 1 lines, only the groups of 3 and 2 get brackets, hence 2
    // spans. Row 2 is the middle line of the group of 3.
    MemoryRowSource rows = SampleData::westernRows(8);  // groups of 1, 3, 2, 1, 1 lines
    rows.setValue(2, QStringLiteral("CFLR"), QStringLiteral("注射用头孢曲松钠（罗氏芬）皮试阴性后使用"));
    const PreparedReport prepared = form(DefaultTemplates::westernName(), rows);
    const QList<Segment> spans = bracketSpans(prepared.page(0));
    ASSERT_EQ(spans.size(), 2) << "one bracket per group of two or more lines";

    const Primitive* first = findText(prepared, QStringLiteral("0.9%氯化钠注射液"));
    const Primitive* last = findText(prepared, QStringLiteral("地塞米松磷酸钠注射液"));
    ASSERT_TRUE(first && last);
    // The bracket runs from the first line of the group to the last, through the grown line.
    EXPECT_NEAR(spans[0].top, (first->rect.top() + first->rect.bottom()) / 2, 0.6);
    EXPECT_NEAR(spans[0].bottom, (last->rect.top() + last->rect.bottom()) / 2, 0.6);
    const Primitive* grown = findText(prepared, QStringLiteral("1.0g"));  // the end of the long line
    ASSERT_NE(grown, nullptr);
    EXPECT_GT(grown->rect.top(), findText(prepared, QStringLiteral("注射用头孢曲松钠"))->rect.top())
        << "the long name took two lines";
    // A span reaching below the wrapped text shows that the bracket stretched with the grown line.
    EXPECT_GT(spans[0].bottom, grown->rect.bottom());

    // Arms point right, to the drug names, at the first and last line of each group.
    int arms = 0;
    for (const Primitive& p : prepared.page(0).primitives) {
        if (p.kind == Primitive::Kind::Line && p.band == BandKind::MasterData && p.p1.y() == p.p2.y() &&
            p.p1.x() >= 10 && p.p2.x() <= 14.01) {
            ++arms;
            EXPECT_NEAR(qMax(p.p1.x(), p.p2.x()), 14, 1e-6);
        }
    }
    // Two bracketed groups, each with a top arm and a bottom arm, make 4 arms.
    EXPECT_EQ(arms, 4);
}

TEST(DefaultTemplates, LongWesternPrescriptionContinuesOnAPageWithTheSameHeader) {
    const MemoryRowSource rows = SampleData::westernRows(30);
    const PreparedReport prepared = form(DefaultTemplates::westernName(), rows);
    // Thirty sample lines do not fit on one A5 page, so they run onto exactly two.
    ASSERT_EQ(prepared.pageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const QStringList texts = reporttest::textsOf(prepared.page(i));
        EXPECT_TRUE(texts.contains(QStringLiteral("姓名：※※※※")));
        EXPECT_TRUE(texts.contains(QStringLiteral("审核：")));
        EXPECT_TRUE(texts.contains(QStringLiteral("第 %1 页 / 共 2 页").arg(i + 1)));
        // The blank-below marker appears only after the last line, so only on page 2.
        EXPECT_EQ(texts.contains(QStringLiteral("（以下空白）")), i == 1);
        // Starting at the page height means a page with no footer primitives is only checked
        // against the page's bottom edge.
        double footer = 210;
        for (const Primitive& p : prepared.page(i).primitives)
            if (p.band == BandKind::PageFooter) footer = qMin(footer, p.bounds().top());
        for (const Primitive& p : prepared.page(i).primitives) {
            if (p.band != BandKind::PageFooter) {
                // Nothing outside the footer band may reach below the footer's top edge.
                EXPECT_LE(p.bounds().bottom(), footer + 1e-6);
            }
        }
    }
}

TEST(DefaultTemplates, HerbalFormPrintsThreeAlignedHerbsPerRow) {
    // Ten herbs fill rows of 3, 3, 3 and 1.
    const MemoryRowSource rows = SampleData::herbalRows(10);  // rows of 3, 3, 3 and 1
    const PreparedReport prepared = form(DefaultTemplates::herbalName(), rows);
    ASSERT_EQ(prepared.pageCount(), 1);
    const QStringList names = {"黄芪", "党参", "炒白术", "茯苓",   "炙甘草",
                               "当归", "川芎", "白芍",   "熟地黄", "陈皮"};
    const QStringList doses = {"30g", "15g", "12g", "15g", "6g", "10g", "9g", "12g", "15g", "9g"};
    QList<const Primitive*> herbs;
    QList<const Primitive*> amounts;
    // Kept for the whole test: herbs and amounts point into this list.
    const QList<Primitive> lines = reporttest::texts(prepared.page(0));
    for (const Primitive& p : lines) {
        if (p.band != BandKind::MasterData) continue;
        (names.contains(p.text) ? herbs : amounts).append(&p);
    }
    ASSERT_EQ(herbs.size(), 10);
    ASSERT_EQ(amounts.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(herbs[i]->text, names[i]);
        EXPECT_EQ(amounts[i]->text, doses[i]);
        // herbs[column] is the herb in the same column of the first row, and herbs[i - column] is
        // the first herb of row i.
        const int column = i % 3;
        // Names start at one x per column, doses end at one x per column, all on the row's baseline.
        EXPECT_DOUBLE_EQ(herbs[i]->rect.left(), herbs[column]->rect.left());
        EXPECT_NEAR(amounts[i]->rect.right(), amounts[column]->rect.right(), 1e-6);
        EXPECT_DOUBLE_EQ(amounts[i]->baseline, herbs[i]->baseline);
        EXPECT_DOUBLE_EQ(herbs[i]->baseline, herbs[i - column]->baseline);
        if (column > 0) {
            // Within a row, each herb starts after the dose of the herb to its left.
            EXPECT_GT(herbs[i]->rect.left(), amounts[i - 1]->rect.right());
        }
    }
    // The three columns split the width evenly: the same step from column to column, and
    // as much room after the last dose as before the first herb.
    const double step = herbs[1]->rect.left() - herbs[0]->rect.left();
    EXPECT_NEAR(herbs[2]->rect.left() - herbs[1]->rect.left(), step, 0.02);
    EXPECT_NEAR(amounts[1]->rect.right() - amounts[0]->rect.right(), step, 0.02);
    EXPECT_NEAR(amounts[2]->rect.right() - amounts[1]->rect.right(), step, 0.02);
    // The content area spans 10 to 138 mm on the 148 mm page.
    const double contentLeft = 10, contentRight = 148 - 10;
    EXPECT_NEAR(herbs[0]->rect.left() - contentLeft, contentRight - amounts[2]->rect.right(), 0.05);

    const QStringList texts = reporttest::textsOf(prepared.page(0));
    for (const char* expected : {"共 7 剂", "科别：内科", "医师：张明"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(texts.contains(QStringLiteral("用法：水煎服　每日一剂，早晚分服")));
    EXPECT_TRUE(texts.contains(QStringLiteral("临床诊断：脾胃气虚")));
    EXPECT_TRUE(texts.contains(QStringLiteral("金额：156.30 元")));
}
