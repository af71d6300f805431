// The western form: group brackets, the route rule, what the report is given.
#include "PrintFixture.h"

namespace print_test {
namespace {

const QString kNumber = QStringLiteral("261102083512");
const QString kInfusion = QStringLiteral("静脉输注");   // holds both 注 and 输
const QString kInjection = QStringLiteral("静脉注射");  // 注 without 输

using WesternPrintTest = PrintFixture;

TEST_P(WesternPrintTest, BracketsFollowTheSizeOfEachGroup) {
    storePrescription(kNumber, {{1, u"葡萄糖注射液"_qs, kInfusion},
                                {2, u"氯化钠注射液"_qs, kInfusion},
                                {2, u"注射用头孢曲松钠"_qs, kInfusion},
                                {3, u"氯化钾注射液"_qs, kInfusion},
                                {3, u"维生素C注射液"_qs, kInfusion},
                                {3, u"维生素B6注射液"_qs, kInfusion},
                                {3, u"肌苷注射液"_qs, kInfusion}});
    list(kNumber);
    auto form = print(u"1"_qs);
    const QStringList expected = {u""_qs, u"┏"_qs, u"┗"_qs, u"┏"_qs, u"┃"_qs, u"┃"_qs, u"┗"_qs};
    EXPECT_EQ(storedMarks(kNumber), expected);
    EXPECT_EQ(printed(*form, u"FZBZ"_qs), expected);
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(form->RMPreview1->pageCount(), 1);
}

// Each route on a prescription of three groups, of one, two and four lines, and the marks
// every line gets. Only routes holding "注" together with "输" or "滴" are infusions:
// "静脉输液" has no "注" and so is not one by that rule.
TEST_P(WesternPrintTest, InfusionRoutesKeepTheirBracketsInGroupsOfEverySize) {
    struct Case {
        QString route;
        QStringList marks;  // groups of 1, 2 and 4 lines
    };
    const QStringList bracketed = {"", "┏", "┗", "┏", "┃", "┃", "┗"};
    const QStringList plain(7, QString());
    const QList<Case> cases = {
        {u"静脉滴注"_qs, bracketed}, {kInfusion, bracketed}, {u"静脉输液"_qs, plain}, {u"肌肉注射"_qs, plain},
        {kInjection, plain},         {u"口服"_qs, plain},    {u"滴眼"_qs, plain},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString number = u"2611020800%1"_qs.arg(++n, 2, 10, QLatin1Char('0'));
        QList<Line> lines;
        for (int group : {1, 2, 2, 3, 3, 3, 3})
            lines.append({group, u"药品%1"_qs.arg(lines.size()), c.route});
        // Marks left by an earlier print under other routes do not survive.
        storePrescription(number, lines, u"┃"_qs);
        list(number);
        auto form = print(u"3"_qs);
        EXPECT_EQ(storedMarks(number), c.marks) << c.route.toStdString();
        EXPECT_EQ(printed(*form, u"FZBZ"_qs), c.marks) << c.route.toStdString();
    }
}

// The rule holds in every group, the last one as much as the others.
TEST_P(WesternPrintTest, EachGroupIsMarkedByItsOwnRoute) {
    const QString drip = u"静脉滴注"_qs;
    const QString muscle = u"肌肉注射"_qs;
    struct Case {
        QStringList routes;  // groups of two lines each
        QStringList marks;
    };
    const QList<Case> cases = {
        {{drip, drip, muscle, muscle}, {"┏", "┗", "", ""}},
        {{muscle, muscle, drip, drip}, {"", "", "┏", "┗"}},
        {{drip, drip, drip, drip, drip, drip}, {"┏", "┗", "┏", "┗", "┏", "┗"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString number = u"2611020900%1"_qs.arg(++n, 2, 10, QLatin1Char('0'));
        QList<Line> lines;
        for (int i = 0; i < c.routes.size(); ++i) lines.append({1 + i / 2, u"药品%1"_qs.arg(i), c.routes[i]});
        storePrescription(number, lines);
        list(number);
        auto form = print(u"1"_qs);
        EXPECT_EQ(storedMarks(number), c.marks) << c.routes.join(u',').toStdString();
    }
}

TEST_P(WesternPrintTest, PrintsEveryLineWithoutThePatientsNameAndWithTheTotal) {
    storePrescription(kNumber, {{1, u"阿莫西林胶囊"_qs, u"口服"_qs, u"西药"_qs, u"17.8"_qs},
                                {2, u"连花清瘟胶囊"_qs, u"口服"_qs, u"中成药"_qs, u"14.5"_qs},
                                {3, u"当归"_qs, u"煎服"_qs, u"中草药"_qs, u"0.5"_qs}});
    list(kNumber);
    auto form = print(u"1"_qs);
    EXPECT_EQ(printed(*form, u"CFLR"_qs), QStringList({u"阿莫西林胶囊"_qs, u"连花清瘟胶囊"_qs, u"当归"_qs}));
    EXPECT_EQ(printed(*form, u"MZNAME"_qs), QStringList(3, u"※※※※"_qs));
    EXPECT_EQ(PrintZJE, u"32.8"_qs);
    EXPECT_EQ(form->RMReport1GetValue(u"ZJE"_qs).toString(), u"32.8"_qs);
    EXPECT_EQ(PrintCFH, kNumber);

    const QString text = previewText(*form);
    EXPECT_TRUE(text.contains(u"姓名：※※※※"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(kPatient)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"当归"_qs));
    EXPECT_TRUE(text.contains(u"金额：32.80 元"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(kHospital));
}

TEST_P(WesternPrintTest, NoAmountsGiveAnEmptyTotal) {
    storePrescription(kNumber, {{1, u"阿莫西林胶囊"_qs, u"口服"_qs, u"西药"_qs, {}},
                                {2, u"布洛芬缓释胶囊"_qs, u"口服"_qs, u"西药"_qs, {}}});
    PrintZJE = u"99"_qs;
    list(kNumber);
    auto form = print(u"1"_qs);
    EXPECT_EQ(PrintZJE, QString());
    EXPECT_EQ(form->RMReport1GetValue(u"ZJE"_qs).toString(), QString());
    EXPECT_TRUE(previewText(*form).contains(u"金额： 元"_qs)) << previewText(*form).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, WesternPrintTest,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL), backendName);

}  // namespace
}  // namespace print_test
