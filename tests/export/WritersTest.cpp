// The html, rtf and text writers on cells that carry their format's special characters,
// and the file writer that puts any of them on disk whole or not at all.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "export/Error.h"
#include "export/ExportFile.h"
#include "export/ExportTable.h"
#include "export/HtmlWriter.h"
#include "export/RtfWriter.h"
#include "export/TextWriter.h"

namespace test {
namespace {

using exporting::ExportTable;

// One row whose cells hold what each format must escape: markup, RTF control characters,
// tabs and line breaks, Chinese.
ExportTable trickyTable() {
    ExportTable t;
    t.titles = {QStringLiteral("名称"), QStringLiteral("单价")};
    t.widths = {120, 60};
    t.numeric = {false, true};
    t.rows.push_back({QStringLiteral("<b>阿莫西林</b> & \"胶囊\"\t{\\x}\r\n第二行"), QStringLiteral("12.5")});
    return t;
}

struct Case {
    const char* format;
    QByteArray (*build)(const ExportTable&);
    QStringList present;  // what the file must hold
    QStringList absent;   // what must not reach it unescaped
};

TEST(ExportWriters, SpecialCharactersInCellsAreEscapedForEachFormat) {
    const QList<Case> cases = {
        {"html",
         &exporting::HtmlWriter::build,
         {QStringLiteral("&lt;b&gt;阿莫西林&lt;/b&gt; &amp; &quot;胶囊&quot;"), QStringLiteral("<br>第二行"),
          QStringLiteral("<td class=\"n\">12.5</td>")},
         {QStringLiteral("<b>阿莫西林")}},
        {"rtf",
         &exporting::RtfWriter::build,
         // 阿 U+963F is -27073 as a signed 16-bit number.
         {QStringLiteral("\\u-27073?"), QStringLiteral("\\{\\\\x\\}"), QStringLiteral("\\line")},
         {QStringLiteral("阿"), QStringLiteral("{\\x}")}},
        {"txt",
         &exporting::TextWriter::build,
         {QStringLiteral("名称\t单价\r\n"), QStringLiteral("\"胶囊\" {\\x}  第二行\t12.5\r\n")},
         {QStringLiteral("\"胶囊\"\t")}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.build(trickyTable()));
        for (const QString& part : c.present)
            EXPECT_TRUE(text.contains(part)) << c.format << ": " << part.toStdString();
        for (const QString& part : c.absent)
            EXPECT_FALSE(text.contains(part)) << c.format << ": " << part.toStdString();
    }
    EXPECT_TRUE(exporting::TextWriter::build(trickyTable()).startsWith("\xEF\xBB\xBF"));
}

TEST(ExportWriters, AWideTableIsSetOnALandscapePage) {
    ExportTable narrow = trickyTable();
    ExportTable wide = narrow;
    wide.widths = {900, 900};
    EXPECT_FALSE(exporting::RtfWriter::build(narrow).contains("\\landscape"));
    EXPECT_TRUE(exporting::RtfWriter::build(wide).contains("\\landscape"));
}

TEST(ExportFile, AFileThatCannotBeMadeIsReportedWithItsNameAndNothingAppears) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("无此目录/清单.txt"));
    try {
        exporting::ExportFile::save(path, "rows");
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const exporting::Error& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("无法写入导出文件")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("清单.txt")));
    }
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace test
