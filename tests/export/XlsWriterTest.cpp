// The workbook writer and its compound-document container, beyond what the window's small
// tables reach: strings continued over records, more rows than a sheet holds, a file large
// enough to need DIFAT sectors.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "export/CompoundFileWriter.h"
#include "export/Error.h"
#include "export/XlsWriter.h"
#include "support/XlsReader.h"

namespace test {
namespace {

using exporting::ExportTable;
using exporting::XlsWriter;

// Distinct Chinese texts of a given length, so the shared strings run over many records.
QString longText(int index, int length) {
    // Starts with "<index>号" and appends CJK characters from U+4E00 + (index*7 + i*13) mod 0x5000
    // until the length is reached. For index 0 and length 4, this gives "0号" followed by U+4E00
    // and U+4E0D. A prefix already longer than length is kept as it is.
    QString text = QStringLiteral("%1号").arg(index);
    for (int i = 0; text.size() < length; ++i) text += QChar(0x4E00 + (index * 7 + i * 13) % 0x5000);
    return text;
}

ExportTable table(int rows, int textLength) {
    ExportTable t;
    t.titles = {QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("单价")};
    t.widths = {70, 200, 70};
    t.numeric = {false, false, true};
    // The third column holds r + 0.5, so every price is a non-integer number.
    for (int r = 0; r < rows; ++r)
        t.rows.push_back({QStringLiteral("D%1").arg(r), longText(r, textLength), QString::number(r + 0.5)});
    return t;
}

TEST(XlsWriter, StringsRunningOverManyRecordsReadBackWhole) {
    ExportTable t = table(3000, 40);
    // 12,000 characters cannot fit in one record, so this string is split partway through its text
    // as well as between strings.
    t.rows[7][1] = longText(7, 12000);  // longer than one record: split inside the text
    const XlsBook book = readXls(XlsWriter::build(t));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1);
    const XlsSheet& sheet = book.sheets.first();
    EXPECT_EQ(sheet.rowCount(), 3001);
    for (int r = 0; r < 3000; ++r) {
        // Data starts at row 1, under the titles. ASSERT stops at the first bad row instead of
        // reporting thousands. The price is compared as a double QVariant, so it must be stored as
        // a number, not as text.
        ASSERT_EQ(sheet.text(r + 1, 1), t.rows[size_t(r)][1]) << "row " << r;
        ASSERT_EQ(sheet.cells.at({r + 1, 2}), QVariant(r + 0.5)) << "row " << r;
    }
}

TEST(XlsWriter, RowsBeyondOneSheetGoOnTheNextSheetUnderTheTitlesAgain) {
    const ExportTable t = table(XlsWriter::kRowsPerSheet + 10, 4);
    const XlsBook book = readXls(XlsWriter::build(t));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 2);
    EXPECT_EQ(book.sheets[0].name, QStringLiteral("Sheet1"));
    EXPECT_EQ(book.sheets[1].name, QStringLiteral("Sheet2"));
    // Each sheet holds the titles plus up to kRowsPerSheet rows, so ten rows overflow onto Sheet2:
    // titles plus 10 rows gives 11.
    EXPECT_EQ(book.sheets[0].rowCount(), XlsWriter::kRowsPerSheet + 1);
    EXPECT_EQ(book.sheets[1].rowCount(), 11);
    EXPECT_EQ(book.sheets[1].row(0), t.titles);
    EXPECT_EQ(book.sheets[1].text(1, 0), QStringLiteral("D%1").arg(XlsWriter::kRowsPerSheet));
    EXPECT_EQ(book.sheets[1].text(10, 1), t.rows.back()[1]);
}

TEST(XlsWriter, AnEmptyTableGivesTheTitlesAlone) {
    ExportTable t = table(0, 4);
    const XlsBook book = readXls(XlsWriter::build(t));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_EQ(book.sheets[0].rowCount(), 1);
    EXPECT_EQ(book.sheets[0].row(0), t.titles);
}

TEST(XlsWriter, MoreColumnsThanASheetHoldsIsRefused) {
    ExportTable t;
    // The loop runs from 0 up to and including kMaxColumns, so it makes one title more than a
    // sheet holds. No rows are needed for the refusal.
    for (int c = 0; c <= XlsWriter::kMaxColumns; ++c) t.titles.append(QStringLiteral("列%1").arg(c));
    EXPECT_THROW(XlsWriter::build(t), exporting::Error);
}

TEST(CompoundFileWriter, StreamsSmallAndLargeReadBackExactly) {
    // 20 MB needs more FAT sectors than the header lists: the rest go in DIFAT sectors.
    for (const qsizetype size : {qsizetype(10), qsizetype(4096), qsizetype(4097), qsizetype(20 << 20)}) {
        QByteArray stream(size, '\0');
        // The i/511 term changes by 1 or 2 across any 512 bytes while i*31 repeats, so two bytes
        // 512 apart always differ, and a sector read from the wrong place would show.
        for (qsizetype i = 0; i < size; ++i) stream[i] = char((i * 31 + i / 511) & 0xFF);
        const QByteArray file = exporting::CompoundFileWriter::build(QStringLiteral("Workbook"), stream);
        // The container is built from whole 512-byte sectors.
        EXPECT_EQ(file.size() % 512, 0);
        QString error;
        const QByteArray read = readCompoundStream(file, QStringLiteral("Workbook"), error);
        ASSERT_TRUE(error.isEmpty()) << size << ": " << error.toStdString();
        // A stream under the mini-stream limit comes back padded with zero bytes.
        EXPECT_EQ(read.size(), std::max<qsizetype>(size, 4096)) << size;
        EXPECT_EQ(read.left(size), stream) << size;
        // Every byte past the original size must be zero.
        EXPECT_EQ(read.mid(size).count('\0'), read.size() - size) << size;
    }
}

// The same large workbook through gnumeric's reader, when it is installed.
TEST(XlsWriter, LargeWorkbookOpensInAnInstalledSpreadsheetReader) {
    const QString ssconvert = QStandardPaths::findExecutable(QStringLiteral("ssconvert"));
    // The test is skipped, not failed, when ssconvert is not on the PATH.
    if (ssconvert.isEmpty()) GTEST_SKIP() << "ssconvert (Debian package gnumeric) is not installed";
    ExportTable t = table(XlsWriter::kRowsPerSheet + 5, 6);
    for (int r = 0; r < 2000; ++r) t.rows[size_t(r)][1] = longText(r, 60);
    QTemporaryDir dir;
    XlsWriter::write(t, dir.filePath(QStringLiteral("x.xls")));
    QProcess reader;
    // -S writes each sheet to its own CSV file, and %n becomes the sheet index, giving x0.csv and
    // x1.csv.
    reader.start(ssconvert, {QStringLiteral("-S"), QStringLiteral("--export-type=Gnumeric_stf:stf_csv"),
                             dir.filePath(QStringLiteral("x.xls")), dir.filePath(QStringLiteral("x%n.csv"))});
    ASSERT_TRUE(reader.waitForFinished(120000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const auto lines = [&](const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // A plain comma join can stand in for a CSV line here only because no cell holds a comma,
        // a quote or a line break.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    const QStringList first = lines(QStringLiteral("x0.csv"));
    const QStringList second = lines(QStringLiteral("x1.csv"));
    ASSERT_EQ(first.size(), XlsWriter::kRowsPerSheet + 1);
    ASSERT_EQ(second.size(), 6);
    EXPECT_EQ(first.at(0), t.titles.join(QLatin1Char(',')));
    // Rows 0 to 1999 carry the 60-character names, and row 2000 is the first with the original
    // 6-character name.
    for (int r : {0, 1, 999, 1999, 2000, 40000})
        EXPECT_EQ(first.at(r + 1), t.rows[size_t(r)].join(QLatin1Char(','))) << "row " << r;
    // The second sheet holds the titles plus 5 rows, so index 5 is the table's last row.
    EXPECT_EQ(second.at(5), t.rows.back().join(QLatin1Char(',')));
}

}  // namespace
}  // namespace test
