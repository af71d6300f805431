/*
 * Checks Dialect::translate, which turns the jet SQL the windows write into SQL for each backend.
 * The star of DELETE * is dropped. Format(x,'yyyy-mm-dd hh:mm:ss') becomes a comparison of the
 * bare column when its bound is a complete date-time, and otherwise a text form of the column,
 * bare on SQLite. Literals holding Chinese gain an N prefix on SQL Server only, and the sysfiles
 * probe becomes SELECT 1 except on SQL Server. expectTranslations feeds one statement to three
 * backends and compares each result, and text inside literals, names and comments must come
 * through unchanged.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include "db/Dialect.h"

using db::Backend;
using db::Dialect;

namespace {

// One jet statement with the output expected from the SQLite, PostgreSQL and SQL Server dialects;
// Backend::Other is checked on its own.
struct Case {
    QString jet;
    QString sqlite;
    QString postgres;
    QString sqlServer;
};

void expectTranslations(const QList<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(Dialect(Backend::SQLite).translate(c.jet).toStdString(), c.sqlite.toStdString());
        EXPECT_EQ(Dialect(Backend::PostgreSQL).translate(c.jet).toStdString(), c.postgres.toStdString());
        EXPECT_EQ(Dialect(Backend::SqlServer).translate(c.jet).toStdString(), c.sqlServer.toStdString());
    }
}

// The statements of the two search windows, built as they build them.
QString savedBetween(const QString& from, const QString& to) {
    // The spacing is part of what is tested: against a complete bound the two spaces after
    // Format(...) and the glued >=' come out as ' >= ', while the spaces before Format and before
    // ORDER BY pass through unchanged.
    return "SELECT * FROM MZ_CFXX where  Format(CreateDate,'yyyy-mm-dd hh:mm:ss')  >='" + from + "' and " +
           " Format(CreateDate,'yyyy-mm-dd hh:mm:ss')  <='" + to + "' " + " ORDER BY MZCFH,MAINFZH,SUBFZH";
}

QString patientsBetween(const QString& start, const QString& end) {
    return "SELECT DISTINCT MZNAME,MZSEX,MZAGEONE,MZAGETWO,MZWEIGHT,MZADDRESS, MZTEL,MZDIAGNOSIS,CreateDate "
           "FROM "
           "MZ_CFXX  WHERE format(CreateDate,'yyyy-mm-dd hh:mm:ss')>='" +
           start + "' AND format(CreateDate,'yyyy-mm-dd hh:mm:ss')<='" + end + "'";
}

}  // namespace

// The star goes whatever the letter case and whatever blanks or tabs surround it, which collapse
// to one space, and Backend::Other drops it too; a DELETE without a star is unchanged.
TEST(Dialect, DeleteStarBecomesDelete) {
    expectTranslations({
        {"DELETE * FROM MZ_CFXX_PRN ", "DELETE FROM MZ_CFXX_PRN ", "DELETE FROM MZ_CFXX_PRN ",
         "DELETE FROM MZ_CFXX_PRN "},
        {"delete   *\tfrom MZ_CFXX_PRN where MZCFH='1'", "delete from MZ_CFXX_PRN where MZCFH='1'",
         "delete from MZ_CFXX_PRN where MZCFH='1'", "delete from MZ_CFXX_PRN where MZCFH='1'"},
        {"DELETE FROM MZ_CFXX WHERE MZCFH='240305140709' ", "DELETE FROM MZ_CFXX WHERE MZCFH='240305140709' ",
         "DELETE FROM MZ_CFXX WHERE MZCFH='240305140709' ",
         "DELETE FROM MZ_CFXX WHERE MZCFH='240305140709' "},
    });
    EXPECT_EQ(Dialect(Backend::Other).translate("Delete * From T").toStdString(), "Delete From T");
}

// A bound in full date and time to the second is compared with the bare column: SQLite gets the
// plain literal, PostgreSQL a TIMESTAMP literal, SQL Server a CONVERT to datetime2(0) with style
// 120. The pattern matches in any letter case and with spaces inside the call, and a qualified
// column keeps its qualifier.
TEST(Dialect, CompleteTimestampBoundsCompareThePlainColumn) {
    const QString from = "2024-03-05 00:00:00";
    const QString to = "2024-03-05 23:59:59";
    expectTranslations({
        {savedBetween(from, to),
         "SELECT * FROM MZ_CFXX where  CreateDate >= '2024-03-05 00:00:00' and  CreateDate <= '2024-03-05 "
         "23:59:59'  ORDER BY MZCFH,MAINFZH,SUBFZH",
         "SELECT * FROM MZ_CFXX where  CreateDate >= TIMESTAMP '2024-03-05 00:00:00' and  CreateDate <= "
         "TIMESTAMP '2024-03-05 23:59:59'  ORDER BY MZCFH,MAINFZH,SUBFZH",
         "SELECT * FROM MZ_CFXX where  CreateDate >= CONVERT(datetime2(0),'2024-03-05 00:00:00',120) and  "
         "CreateDate <= CONVERT(datetime2(0),'2024-03-05 23:59:59',120)  ORDER BY MZCFH,MAINFZH,SUBFZH"},
        {patientsBetween("2024-02-29 08:00:00", "2024-03-01 12:30:00"),
         "SELECT DISTINCT MZNAME,MZSEX,MZAGEONE,MZAGETWO,MZWEIGHT,MZADDRESS, MZTEL,MZDIAGNOSIS,CreateDate "
         "FROM "
         "MZ_CFXX  WHERE CreateDate >= '2024-02-29 08:00:00' AND CreateDate <= '2024-03-01 12:30:00'",
         "SELECT DISTINCT MZNAME,MZSEX,MZAGEONE,MZAGETWO,MZWEIGHT,MZADDRESS, MZTEL,MZDIAGNOSIS,CreateDate "
         "FROM "
         "MZ_CFXX  WHERE CreateDate >= TIMESTAMP '2024-02-29 08:00:00' AND CreateDate <= TIMESTAMP "
         "'2024-03-01 "
         "12:30:00'",
         "SELECT DISTINCT MZNAME,MZSEX,MZAGEONE,MZAGETWO,MZWEIGHT,MZADDRESS, MZTEL,MZDIAGNOSIS,CreateDate "
         "FROM "
         "MZ_CFXX  WHERE CreateDate >= CONVERT(datetime2(0),'2024-02-29 08:00:00',120) AND CreateDate <= "
         "CONVERT(datetime2(0),'2024-03-01 12:30:00',120)"},
        {"select * from T where FORMAT ( t.CreateDate , 'YYYY-MM-DD hh:mm:ss' ) = '2024-03-05 14:07:09'",
         "select * from T where t.CreateDate = '2024-03-05 14:07:09'",
         "select * from T where t.CreateDate = TIMESTAMP '2024-03-05 14:07:09'",
         "select * from T where t.CreateDate = CONVERT(datetime2(0),'2024-03-05 14:07:09',120)"},
    });
}

// Textual form: SQLite compares the bare column to the text, PostgreSQL formats it with to_char
// and SQL Server with CONVERT(varchar(19), ..., 120), the spacing as written. The bounds include
// an impossible day, hour 24, a T separator, blanks in the time and full-width digits.
TEST(Dialect, OtherBoundsCompareTheFormattedText) {
    // Not a complete, real date-time: the comparison stays one of texts, as written.
    for (const QString& bound :
         {QString("2024-03-05"), QString("2024-03-05 14:07"), QString(""), QString("2024-02-30 00:00:00"),
          QString("2024-03-05 24:00:00"), QString("2024-03-05T14:07:09"), QString("2024-03-05   :  :  "),
          QString("２０２４-03-05 14:07:09")}) {
        const QString jet =
            "SELECT * FROM MZ_CFXX where  Format(CreateDate,'yyyy-mm-dd hh:mm:ss')  >='" + bound + "'";
        // Only the full-width bound holds characters outside ASCII, so only it gets the N prefix.
        expectTranslations({
            {jet, "SELECT * FROM MZ_CFXX where  CreateDate  >='" + bound + "'",
             "SELECT * FROM MZ_CFXX where  to_char(CreateDate,'YYYY-MM-DD HH24:MI:SS')  >='" + bound + "'",
             // A bound outside ASCII goes to SQL Server as a Unicode literal.
             "SELECT * FROM MZ_CFXX where  CONVERT(varchar(19),CreateDate,120)  >=" +
                 QString(bound.startsWith(u'２') ? "N'" : "'") + bound + "'"},
        });
    }
    // One complete bound and one incomplete: each is handled on its own.
    expectTranslations({
        {savedBetween("2024-03-05 00:00:00", "2024-03-05"),
         "SELECT * FROM MZ_CFXX where  CreateDate >= '2024-03-05 00:00:00' and  CreateDate  <='2024-03-05'  "
         "ORDER BY MZCFH,MAINFZH,SUBFZH",
         "SELECT * FROM MZ_CFXX where  CreateDate >= TIMESTAMP '2024-03-05 00:00:00' and  "
         "to_char(CreateDate,'YYYY-MM-DD HH24:MI:SS')  <='2024-03-05'  ORDER BY MZCFH,MAINFZH,SUBFZH",
         "SELECT * FROM MZ_CFXX where  CreateDate >= CONVERT(datetime2(0),'2024-03-05 00:00:00',120) and  "
         "CONVERT(varchar(19),CreateDate,120)  <='2024-03-05'  ORDER BY MZCFH,MAINFZH,SUBFZH"},
    });
}

// Format in a select list becomes the text form on PostgreSQL and SQL Server and the bare column
// on SQLite; a compared expression is wrapped in parentheses; a different pattern and
// Backend::Other are left as written.
TEST(Dialect, FormatOutsideComparisonsAndOfExpressions) {
    expectTranslations({
        {"SELECT MZCFH, Format(CreateDate,'yyyy-mm-dd hh:mm:ss') AS T FROM MZ_CFXX",
         "SELECT MZCFH, CreateDate AS T FROM MZ_CFXX",
         "SELECT MZCFH, to_char(CreateDate,'YYYY-MM-DD HH24:MI:SS') AS T FROM MZ_CFXX",
         "SELECT MZCFH, CONVERT(varchar(19),CreateDate,120) AS T FROM MZ_CFXX"},
        // An expression keeps its meaning beside the operator.
        {"SELECT * FROM T WHERE Format(coalesce(A, B),'yyyy-mm-dd hh:mm:ss') >= '2024-03-05 14:07:09'",
         "SELECT * FROM T WHERE (coalesce(A, B)) >= '2024-03-05 14:07:09'",
         "SELECT * FROM T WHERE (coalesce(A, B)) >= TIMESTAMP '2024-03-05 14:07:09'",
         "SELECT * FROM T WHERE (coalesce(A, B)) >= CONVERT(datetime2(0),'2024-03-05 14:07:09',120)"},
        // Another pattern is not ours to translate.
        {"SELECT Format(CreateDate,'yyyymmdd') FROM T", "SELECT Format(CreateDate,'yyyymmdd') FROM T",
         "SELECT Format(CreateDate,'yyyymmdd') FROM T", "SELECT Format(CreateDate,'yyyymmdd') FROM T"},
    });
    const QString jet = "SELECT * FROM T WHERE Format(D,'yyyy-mm-dd hh:mm:ss') >= '2024-03-05 14:07:09'";
    EXPECT_EQ(Dialect(Backend::Other).translate(jet).toStdString(), jet.toStdString());
}

// None of these is rewritten: keywords inside a string literal with doubled quotes, a probe text
// inside a literal or followed by a WHERE, aliases in Chinese, identifiers that merely begin with
// Format or delete, text after a -- comment, and empty input. Their literals are ASCII, so SQL
// Server adds no N either.
TEST(Dialect, TextInsideLiteralsAndNamesIsLeftAlone) {
    const QList<QString> unchanged = {
        "update MZ_Register set HisName='DELETE * FROM MZ_CFXX' ",
        "SELECT * FROM MZ_CFXX WHERE MZNAME='Format(CreateDate,''yyyy-mm-dd hh:mm:ss'') >= ''2024-03-05 "
        "14:07:09'''",
        "SELECT * FROM MZ_CFXX WHERE MZNAME='select * from sysfiles'",
        "select * from sysfiles where name='x'",
        "SELECT DM as 代码,PYM as 拼音码,ZDYM as 自定义码, MedOffice as 科室,UseFlag as 使用标志 FROM "
        "MZ_MedOffice",
        "SELECT Formatted, deleted FROM T",
        "SELECT * FROM T WHERE A = 'x' -- DELETE * FROM T",
        "",
    };
    for (const QString& sql : unchanged) {
        for (Backend backend : {Backend::SQLite, Backend::PostgreSQL, Backend::SqlServer}) {
            EXPECT_EQ(Dialect(backend).translate(sql).toStdString(), sql.toStdString());
        }
    }
}

// The probe is recognised despite letter case, doubled blanks, CRLF and a trailing semicolon, and
// becomes SELECT 1 on every backend but SQL Server, which keeps it; probeSql returns the probe
// each backend uses.
TEST(Dialect, ConnectionProbe) {
    for (const QString& probe : {QString("select * from sysfiles"), QString("SELECT  *  FROM  SYSFILES ;"),
                                 QString("  select *\r\nfrom sysfiles ")}) {
        EXPECT_EQ(Dialect(Backend::SQLite).translate(probe).toStdString(), "SELECT 1");
        EXPECT_EQ(Dialect(Backend::PostgreSQL).translate(probe).toStdString(), "SELECT 1");
        EXPECT_EQ(Dialect(Backend::Other).translate(probe).toStdString(), "SELECT 1");
        EXPECT_EQ(Dialect(Backend::SqlServer).translate(probe).toStdString(), probe.toStdString());
    }
    EXPECT_EQ(Dialect(Backend::SqlServer).probeSql().toStdString(), "select * from sysfiles");
    EXPECT_EQ(Dialect(Backend::PostgreSQL).probeSql().toStdString(), "SELECT 1");
}

// SQL Server reads a plain literal in the database's code page: Chinese turns into "?" under a
// collation of another language, so every literal holding Chinese is made a Unicode literal
// there. ASCII literals, literals already written N'…', and the other backends are unchanged.
TEST(Dialect, ChineseLiteralsReachSqlServerAsUnicodeLiterals) {
    // A doubled quote stays inside its literal, so N goes in front of the Chinese literal only and
    // not the ASCII one after it; a literal standing alone is prefixed too.
    expectTranslations({
        {"select * from MZ_User where MedOffice='内科' and UseFlag='启用'",
         "select * from MZ_User where MedOffice='内科' and UseFlag='启用'",
         "select * from MZ_User where MedOffice='内科' and UseFlag='启用'",
         "select * from MZ_User where MedOffice=N'内科' and UseFlag=N'启用'"},
        {"select * from MZ_User where UserName='O''Brien' and MedOffice=N'外科'",
         "select * from MZ_User where UserName='O''Brien' and MedOffice=N'外科'",
         "select * from MZ_User where UserName='O''Brien' and MedOffice=N'外科'",
         "select * from MZ_User where UserName='O''Brien' and MedOffice=N'外科'"},
        {"DELETE * FROM MZ_CFXX where MZNAME='张''三' and MZCFH='1'",
         "DELETE FROM MZ_CFXX where MZNAME='张''三' and MZCFH='1'",
         "DELETE FROM MZ_CFXX where MZNAME='张''三' and MZCFH='1'",
         "DELETE FROM MZ_CFXX where MZNAME=N'张''三' and MZCFH='1'"},
        {"'中'", "'中'", "'中'", "N'中'"},
    });
}
