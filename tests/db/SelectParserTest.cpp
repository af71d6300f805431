/*
 * Checks what SelectParser::parse reads from one SELECT statement and how withExtraColumn adds a
 * column to it. parse fills a SelectInfo with the table, whether * appears, and each listed
 * column's expression, base column and shown name. It also sets flags for distinct, aggregate and
 * single-table statements, plus fromPos, the index of the outer FROM keyword. rowsAreTableRows is
 * expected true for plain single-table lists and false whenever a row may not be one table row.
 * withExtraColumn takes the text together with its parsed info and inserts the new column after
 * the last listed one.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "db/SelectParser.h"

using db::SelectInfo;
using db::SelectParser;

namespace {

// "expression|base|name" for each listed column, joined with "; ".
std::string columnsOf(const SelectInfo& info) {
    QStringList items;
    for (const db::SelectColumn& c : info.columns)
        items.append(c.expression + "|" + c.baseColumn + "|" + c.name);
    return items.join(QStringLiteral("; ")).toStdString();
}

}  // namespace

TEST(SelectParser, ColumnsAliasesAndTable) {
    // An alias may follow AS or stand alone. Without one, the name is the expression itself, or
    // for t.DM the part after the prefix. Brackets and double quotes are removed from names. A
    // schema prefix stays in the table name, while a table alias and TOP 10 are dropped. t.* only
    // sets star, and commas or from inside quotes or parentheses do not split the list.
    const struct {
        QString sql;
        QString table;
        bool star;
        std::string columns;
    } cases[] = {
        {"SELECT DM as 代码,PYM as 拼音码,ZDYM as 自定义码, MedOffice as 科室,UseFlag as 使用标志 FROM "
         "MZ_MedOffice",
         "MZ_MedOffice", false,
         "DM|DM|代码; PYM|PYM|拼音码; ZDYM|ZDYM|自定义码; MedOffice|MedOffice|科室; "
         "UseFlag|UseFlag|使用标志"},
        {"SELECT DM 代码,PYM 拼音码,ZXPL 执行频率 FROM MZ_ZXPL order by DM", "MZ_ZXPL", false,
         "DM|DM|代码; PYM|PYM|拼音码; ZXPL|ZXPL|执行频率"},
        {"SELECT UserId as 编号,UserName as 用户名称,Headship as 职称,Distinction as 级别,MedOffice as "
         "科室,MaxNumber "
         "as 最大未归档人数,DocNurseType AS 人员类型,UseFlag as 使用标志 FROM MZ_User where UserName "
         "<>'Manager'  ",
         "MZ_User", false,
         "UserId|UserId|编号; UserName|UserName|用户名称; Headship|Headship|职称; "
         "Distinction|Distinction|级别; "
         "MedOffice|MedOffice|科室; MaxNumber|MaxNumber|最大未归档人数; DocNurseType|DocNurseType|人员类型; "
         "UseFlag|UseFlag|使用标志"},
        {"SELECT DM 代码,PYM 拼音码,ZDYM 自定义码,YPMC 药品名称,YPBM 药品别名,GG 规格,JLDW 剂量单位,LSDW "
         "零售单位, GRDJ "
         "购入单价,LSDJ 零售单价,YPFL 药品分类   FROM MZ_MZYF order by DM",
         "MZ_MZYF", false,
         "DM|DM|代码; PYM|PYM|拼音码; ZDYM|ZDYM|自定义码; YPMC|YPMC|药品名称; YPBM|YPBM|药品别名; "
         "GG|GG|规格; "
         "JLDW|JLDW|剂量单位; LSDW|LSDW|零售单位; GRDJ|GRDJ|购入单价; LSDJ|LSDJ|零售单价; "
         "YPFL|YPFL|药品分类"},
        {"SELECT 代码,进货包装 FROM MZ_BZ order by 代码", "MZ_BZ", false,
         "代码|代码|代码; 进货包装|进货包装|进货包装"},
        {"select xh as 序号,Type as 类型,Parameter as 值,Notes as 备注  from MZ_System", "MZ_System", false,
         "xh|xh|序号; Type|Type|类型; Parameter|Parameter|值; Notes|Notes|备注"},
        {"select * from  MZ_CFMB  where 1=2 ", "MZ_CFMB", true, ""},
        {"SELECT * FROM MZ_CFXX where  Format(CreateDate,'yyyy-mm-dd hh:mm:ss')  >='2024-03-05 00:00:00'",
         "MZ_CFXX", true, ""},
        {"SELECT XH,MZID,MZCFH,'※※※※' AS MZNAME,MZSEX FROM MZ_CFXX where MZCFH='1' ORDER BY MAINFZH,SUBFZH ",
         "MZ_CFXX", false, "XH|XH|XH; MZID|MZID|MZID; MZCFH|MZCFH|MZCFH; '※※※※'||MZNAME; MZSEX|MZSEX|MZSEX"},
        {"SELECT  UserName FROM  MZ_User where UserName='a, b FROM c' and x='it''s'", "MZ_User", false,
         "UserName|UserName|UserName"},
        {"select t.DM, t.PYM code, [Use Flag] AS \"使用 标志\", t.* from dbo.MZ_ZXPL t where t.DM='1'",
         "dbo.MZ_ZXPL", true, "t.DM|DM|DM; t.PYM|PYM|code; [Use Flag]|Use Flag|使用 标志"},
        {"SELECT DM, 'from', 'a,b' x, (A + B) AS s, A+B, COALESCE(A, B) c FROM T", "T", false,
         "DM|DM|DM; 'from'||'from'; 'a,b'||x; (A + B)||s; A+B||A+B; COALESCE(A, B)||c"},
        {"SELECT TOP 10 DM FROM T", "T", false, "DM|DM|DM"},
        {"SELECT DM FROM [My Table] AS m", "My Table", false, "DM|DM|DM"},
    };
    for (const auto& c : cases) {
        const SelectInfo info = SelectParser::parse(c.sql);
        EXPECT_EQ(info.table.toStdString(), c.table.toStdString()) << c.sql.toStdString();
        EXPECT_EQ(info.star, c.star) << c.sql.toStdString();
        EXPECT_EQ(columnsOf(info), c.columns) << c.sql.toStdString();
        EXPECT_TRUE(info.singleTable) << c.sql.toStdString();
        EXPECT_TRUE(info.rowsAreTableRows()) << c.sql.toStdString();
        // fromPos must point at the outer FROM with whitespace on both sides, not at a from inside
        // a literal such as 'from' in the select list.
        ASSERT_GT(info.fromPos, 0) << c.sql.toStdString();
        EXPECT_TRUE(c.sql[info.fromPos - 1].isSpace() && c.sql[info.fromPos + 4].isSpace() &&
                    c.sql.mid(info.fromPos, 4).compare(QLatin1String("from"), Qt::CaseInsensitive) == 0)
            << c.sql.toStdString();
    }
}

TEST(SelectParser, StatementsWhoseRowsAreNotTableRows) {
    // An aggregate, DISTINCT, second table, join, subquery, GROUP BY, UNION, missing FROM or
    // non-SELECT text each makes rowsAreTableRows false. singleTable stays true for a plain
    // aggregate or DISTINCT over one table. A subquery in the select list clears singleTable yet
    // still counts as an aggregate through MAX. GROUP BY clears singleTable without setting
    // aggregate.
    const struct {
        QString sql;
        bool singleTable;
        bool distinct;
        bool aggregate;
    } cases[] = {
        {"SELECT SUM(JE) AS JE1 FROM MZ_CFXX where MZCFH='240305140709'  ", true, false, true},
        {"select count(*) from MZ_CFXX", true, false, true},
        {"SELECT DISTINCT MZNAME,MZSEX,MZAGEONE,MZAGETWO,MZWEIGHT,MZADDRESS, MZTEL,MZDIAGNOSIS,CreateDate "
         "FROM MZ_CFXX",
         true, true, false},
        {"select distinct  MedOffice from MZ_MedOffice  where MedOffice<>'信息科'  and  UseFlag='启用' ",
         true, true, false},
        {"SELECT a.X FROM A a, B b WHERE a.K = b.K", false, false, false},
        {"SELECT a.X FROM A a INNER JOIN B b ON a.K = b.K", false, false, false},
        {"SELECT a.X FROM A a left join B b ON a.K = b.K", false, false, false},
        {"SELECT X FROM (SELECT X FROM A) q", false, false, false},
        {"SELECT X FROM A WHERE K IN (select K FROM B)", false, false, false},
        {"SELECT X, (SELECT MAX(Y) FROM B) FROM A", false, false, true},
        {"SELECT MZCFH FROM MZ_CFXX GROUP BY MZCFH", false, false, false},
        {"SELECT X FROM A UNION SELECT X FROM B", false, false, false},
        {"SELECT 1", false, false, false},
        {"update MZ_Register set HisName='x' ", false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        const SelectInfo info = SelectParser::parse(c.sql);
        EXPECT_EQ(info.singleTable, c.singleTable) << c.sql.toStdString();
        EXPECT_EQ(info.distinct, c.distinct) << c.sql.toStdString();
        EXPECT_EQ(info.aggregate, c.aggregate) << c.sql.toStdString();
        EXPECT_FALSE(info.rowsAreTableRows()) << c.sql.toStdString();
    }
    // An aggregate column has an empty base column, and the table is still read from the
    // statement.
    const SelectInfo sum = SelectParser::parse("SELECT SUM(JE) AS JE1 FROM MZ_CFXX where MZCFH='1'");
    EXPECT_EQ(columnsOf(sum), "SUM(JE)||JE1");
    EXPECT_EQ(sum.table.toStdString(), "MZ_CFXX");
}

TEST(SelectParser, ExtraColumnGoesAtTheEndOfTheSelectList) {
    // The new column goes right after the last listed item, so the blanks or line break before
    // FROM stay between it and FROM. For example, "备注  from" becomes "备注, RID  from".
    const struct {
        QString sql;
        QString expected;
    } cases[] = {
        {"SELECT DM 代码,PYM 拼音码,ZXPL 执行频率 FROM MZ_ZXPL order by DM",
         "SELECT DM 代码,PYM 拼音码,ZXPL 执行频率, RID FROM MZ_ZXPL order by DM"},
        {"select xh as 序号,Type as 类型,Parameter as 值,Notes as 备注  from MZ_System",
         "select xh as 序号,Type as 类型,Parameter as 值,Notes as 备注, RID  from MZ_System"},
        {"SELECT  UserName\nFROM  MZ_User where UserName='a'",
         "SELECT  UserName, RID\nFROM  MZ_User where UserName='a'"},
        {"SELECT 代码,进货包装 FROM MZ_BZ order by 代码",
         "SELECT 代码,进货包装, RID FROM MZ_BZ order by 代码"},
    };
    for (const auto& c : cases) {
        const SelectInfo info = SelectParser::parse(c.sql);
        EXPECT_EQ(SelectParser::withExtraColumn(c.sql, info, "RID").toStdString(), c.expected.toStdString());
    }
    // Text that is not a SELECT comes back unchanged.
    const QString update = "update MZ_Register set HisName='x' ";
    EXPECT_EQ(SelectParser::withExtraColumn(update, SelectParser::parse(update), "RID").toStdString(),
              update.toStdString());
}
