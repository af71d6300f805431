// The import's check on its own: which file columns fill which table columns, and which
// rows are added or refused and why.
#include <gtest/gtest.h>

#include "platform/UserError.h"
#include "refdata/ImportCheck.h"
#include "refdata/RefdataFixture.h"

namespace refdata_test {
namespace {

using exporting::ImportTable;

// A small user table: a code, a name, a whole number, a fixed word list, free text.
ImportCheck userCheck() {
    const QList<ImportCheck::Column> columns = {
        {u"编号"_qs, db::ValueKind::Text},
        {u"用户名称"_qs, db::ValueKind::Text},
        {u"最大未归档人数"_qs, db::ValueKind::Integer},
        {u"单价"_qs, db::ValueKind::Float},
        {u"使用标志"_qs, db::ValueKind::Text, {u"启用"_qs, u"停用"_qs}},
        {u"职称"_qs, db::ValueKind::Text},
    };
    return ImportCheck(columns, u"编号"_qs, u"用户名称"_qs, {u"001"_qs});
}

ImportTable file(const QStringList& titles, const std::vector<QStringList>& rows) {
    ImportTable table;
    table.titles = titles;
    for (size_t i = 0; i < rows.size(); ++i) table.rows.push_back({int(i) + 2, rows[i]});
    return table;
}

TEST(ImportCheck, FileColumnsAreMatchedByTitleInAnyOrderAndOthersAreIgnored) {
    const ImportTable table =
        file({u" 使用标志"_qs, u"电话"_qs, u"用户名称 "_qs, QString(), u"编号"_qs, u"用户名称"_qs},
             {{u" 启用 "_qs, u"123"_qs, u" 李明"_qs, u"x"_qs, u"101"_qs, u"不取第二个"_qs}});
    const ImportCheck::Result result = userCheck().check(table);
    EXPECT_EQ(result.matchedTitles, (QStringList{u"编号"_qs, u"用户名称"_qs, u"使用标志"_qs}));
    // The second column of a title and an untitled column are not named.
    EXPECT_EQ(result.ignoredTitles, (QStringList{u"电话"_qs, u"用户名称"_qs}));
    ASSERT_EQ(result.added.size(), 1u);
    EXPECT_EQ(result.added[0],
              (QStringList{u"101"_qs, u"李明"_qs, QString(), QString(), u"启用"_qs, QString()}));
}

TEST(ImportCheck, RowsAreRefusedWithEveryReasonTheyHave) {
    struct Case {
        QStringList cells;  // 编号 用户名称 最大未归档人数 单价 使用标志
        QString reason;     // empty: added
    };
    const QList<Case> cases = {
        {{u"101"_qs, u"李明"_qs, u"25"_qs, u"1.5"_qs, u"启用"_qs}, {}},
        {{u"102"_qs, u" "_qs, u"25"_qs, {}, u"启用"_qs}, u"缺少用户名称"_qs},
        {{u"103"_qs, u"王芳"_qs, u"二十五"_qs, {}, {}}, u"最大未归档人数“二十五”不是整数"_qs},
        {{u"104"_qs, u"赵强"_qs, u"2.5"_qs, {}, {}}, u"最大未归档人数“2.5”不是整数"_qs},
        {{u"105"_qs, u"钱六"_qs, {}, u"十元"_qs, {}}, u"单价“十元”不是数字"_qs},
        {{u"106"_qs, u"孙七"_qs, {}, {}, u"作废"_qs}, u"使用标志“作废”不在可选值（启用、停用）中"_qs},
        {{u"001"_qs, u"周八"_qs, {}, {}, {}}, u"编号“001”已存在"_qs},
        {{u"101"_qs, u"李明明"_qs, {}, {}, {}}, u"编号“101”与第2行重复"_qs},
        {{u"107"_qs, {}, u"x"_qs, {}, u"否"_qs},
         u"缺少用户名称；最大未归档人数“x”不是整数；使用标志“否”不在可选值（启用、停用）中"_qs},
        // A refused row's code is not taken: the next row with it is added.
        {{u"107"_qs, u"吴九"_qs, {}, {}, {}}, {}},
        {{QString(), u"郑十"_qs, {}, {}, {}}, {}},  // no code is no duplicate
        {{QString(), u"冯十一"_qs, {}, {}, {}}, {}},
    };
    std::vector<QStringList> rows;
    for (const Case& c : cases) rows.push_back(c.cells);
    const ImportCheck::Result result = userCheck().check(
        file({u"编号"_qs, u"用户名称"_qs, u"最大未归档人数"_qs, u"单价"_qs, u"使用标志"_qs}, rows));

    QMap<int, QString> reasons;
    for (const ImportCheck::Refused& refused : result.refused) reasons.insert(refused.number, refused.reason);
    QList<int> added(result.addedNumbers.begin(), result.addedNumbers.end());
    for (int i = 0; i < cases.size(); ++i) {
        const int number = i + 2;
        if (cases[i].reason.isEmpty())
            EXPECT_TRUE(added.contains(number))
                << "row " << number << ": " << reasons.value(number).toStdString();
        else
            EXPECT_EQ(reasons.value(number), cases[i].reason) << "row " << number;
    }
    EXPECT_EQ(result.added.size() + result.refused.size(), size_t(cases.size()));
}

TEST(ImportCheck, AFileWithoutTheNameColumnIsRefusedWhole) {
    const ImportTable table = file({u"编号"_qs, u"姓名"_qs}, {{u"101"_qs, u"李明"_qs}});
    try {
        userCheck().check(table);
        FAIL() << "no error";
    } catch (const platform::UserError& error) {
        EXPECT_TRUE(error.message().contains(u"“用户名称”"_qs)) << error.message().toStdString();
    }
}

}  // namespace
}  // namespace refdata_test
