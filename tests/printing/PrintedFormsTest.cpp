// The printed forms as a pharmacist reads them: the previewed report exported to PDF and
// read back with pdftotext. With MZCF_PRINT_SAMPLES set to a folder, the PDFs are kept
// there for looking at.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include "PrintFixture.h"

namespace print_test {
namespace {

// The page's text with its layout kept, runs of blanks made one.
QString pdfText(const QString& pdf) {
    // With -layout pdftotext keeps the columns of each printed line on one text line in their
    // left-to-right order, and the trailing "-" sends the text to standard output instead of a
    // file.
    QProcess process;
    process.start(u"pdftotext"_qs, {u"-layout"_qs, u"-enc"_qs, u"UTF-8"_qs, pdf, u"-"_qs});
    // A run that takes longer than 60 seconds or exits with a nonzero code gives an empty string,
    // which every test stops on with ASSERT_FALSE before matching anything.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    // ASCII blanks and the ideographic space U+3000 both collapse to one blank, so an expectation
    // such as "氯化钠注射液 规格 250ml 静脉输注 qd" holds however wide the gaps between the printed columns
    // are.
    return text.replace(QRegularExpression(u"[ \\x{3000}]+"_qs), u" "_qs);
}

class PrintedFormsTest : public PrintFixture {
protected:
    // With MZCF_PRINT_SAMPLES unset or empty the PDF goes into the fixture's temporary directory;
    // otherwise it goes into that folder, and mkpath first creates any directories it lacks. The
    // returned path is what pdfText reads.
    QString exportPdf(const TForm_PRINT& form, const QString& name) {
        const QString samples = qEnvironmentVariable("MZCF_PRINT_SAMPLES");
        const QString path = (samples.isEmpty() ? m_out.path() : samples) + u'/' + name + u".pdf"_qs;
        QDir().mkpath(QFileInfo(path).absolutePath());
        form.RMPreview1->exportPdf(path);
        return path;
    }

private:
    // Lives as long as the fixture, so PDFs written without MZCF_PRINT_SAMPLES are removed after
    // each test.
    QTemporaryDir m_out;
};

TEST_P(PrintedFormsTest, TheWesternFormListsEveryDrugUnderTheHospitalsName) {
    // The fifth field of each line sums to the expected total: 9 + 23.4 + 1.2 + 7.8 + 14.5 =
    // 55.90. The first three lines share group 1, and the other two are groups 2 and 3.
    storePrescription(
        u"261103091503"_qs,
        {{1, u"氯化钠注射液"_qs, u"静脉输注"_qs, u"西药"_qs, u"9"_qs, u"qd"_qs, u"250"_qs, u"ml"_qs},
         {1, u"注射用头孢曲松钠"_qs, u"静脉输注"_qs, u"西药"_qs, u"23.4"_qs, u"qd"_qs, u"2"_qs},
         {1, u"地塞米松注射液"_qs, u"静脉输注"_qs, u"西药"_qs, u"1.2"_qs, u"qd"_qs, u"5"_qs, u"mg"_qs},
         {2, u"盐酸氨溴索片"_qs, u"口服"_qs, u"西药"_qs, u"7.8"_qs, u"tid"_qs, u"30"_qs, u"mg"_qs},
         {3, u"连花清瘟胶囊"_qs, u"口服"_qs, u"中成药"_qs, u"14.5"_qs, u"tid"_qs, u"4"_qs, u"粒"_qs}});
    list(u"261103091503"_qs);
    auto form = print(u"1"_qs);
    ASSERT_TRUE(form->RMPreview1->hasReport());
    const QString text = pdfText(exportPdf(*form, u"western"_qs));
    ASSERT_FALSE(text.isEmpty()) << "pdftotext gave nothing";
    for (const QString& expected :
         {kHospital, u"处 方 笺"_qs, u"处方号：261103091503"_qs, u"姓名：※※※※"_qs,
          u"氯化钠注射液 规格 250ml 静脉输注 qd"_qs, u"盐酸氨溴索片 规格 30mg 口服 tid"_qs,
          u"连花清瘟胶囊"_qs, u"金额：55.90 元"_qs, u"医师： 张伟"_qs})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The form prints the masked "姓名：※※※※" checked above, and the stored patient name must not
    // appear anywhere on the page.
    EXPECT_FALSE(text.contains(kPatient));
}

TEST_P(PrintedFormsTest, TheHerbalFormPrintsThreeHerbsOnEachLine) {
    QList<Line> lines;
    const char* names[] = {"党参", "白术", "茯苓", "炙甘草", "陈皮", "半夏", "木香"};
    const int doses[] = {15, 12, 15, 6, 10, 9, 6};
    // Seven herbs at three to a line give lines of 3, 3 and 1. Each line's fifth field is "3", so
    // the total is 7 × 3 = 21.00.
    for (int i = 0; i < 7; ++i)
        lines.append({1, QString::fromUtf8(names[i]), u"煎服"_qs, u"中草药"_qs, u"3"_qs, u"每日一剂"_qs,
                      QString::number(doses[i]), u"克"_qs});
    storePrescription(u"261104143020"_qs, lines);
    list(u"261104143020"_qs);
    auto form = print(u"2"_qs);
    ASSERT_TRUE(form->RMPreview1->hasReport());
    const QString text = pdfText(exportPdf(*form, u"herbal"_qs));
    ASSERT_FALSE(text.isEmpty()) << "pdftotext gave nothing";
    // The "\n" after "木香 6克" checks that the last herb line ends there, with no fourth herb or
    // padding after it.
    for (const QString& expected :
         {u"党参 15克 白术 12克 茯苓 15克"_qs, u"炙甘草 6克 陈皮 10克 半夏 9克"_qs, u"木香 6克\n"_qs,
          u"用法：煎服 每日一剂"_qs, u"金额：21.00 元"_qs, u"姓名：※※※※"_qs, kHospital})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

// The demonstration clinic's infusion prescription and its herbal one, as its pharmacist
// gets them: the drip groups bracketed, the herbs with their number of doses, department
// and doctor.
TEST_P(PrintedFormsTest, TheDemonstrationPrescriptionsCarryWhatThePharmacistDispensesFrom) {
    // Only the MZ_CFXX inserts of the seed script are run, so the prescriptions come from the
    // demonstration data and every other statement in the script is skipped.
    for (const QString& statement :
         test::scriptStatements(QStringLiteral(MZCF_SOURCE_DIR "/schema/seed-demo.sql")))
        if (statement.startsWith(u"INSERT INTO MZ_CFXX "_qs)) database().exec(statement);

    list(u"261103091503"_qs);
    auto western = print(u"1"_qs);
    // Four printed rows of FZBZ: the first two open and close one bracket, and the last two have
    // none.
    EXPECT_EQ(printed(*western, u"FZBZ"_qs), QStringList({u"┏"_qs, u"┗"_qs, u""_qs, u""_qs}));
    const QString westernText = pdfText(exportPdf(*western, u"demo-western"_qs));
    for (const QString& expected :
         {u"科别：急诊科"_qs, u"氯化钠注射液"_qs, u"静脉滴注"_qs, u"医师： 黄磊"_qs})
        EXPECT_TRUE(westernText.contains(expected)) << expected.toStdString() << "\n"
                                                    << westernText.toStdString();

    list(u"261104143020"_qs);
    auto herbal = print(u"2"_qs);
    const QString herbalText = pdfText(exportPdf(*herbal, u"demo-herbal"_qs));
    for (const QString& expected : {u"科别：中医科"_qs, u"共 7 剂 用法：煎服 每日一剂"_qs, u"医师：赵国华"_qs,
                                    u"党参 15克 白术 12克 茯苓 15克"_qs})
        EXPECT_TRUE(herbalText.contains(expected)) << expected.toStdString() << "\n"
                                                   << herbalText.toStdString();
    // Listing, printing and exporting both forms must not have raised any message.
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

// The suite runs on the SQLite backend only.
INSTANTIATE_TEST_SUITE_P(SQLite, PrintedFormsTest, ::testing::Values(test::Backend::SQLite), backendName);

}  // namespace
}  // namespace print_test
