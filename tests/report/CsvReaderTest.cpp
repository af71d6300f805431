/*
 * Checks that CsvReader::parse copes with an optional BOM, mixed line endings, quoting,
 * GBK-encoded input and short records, and that it throws report::Error on malformed input.
 * Columns are looked up by header name.
 */
#include <gtest/gtest.h>

#include <QStringEncoder>

#include "report/CsvReader.h"
#include "report/Error.h"

using namespace report;

TEST(CsvReader, ReadsQuotedFieldsLineBreaksAndColumnsByName) {
    // The input mixes CRLF and LF line endings and includes a quoted comma, doubled quotes, a
    // quoted newline, a one-field record and a trailing blank line.
    const QByteArray csv =
        "\xEF\xBB\xBF"
        "CFLR,GG,YYFS\r\n"
        "阿莫西林胶囊,\"0.25g,24粒\",口服\r\n"
        "\"他说\"\"一日三次\"\"\",\"两行\n文字\",\n"
        "复方甘草片\n"
        "\n";
    const MemoryRowSource rows = CsvReader::parse(csv);
    EXPECT_EQ(rows.columns(), (QStringList{"CFLR", "GG", "YYFS"}));
    // Three rows means the trailing blank line is not counted as a record.
    ASSERT_EQ(rows.rowCount(), 3);
    // The lowercase "gg" shows that column lookup ignores case.
    EXPECT_EQ(rows.value(0, QStringLiteral("gg")).toString(), QStringLiteral("0.25g,24粒"));
    EXPECT_EQ(rows.value(1, QStringLiteral("CFLR")).toString(), QStringLiteral("他说\"一日三次\""));
    EXPECT_EQ(rows.value(1, QStringLiteral("GG")).toString(), QStringLiteral("两行\n文字"));
    EXPECT_EQ(rows.value(1, QStringLiteral("YYFS")).toString(), QString());
    // A field present but empty gives an empty string, while a field a short record never reached
    // gives an invalid value.
    EXPECT_FALSE(rows.value(2, QStringLiteral("YYFS")).isValid()) << "a short record leaves the rest empty";
}

TEST(CsvReader, ReadsGbkAsSpreadsheetsOnChineseSystemsSaveIt) {
    QStringEncoder gbk("GBK");
    ASSERT_TRUE(gbk.isValid());
    const QByteArray csv = gbk(QStringLiteral("药品,剂量\n注射用头孢曲松钠,1.0g\n"));
    const MemoryRowSource rows = CsvReader::parse(csv);
    EXPECT_EQ(rows.columns(), (QStringList{"药品", "剂量"}));
    EXPECT_EQ(rows.value(0, QStringLiteral("药品")).toString(), QStringLiteral("注射用头孢曲松钠"));
}

TEST(CsvReader, MalformedFilesRaiseErrors) {
    // In order: empty input, only blank lines, an empty header name, a record longer than the
    // header, and an unclosed quote.
    for (const QByteArray& bad : {QByteArray(), QByteArray("\n\n"), QByteArray("A,,B\n1,2,3\n"),
                                  QByteArray("A,B\n1,2,3\n"), QByteArray("A,B\n\"open,2\n")})
        EXPECT_THROW(CsvReader::parse(bad), Error) << bad.toStdString();
}
