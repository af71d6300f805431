// "导出": the dialog, the extension rule and the four files, read back.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "db/DataSet.h"
#include "platform/Paths.h"
#include "refdata/RefdataFixture.h"
#include "support/XlsReader.h"
#include "ui/DataGrid.h"
#include "ui/ScopedModalInterceptor.h"

namespace refdata_test {
namespace {

using Format = TForm_NewXtwh::ExportFormat;
using test::readXls;
using test::XlsBook;
using test::XlsSheet;

// Returns an empty array when the file cannot be opened, so callers' startsWith checks fail
// instead of reading a missing file.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The extension check ignores case: .HTML and .Xls are kept. .htm does not match html, so .html is
// appended after it.
TEST(ExportFileName, ExtensionIsAddedUnlessTheNameAlreadyEndsWithIt) {
    struct Case {
        QString chosen;
        Format format;
        QString written;
    };
    const QList<Case> cases = {
        {u"/e/药品.rtf"_qs, Format::Rtf, u"/e/药品.rtf"_qs},
        {u"/e/药品"_qs, Format::Rtf, u"/e/药品.rtf"_qs},
        {u"/e/药品.HTML"_qs, Format::Html, u"/e/药品.HTML"_qs},
        {u"/e/药品.html"_qs, Format::Html, u"/e/药品.html"_qs},
        {u"/e/药品.htm"_qs, Format::Html, u"/e/药品.htm.html"_qs},
        {u"/e/药品.txt"_qs, Format::Xls, u"/e/药品.txt.xls"_qs},
        {u"/e/药品.Xls"_qs, Format::Xls, u"/e/药品.Xls"_qs},
        {u"/e/清单txt"_qs, Format::Txt, u"/e/清单txt"_qs},  // compared over the extension's length only
        {u"/e/x"_qs, Format::Txt, u"/e/x.txt"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TForm_NewXtwh::exportFileName(c.chosen, c.format), c.written) << c.chosen.toStdString();
}

// The proposed name is 导出文件- followed by the date as yyyyMMdd and 日期; 5 March 2024 gives 20240305.
TEST(ExportFileName, ProposedNameCarriesTheDate) {
    EXPECT_EQ(TForm_NewXtwh::proposedExportName(QDate(2024, 3, 5)), u"导出文件-20240305日期"_qs);
}

// Three drugs, one named with <, > and & and aliased with an apostrophe, one with an empty alias,
// and prices 12.5, 3 and 0.25. These exercise escaping, empty cells and number formatting in every
// format.
class NewXtwhExport : public RefdataFixture {
protected:
    void SetUp() override {
        RefdataFixture::SetUp();
        addDrug(u"A01"_qs, u"AMXL"_qs, u"1"_qs, u"阿莫西林胶囊"_qs, u"阿莫仙"_qs, 12.5);
        addDrug(u"B02"_qs, u"BLF"_qs, u"2"_qs, u"布洛芬<缓释>&胶囊"_qs, u"O'Neil"_qs, 3);
        addDrug(u"C03"_qs, u"TBKW"_qs, u"3"_qs, u"头孢克肟片"_qs, u""_qs, 0.25);
        clickNode(u"药品"_qs);
    }

    // Presses 导出, and in the save dialog picks the file type at `type` (0-based) and the
    // name (in the folder the dialog offers); an empty name cancels.
    QString exportThroughDialog(int type, const QString& name) {
        // Set from the dialog's own directory, so the caller can find the written file wherever
        // the dialog pointed.
        QString folder;
        // Any dialog other than the file dialog is rejected. The offered filters and the proposed
        // file name are recorded before the name is changed.
        ui::ScopedModalInterceptor intercept([&](QDialog* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (!dialog) return int(QDialog::Rejected);
            m_offeredFilters = dialog->nameFilters();
            m_offeredName = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            folder = dialog->directory().absolutePath();
            // An empty name returns Rejected, as a user pressing cancel would, after the offer has
            // been recorded.
            if (name.isEmpty()) return int(QDialog::Rejected);
            // `type` indexes the offered filters, which come in the order xls, html, rtf, txt.
            dialog->selectNameFilter(dialog->nameFilters().value(type));
            dialog->selectFile(QDir(folder).filePath(name));
            return int(QDialog::Accepted);
        });
        clickButton(m_window->AdvToolBarButton5);
        // Each press of 导出 must open exactly one dialog.
        EXPECT_EQ(intercept.count(), 1);
        return folder;
    }

    QStringList m_offeredFilters;
    QString m_offeredName;
};

// The Export folder must not exist beforehand, and 导出 must create it even though the dialog is
// then cancelled. The paths are compared in canonical form, so different spellings of the same
// folder count as equal.
TEST_F(NewXtwhExport, DialogOpensInTheExportFolderWithTheProposedNameAndFourTypes) {
    const QString exportFolder = QDir(m_environment.programFolder()).filePath(u"Export"_qs);
    ASSERT_FALSE(QDir(exportFolder).exists());
    const QString folder = exportThroughDialog(0, QString());
    EXPECT_TRUE(QDir(exportFolder).exists());
    EXPECT_EQ(QDir(folder).canonicalPath(), QDir(exportFolder).canonicalPath());
    EXPECT_EQ(m_offeredName, TForm_NewXtwh::proposedExportName(QDate::currentDate()));
    EXPECT_EQ(m_offeredFilters, (QStringList{u".xls (*.xls)"_qs, u".html (*.html)"_qs, u".rtf (*.rtf)"_qs,
                                             u".txt (*.txt)"_qs}));
    // Cancelled: nothing written, nothing said.
    EXPECT_TRUE(QDir(exportFolder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(m_messages.isEmpty());
}

// Each case gives a filter index, the typed name, the expected file name and its first bytes.
// Types 0 and 3 add the extension; types 1 and 2 already have it and keep the name as typed.
TEST_F(NewXtwhExport, ChosenTypeGivesTheFormatAndTheExtension) {
    struct Case {
        int type;
        QString name;
        QString file;
        QByteArray start;
    };
    const QList<Case> cases = {
        {0, u"药品"_qs, u"药品.xls"_qs, QByteArray("\xD0\xCF\x11\xE0", 4)},
        {1, u"药品.HTML"_qs, u"药品.HTML"_qs, "<!DOCTYPE html>"},
        {2, u"药品.rtf"_qs, u"药品.rtf"_qs, "{\\rtf1"},
        {3, u"药品"_qs, u"药品.txt"_qs, "\xEF\xBB\xBF代码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString folder = exportThroughDialog(c.type, c.name);
        const QByteArray bytes = readFile(QDir(folder).filePath(c.file));
        EXPECT_TRUE(bytes.startsWith(c.start)) << bytes.left(16).toHex().toStdString();
    }
    // The four cases must leave four distinct files; a name reused across formats would make this
    // fewer.
    EXPECT_EQ(QDir(platform::Paths::exportFolder()).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.texts().join(u'\n').toStdString();
}

// A selected row does not narrow the export: all three rows are still written.
TEST_F(NewXtwhExport, TextFileHoldsTitlesAndEveryRowTabSeparated) {
    m_window->DBGridEh1->selectRow(1);
    const QString file = QDir(exportThroughDialog(3, u"t"_qs)).filePath(u"t.txt"_qs);
    const QByteArray bytes = readFile(file);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The first three bytes are skipped before decoding and splitting on CRLF. Because the last
    // line also ends in CRLF, the split yields an empty fifth element.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_qs);
    ASSERT_EQ(lines.size(), 5);  // titles, three rows, the empty text after the last line end
    EXPECT_EQ(lines.at(0), titles().join(u'\t'));
    EXPECT_EQ(lines.at(1).split(u'\t').mid(0, 5),
              (QStringList{u"A01"_qs, u"AMXL"_qs, u"1"_qs, u"阿莫西林胶囊"_qs, u"阿莫仙"_qs}));
    EXPECT_EQ(lines.at(2).split(u'\t').value(4), u"O'Neil"_qs);
    // The row with an empty alias still has all 11 tab-separated fields, so empty cells keep their
    // place.
    EXPECT_EQ(lines.at(3).split(u'\t').size(), 11);
    EXPECT_EQ(lines.at(4), QString());
}

// After two clicks on the 代码 title, B02 comes before A01. The search 胶囊 leaves out C03.
// SkipEmptyParts drops the trailing empty element, so three lines means titles plus two rows.
TEST_F(NewXtwhExport, ExportFollowsTheSearchAndTheOrderShown) {
    clickTitle(u"代码"_qs);
    clickTitle(u"代码"_qs);
    m_window->Edit51->setText(u"胶囊"_qs);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"x.txt"_qs);
    m_window->exportTo(file, Format::Txt);
    const QStringList lines = QString::fromUtf8(readFile(file).mid(3)).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(1).startsWith(u"B02\t"_qs));
    EXPECT_TRUE(lines.at(2).startsWith(u"A01\t"_qs));
}

// The file must have 11 header cells, four rows (one for titles and three for data), escaped <, >
// and &, and class "n" on number cells.
TEST_F(NewXtwhExport, HtmlIsATablePageWithItsCharacterSetDeclared) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"x.html"_qs);
    m_window->exportTo(file, Format::Html);
    const QString html = QString::fromUtf8(readFile(file));
    EXPECT_TRUE(html.contains(u"<meta charset=\"utf-8\">"_qs));
    EXPECT_EQ(html.count(u"</th>"_qs), 11);
    EXPECT_EQ(html.count(u"<tr>"_qs), 4);
    EXPECT_TRUE(html.contains(u">药品名称</th>"_qs));
    EXPECT_TRUE(html.contains(u"<td>阿莫西林胶囊</td>"_qs));
    EXPECT_TRUE(html.contains(u"<td>布洛芬&lt;缓释&gt;&amp;胶囊</td>"_qs));
    EXPECT_TRUE(html.contains(u"<td class=\"n\">12.5</td>"_qs));
}

TEST_F(NewXtwhExport, RtfIsATableWithChineseAsUnicodeEscapes) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"x.rtf"_qs);
    m_window->exportTo(file, Format::Rtf);
    const QByteArray rtf = readFile(file);
    // ASSERT inside the loop stops at the first bad byte instead of reporting every one.
    for (char c : rtf) ASSERT_GE(uchar(c), 0x0A) << "control byte in the file";
    for (char c : rtf) ASSERT_LT(uchar(c), 0x80) << "an RTF file is ASCII";
    EXPECT_EQ(rtf.count("\\row"), 4);
    EXPECT_EQ(rtf.count("\\cell\r\n"), 44);
    EXPECT_EQ(rtf.count("\\cellx"), 44);
    // 阿 U+963F is -27073 as a signed 16-bit number; 药 U+836F is -31889.
    EXPECT_TRUE(rtf.contains("\\u-27073?"));
    EXPECT_TRUE(rtf.contains("\\u-31889?"));
    EXPECT_TRUE(rtf.contains("O'Neil"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    EXPECT_EQ(rtf.count('{'), rtf.count('}'));
}

// Read back with the test's own reader. Cells are keyed by (row, column). Prices must come back as
// numbers, not text.
TEST_F(NewXtwhExport, XlsHoldsTheTitlesAndEveryRowWithNumbersAsNumbers) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"x.xls"_qs);
    m_window->exportTo(file, Format::Xls);
    const XlsBook book = readXls(readFile(file));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1);
    const XlsSheet& sheet = book.sheets.first();
    EXPECT_EQ(sheet.row(0), titles());
    EXPECT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.row(1).mid(0, 5),
              (QStringList{u"A01"_qs, u"AMXL"_qs, u"1"_qs, u"阿莫西林胶囊"_qs, u"阿莫仙"_qs}));
    EXPECT_EQ(sheet.text(2, 3), u"布洛芬<缓释>&胶囊"_qs);
    // The price column is found by its title, so a change in column order does not break the
    // check.
    const int price = int(titles().indexOf(u"零售单价"_qs));
    EXPECT_EQ(sheet.cells.at({1, price}), QVariant(12.5));
    EXPECT_EQ(sheet.cells.at({3, price}), QVariant(0.25));
    EXPECT_EQ(sheet.cells.count({3, 4}), 0u);  // an empty alias leaves the cell empty
}

// A reader of another make, when one is installed: gnumeric's ssconvert. (catdoc's xls2csv
// will not serve: it takes any UTF-16 character whose low byte is 0 or 1, such as 码 U+7801,
// for the flag byte of a continued string and loses the rest of the shared strings.)
TEST_F(NewXtwhExport, XlsOpensInAnInstalledSpreadsheetReader) {
    // The test is skipped, not failed, when ssconvert is not on the search path.
    const QString ssconvert = QStandardPaths::findExecutable(u"ssconvert"_qs);
    if (ssconvert.isEmpty()) GTEST_SKIP() << "ssconvert (Debian package gnumeric) is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(u"x.xls"_qs);
    m_window->exportTo(file, Format::Xls);
    QProcess reader;
    reader.start(ssconvert, {u"--export-type=Gnumeric_stf:stf_csv"_qs, file, dir.filePath(u"x.csv"_qs)});
    // Waits up to 60 000 ms for the conversion.
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(readFile(dir.filePath(u"x.csv"_qs))).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    // Titles become one comma-joined line. The data rows need no quoting because none of their
    // cells contains a comma; the empty alias shows as two adjacent commas.
    EXPECT_EQ(lines.at(0), titles().join(u','));
    EXPECT_EQ(lines.at(1), u"A01,AMXL,1,阿莫西林胶囊,阿莫仙,0.25g,g,盒,12.5,12.5,西药"_qs);
    EXPECT_EQ(lines.at(2), u"B02,BLF,2,布洛芬<缓释>&胶囊,O'Neil,0.25g,g,盒,3,3,西药"_qs);
    EXPECT_EQ(lines.at(3), u"C03,TBKW,3,头孢克肟片,,0.25g,g,盒,0.25,0.25,西药"_qs);
}

// The folder "missing" does not exist, so the write fails. There must be exactly one Error message
// and no partly written file.
TEST_F(NewXtwhExport, AFileThatCannotBeWrittenIsReportedAndNoFileAppears) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"missing/x.txt"_qs);
    ui::ScopedModalInterceptor intercept([&](QDialog* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        dialog->selectNameFilter(dialog->nameFilters().value(3));
        dialog->selectFile(file);
        return int(QDialog::Accepted);
    });
    clickButton(m_window->AdvToolBarButton5);
    ASSERT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.last().kind, ui::Message::Kind::Error);
    EXPECT_TRUE(m_messages.last().text.contains(u"无法写入导出文件"_qs))
        << m_messages.last().text.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

// A plain file named Export makes the folder impossible to create. The error must come before the
// save dialog opens: the interceptor sees no dialog.
TEST_F(NewXtwhExport, AnExportFolderThatCannotBeMadeIsReportedBeforeAnyDialog) {
    QFile blocker(QDir(m_environment.programFolder()).filePath(u"Export"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    ui::ScopedModalInterceptor intercept([](QDialog*) { return int(QDialog::Rejected); });
    clickButton(m_window->AdvToolBarButton5);
    EXPECT_EQ(intercept.count(), 0);
    ASSERT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.last().kind, ui::Message::Kind::Error);
    EXPECT_TRUE(m_messages.last().text.contains(u"无法创建导出文件夹"_qs))
        << m_messages.last().text.toStdString();
}

}  // namespace
}  // namespace refdata_test
