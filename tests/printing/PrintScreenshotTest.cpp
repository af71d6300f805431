// The print window's pictures for `mzcf --screenshots`, on the demonstration prescriptions.
#include <QImage>

#include "PrintFixture.h"
#include "printing/PrintScreenshot.h"

namespace print_test {
namespace {

using PrintScreenshotTest = PrintFixture;

TEST_P(PrintScreenshotTest, PicturesTheWesternAndTheHerbalFormAndThePrintFileAndCalibrationDialogs) {
    // Only the MZ_CFXX inserts of the demo seed script are run, which gives the prescriptions the
    // pictures are made from.
    for (const QString& statement :
         test::scriptStatements(QStringLiteral(MZCF_SOURCE_DIR "/schema/seed-demo.sql")))
        if (statement.startsWith(u"INSERT INTO MZ_CFXX "_qs)) database().exec(statement);
    QTemporaryDir dir;
    // printScreenshots returns the files it wrote, in order: the western form, the print dialog,
    // the file dialog, the calibration dialog and the herbal form.
    const QStringList saved = printScreenshots(dir.path());
    EXPECT_EQ(saved,
              QStringList({dir.filePath(u"TForm_PRINT.png"_qs), dir.filePath(u"QPrintDialog.png"_qs),
                           dir.filePath(u"QFileDialog.png"_qs), dir.filePath(u"TForm_DYJZ.png"_qs),
                           dir.filePath(u"TForm_PRINT_herbal.png"_qs)}));
    for (const QString& file : saved) EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
    // Form_PRINT must be cleared once the pictures are taken.
    EXPECT_EQ(Form_PRINT, nullptr);
}

// The designer as 设计 opens it on each stored form, over a picture of pre-printed paper, and
// with a text chosen; the pictures leave the stored forms as they were.
TEST_P(PrintScreenshotTest, PicturesTheDesignerOnEachStoredForm) {
    // storedForms counts the rows in MZ_SysFrxPath whose Frx is neither NULL nor empty.
    const auto storedForms = [this] {
        return database().scalar(u"SELECT COUNT(*) FROM MZ_SysFrxPath WHERE Frx IS NOT NULL AND Frx<>''"_qs).toInt();
    };
    ASSERT_EQ(storedForms(), 2);
    // The stored Frx of form XH '1' is recorded so the final check can show the designer pictures
    // changed nothing.
    const QString before = database().scalar(u"SELECT Frx FROM MZ_SysFrxPath WHERE XH='1'"_qs).toString();
    QTemporaryDir dir;
    const QStringList saved = designerScreenshots(dir.path());
    EXPECT_EQ(saved, QStringList({dir.filePath(u"ReportDesigner_western.png"_qs),
                                  dir.filePath(u"ReportDesigner_herbal.png"_qs),
                                  dir.filePath(u"ReportDesigner_background.png"_qs),
                                  dir.filePath(u"ReportDesigner_selection.png"_qs)}));
    for (const QString& file : saved) EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(database().scalar(u"SELECT Frx FROM MZ_SysFrxPath WHERE XH='1'"_qs).toString(), before);
}

INSTANTIATE_TEST_SUITE_P(SQLite, PrintScreenshotTest, ::testing::Values(test::Backend::SQLite), backendName);

}  // namespace
}  // namespace print_test
