// The import's readers: delimited text in either encoding and separator, the two workbook
// formats, and the export's own files read back as they were written.
#include <gtest/gtest.h>
#include <zip.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "export/CsvTableReader.h"
#include "export/Error.h"
#include "export/ExportTable.h"
#include "export/TableReader.h"
#include "export/TextWriter.h"
#include "export/XlsWriter.h"
#include "export/XlsxTableReader.h"

namespace test {
namespace {

using exporting::CsvTableReader;
using exporting::ExportTable;
using exporting::ImportTable;
using exporting::TableReader;

// Joins each record's fields with "|" and wraps them in brackets, so a failed comparison prints
// what was read, e.g. [a|b][c|d]; an empty field shows as nothing between bars, as in [a||c|].
std::string show(const std::vector<QStringList>& records) {
    std::string out;
    for (const QStringList& r : records) out += "[" + r.join(QStringLiteral("|")).toStdString() + "]";
    return out;
}

// Writes the bytes to a file of this name inside the temporary folder and returns its path. A
// failed open is recorded as a non-fatal test failure, and the path is returned anyway. The QFile
// closes when it goes out of scope, so the bytes are on disk before the caller reads the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Produces the bytes a GBK spreadsheet would hold for this text, so that decode can be checked
// against text it did not encode itself.
QByteArray gbk(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

// Line ends may be CR LF, LF or CR alone, and the last line end is optional. The separator is
// chosen from the first line: "名称\t规格" has one tab and no comma, so the tab wins, and "1,2\t3"
// splits only at the tab, keeping "1,2" whole.
TEST(CsvTableReader, SplitsFieldsAndRecords) {
    struct Case {
        const char* what;
        QString text;
        std::vector<QStringList> records;
    };
    // An empty field, quoted or not, must come back as a null QString. An unclosed quote does not
    // swallow the rest of the record: "\"open,c" still splits at the comma, and the quote stays in
    // the cell.
    const std::vector<Case> cases = {
        {"commas, CR LF",
         u"代码,名称\r\nA01,阿莫西林\r\n"_qs,
         {{u"代码"_qs, u"名称"_qs}, {u"A01"_qs, u"阿莫西林"_qs}}},
        {"LF, no last line end", u"a,b\nc,d"_qs, {{u"a"_qs, u"b"_qs}, {u"c"_qs, u"d"_qs}}},
        {"CR alone", u"a,b\rc,d\r"_qs, {{u"a"_qs, u"b"_qs}, {u"c"_qs, u"d"_qs}}},
        {"tabs outnumber commas on the first line",
         u"名称\t规格\n1,2\t3\n"_qs,
         {{u"名称"_qs, u"规格"_qs}, {u"1,2"_qs, u"3"_qs}}},
        {"quoted separator, line break and doubled quote",
         u"a,b\n\"x,y\",\"第一行\n第二行 \"\"引\"\"\"\n"_qs,
         {{u"a"_qs, u"b"_qs}, {u"x,y"_qs, u"第一行\n第二行 \"引\""_qs}}},
        {"empty fields, also a last one", u"a,,c,\n"_qs, {{u"a"_qs, QString(), u"c"_qs, QString()}}},
        {"empty quoted field", u"\"\",b\n"_qs, {{QString(), u"b"_qs}}},
        // The text export does not quote: a cell that starts with a quote stays as it was.
        {"text after the closing quote",
         u"a\tb\n\"胶囊\" 两粒\tx\n"_qs,
         {{u"a"_qs, u"b"_qs}, {u"\"胶囊\" 两粒"_qs, u"x"_qs}}},
        {"quote never closed", u"a,b\n\"open,c\n"_qs, {{u"a"_qs, u"b"_qs}, {u"\"open"_qs, u"c"_qs}}},
        {"nothing", QString(), {}},
    };
    // EXPECT rather than ASSERT, so every case is checked in one run; the message names the case
    // and shows the records that were actually read.
    for (const Case& c : cases) {
        const std::vector<QStringList> records = CsvTableReader::records(c.text);
        EXPECT_EQ(records, c.records) << c.what << ": " << show(records);
    }
}

// Bytes that are valid UTF-8 are read as UTF-8, and a leading byte-order mark is dropped; any
// other bytes are read as GBK.
TEST(CsvTableReader, ValidUtf8IsUtf8AndAnythingElseIsGbk) {
    const QString text = u"代码,药品名称,规格\r\nA01,阿莫西林胶囊,0.25g\r\n"_qs;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const QList<Case> cases = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with a byte-order mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"GBK", gbk(text)},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvTableReader::decode(c.bytes), text) << c.what;
    // ASCII is both; a GBK text whose bytes would be valid UTF-8 cannot be told apart and
    // is not what a Chinese spreadsheet writes.
    EXPECT_EQ(CsvTableReader::decode("A01,x"), u"A01,x"_qs);
}

TEST(CsvTableReader, FirstRecordGivesTitlesAndEmptyRowsAreSkippedButCounted) {
    const ImportTable table = CsvTableReader::parse(u"代码,名称\n\nA,甲\n , \nB,乙\n"_qs.toUtf8());
    EXPECT_EQ(table.titles, (QStringList{u"代码"_qs, u"名称"_qs}));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].number, 3);
    EXPECT_EQ(table.rows[0].cells, (QStringList{u"A"_qs, u"甲"_qs}));
    EXPECT_EQ(table.rows[1].number, 5);
}

// Cells each format has trouble with: quotes, commas, markup, Chinese, numbers and an
// empty cell.
ExportTable catalogue() {
    ExportTable t;
    t.titles = {u"代码"_qs, u"药品名称"_qs, u"药品别名"_qs, u"零售单价"_qs};
    // Each column has one width and one numeric flag, and only the price column is numeric.
    t.widths = {70, 120, 120, 70};
    t.numeric = {false, false, false, true};
    t.rows.push_back({u"A01"_qs, u"阿莫西林胶囊"_qs, u"阿莫仙"_qs, u"12.5"_qs});
    // Holds markup characters, a comma, double quotes and an apostrophe in one row, which covers
    // what the text and workbook formats must carry through unchanged.
    t.rows.push_back({u"B02"_qs, u"布洛芬<缓释>&胶囊, \"强效\""_qs, u"O'Neil"_qs, u"3"_qs});
    // "0003" must read back with its leading zeros as text, not as the number 3. The empty alias
    // sits between filled cells, not at the end of the row.
    t.rows.push_back({u"0003"_qs, u"\"头孢\"克肟片"_qs, QString(), u"0.25"_qs});
    return t;
}

void expectSameRows(const ImportTable& read, const ExportTable& written) {
    EXPECT_EQ(read.titles, written.titles);
    ASSERT_EQ(read.rows.size(), written.rows.size());
    for (size_t i = 0; i < read.rows.size(); ++i) {
        QStringList cells = read.rows[i].cells;
        while (cells.size() < written.rows[i].size()) cells.append(QString());
        EXPECT_EQ(cells, written.rows[i]) << "row " << i;
        EXPECT_EQ(read.rows[i].number, int(i) + 2);
    }
}

// TableReader::read chooses the reader from the file's content, so a workbook named .dat must read
// the same as one named .xls.
TEST(TableReader, ExportedFilesReadBackAsWritten) {
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QString name;
        QByteArray bytes;
    };
    // The kind is told by the content: the names do not say it.
    const QList<Case> cases = {
        {"txt", u"目录.txt"_qs, exporting::TextWriter::build(catalogue())},
        {"xls", u"目录.xls"_qs, exporting::XlsWriter::build(catalogue())},
        {"xls named otherwise", u"目录.dat"_qs, exporting::XlsWriter::build(catalogue())},
    };
    for (const Case& c : cases) {
        // Tags any failure inside expectSameRows with the case that caused it.
        SCOPED_TRACE(c.what);
        expectSameRows(TableReader::read(writeFile(dir, c.name, c.bytes)), catalogue());
    }
}

// kRowsPerSheet + 2 rows make the writer start a second sheet, which repeats the titles. Equal row
// counts show that the reader joins both sheets and does not take the repeated titles as a data
// row.
TEST(TableReader, AWorkbookLongerThanOneSheetReadsBackWhole) {
    ExportTable t;
    t.titles = {u"代码"_qs, u"单价"_qs};
    t.numeric = {false, true};
    for (int r = 0; r < exporting::XlsWriter::kRowsPerSheet + 2; ++r)
        t.rows.push_back({QStringLiteral("D%1").arg(r), QString::number(r)});
    QTemporaryDir dir;
    const ImportTable read = TableReader::read(writeFile(dir, u"长.xls"_qs, exporting::XlsWriter::build(t)));
    ASSERT_EQ(read.rows.size(), t.rows.size());
    EXPECT_EQ(read.rows.back().cells, t.rows.back());
}

TEST(TableReader, UnreadableFilesAreReportedAsErrors) {
    QTemporaryDir dir;
    // Three cases: a path that was never written, and two files that begin with the bytes their
    // format starts with but then hold garbage. Each must raise exporting::Error rather than
    // return a table.
    const QList<QPair<const char*, QString>> cases = {
        {"missing", dir.filePath(u"无.csv"_qs)},
        {"broken xls",
         writeFile(dir, u"坏.xls"_qs, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "garbage")},
        {"broken xlsx", writeFile(dir, u"坏.xlsx"_qs, QByteArray("PK\x03\x04", 4) + "garbage")},
    };
    for (const auto& [what, file] : cases) EXPECT_THROW(TableReader::read(file), exporting::Error) << what;
}

// A tiny workbook made here with libzip: its first sheet is reached through the workbook's
// relationships (not the usual sheet1.xml), with shared strings (one in formatted runs with a
// phonetic run to leave out), an inline string, a formula's text, numbers, a skipped column
// and a skipped row.
QByteArray tinyXlsx() {
    // Each pair is a zip entry name and its XML. The workbook lists 药品 first, under rId7, which
    // the relationships map to drugs.xml. sheet1.xml holds "wrong sheet", so a reader that opened
    // sheet1.xml by name would fail the titles check.
    const QList<QPair<const char*, QByteArray>> parts = {
        {"xl/workbook.xml",
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
             xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
             <sheets><sheet name="药品" sheetId="1" r:id="rId7"/><sheet name="其他" sheetId="2" r:id="rId1"/></sheets>
           </workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
             <Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/>
             <Relationship Id="rId7" Type="worksheet" Target="worksheets/drugs.xml"/>
           </Relationships>)"},
        {"xl/sharedStrings.xml",
         R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
             <si><t>代码</t></si><si><t>药品名称</t></si><si><t>零售单价</t></si>
             <si><r><rPr><b/></rPr><t>阿莫西林</t></r><r><t xml:space="preserve">胶囊 </t></r><rPh><t>アモ</t></rPh></si>
           </sst>)"},
        {"xl/worksheets/sheet1.xml",
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
             <row r="1"><c r="A1" t="inlineStr"><is><t>wrong sheet</t></is></c></row></sheetData></worksheet>)"},
        {"xl/worksheets/drugs.xml",
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
             <row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>
             <row r="2"><c r="A2" t="inlineStr"><is><t>A01</t></is></c><c r="B2" t="s"><v>3</v></c><c r="C2"><v>12.5</v></c></row>
             <row r="4"><c r="A4"><v>1003</v></c><c r="C4"><v>0.30000000000000004</v></c></row>
             <row r="5"><c r="A5" t="str"><f>"B"&amp;"05"</f><v>B05</v></c><c r="B5" t="inlineStr"><is><t>布洛芬</t></is></c></row>
           </sheetData></worksheet>)"},
    };
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(u"t.xlsx"_qs));
    int error = 0;
    zip_t* zip = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(zip, nullptr);
    for (const auto& [name, xml] : parts) {
        // With 0 as the last argument, libzip does not free the buffer. Each part's bytes are read
        // only at zip_close, and they stay valid because parts lives until the function returns.
        zip_source_t* source = zip_source_buffer(zip, xml.constData(), zip_uint64_t(xml.size()), 0);
        EXPECT_GE(zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    // zip_close writes the archive to disk, and only after this can it be read back. The file is
    // read before dir goes out of scope and deletes it.
    EXPECT_EQ(zip_close(zip), 0);
    QFile file(QString::fromLocal8Bit(path));
    // Returns an empty array when the written file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(XlsxTableReader, ReadsTheFirstSheetsStringsAndNumbers) {
    const ImportTable table = exporting::XlsxTableReader::parse(tinyXlsx(), u"t.xlsx"_qs);
    EXPECT_EQ(table.titles, (QStringList{u"代码"_qs, u"药品名称"_qs, u"零售单价"_qs}));
    // Row 3 is absent from the sheet, so there are three data rows, taken from rows 2, 4 and 5.
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0].number, 2);
    // Shared string 3 joins its two runs, keeps the preserved trailing space and leaves out the
    // phonetic アモ, giving "阿莫西林胶囊 ".
    EXPECT_EQ(table.rows[0].cells, (QStringList{u"A01"_qs, u"阿莫西林胶囊 "_qs, u"12.5"_qs}));
    // The number comes from the row's r attribute, not from its position.
    EXPECT_EQ(table.rows[1].number, 4);
    // B4 is missing, so it reads as a null string. The stored double 0.30000000000000004 reads as
    // "0.3", and 1003 reads as "1003".
    EXPECT_EQ(table.rows[1].cells, (QStringList{u"1003"_qs, QString(), u"0.3"_qs}));
    // A formula cell gives its cached value "B05". C5 is absent, so this row has two cells and is
    // not padded to three.
    EXPECT_EQ(table.rows[2].cells, (QStringList{u"B05"_qs, u"布洛芬"_qs}));
}

}  // namespace
}  // namespace test
