/*
 * Drives the Preview widget: paging and zoom on a shown window, saving, loading and exporting
 * prepared reports, and dialogs routed through a replaceable runner so no dialog blocks the test.
 * Each test sets a report from threePages and then checks the page index, the pixel scale, the
 * signals or the files written.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "ReportTestSupport.h"
#include "report/Error.h"
#include "report/Preview.h"

using namespace report;

namespace {

// 40 rows of 5 mm with no header or footer: 18 rows fit the 90 mm body, so 18 + 18 + 4 gives three
// pages. The row source is static, so it outlives each call and is built once.
PreparedReport threePages() {
    static const MemoryRowSource rows =
        reporttest::column(QStringLiteral("V"), QStringList(40, QStringLiteral("处方行")));
    return reporttest::prepare(
        reporttest::smallPage(
            QStringLiteral("<band kind=\"masterData\" height=\"5\"><text x=\"0\" y=\"0\" width=\"90\" "
                           "height=\"5\">[V][LINE#]</text></band>")),
        &rows);
}

}  // namespace

TEST(Preview, MovesBetweenPagesAndZoomsToFit) {
    Preview preview;
    preview.resize(500, 400);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    // Records every pageChanged emission; the last one is checked after the moves.
    QSignalSpy pages(&preview, &Preview::pageChanged);
    preview.setReport(threePages());
    ASSERT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.currentPage(), 0);

    // Each entry is a slot and the page expected after it; moves past either end leave the page
    // where it is.
    const struct {
        void (Preview::*slot)();
        int page;
    } moves[] = {{&Preview::nextPage, 1},    {&Preview::nextPage, 2},     {&Preview::nextPage, 2},
                 {&Preview::firstPage, 0},   {&Preview::previousPage, 0}, {&Preview::lastPage, 2},
                 {&Preview::previousPage, 1}};
    for (const auto& move : moves) {
        (preview.*move.slot)();
        EXPECT_EQ(preview.currentPage(), move.page);
    }
    // The last emission carries the current page index and the page count.
    EXPECT_EQ(pages.last().at(0).toInt(), 1);
    EXPECT_EQ(pages.last().at(1).toInt(), 3);
    // Keys map to the same moves: End to the last page, PageUp to the previous one.
    QTest::keyClick(&preview, Qt::Key_End);
    EXPECT_EQ(preview.currentPage(), 2);
    QTest::keyClick(&preview, Qt::Key_PageUp);
    EXPECT_EQ(preview.currentPage(), 1);

    // A 100 mm square page in a 500 x 400 window: the whole page fits the height, the page
    // width is wider, 100 % is the paper's size on the screen.
    preview.zoomToActualSize();
    EXPECT_EQ(preview.zoomMode(), Preview::ZoomMode::ActualSize);
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
    preview.zoomToWholePage();
    const double whole = preview.zoom();
    // pixelsPerMm is the on-screen scale, so 100 mm of paper times it is the page's size in
    // pixels.
    const double pagePx = 100 * preview.pixelsPerMm();
    EXPECT_LE(pagePx, 400);
    EXPECT_GT(pagePx, 300);
    preview.zoomToPageWidth();
    EXPECT_GT(preview.zoom(), whole);
    EXPECT_LE(100 * preview.pixelsPerMm(), 500);
    // The fitted modes follow the window's size.
    preview.resize(800, 700);
    // Lets the resize be handled before the new scale is read.
    QApplication::processEvents();
    EXPECT_GT(100 * preview.pixelsPerMm(), 500);
    EXPECT_LE(100 * preview.pixelsPerMm(), 800);
    preview.zoomToWholePage();
    // Whole-page mode in a 300 px tall window shrinks the page to fit that height.
    preview.resize(400, 300);
    QApplication::processEvents();
    EXPECT_LE(100 * preview.pixelsPerMm(), 300);
}

TEST(Preview, SavesLoadsAndExportsWhatItShows) {
    QTemporaryDir dir;
    Preview preview;
    EXPECT_FALSE(preview.hasReport());
    // With no report, saving throws while print and saveAs just return false.
    EXPECT_THROW(preview.savePrepared(dir.filePath(QStringLiteral("空.rmp"))), Error);
    EXPECT_FALSE(preview.print()) << "nothing to print: no dialog";
    EXPECT_FALSE(preview.saveAs());

    preview.setReport(threePages());
    preview.savePrepared(dir.filePath(QStringLiteral("a.rmp")));
    preview.exportPdf(dir.filePath(QStringLiteral("a.pdf")));
    // The %1 in the name takes each page's number, giving one file per page.
    EXPECT_EQ(preview.exportJpeg(dir.filePath(QStringLiteral("a-%1.jpg")), 50).size(), 3);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    // Printing pages 2 to 3 of 3 must give a two-page PDF, which the pdfinfo tool reports.
    printer.setFromTo(2, 3);
    preview.printTo(printer);
    EXPECT_TRUE(reporttest::run(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("printed.pdf"))})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))));

    Preview other;
    QSignalSpy changed(&other, &Preview::reportChanged);
    other.loadPrepared(dir.filePath(QStringLiteral("a.rmp")));
    EXPECT_EQ(changed.count(), 1);
    // The loaded report compares equal to the one saved.
    EXPECT_TRUE(other.report() == preview.report());
    // A PDF is not a prepared file, so loading it throws.
    EXPECT_THROW(other.loadPrepared(dir.filePath(QStringLiteral("a.pdf"))), Error);
    EXPECT_TRUE(other.report() == preview.report()) << "a failed load keeps what was shown";
}

TEST(Preview, DialogsGoThroughTheRunnerAndTheChosenFilterDecidesTheFormat) {
    QTemporaryDir dir;
    Preview preview;
    preview.setReport(threePages());
    QString answer;
    QString filter;
    QStringList seen;
    // The runner stands in for running each dialog: file dialogs get the chosen filter and name
    // and are accepted, any other dialog is rejected.
    preview.setDialogRunner([&](QDialog* dialog) {
        seen.append(QString::fromLatin1(dialog->metaObject()->className()));
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            if (!filter.isEmpty()) files->selectNameFilter(filter);
            files->selectFile(answer);
            return static_cast<int>(QDialog::Accepted);
        }
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_FALSE(preview.print()) << "cancelled in the print dialog";
    EXPECT_EQ(seen.takeFirst(), QStringLiteral("QPrintDialog"));

    // No extension is given, so the selected filter supplies it; with no filter chosen, the
    // prepared .rmp format is written.
    answer = dir.filePath(QStringLiteral("处方"));
    ASSERT_TRUE(preview.saveAs());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("处方.rmp"))));
    filter = QStringLiteral("PDF 文件 (*.pdf)");
    ASSERT_TRUE(preview.saveAs());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("处方.pdf"))));
    filter = QStringLiteral("JPEG 图像 (*.jpg *.jpeg)");
    ASSERT_TRUE(preview.saveAs());
    // JPEG export writes one file per page; -3 is the third page's file.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("处方-3.jpg"))));

    Preview other;
    other.setDialogRunner([&](QDialog* dialog) {
        // This runner assumes the only dialog openPrepared runs is a file dialog.
        qobject_cast<QFileDialog*>(dialog)->selectFile(dir.filePath(QStringLiteral("处方.rmp")));
        return static_cast<int>(QDialog::Accepted);
    });
    ASSERT_TRUE(other.openPrepared());
    EXPECT_EQ(other.pageCount(), 3);
}
