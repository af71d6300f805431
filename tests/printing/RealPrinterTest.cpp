// Printing through a real print server: the print window sends a stored prescription of the
// demonstration clinic to a CUPS queue that keeps each job as a PDF file (./test.sh starts
// one, scripts/cups-server.sh), and the job is read back with poppler's tools.
#include <QComboBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QToolButton>

#include "PdfReading.h"
#include "PrintFixture.h"
#include "platform/UserError.h"
#include "printing/PrinterSettings.h"
#include "printing/TForm_DYJZ.h"
#include "ui/ScopedModalInterceptor.h"

namespace print_test {
namespace {

// The demonstration prescription with a two-line 静脉滴注 group and a tablet.
const QString kInfusion = QStringLiteral("261103091503");

class RealPrinterTest : public PrintFixture {
public:
    void SetUp() override {
        m_queue = qEnvironmentVariable("MZCF_TEST_CUPS_QUEUE");
        m_out = qEnvironmentVariable("MZCF_TEST_CUPS_OUT");
        if (m_queue.isEmpty() || m_out.isEmpty())
            GTEST_SKIP() << "MZCF_TEST_CUPS_QUEUE is not set: no print server to print to (./test.sh starts "
                            "one with scripts/cups-server.sh)";
        PrintFixture::SetUp();
        for (const QString& statement :
             test::scriptStatements(QStringLiteral(MZCF_SOURCE_DIR "/schema/seed-demo.sql")))
            if (statement.startsWith(u"INSERT INTO MZ_CFXX "_qs)) database().exec(statement);
        database().exec(u"INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('处方打印份数', '2', '')"_qs);
    }

protected:
    QStringList jobs() const {
        return QDir(m_out).entryList({u"job-*.pdf"_qs}, QDir::Files, QDir::Name);
    }

    // The file of the first job that was not there in `before`; empty when none came.
    QString nextJob(const QStringList& before) const {
        for (int i = 0; i < 600; ++i) {
            for (const QString& job : jobs())
                if (!before.contains(job)) return QDir(m_out).filePath(job);
            QTest::qWait(100);
        }
        return {};
    }

    QString m_queue;
    QString m_out;
};

TEST_P(RealPrinterTest, TheStoredPrescriptionPrintsOnTheQueueOnA5WithItsFontsAndBrackets) {
    list(kInfusion);
    const auto form = print(u"1"_qs);
    ASSERT_TRUE(form->RMPreview1->hasReport()) << log.texts().join(u'|').toStdString();
    const QStringList before = jobs();
    ASSERT_TRUE(form->printTo(m_queue));
    const QString job = nextJob(before);
    ASSERT_FALSE(job.isEmpty()) << "no job arrived in " << m_out.toStdString();
    EXPECT_EQ(database().rows(u"SELECT ZJ, XZ FROM MZ_CZRZ WHERE CZLX='打印处方'"_qs),
              QStringList{kInfusion + u"|格式=门诊中西药处方 打印机="_qs + m_queue + u" 份数=2"_qs});

    const QString text = pdfText(job);
    for (const QString& expected : {kHospital, u"氯化钠注射液"_qs, u"注射用头孢曲松钠"_qs, u"葡萄糖注射液"_qs,
                                    u"盐酸氨溴索片"_qs, u"静脉滴注"_qs})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The two-line infusion group keeps its bracket: a line drawn left of the drug names from
    // the first line of the group down to the second; the tablet, a group of its own, has none.
    const int dpi = 150;
    const QImage page = pdfPageImage(job, dpi);
    ASSERT_FALSE(page.isNull());
    const QRectF first = pdfWordBox(job, u"氯化钠注射液"_qs);
    const QRectF second = pdfWordBox(job, u"注射用头孢曲松钠"_qs);
    const QRectF alone = pdfWordBox(job, u"盐酸氨溴索片"_qs);
    ASSERT_FALSE(first.isEmpty() || second.isEmpty() || alone.isEmpty()) << text.toStdString();
    const double column = first.left() - 0.3;
    EXPECT_TRUE(hasVerticalLine(page, dpi, 0, column, first.center().y(), second.center().y()))
        << "no bracket joins 氯化钠注射液 and 注射用头孢曲松钠";
    EXPECT_FALSE(hasInk(page, dpi, QRectF(QPointF(0, alone.top()), QPointF(column, alone.bottom()))))
        << "a one-line group has no bracket";

    const QString info = popplerOutput(u"pdfinfo"_qs, {job});
    EXPECT_TRUE(info.contains(u"(A5)"_qs)) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+1\\b"_qs))) << info.toStdString();
    QFile copies(QString(job).replace(u".pdf"_qs, u".copies"_qs));
    ASSERT_TRUE(copies.open(QIODevice::ReadOnly));
    EXPECT_EQ(copies.readAll().trimmed(), QByteArray("2")) << "the clinic's number of copies goes with the job";

    const QStringList fonts =
        popplerOutput(u"pdffonts"_qs, {job}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& line : fonts) {
        EXPECT_TRUE(line.contains(u"UMing"_qs) || line.contains(u"WenQuanYi"_qs)) << line.toStdString();
        const QStringList columns = line.simplified().split(u' ');
        ASSERT_GE(columns.size(), 5);
        EXPECT_EQ(columns.at(columns.size() - 5), u"yes"_qs) << "embedded: " << line.toStdString();
    }

    // The next print of the form, through the dialog, starts on the same printer.
    EXPECT_EQ(printing::PrinterSettings::load(report::DefaultTemplates::westernName()).printerName, m_queue);
    QString offered;
    ui::ScopedModalInterceptor dialogs([&](QDialog* dialog) {
        offered = qobject_cast<QPrintDialog*>(dialog)->printer()->printerName();
        return int(QDialog::Rejected);
    });
    form->AdvTb10Click();
    EXPECT_EQ(offered, m_queue);
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();

    EXPECT_THROW(form->printTo(u"没有这台打印机"_qs), platform::UserError);
}

// 打印测试页 sends the millimetre grid with the form's outline to the printer chosen in the
// calibration dialog, on the form's paper.
TEST_P(RealPrinterTest, TheCalibrationTestPageGoesToTheChosenPrinter) {
    list(kInfusion);
    const auto form = print(u"1"_qs);
    const QStringList before = jobs();
    ui::ScopedModalInterceptor dialogs([&](QDialog* dialog) {
        auto* calibration = qobject_cast<TForm_DYJZ*>(dialog);
        calibration->ComboBox2->setCurrentText(m_queue);
        calibration->ADVTB1->click();
        return int(QDialog::Rejected);
    });
    form->AdvTb13->click();
    const QString job = nextJob(before);
    ASSERT_FALSE(job.isEmpty()) << "no job arrived in " << m_out.toStdString();
    const QString text = pdfText(job);
    EXPECT_TRUE(text.contains(u"打印测试页"_qs) && text.contains(report::DefaultTemplates::westernName()))
        << text.toStdString();
    EXPECT_TRUE(popplerOutput(u"pdfinfo"_qs, {job}).contains(u"(A5)"_qs));
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(SQLite, RealPrinterTest, ::testing::Values(test::Backend::SQLite), backendName);

}  // namespace
}  // namespace print_test
