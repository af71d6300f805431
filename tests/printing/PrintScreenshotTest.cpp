// The print window's pictures for `mzcf --screenshots`, on the demonstration prescriptions.
#include <QImage>

#include "PrintFixture.h"
#include "printing/PrintScreenshot.h"

namespace print_test {
namespace {

using PrintScreenshotTest = PrintFixture;

TEST_P(PrintScreenshotTest, PicturesTheWesternAndTheHerbalFormAndThePrintFileAndCalibrationDialogs) {
    for (const QString& statement :
         test::scriptStatements(QStringLiteral(MZCF_SOURCE_DIR "/schema/seed-demo.sql")))
        if (statement.startsWith(u"INSERT INTO MZ_CFXX "_qs)) database().exec(statement);
    QTemporaryDir dir;
    const QStringList saved = printScreenshots(dir.path());
    EXPECT_EQ(saved,
              QStringList({dir.filePath(u"TForm_PRINT.png"_qs), dir.filePath(u"QPrintDialog.png"_qs),
                           dir.filePath(u"QFileDialog.png"_qs), dir.filePath(u"TForm_DYJZ.png"_qs),
                           dir.filePath(u"TForm_PRINT_herbal.png"_qs)}));
    for (const QString& file : saved) EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(Form_PRINT, nullptr);
}

INSTANTIATE_TEST_SUITE_P(SQLite, PrintScreenshotTest, ::testing::Values(test::Backend::SQLite), backendName);

}  // namespace
}  // namespace print_test
