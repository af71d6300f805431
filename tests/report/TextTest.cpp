/*
 * Checks the text path of report preparation: ValueFormatter turning values into text by a format,
 * TextExpander replacing bracketed references, how columns, caller variables and built-in counters
 * answer names in a prepared report, TextLayouter breaking Chinese text within a width, and Fonts
 * mapping family names to installed faces. The variable and font tests go through
 * reporttest::prepare on a small page, so they exercise a whole Report rather than one class.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "ReportTestSupport.h"
#include "report/Fonts.h"
#include "report/TextExpander.h"
#include "report/TextLayouter.h"
#include "report/ValueFormatter.h"

using namespace report;
using reporttest::findText;
using reporttest::prepare;
using reporttest::smallPage;

struct FormatCase {
    QVariant value;
    const char* format;
    const char* expected;
};

class ValueFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ValueFormats, PrintAsTheFormatSays) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(ValueFormatter::format(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
        << c.format << " " << c.value.toString().toStdString();
}

// A null value, even a typed null double, prints empty; without a format doubles print their
// shortest form, so 0.1 + 0.2 gives 0.3 and 3.0 gives 3; numeric strings are formatted like
// numbers; -0.001 rounds to 0.00 without a sign; text that is no number or date passes through; a
// format starting with + appends its suffix unless the text already ends with it, ignoring case,
// so 65KG stays 65KG.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueFormats,
    ::testing::Values(FormatCase{QVariant(), "", ""},
                      FormatCase{QVariant(QMetaType(QMetaType::Double)), "0.00", ""},
                      FormatCase{12.5, "", "12.5"}, FormatCase{3.0, "", "3"},
                      FormatCase{0.1 + 0.2, "", "0.3"}, FormatCase{12.5, "0.00", "12.50"},
                      FormatCase{QStringLiteral("12.5"), "0.00", "12.50"},
                      FormatCase{1234567.891, "#,##0.00", "1,234,567.89"}, FormatCase{2.5, "0.##", "2.5"},
                      FormatCase{2.0, "0.##", "2"}, FormatCase{-0.001, "0.00", "0.00"},
                      FormatCase{12.5, "0.00元", "12.50元"}, FormatCase{QStringLiteral("abc"), "0.00", "abc"},
                      FormatCase{QString(), "0.00", ""}, FormatCase{QStringLiteral("35"), "+岁", "35岁"},
                      FormatCase{QStringLiteral("35岁"), "+岁", "35岁"}, FormatCase{QString(), "+月", ""},
                      FormatCase{QStringLiteral("65KG"), "+kg", "65KG"},
                      FormatCase{QStringLiteral("2024-03-15 09:30:12"), "yyyy-MM-dd", "2024-03-15"},
                      FormatCase{QDateTime(QDate(2024, 3, 15), QTime(9, 30, 12)), "", "2024-03-15 09:30:12"},
                      FormatCase{QDateTime(QDate(2024, 3, 15), QTime(9, 30, 12)), "yyyy年M月d日 hh:mm",
                                 "2024年3月15日 09:30"},
                      FormatCase{QDate(2024, 3, 5), "", "2024-03-05"},
                      FormatCase{QStringLiteral("不是日期"), "yyyy-MM-dd", "不是日期"}));

// A format after a colon applies to that reference; a name resolving to nothing prints empty; a
// doubled [ prints one literal [ and starts no reference; blanks inside brackets are trimmed, so [
// JE ] resolves; an unclosed [, an empty [] and full-width brackets stay as written.
TEST(TextExpander, ReplacesReferencesAndKeepsLiteralBrackets) {
    const auto resolve = [](const QString& name) -> QVariant {
        if (name == QLatin1String("JE")) return 3.5;
        if (name == QStringLiteral("名称")) return QStringLiteral("阿莫西林");
        return {};
    };
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {{"金额：[JE:0.00]元", "金额：3.50元"}, {"[名称]×[缺少]2", "阿莫西林×2"},
                 {"[[JE]] 与 [ JE ]", "[JE]] 与 3.5"},  {"未闭合 [JE", "未闭合 [JE"},
                 {"空 [] 括号", "空 [] 括号"},          {"【JE】不是引用", "【JE】不是引用"}};
    for (const auto& c : cases)
        EXPECT_EQ(TextExpander::expand(QString::fromUtf8(c.text), resolve), QString::fromUtf8(c.expected))
            << c.text;
    // The third argument is the format for a reference that names none itself: 3.5 with 0.00
    // prints 3.50.
    EXPECT_EQ(TextExpander::expand(QStringLiteral("[JE]"), resolve, QStringLiteral("0.00")),
              QStringLiteral("3.50"));
    // [[B] is escaped and [D never closes, so only A and C are references; the :0.0 format is not
    // part of the name.
    EXPECT_EQ(TextExpander::references(QStringLiteral("[A] [[B] [C:0.0] [D")), (QStringList{"A", "C"}));
}

// The rows hold cflr and SL while the template asks for CFLR and sl, so columns match regardless
// of case; LINE# counts from 1, the summary band sees the last row's CFLR, ZJE arrives as the text
// 25 and is formatted to 25.00, and an unanswered name prints empty.
TEST(Variables, ColumnsVariablesBuiltInsAndUnansweredNames) {
    MemoryRowSource rows({QStringLiteral("cflr"), QStringLiteral("SL")});  // as a database may fold names
    rows.addRow(QVariantList{QStringLiteral("阿莫西林胶囊"), 2});
    rows.addRow(QVariantList{QStringLiteral("复方甘草片"), 1});
    QStringList asked;
    const auto variables = [&](const QString& name) -> QVariant {
        asked.append(name);
        if (name == QLatin1String("YYMC")) return QStringLiteral("示例医院");
        if (name == QLatin1String("ZJE")) return QStringLiteral("25");
        return {};
    };
    const PreparedReport prepared = prepare(
        smallPage(QStringLiteral(
            "<band kind=\"pageHeader\" height=\"6\"><text x=\"0\" y=\"0\" width=\"90\" height=\"6\">"
            "医院=[YYMC]|缺=[MZXX]|</text></band>"
            "<band kind=\"masterData\" height=\"6\"><text x=\"0\" y=\"0\" width=\"90\" height=\"6\">"
            "行[LINE#]:[CFLR]×[sl]</text></band>"
            "<band kind=\"reportSummary\" height=\"6\"><text x=\"0\" y=\"0\" width=\"90\" height=\"6\">"
            "合计[ZJE:0.00] 末行[CFLR] 页[PAGE#]/[TOTALPAGES]</text></band>")),
        &rows, variables);
    ASSERT_EQ(prepared.pageCount(), 1);
    EXPECT_EQ(
        reporttest::textsOf(prepared.page(0)),
        (QStringList{QStringLiteral("医院=示例医院|缺=|"), QStringLiteral("行1:阿莫西林胶囊×2"),
                     QStringLiteral("行2:复方甘草片×1"), QStringLiteral("合计25.00 末行复方甘草片 页1/1")}));
    // The callback is asked for names the rows do not answer, but never for a column name.
    EXPECT_TRUE(asked.contains(QStringLiteral("MZXX")));
    EXPECT_FALSE(asked.contains(QStringLiteral("CFLR"))) << "columns are answered by the rows";
}

// With no rows the master data band prints nothing; the summary still prints, with the column and
// the unanswered ZJE both empty, leaving only its literal parts.
TEST(Variables, WithoutRowsColumnsPrintEmptyAndTheSummaryStillPrints) {
    MemoryRowSource rows({QStringLiteral("CFLR")});
    const PreparedReport prepared =
        prepare(smallPage(QStringLiteral(
                    "<band kind=\"masterData\" height=\"6\"><text x=\"0\" y=\"0\" width=\"90\" "
                    "height=\"6\">行[CFLR]</text></band>"
                    "<band kind=\"reportSummary\" height=\"6\"><text x=\"0\" y=\"0\" width=\"90\" "
                    "height=\"6\">合计[CFLR][ZJE]完</text></band>")),
                &rows);
    EXPECT_EQ(reporttest::textsOf(prepared.page(0)), QStringList{QStringLiteral("合计完")});
}

TEST(ChineseText, BreaksBetweenAnyTwoChineseCharactersWithinTheWidth) {
    const FontSpec font{Fonts::resolveFamily(QStringLiteral("宋体")), 10};
    const QString text = QStringLiteral("注射用头孢曲松钠与地塞米松磷酸钠注射液静脉滴注一日一次连用三日");
    for (double width : {12.0, 20.0, 33.3}) {
        const TextLayouter::Block block = TextLayouter::layout(text, font, width, true);
        ASSERT_GT(block.lines.size(), 1);
        QString rejoined;
        for (const TextLayouter::Line& line : block.lines) {
            EXPECT_LE(line.width, width + 1e-6);
            rejoined += line.text;
        }
        // Rejoining the lines must give back the text unchanged: no character is dropped or
        // doubled at a break.
        EXPECT_EQ(rejoined, text);
        // Without blanks to break at, every line but the last is full up to one character.
        const double em = block.lines.first().width / block.lines.first().text.size();
        for (qsizetype i = 0; i + 1 < block.lines.size(); ++i)
            EXPECT_GT(block.lines[i].width, width - em - 1e-6);
    }
}

TEST(ChineseText, PunctuationStaysOffTheStartOfALineAndLineBreaksInTheTextCount) {
    const FontSpec font{Fonts::resolveFamily(QStringLiteral("宋体")), 10};
    const QString text = QStringLiteral("每次两粒，一日三次。饭后服用，忌辛辣。");
    // Widths from 8 to 38.6 mm in steps of 1.7 put the breaks at many different places in the
    // text.
    for (double width = 8; width < 40; width += 1.7) {
        for (const TextLayouter::Line& line : TextLayouter::layout(text, font, width, true).lines) {
            EXPECT_FALSE(line.text.startsWith(QStringLiteral("，"))) << width;
            EXPECT_FALSE(line.text.startsWith(QStringLiteral("。"))) << width;
        }
    }
    // Without wrapping, CRLF, a lone CR and a lone LF each end a line, and two LFs in a row leave
    // an empty line between.
    const TextLayouter::Block lines =
        TextLayouter::layout(QStringLiteral("甲\r\n乙\r丙\n\n丁"), font, 50, false);
    QStringList texts;
    for (const auto& line : lines.lines) texts.append(line.text);
    EXPECT_EQ(texts, (QStringList{"甲", "乙", "丙", "", "丁"}));
}

// Song-style names, Chinese or English, map to the UMing face and Hei-style ones to the WenQuanYi
// face; unknown families, and even another CJK family, fall back to the UMing face.
TEST(ChineseText, SongAndHeiNamesMapToTheRegisteredPackageFaces) {
    EXPECT_EQ(Fonts::resolveFamily(QStringLiteral("宋体")), QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(Fonts::resolveFamily(QStringLiteral("SimSun")), QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(Fonts::resolveFamily(QStringLiteral("黑体")), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(Fonts::resolveFamily(QStringLiteral("微软雅黑")), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(Fonts::resolveFamily(QStringLiteral("没有这种字体")), QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(Fonts::resolveFamily(QStringLiteral("Noto Sans CJK SC")), QStringLiteral("AR PL UMing CN"));
    // A font attribute on a text element is resolved the same way, so the prepared text carries
    // the installed face name.
    const PreparedReport titled = prepare(
        smallPage(QStringLiteral("<band kind=\"reportTitle\" height=\"6\"><text x=\"0\" y=\"0\" width=\"90\" "
                                 "height=\"6\" font=\"黑体\">处方</text></band>")));
    ASSERT_NE(findText(titled, QStringLiteral("处方")), nullptr);
    EXPECT_EQ(findText(titled, QStringLiteral("处方"))->font.family, QStringLiteral("WenQuanYi Micro Hei"));
}
