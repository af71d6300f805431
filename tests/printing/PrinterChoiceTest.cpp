// Printing on this workstation's printers from the print window: the paper, printer and
// copies the print dialog starts with, what it keeps for the next print of the form, and
// the calibration dialog.
#include <QDoubleSpinBox>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include "PdfReading.h"
#include "PrintFixture.h"
#include "platform/Paths.h"
#include "printing/PrinterSettings.h"
#include "printing/TForm_DYJZ.h"
#include "ui/ScopedModalInterceptor.h"

namespace print_test {
namespace {

const QString kNumber = QStringLiteral("261102083512");
const QString kWestern = report::DefaultTemplates::westernName();
const QString kHerbal = report::DefaultTemplates::herbalName();

class PrinterChoiceTest : public PrintFixture {
protected:
    std::unique_ptr<TForm_PRINT> printWestern() {
        storePrescription(kNumber, {{1, u"阿莫西林胶囊"_qs}, {2, u"布洛芬缓释胶囊"_qs}});
        list(kNumber);
        auto form = print(u"1"_qs);
        EXPECT_TRUE(form->RMPreview1->hasReport());
        return form;
    }

    void setCopies(const QString* value) {
        database().exec(u"DELETE FROM MZ_System WHERE Type='处方打印份数'"_qs);
        if (value)
            database().exec(u"INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('处方打印份数', '"_qs + *value +
                            u"', '')"_qs);
    }
};

// The dialog opens on the form's own paper; the paper chosen there is printed on (the form
// at its true size from the corner, moved by the calibration) and offered again next time,
// for that form only.
TEST_P(PrinterChoiceTest, ThePaperChosenIsKeptPerFormAndTheCalibrationMovesThePrint) {
    const auto form = printWestern();
    auto settings = printing::PrinterSettings::load(kWestern);
    settings.calibration = {QPointF(5.0, 7.5), 100.0};
    settings.save();
    const QString copies = u"2"_qs;
    setCopies(&copies);

    QTemporaryDir out;
    QList<QPageSize::PageSizeId> offered;
    QList<int> offeredCopies;
    ui::ScopedModalInterceptor dialogs([&](QDialog* dialog) {
        QPrinter* printer = qobject_cast<QPrintDialog*>(dialog)->printer();
        offered << printer->pageLayout().pageSize().id();
        offeredCopies << printer->copyCount();
        printer->setOutputFileName(out.filePath(QString::number(offered.size()) + u".pdf"_qs));
        printer->setPageSize(QPageSize(QPageSize::A4));
        return int(QDialog::Accepted);
    });
    form->AdvTb10Click();
    form->AdvTb10Click();
    ASSERT_EQ(offered, QList<QPageSize::PageSizeId>({QPageSize::A5, QPageSize::A4}));
    EXPECT_EQ(offeredCopies, QList<int>({2, 2}));

    const QString printed = out.filePath(u"1.pdf"_qs);
    const QString info = popplerOutput(u"pdfinfo"_qs, {printed});
    EXPECT_TRUE(info.contains(u"(A4)"_qs)) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+2\\b"_qs))) << "two copies: " << info.toStdString();
    const report::Primitive* hospital = nullptr;
    for (const report::Primitive& p : form->RMPreview1->report().page(0).primitives)
        if (p.kind == report::Primitive::Kind::Text && p.text == kHospital) hospital = &p;
    ASSERT_NE(hospital, nullptr) << previewText(*form).toStdString();
    const QRectF word = pdfWordBox(printed, kHospital);
    ASSERT_FALSE(word.isEmpty());
    EXPECT_NEAR(word.left(), hospital->rect.left() + 5.0, 0.3);
    EXPECT_GT(hospital->baseline + 7.5, word.top());
    EXPECT_LT(hospital->baseline + 7.5, word.bottom());

    // The exported PDF stays where the preview shows it.
    const QString exported = out.filePath(u"exported.pdf"_qs);
    form->RMPreview1->exportPdf(exported);
    EXPECT_NEAR(pdfWordBox(exported, kHospital).left(), hospital->rect.left(), 0.3);

    // Another print window of the same form starts on A4; the herbal form on its own paper.
    offered.clear();
    print(u"1"_qs)->AdvTb10Click();
    storePrescription(u"261102101845"_qs, {{1, u"党参"_qs, u"煎服"_qs, u"中草药"_qs}});
    list(u"261102101845"_qs);
    print(u"2"_qs)->AdvTb10Click();
    EXPECT_EQ(offered, QList<QPageSize::PageSizeId>({QPageSize::A4, QPageSize::A5}));
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

// "处方打印份数" sets the copies the dialog starts with; a value that is no whole number of
// copies is reported and one copy is offered.
TEST_P(PrinterChoiceTest, TheDialogStartsWithTheClinicsNumberOfCopies) {
    const auto form = printWestern();
    const struct {
        const char* stored;  // null: no such parameter
        int copies;
        bool reported;
    } cases[] = {{"2", 2, false}, {" 3 ", 3, false}, {nullptr, 1, false}, {"", 1, true},
                 {"两份", 1, true}, {"0", 1, true},  {"100", 1, true},  {"1.5", 1, true}};
    for (const auto& c : cases) {
        const QString stored = c.stored ? QString::fromUtf8(c.stored) : QString();
        setCopies(c.stored ? &stored : nullptr);
        log.clear();
        int offered = 0;
        ui::ScopedModalInterceptor dialogs([&](QDialog* dialog) {
            offered = qobject_cast<QPrintDialog*>(dialog)->printer()->copyCount();
            return int(QDialog::Rejected);
        });
        form->AdvTb10Click();
        EXPECT_EQ(offered, c.copies) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(log.texts().size(), c.reported ? 1 : 0) << log.texts().join(u'|').toStdString();
        if (c.reported) {
            EXPECT_TRUE(log.texts().value(0).contains(u"处方打印份数"_qs));
        }
    }
}

// A prescription sent to a printer is recorded in the audit trail before it goes out: a
// cancelled dialog records nothing, and a print that cannot be recorded is not printed.
TEST_P(PrinterChoiceTest, APrintIsRecordedAndOneThatCannotBeRecordedIsNotPrinted) {
    const auto form = printWestern();
    const auto printed = [&] { return database().rows(u"SELECT ZJ, XZ FROM MZ_CZRZ WHERE CZLX='打印处方'"_qs); };
    QTemporaryDir out;
    const QString file = out.filePath(u"print.pdf"_qs);
    int answer = QDialog::Rejected;
    bool failRecording = false;
    ui::ScopedModalInterceptor dialogs([&](QDialog* dialog) {
        qobject_cast<QPrintDialog*>(dialog)->printer()->setOutputFileName(file);
        if (failRecording) db::Connection::shared().failStatementForTesting(1);
        return answer;
    });
    form->AdvTb10->click();
    EXPECT_TRUE(printed().isEmpty()) << "cancelled";

    answer = QDialog::Accepted;
    failRecording = true;
    form->AdvTb10->click();
    db::Connection::shared().failStatementForTesting(0);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_EQ(log.messages().size(), 1);

    failRecording = false;
    log.clear();
    form->AdvTb10->click();
    EXPECT_TRUE(QFile::exists(file));
    const QStringList rows = printed();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], kNumber + u"|格式=门诊中西药处方 文件="_qs + file + u" 份数=1"_qs);
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

// The calibration is set per form, kept for this workstation only by 保存; 退出 drops it.
// Values in the settings file that make no sense read as no calibration.
TEST_P(PrinterChoiceTest, CalibrationIsKeptPerFormWhenSaved) {
    const auto form = printWestern();
    const auto fill = [&](TForm_DYJZ* dialog, QToolButton* TForm_DYJZ::*button) {
        EXPECT_EQ(dialog->windowTitle(), u"打印校准"_qs);
        EXPECT_EQ(dialog->ComboBox1->currentText(), kWestern) << "opens on the form shown";
        dialog->DoubleSpinBox1->setValue(2.5);
        dialog->DoubleSpinBox2->setValue(-1.0);
        dialog->DoubleSpinBox3->setValue(98.5);
        dialog->ComboBox1->setCurrentText(kHerbal);
        EXPECT_EQ(dialog->DoubleSpinBox1->value(), 0.0) << "the herbal form has its own";
        dialog->DoubleSpinBox2->setValue(4.0);
        dialog->ComboBox1->setCurrentText(kWestern);
        EXPECT_EQ(dialog->DoubleSpinBox1->value(), 2.5) << "kept while the dialog is open";
        (dialog->*button)->click();
        return dialog->result();
    };
    {
        ui::ScopedModalInterceptor dialogs(
            [&](QDialog* dialog) { return fill(qobject_cast<TForm_DYJZ*>(dialog), &TForm_DYJZ::ADVTB3); });
        QTest::keySequence(form.get(), QKeySequence(Qt::CTRL | Qt::Key_K));
        EXPECT_EQ(dialogs.openedClasses(), QStringList({u"TForm_DYJZ"_qs}));
    }
    EXPECT_EQ(printing::PrinterSettings::load(kWestern).calibration, report::PrintCalibration());
    {
        ui::ScopedModalInterceptor dialogs(
            [&](QDialog* dialog) { return fill(qobject_cast<TForm_DYJZ*>(dialog), &TForm_DYJZ::ADVTB2); });
        form->AdvTb13->click();
        EXPECT_EQ(dialogs.count(), 1);
    }
    EXPECT_EQ(printing::PrinterSettings::load(kWestern).calibration,
              (report::PrintCalibration{QPointF(2.5, -1.0), 98.5}));
    EXPECT_EQ(printing::PrinterSettings::load(kHerbal).calibration,
              (report::PrintCalibration{QPointF(0.0, 4.0), 100.0}));

    {
        QSettings file(platform::Paths::workstationFile(), QSettings::IniFormat);
        file.setValue(u"Printing/"_qs + kWestern + u"/offsetX"_qs, 500);
        file.setValue(u"Printing/"_qs + kWestern + u"/offsetY"_qs, u"abc"_qs);
        file.setValue(u"Printing/"_qs + kWestern + u"/scale"_qs, 10);
    }
    EXPECT_EQ(printing::PrinterSettings::load(kWestern).calibration, report::PrintCalibration());
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(SQLite, PrinterChoiceTest, ::testing::Values(test::Backend::SQLite), backendName);

}  // namespace
}  // namespace print_test
