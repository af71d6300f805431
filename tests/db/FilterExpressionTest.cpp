/*
 * Checks that FilterExpression parses the filter texts the search windows build and decides, for
 * each row held in memory, whether that row passes. Rows plays the data set's part. It resolves
 * column names to indexes without regard to letter case and gives each column a ValueKind. Its
 * keysMatching parses one filter and runs it over every added row. The cases cover LIKE patterns,
 * the precedence of AND, OR and NOT, comparisons that depend on the column kind, bracketed names,
 * blank filters, and the errors thrown for bad text.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "db/Error.h"
#include "db/FilterExpression.h"
#include "db/Quote.h"

using db::FilterExpression;
using db::ValueKind;

namespace {

// A few rows in memory, with columns found by name regardless of letter case as the data set
// finds them. The first column is the row's key in every table below.
class Rows {
public:
    // Columns given no kind become Text, so kinds may be shorter than names or left out entirely.
    // This matters because parse reads kinds with at(), which needs one entry for each name.
    Rows(QStringList names, QList<ValueKind> kinds = {})
        : m_names(std::move(names)), m_kinds(std::move(kinds)) {
        while (m_kinds.size() < m_names.size()) m_kinds.append(ValueKind::Text);
    }

    // Returns *this so that calls to add can be chained, as every test does.
    Rows& add(QVariantList row) {
        m_rows.append(std::move(row));
        return *this;
    }

    // Hands the parser two lookups. A name gives the index of the first column whose name equals
    // it ignoring case, or -1 when none does; the invalid-text test expects such an unknown name
    // in the error message. An index gives that column's kind.
    FilterExpression parse(const QString& text) const {
        return FilterExpression::parse(
            text,
            [this](const QString& name) {
                for (int i = 0; i < m_names.size(); ++i) {
                    if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
                }
                return -1;
            },
            [this](int column) { return m_kinds.at(column); });
    }

    // Keys of the rows the filter lets through, in order, joined with blanks.
    std::string keysMatching(const QString& text) const {
        // Parses only once, so a bad filter throws db::Error here, before any row is read.
        const FilterExpression filter = parse(text);
        QStringList keys;
        for (const QVariantList& row : m_rows) {
            // The key is turned into text, so integer keys come out as 1 2 4.
            if (filter.matches(row)) keys.append(row.first().toString());
        }
        // When no row matches, the result is an empty string, which the cases write as "".
        return keys.join(QLatin1Char(' ')).toStdString();
    }

private:
    QStringList m_names;
    QList<ValueKind> m_kinds;
    QList<QVariantList> m_rows;
};

// One filter text and the keys it must let through, listed in row order.
struct Case {
    QString filter;
    std::string keys;
};

void expectKeys(const Rows& rows, const QList<Case>& cases) {
    // The filter text is streamed with each failure so that the failing case can be seen.
    for (const Case& c : cases) EXPECT_EQ(rows.keysMatching(c.filter), c.keys) << c.filter.toStdString();
}

// A default QVariant is null, and the cases use it for database NULLs. The tests below show that
// text comparisons and LIKE read it as empty text.
const QVariant kNull;

// The search filters of the windows, built as they build them from the typed text t.
QString catalogueFilter(const QString& t) {
    // The typed text goes in without quoting, so these builders are only given text with no
    // apostrophe. The doubled and trailing blanks between the parts are kept as written, and the
    // parser has to skip them.
    return "YPMC LIKE '%" + t + "%'  " + " or DM LIKE '%" + t + "%'  " + " or PYM LIKE '%" + t + "%'  " +
           " or ZDYM LIKE '%" + t + "%'  " + " or YPBM LIKE '%" + t + "%'  ";
}

QString routeFilter(const QString& t) {
    // Only DM is searched anywhere in the value, through its leading %. PYM and YYFS must start
    // with the text.
    return "DM LIKE '%" + t + "%'  " + " or PYM LIKE '" + t + "%'  " + " or YYFS LIKE '" + t + "%'  ";
}

QString templateFilter(const QString& t) {
    // MBBH is matched anywhere in the value, while the other three columns are matched only at the
    // start.
    return "MBBH LIKE '%" + t + "%'  " + " or PYM LIKE '" + t + "%'  " + " or MBMC LIKE '" + t + "%'  " +
           " or ZDYM LIKE '" + t + "%'  ";
}

QString diagnosisFilter(const QString& t) {
    // Uses lower-case like and two blanks before some literals, which the parser must accept as
    // readily as the upper-case form.
    return "DM like '%" + t + "%' or PYM like  '%" + t + "%' " + " or MZZD like  '%" + t + "%'  ";
}

QString patientFilter(const QString& t) {
    return "MZNAME like '%" + t + "%' or MZADDRESS like  '%" + t + "%' " + " or MZTEL like  '%" + t + "%'  ";
}

QString chargeItemFilter(const QString& t) {
    // The Chinese column names are looked up like any others. The item name and the charge code
    // match anywhere, and the two short codes match only at the start.
    return "收费项目 LIKE '%" + t + "%'  " + " or 拼音码 LIKE '" + t + "%'  " + " or 自定义码 LIKE '" + t +
           "%'  " + " or 收费代码 LIKE '%" + t + "%' ";
}

QString maintenanceDrugFilter(const QString& t) {
    // Here the code column matches only at the start, unlike the charge code above, while the name
    // and the alias match anywhere.
    return "药品名称 LIKE '%" + t + "%'  " + " or 代码 LIKE '" + t + "%'  " + " or 拼音码 LIKE '" + t +
           "%'  " + " or 自定义码 LIKE '" + t + "%'  " + " or 药品别名 LIKE '%" + t + "%'  ";
}

}  // namespace

TEST(FilterExpression, CatalogueSearchMatchesAnyColumnContainingTheTextIgnoringCase) {
    Rows rows({"XH", "YPMC", "DM", "PYM", "ZDYM", "YPBM"});
    rows.add({1, "阿莫西林胶囊", "X001", "AMXLJN", kNull, "阿莫仙"})
        .add({2, "头孢拉定", "X002", "TBLD", "tbam", kNull})
        .add({3, "布洛芬缓释胶囊", "Z003", "BLFHSJN", "", "芬必得"})
        .add({4, "Vitamin C", "vc01", "VC", kNull, kNull});
    // "am" finds row 1 through PYM AMXLJN, row 2 through ZDYM tbam and row 4 through Vitamin C,
    // each ignoring case. A single blank finds only row 4, the one value that holds a blank. Null
    // cells never match and never throw.
    expectKeys(rows, {
                         {catalogueFilter("am"), "1 2 4"},
                         {catalogueFilter("AM"), "1 2 4"},
                         {catalogueFilter("胶囊"), "1 3"},
                         {catalogueFilter("芬必"), "3"},
                         {catalogueFilter("x00"), "1 2"},
                         {catalogueFilter("VITAMIN c"), "4"},
                         {catalogueFilter("zz"), ""},
                         {catalogueFilter(" "), "4"},
                     });
}

TEST(FilterExpression, RouteAndTemplateSearchesMatchCodeAnywhereButOtherColumnsAtTheStart) {
    Rows routes({"DM", "PYM", "YYFS"});
    routes.add({"01", "KF", "口服"}).add({"02", "JMZS", "静脉注射"}).add({"13", "PXZS", "皮下注射"});
    // "1" finds 01 and 13 through DM anywhere. "zs" and the Chinese ending find nothing, because
    // they end the PYM and YYFS values rather than start them.
    expectKeys(routes, {
                           {routeFilter("0"), "01 02"},
                           {routeFilter("1"), "01 13"},
                           {routeFilter("k"), "01"},
                           {routeFilter("zs"), ""},
                           {routeFilter("注射"), ""},
                           {routeFilter("静脉"), "02"},
                       });

    Rows templates({"MBBH", "PYM", "MBMC", "ZDYM"});
    templates.add({"20240305140709", "GM", "感冒方", "a1"}).add({"20231111080000", "KS", "咳嗽方", kNull});
    // "方" ends each MBMC value and so matches nothing. "A1" starts ZDYM a1 when case is ignored,
    // while the row with a null ZDYM simply fails that part.
    expectKeys(templates, {
                              {templateFilter("0305"), "20240305140709"},
                              {templateFilter("g"), "20240305140709"},
                              {templateFilter("方"), ""},
                              {templateFilter("咳"), "20231111080000"},
                              {templateFilter("A1"), "20240305140709"},
                              {templateFilter("2023"), "20231111080000"},
                          });
}

TEST(FilterExpression, ListSearchesWithDoubledBlanksAndLowerCaseLike) {
    Rows diagnoses({"DM", "PYM", "MZZD"});
    diagnoses.add({"001", "SHXGR", "上呼吸道感染"}).add({"002", "GXY", "高血压"}).add({"003", kNull, kNull});
    // "00" keeps row 003 even though its PYM and MZZD are null. Its DM alone matches, and OR needs
    // only one side to be true.
    expectKeys(diagnoses, {
                              {diagnosisFilter("感染"), "001"},
                              {diagnosisFilter("xy"), "002"},
                              {diagnosisFilter("00"), "001 002 003"},
                          });

    Rows patients({"MZNAME", "MZADDRESS", "MZTEL"});
    patients.add({"张三", "城关镇北街", "13800000000"}).add({"李四", kNull, "0931-1234567"});
    // The key here is the name, since it is the first column. "1234" lies inside the second
    // telephone number but not inside the first.
    expectKeys(patients, {
                             {patientFilter("北街"), "张三"},
                             {patientFilter("1234"), "李四"},
                             {patientFilter("四"), "李四"},
                         });
}

TEST(FilterExpression, ChineseColumnNamesOfTheMaintenanceGrids) {
    Rows items({"收费代码", "拼音码", "自定义码", "收费项目"});
    items.add({"F01", "GHF", "g1", "挂号费"})
        .add({"F02", "ZLF", kNull, "诊疗费"})
        .add({"J01", "XCG", "x", "血常规"});
    // "G" starts GHF and g1 but only ends XCG, so only F01 passes. "lf" ends ZLF and therefore
    // matches nothing.
    expectKeys(items, {
                          {chargeItemFilter("费"), "F01 F02"},
                          {chargeItemFilter("f0"), "F01 F02"},
                          {chargeItemFilter("z"), "F02"},
                          {chargeItemFilter("G"), "F01"},
                          {chargeItemFilter("lf"), ""},
                      });

    Rows drugs({"代码", "拼音码", "自定义码", "药品名称", "药品别名"});
    drugs.add({"A01", "AMXL", kNull, "阿莫西林", "阿莫仙"}).add({"B02", "BLF", "am", "布洛芬", kNull});
    // "02" ends code B02, but this column must start with the text, so nothing matches. "am" finds
    // A01 by its PYM and B02 by its custom code.
    expectKeys(drugs, {
                          {maintenanceDrugFilter("am"), "A01 B02"},
                          {maintenanceDrugFilter("莫仙"), "A01"},
                          {maintenanceDrugFilter("02"), ""},
                          {maintenanceDrugFilter("b"), "B02"},
                      });
}

TEST(FilterExpression, ApostropheInSearchTextMatchesItselfThroughQuoteFilter) {
    Rows rows({"DM", "YPMC", "PYM", "ZDYM", "YPBM"});
    rows.add({"1", "O'Brien's", "OB", kNull, kNull}).add({"2", "OBriens", "OB", kNull, kNull});
    auto catalogue = [](const QString& t) {
        return "YPMC LIKE '%" + t + "%'  " + " or DM LIKE '%" + t + "%'  " + " or PYM LIKE '%" + t + "%'  ";
    };
    // quoteFilter doubles the apostrophe, and the parser reads the doubled pair inside a literal
    // as one apostrophe. So '%o''b%' finds O'Brien's but not OBriens.
    EXPECT_EQ(rows.keysMatching(catalogue(db::quoteFilter("o'b"))), "1");
    EXPECT_EQ(rows.keysMatching(catalogue(db::quoteFilter("'"))), "1");
    EXPECT_EQ(rows.keysMatching(catalogue(db::quoteFilter("n's"))), "1");
    // The same quoting works in an equality literal, again ignoring case.
    EXPECT_EQ(rows.keysMatching("YPMC = '" + db::quoteFilter("o'brien's") + "'"), "1");
    // Put in unquoted, the apostrophe ends the literal early and the filter is rejected.
    EXPECT_THROW(rows.parse(catalogue("o'b")), db::Error);
}

TEST(FilterExpression, LikePatterns) {
    // The cases pin down these rules. % matches any run and * acts the same, while _ matches
    // exactly one character, so %_% fails on empty text. A prefix and a suffix may not share
    // characters, which is why ab%ba fails on aba. Case is ignored for full-width and accented
    // letters, the Kelvin sign, the long s and titlecase pairs. [ab] is literal text, not a set. A
    // character outside the BMP counts as one character, and numbers are matched through their
    // text.
    const struct {
        QString pattern;
        QVariant value;
        bool matches;
    } cases[] = {
        // NULL reads as an empty text.
        {"%", kNull, true},         {"%%", kNull, true},        {"%a%", kNull, false},
        {"", kNull, true},          {"", "a", false},           {"abc", "ABC", true},
        {"abc", "abcd", false},     {"ab%", "ABxyz", true},     {"ab%", "xab", false},
        {"%yz", "xYZ", true},       {"%yz", "yzx", false},      {"%b%", "abc", true},
        {"a*", "ab", true},         {"*c", "abc", true},        {"*b*", "abc", true},
        {"a%c", "abbbc", true},     {"a%c", "abcd", false},     {"a%b%c", "a-b-c", true},
        {"a%b%c", "a-c-b", false},  {"ab%ba", "aba", false},    {"ab%ba", "abba", true},
        {"a%a", "a", false},        {"a%a", "aa", true},        {"%ab%ab%", "xabyab", true},
        {"%ab%ab%", "xaby", false}, {"a_c", "abc", true},       {"a_c", "ac", false},
        {"a_c", "abbc", false},     {"_", "", false},           {"_%", "x", true},
        {"%_%", "", false},         {"%a_c", "xxabc", true},    {"a_%c", "abxc", true},
        {"a_%c", "ac", false},      {"%a_c%", "zzaxczz", true}, {"_药", "中药", true},
        {"中_", "中药材", false},   {"中%", "中药材", true},    {"%中药%", "西药", false},
        {"_", "𠮷", true},          {"a_b", "a𠮷b", true},      {"ａｍ%", "ＡＭＸ", true},
        {"%É%", "café", true},      {"%k%", "\u212A", true},    {"%K%", "ok", true},
        {"%s1%", "\u017F1", true},  {"%ǅ%", "ǆ", true},         {"[ab]%", "[ab]c", true},
        {"1%", 12, true},           {"%5", 1.5, true},
    };
    // Each case gets its own one-column Text table and a single-row match.
    for (const auto& c : cases) {
        const Rows rows({"V"});
        const QString filter = "V LIKE '" + c.pattern + "'";
        EXPECT_EQ(rows.parse(filter).matches(QVariantList{c.value}), c.matches)
            << filter.toStdString() << " against " << c.value.toString().toStdString();
    }
}

TEST(FilterExpression, AndOrNotAndParenthesesInAnyLetterCase) {
    Rows rows({"K", "A", "B"});
    rows.add({1, "x", "x"}).add({2, "x", "y"}).add({3, "y", "x"}).add({4, "y", "y"});
    // AND binds tighter than OR, so the third case reads as (A='x' and B='y') or (A='y' and B='x')
    // and gives 2 3. NOT applies before OR, so not A='x' or B='x' gives 3 4 plus 1. A literal may
    // stand on either side, and 1=1 keeps every row.
    expectKeys(rows, {
                         {"A='x' Or B='x'", "1 2 3"},
                         {"A='x' aNd B='x'", "1"},
                         {"a='X' AND b='Y' or A='y' and B='x'", "2 3"},
                         {"A='x' and (B='y' OR A='y')", "2"},
                         {"(A='x' and B='y') OR A='y'", "2 3 4"},
                         {"NOT A='x'", "3 4"},
                         {"not A='x' or B='x'", "1 3 4"},
                         {"NOT (A='x' or B='x')", "4"},
                         {"not not A='x'", "1 2"},
                         {"A not like 'X%'", "3 4"},
                         {"((A = 'y'))", "3 4"},
                         {"1=1", "1 2 3 4"},
                         {"1=2", ""},
                         {"'x' = A", "1 2"},
                     });
}

TEST(FilterExpression, TextComparisonsIgnoreCaseAndTreatNullAsEmpty) {
    Rows rows({"K", "NAME"});
    rows.add({1, "Apple"}).add({2, "banana"}).add({3, kNull}).add({4, ""}).add({5, "苹果"});
    // NULL reads as empty, so = '' keeps rows 3 and 4, and < 'B' keeps them along with Apple. Only
    // IS NULL tells row 3 from row 4. The Chinese value sorts after every Latin one, so > 'banana'
    // keeps just row 5.
    expectKeys(rows, {
                         {"NAME = 'APPLE'", "1"},
                         {"NAME <> 'apple'", "2 3 4 5"},
                         {"NAME != 'apple'", "2 3 4 5"},
                         {"NAME = ''", "3 4"},
                         {"NAME < 'B'", "1 3 4"},
                         {"NAME >= 'b'", "2 5"},
                         {"NAME > 'banana'", "5"},
                         {"NAME <= 'banana'", "1 2 3 4"},
                         {"NAME IS NULL", "3"},
                         {"NAME is not null", "1 2 4 5"},
                         {"'BANANA' <= NAME", "2 5"},
                     });
}

TEST(FilterExpression, NumberColumnsCompareNumerically) {
    Rows rows({"K", "SL", "DJ"}, {ValueKind::Text, ValueKind::Integer, ValueKind::Float});
    rows.add({"a", 9, 1.5}).add({"b", 10, 12.25}).add({"c", kNull, kNull}).add({"d", -3, 100.0});
    // A null number reads as 0, so SL = 0 keeps c, and SL < 10 keeps a, c and d. A quoted '9' is
    // converted to a number. SL < DJ compares 9<1.5 for a (no), 10<12.25 for b (yes), 0<0 for c
    // (no) and -3<100 for d (yes). LIKE on a number uses its text, so '1%' finds 10 but not 9 or
    // -3.
    expectKeys(rows, {
                         {"SL > 9", "b"},
                         {"SL >= '9'", "a b"},
                         {"SL < 10", "a c d"},
                         {"SL = 0", "c"},
                         {"SL = -3", "d"},
                         {"DJ = 12.25", "b"},
                         {"DJ > 2", "b d"},
                         {"DJ <= 1.5E0", "a c"},
                         {"5 < SL", "a b"},
                         {"SL < DJ", "b d"},
                         {"SL LIKE '1%'", "b"},
                         {"DJ LIKE '%.25'", "b"},
                     });
    // A literal that cannot be read as a number throws at parse time, and so does an empty one,
    // even though a null cell reads as 0.
    EXPECT_THROW(rows.parse("SL = 'abc'"), db::Error);
    EXPECT_THROW(rows.parse("DJ > ''"), db::Error);
}

TEST(FilterExpression, DateTimeColumnsCompareAsTheirTimestampText) {
    Rows rows({"K", "CreateDate"}, {ValueKind::Text, ValueKind::DateTime});
    rows.add({"a", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))})
        .add({"b", "2024-03-06 08:00:00"})
        .add({"c", kNull});
    // A QDateTime and a text value are both compared as yyyy-MM-dd hh:mm:ss text, and a null as
    // empty text, so c passes <=. A bare date sorts before every time on that day, so the >= and <
    // pair keeps only a.
    expectKeys(rows, {
                         {"CreateDate <= '2024-03-05 14:07:09'", "a c"},
                         {"CreateDate > '2024-03-05 14:07:09'", "b"},
                         {"CreateDate >= '2024-03-05' and CreateDate < '2024-03-06'", "a"},
                         {"CreateDate like '2024-03-05 14:%'", "a"},
                     });
}

TEST(FilterExpression, BooleanColumns) {
    Rows rows({"K", "Flag"}, {ValueKind::Text, ValueKind::Boolean});
    rows.add({"a", true}).add({"b", false}).add({"c", kNull});
    // A null flag reads as false. The literal may be a keyword, a quoted word in any case, or the
    // number 1.
    expectKeys(rows, {
                         {"Flag = True", "a"},
                         {"Flag = false", "b c"},
                         {"Flag = 'TRUE'", "a"},
                         {"Flag <> 1", "b c"},
                     });
    // A text that is neither true nor false is rejected at parse time.
    EXPECT_THROW(rows.parse("Flag = 'maybe'"), db::Error);
}

TEST(FilterExpression, BracketedNamesAndNamesInAnyLetterCase) {
    Rows rows({"K", "药品 名称", "MedOffice"});
    rows.add({1, "阿司匹林", "内科"}).add({2, "布洛芬", "外科"});
    // Square brackets let a name hold a blank. Names inside or outside brackets match regardless
    // of case through the Rows lookup.
    expectKeys(rows, {
                         {"[药品 名称] LIKE '阿%'", "1"},
                         {"medoffice = '外科'", "2"},
                         {"[MEDOFFICE]='内科' or [药品 名称]='布洛芬'", "1 2"},
                     });
}

TEST(FilterExpression, BlankTextIsNoFilter) {
    Rows rows({"K"});
    // A null, empty or all-blank text each gives an empty filter that lets every row through.
    for (const QString& text : {QString(), QString(""), QString("   ")}) {
        const FilterExpression filter = rows.parse(text);
        EXPECT_TRUE(filter.isEmpty());
        EXPECT_TRUE(filter.matches(QVariantList{1}));
    }
    // A default-constructed filter also matches, even when it is given nullptr.
    EXPECT_TRUE(FilterExpression().matches(nullptr));
    EXPECT_FALSE(rows.parse("K = 1").isEmpty());
}

TEST(FilterExpression, InvalidTextsThrowWithTheProblemAndItsPosition) {
    Rows rows({"DM", "PYM"});
    const struct {
        QString text;
        QString mentions;  // a part the message must hold
    } cases[] = {
        {"DM LIKE '%a'b%'", "位置 14"},
        {"DM LIKE '%a", "单引号"},
        {"DM LIKE '%a%' or XYZ LIKE '%a%'", "XYZ"},
        {"DM LIKE '%a%' or", "位置 17"},
        {"DM LIKE", "位置 8"},
        {"DM 'a'", "比较运算符"},
        {"DM", "比较运算符"},
        {"(DM = 'a'", "右括号"},
        {"DM = 'a')", "右括号"},
        {"DM = 'a' PYM = 'b'", "位置 10"},
        {"DM LIKE PYM", "LIKE"},
        {"DM = 'a' and and PYM = 'b'", "位置 14"},
        {"DM = 1x", "1x"},
        {"DM ~ 'a'", "~"},
        {"DM ! 'a'", "!"},
        {"[DM = 'a'", "]"},
        {"DM IS 'a'", "NULL"},
        {"DM = 'a' or LIKE 'b'", "LIKE"},
    };
    for (const auto& c : cases) {
        try {
            // Any text that parses counts as a failure. Each message must start with the common
            // prefix and name either the problem or the offending text.
            rows.parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (const db::Error& error) {
            EXPECT_TRUE(error.message().startsWith("过滤条件“")) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(c.mentions)) << error.message().toStdString();
        }
    }
}
