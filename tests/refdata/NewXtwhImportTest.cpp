// "导入": the window's own exports read back, a staff list in GBK with rows to refuse, the
// preview's 取消, and the imported rows held until the window's 保存 or 取消.
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>

#include "db/DataSet.h"
#include "export/ExportTable.h"
#include "refdata/ImportPreviewDialog.h"
#include "refdata/RefdataFixture.h"
#include "ui/DataGrid.h"
#include "ui/ScopedModalInterceptor.h"

namespace refdata_test {
namespace {

using Format = TForm_NewXtwh::ExportFormat;

// What the preview showed.
struct Preview {
    // Each added row's cells, in preview column order, joined by "|".
    QStringList added;    // per row: its cells joined by "|"
    QStringList refused;  // per row: 行号|原因|cells
    // The label text, or empty when the label is not visible.
    QString ignored;
    // Set only when the preview dialog was actually intercepted, so a failure before the preview
    // leaves it false.
    bool shown = false;
};

// Reads every cell's text. Every cell is expected to have an item.
QStringList rowsOf(const QTableWidget* table) {
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) cells.append(table->item(r, c)->text());
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// m_dir gives each test its own temporary folder for written and exported files.
class NewXtwhImport : public RefdataFixture {
protected:
    // Imports a file into the table shown; the preview is read, then accepted or cancelled.
    Preview importFile(const QString& fileName, bool accept) {
        Preview preview;
        // The preview is read before any button is clicked, because clicking closes it. Other
        // dialogs are rejected.
        ui::ScopedModalInterceptor intercept([&](QDialog* window) {
            auto* dialog = qobject_cast<ImportPreviewDialog*>(window);
            if (!dialog) return int(QDialog::Rejected);
            preview = {rowsOf(dialog->AddedRows), rowsOf(dialog->RefusedRows),
                       dialog->IgnoredTitles->isVisibleTo(dialog) ? dialog->IgnoredTitles->text() : QString(),
                       true};
            (accept ? dialog->ImportButton : dialog->CancelButton)->click();
            // After the click, result() tells the import code whether the preview was accepted or
            // cancelled.
            return dialog->result();
        });
        // importFrom takes the path directly, so no file dialog is involved.
        m_window->importFrom(fileName);
        return preview;
    }

    // Returns the path even if opening failed; the EXPECT only records that failure.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Rows as the export would write them, which gives a form comparable with what was exported.
    std::vector<QStringList> shownRows() const { return m_window->exportTable().rows; }

    QTemporaryDir m_dir;
};

// A name with a comma and quotes, an empty alias, and a row with a changed class and GG set to
// NULL must all survive export to xls and txt and import back. The stored table is emptied before
// the files are read.
TEST_F(NewXtwhImport, AnExportedCatalogueImportsBackUnchanged) {
    addDrug(u"A01"_qs, u"AMXL"_qs, u"1"_qs, u"阿莫西林胶囊"_qs, u"阿莫仙"_qs, 12.5);
    addDrug(u"B02"_qs, u"BLF"_qs, u"2"_qs, u"布洛芬<缓释>&胶囊, \"强效\""_qs, u"O'Neil"_qs, 3);
    addDrug(u"C03"_qs, u"TBKW"_qs, u"3"_qs, u"头孢克肟片"_qs, u""_qs, 0.25);
    m_database.exec(u"UPDATE MZ_MZYF SET YPFL='中成药', GG=NULL WHERE DM='C03'"_qs);
    clickNode(u"药品"_qs);
    const std::vector<QStringList> exported = shownRows();
    for (const auto& [format, name] :
         {std::pair{Format::Xls, u"目录.xls"_qs}, std::pair{Format::Txt, u"目录.txt"_qs}})
        m_window->exportTo(m_dir.filePath(name), format);
    m_database.exec(u"DELETE FROM MZ_MZYF"_qs);

    for (const QString& name : {u"目录.xls"_qs, u"目录.txt"_qs}) {
        SCOPED_TRACE(name.toStdString());
        // Reopening the node drops the rows held from the previous file, so each file is imported
        // into an empty table.
        clickNode(u"药品"_qs);
        ASSERT_EQ(rowCount(), 0);
        const Preview preview = importFile(m_dir.filePath(name), true);
        EXPECT_TRUE(preview.refused.isEmpty()) << preview.refused.join(u'\n').toStdString();
        EXPECT_TRUE(preview.ignored.isEmpty()) << preview.ignored.toStdString();
        EXPECT_EQ(shownRows(), exported);
        EXPECT_TRUE(m_window->ADO_Xtwh->hasPendingChanges());
        EXPECT_EQ(m_database.scalar(u"SELECT COUNT(*) FROM MZ_MZYF"_qs).toInt(), 0);
    }
    // Written by 保存, they read back as they were.
    clickButton(m_window->AdvToolBarButton2);
    clickNode(u"药品"_qs);
    EXPECT_EQ(shownRows(), exported);
}

// A search of 不存在 hides every row. The import clears it, so A01 is still found to exist already.
// File row 2 is the first line after the titles.
TEST_F(NewXtwhImport, TheSearchIsClearedSoCodesAreCheckedAgainstTheWholeTable) {
    addDrug(u"A01"_qs, u"AMXL"_qs, u"1"_qs, u"阿莫西林胶囊"_qs, u""_qs);
    clickNode(u"药品"_qs);
    m_window->Edit51->setText(u"不存在"_qs);
    ASSERT_EQ(rowCount(), 0);
    const Preview preview =
        importFile(writeFile(u"药.csv"_qs, u"代码,药品名称\nA01,阿莫西林\nB02,布洛芬\n"_qs.toUtf8()), true);
    EXPECT_EQ(preview.refused, QStringList{u"2|代码“A01”已存在|A01|阿莫西林"_qs});
    EXPECT_TRUE(m_window->Edit51->text().isEmpty());
    EXPECT_EQ(column(u"代码"_qs), (QStringList{u"A01"_qs, u"B02"_qs}));
}

// Starts with user 001 (张伟) stored and the 操作员 node open, so a 001 in the file clashes with the
// stored table.
class NewXtwhImportStaff : public NewXtwhImport {
protected:
    void SetUp() override {
        NewXtwhImport::SetUp();
        addUser(u"001"_qs, u"张伟"_qs, u"内科"_qs, u"123"_qs);
        clickNode(u"操作员"_qs);
    }

    // A staff list as a Chinese spreadsheet saves it: comma-separated GBK, with a column
    // the table lacks and a row for each reason to refuse one.
    QString staffList() {
        // Data lines are file rows 2 to 8. The last one quotes a name with doubled quotes and a
        // department containing a comma, and leaves 最大未归档人数 empty.
        const QString text =
            u"编号,用户名称,科室,最大未归档人数,人员类型,使用标志,电话\r\n"
            "101,李明,内科,25,医生,启用,13800000000\r\n"
            "102,,内科,25,医生,启用,\r\n"
            "103,王芳,内科,二十五,护士,启用,\r\n"
            "104,赵强,外科,25,医生,作废,\r\n"
            "001,周八,外科,25,医生,启用,\r\n"
            "101,李明明,外科,25,医生,启用,\r\n"
            "105,\"陈\"\"小\"\"红\",\"儿科,二病区\",,护士,停用,\r\n"_qs;
        // The text is written as GBK bytes, so the import must detect and decode GBK rather than
        // UTF-8.
        QStringEncoder gbk("GBK");
        return writeFile(u"人员.csv"_qs, gbk.encode(text));
    }

    int storedUsers() { return m_database.scalar(u"SELECT COUNT(*) FROM MZ_User"_qs).toInt(); }
};

// Goes through 导入 (AdvToolBarButton6): the interceptor answers the file dialog, then reads and
// accepts the preview. Refused rows show row number, reason, then the cells. 电话 is ignored.
TEST_F(NewXtwhImportStaff, RefusedRowsAreShownWithTheirReasonsAndOnlyTheOthersAreAdded) {
    const QString list = staffList();
    Preview preview;
    ui::ScopedModalInterceptor intercept([&](QDialog* window) {
        if (auto* open = qobject_cast<QFileDialog*>(window)) {
            open->selectFile(list);
            return int(QDialog::Accepted);
        }
        auto* dialog = qobject_cast<ImportPreviewDialog*>(window);
        preview = {rowsOf(dialog->AddedRows), rowsOf(dialog->RefusedRows), dialog->IgnoredTitles->text(),
                   true};
        dialog->ImportButton->click();
        return dialog->result();
    });
    clickButton(m_window->AdvToolBarButton6);
    ASSERT_TRUE(preview.shown) << m_messages.texts().join(u'\n').toStdString();
    // openedClasses records the dialogs in the order they opened: the file dialog first, then the
    // preview.
    EXPECT_EQ(intercept.openedClasses(), (QStringList{u"QFileDialog"_qs, u"ImportPreviewDialog"_qs}));
    EXPECT_EQ(preview.added, (QStringList{u"2|101|李明|内科|25|医生|启用"_qs,
                                          u"8|105|陈\"小\"红|儿科,二病区||护士|停用"_qs}));
    EXPECT_EQ(preview.refused,
              (QStringList{
                  u"3|缺少用户名称|102||内科|25|医生|启用"_qs,
                  u"4|最大未归档人数“二十五”不是整数|103|王芳|内科|二十五|护士|启用"_qs,
                  u"5|使用标志“作废”不在可选值（启用、停用）中|104|赵强|外科|25|医生|作废"_qs,
                  u"6|编号“001”已存在|001|周八|外科|25|医生|启用"_qs,
                  u"7|编号“101”与第2行重复|101|李明明|外科|25|医生|启用"_qs,
              }));
    EXPECT_TRUE(preview.ignored.endsWith(u"电话"_qs)) << preview.ignored.toStdString();
    // Added rows follow the stored 张伟 in file order. 105's empty count stays empty and is not
    // turned into 0.
    EXPECT_EQ(column(u"用户名称"_qs), (QStringList{u"张伟"_qs, u"李明"_qs, u"陈\"小\"红"_qs}));
    EXPECT_EQ(cell(2, u"最大未归档人数"_qs), QString());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.texts().join(u'\n').toStdString();
}

// Cancelling the preview leaves the single stored row and no held change.
TEST_F(NewXtwhImportStaff, CancelInThePreviewAddsNothing) {
    const Preview preview = importFile(staffList(), false);
    EXPECT_TRUE(preview.shown);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_FALSE(m_window->ADO_Xtwh->hasPendingChanges());
}

// 取消 removes the held imported rows. A second import followed by 保存 stores the two added users,
// for three in total, and keeps 105's 停用.
TEST_F(NewXtwhImportStaff, TheWindowsCancelDropsTheImportedRowsAndSaveStoresThem) {
    importFile(staffList(), true);
    ASSERT_EQ(rowCount(), 3);
    clickButton(m_window->AdvToolBarButton4);
    EXPECT_EQ(column(u"用户名称"_qs), QStringList{u"张伟"_qs});
    EXPECT_EQ(storedUsers(), 1);

    importFile(staffList(), true);
    clickButton(m_window->AdvToolBarButton2);
    EXPECT_EQ(storedUsers(), 3);
    EXPECT_EQ(m_database.scalar(u"SELECT UseFlag FROM MZ_User WHERE UserId='105'"_qs).toString(), u"停用"_qs);
    EXPECT_EQ(m_messages.texts(), QStringList{u"数据保存成功!"_qs});
}

// The titles a and b match no column of the table. There is one message naming 用户名称, the preview
// never opens, and no row is added.
TEST_F(NewXtwhImportStaff, AFileWithoutTheTablesTitlesIsReportedAndAddsNothing) {
    const QString file = writeFile(u"x.csv"_qs, "a,b\n1,2\n");
    ui::ScopedModalInterceptor intercept([&](QDialog* window) {
        if (auto* open = qobject_cast<QFileDialog*>(window)) open->selectFile(file);
        return int(QDialog::Accepted);
    });
    clickButton(m_window->AdvToolBarButton6);
    EXPECT_EQ(intercept.openedClasses(), QStringList{u"QFileDialog"_qs});
    ASSERT_EQ(m_messages.count(), 1);
    EXPECT_TRUE(m_messages.last().text.contains(u"“用户名称”"_qs)) << m_messages.last().text.toStdString();
    EXPECT_EQ(rowCount(), 1);
}

}  // namespace
}  // namespace refdata_test
