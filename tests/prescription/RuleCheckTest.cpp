// The prescription rules a save asks about: each finding on its own, several at once, and
// the clinic's parameters that switch them and set the drug limit.
#include <gtest/gtest.h>

#include "prescription/RuleCheck.h"
#include "support/TestDatabase.h"

using prescription::RuleCheck;

namespace {

// Each Line is built as {drug, category, dose count}. Western and patent lines carry no dose
// count; herb lines take one, and the dose-count rule compares it across the herb lines.
RuleCheck::Line western(const QString& drug) { return {drug, u"西药"_qs, {}}; }
RuleCheck::Line patent(const QString& drug) { return {drug, u"中成药"_qs, {}}; }
RuleCheck::Line herb(const QString& drug, const QString& doses) { return {drug, u"中草药"_qs, doses}; }

// An adult with a diagnosis: no finding unless a case adds one.
RuleCheck::Prescription adult(QList<RuleCheck::Line> lines) {
    // The fields go in the same order the child lambda below fills them: diagnosis, years, months,
    // weight, lines. Months stay empty, which no rule flags at age 35.
    return {u"感冒"_qs, u"35"_qs, {}, u"60"_qs, std::move(lines)};
}

// One table row: the label printed on failure, the input, and the findings expected in order. An
// empty list means no finding.
struct Case {
    const char* what;
    RuleCheck::Prescription prescription;
    QStringList expected;
};

}  // namespace

TEST(RuleCheck, EachRuleFindsWhatItShouldAndNothingElse) {
    // A diagnosis and a single western drug keep every other rule quiet, so each child case tests
    // only the infant rule. The cases show it fires only for years "0" with months or weight
    // blank.
    auto child = [](const char* years, const char* months, const char* weight) {
        return RuleCheck::Prescription{u"腹泻"_qs, QString::fromUtf8(years), QString::fromUtf8(months),
                                       QString::fromUtf8(weight), {western(u"蒙脱石散"_qs)}};
    };
    // Three western and two patent lines sit exactly at the default limit of 5, which the six-kind
    // message shows. Adding one more patent line reaches 6.
    const QList<RuleCheck::Line> five{western(u"甲"_qs), western(u"乙"_qs), patent(u"丙"_qs), patent(u"丁"_qs),
                                      western(u"戊"_qs)};
    // Five lines plus two herbs still count 5 kinds, so only the mixing finding appears. The
    // duplicate case counts a name with blanks around it as the same drug. Herb doses "7" and
    // "7.0" raise nothing, so counts compare as numbers. An empty dose on 陈皮 is left out of the
    // listed counts (7、5). Lines whose drug is blank or whitespace are skipped even with a dose.
    const Case cases[] = {
        {"a plain prescription", adult({western(u"阿莫西林胶囊"_qs), patent(u"板蓝根颗粒"_qs)}), {}},
        {"five kinds are allowed", adult(five), {}},
        {"six kinds are one too many", adult(five + QList{patent(u"己"_qs)}),
         {u"西药、中成药共 6 种，超过每张处方 5 种的上限"_qs}},
        {"herbs do not count towards the limit",
         adult(five + QList{herb(u"甘草"_qs, u"7"_qs), herb(u"当归"_qs, u"7"_qs)}),
         {u"中草药与西药、中成药开在同一张处方上"_qs}},
        {"herbs with a patent drug", adult({herb(u"甘草"_qs, u"7"_qs), patent(u"板蓝根颗粒"_qs)}),
         {u"中草药与西药、中成药开在同一张处方上"_qs}},
        {"herbs alone", adult({herb(u"甘草"_qs, u"7"_qs), herb(u"当归"_qs, u"7.0"_qs)}), {}},
        {"one drug on two lines, blanks around it",
         adult({western(u"阿莫西林胶囊"_qs), patent(u"板蓝根颗粒"_qs), western(u" 阿莫西林胶囊 "_qs)}),
         {u"“阿莫西林胶囊”开了 2 行"_qs}},
        {"herbs with different dose counts",
         adult({herb(u"甘草"_qs, u"7"_qs), herb(u"当归"_qs, u"5"_qs), herb(u"黄芪"_qs, u"7"_qs),
                herb(u"陈皮"_qs, {})}),
         {u"中草药的中药副数不一致（7、5 副）"_qs}},
        {"lines without a drug are not looked at",
         adult({western(u"阿莫西林胶囊"_qs), {u"  "_qs, u"中草药"_qs, u"3"_qs}, {{}, u"西药"_qs, {}}}), {}},
        {"no diagnosis", {u"  "_qs, u"35"_qs, {}, {}, {western(u"阿莫西林胶囊"_qs)}}, {u"未填写诊断"_qs}},
        {"no age", {u"感冒"_qs, u" "_qs, {}, u"60"_qs, {western(u"阿莫西林胶囊"_qs)}}, {u"未填写年龄"_qs}},
        {"an infant with months and weight", child("0", "8", "8.5"), {}},
        {"an infant without months", child("0", "", "8.5"), {u"患者不满 1 岁，未填写月龄"_qs}},
        {"an infant without weight", child("0", "8", " "), {u"患者不满 1 岁，未填写体重"_qs}},
        {"an infant without either", child("0", "", ""), {u"患者不满 1 岁，未填写月龄和体重"_qs}},
        {"a one-year-old needs neither", child("1", "", ""), {}},
    };
    const RuleCheck check;
    for (const Case& c : cases) EXPECT_EQ(check.findings(c.prescription), c.expected) << c.what;
}

TEST(RuleCheck, EveryFindingComesAtOnceInOneNumberedQuestion) {
    QList<RuleCheck::Line> lines{herb(u"甘草"_qs, u"7"_qs), herb(u"当归"_qs, u"5"_qs)};
    for (const char* drug : {"甲", "乙", "丙"}) lines << western(QString::fromUtf8(drug));
    lines << western(u"甲"_qs);
    // There is no diagnosis, and age 0 with weight 7 but no months. Two herbs have doses 7 and 5.
    // The western lines are 甲, 乙, 丙, 甲: four lines but three distinct kinds, over the limit of 2
    // given to the constructor.
    const QStringList findings = RuleCheck(2).findings({{}, u"0"_qs, {}, u"7"_qs, lines});
    // findings() must list its results in this rule order: kind limit, mixing, duplicates, dose
    // counts, diagnosis, infant data.
    const QStringList expected{u"西药、中成药共 3 种，超过每张处方 2 种的上限"_qs,
                               u"中草药与西药、中成药开在同一张处方上"_qs,
                               u"“甲”开了 2 行"_qs,
                               u"中草药的中药副数不一致（7、5 副）"_qs,
                               u"未填写诊断"_qs,
                               u"患者不满 1 岁，未填写月龄"_qs};
    EXPECT_EQ(findings, expected);
    // question() numbers each finding from 1 and ends each with a carriage return, between a
    // heading and a closing question.
    EXPECT_EQ(RuleCheck::question({u"未填写诊断"_qs, u"未填写年龄"_qs}),
              u"处方提示：\r1、未填写诊断\r2、未填写年龄\r仍要保存吗？"_qs);
}

TEST(RuleCheck, TheClinicsParametersSwitchTheCheckAndSetTheLimit) {
    test::TestDatabase database;
    // Each call first deletes the type's row, so at most one row remains. A null value leaves the
    // type with no row at all.
    auto set = [&](const QString& type, const QString& value) {
        database.exec(u"DELETE FROM MZ_System WHERE Type='"_qs + type + u"'"_qs);
        if (!value.isNull())
            database.exec(u"INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('"_qs + type + u"', '"_qs +
                          value + u"', '')"_qs);
    };
    const RuleCheck::Prescription sixDrugs =
        adult({western(u"1"_qs), western(u"2"_qs), western(u"3"_qs), western(u"4"_qs), western(u"5"_qs),
               western(u"6"_qs)});
    const QString kSwitch = u"处方规则提示"_qs;
    const QString kLimit = u"处方药品种数上限"_qs;

    // A missing switch row and "否" both give an empty result. " 是 " turns the check on despite its
    // surrounding blanks.
    EXPECT_FALSE(RuleCheck::fromParameters(database.connection())) << "a database without the row";
    set(kSwitch, u"否"_qs);
    EXPECT_FALSE(RuleCheck::fromParameters(database.connection()));
    set(kSwitch, u" 是 "_qs);
    ASSERT_TRUE(RuleCheck::fromParameters(database.connection()));
    // With no limit row, six drugs give exactly one finding, because the limit is 5.
    EXPECT_EQ(RuleCheck::fromParameters(database.connection())->findings(sixDrugs).size(), 1) << "limit 5";

    // Limit "6" lets six drugs pass and "3" flags them. The non-numeric "无" and the zero "0" still
    // leave one finding, so neither switches the limit off.
    const std::pair<QString, int> limits[] = {{u"6"_qs, 0}, {u"3"_qs, 1}, {u"无"_qs, 1}, {u"0"_qs, 1}};
    for (const auto& [limit, found] : limits) {
        set(kLimit, limit);
        EXPECT_EQ(RuleCheck::fromParameters(database.connection())->findings(sixDrugs).size(), found)
            << limit.toStdString();
    }
}
