// The print window: the action dispatch, the template step and its messages, the hospital
// name, the tool bar and closing.
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QToolButton>

#include "PrintFixture.h"
#include "app/TForm_LongIn.h"
#include "printing/PrintMessages.h"
#include "ui/ScopedModalInterceptor.h"
#include "ui/ToolBar.h"

namespace print_test {
namespace {

const QString kNumber = QStringLiteral("261102083512");
const QString kOther = QStringLiteral("261102101845");

// Both lines are in group 1 with the same route, so printing them writes the marks "┏" and "┗".
QList<Line> twoLines() {
    return {{1, u"阿莫西林胶囊"_qs, u"静脉输注"_qs}, {1, u"布洛芬缓释胶囊"_qs, u"静脉输注"_qs}};
}

using PrintWindowTest = PrintFixture;

// Modes other than "1" to "6" leave an empty preview that is visible and has no rows. A leading
// space is not trimmed, so " 1" is unknown too. No dialog, message or mark may appear, and no
// western template file may be written.
TEST_P(PrintWindowTest, AnUnknownActionShowsAnEmptyPreview) {
    storePrescription(kNumber, twoLines());
    list(kNumber);
    ui::ScopedModalInterceptor dialogs([](QDialog*) { return int(QDialog::Rejected); });
    for (const QString& mode : {u""_qs, u"0"_qs, u"7"_qs, u"15"_qs, u" 1"_qs}) {
        auto form = print(mode);
        EXPECT_FALSE(form->RMPreview1->hasReport()) << mode.toStdString();
        EXPECT_TRUE(form->RMPreview1->isVisible()) << mode.toStdString();
        EXPECT_EQ(form->reportRows(), nullptr);
        // The hidden open and save buttons act only on a report.
        form->AdvTb8Click();
        form->AdvTb9Click();
    }
    // A count of zero shows that the hidden open and save buttons opened no dialog while there was
    // no report.
    EXPECT_EQ(dialogs.count(), 0);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(storedMarks(kNumber), QStringList(2, QString()));
    EXPECT_FALSE(QFile::exists(localFile(report::DefaultTemplates::westernName())));
}

// A number with no stored line: the message, and nothing written anywhere.
TEST_P(PrintWindowTest, ANumberWithoutLinesIsNotPrintedAndTouchesNothing) {
    // kOther holds three herbal lines stored with the mark "┃"; printing it with "2" fills the
    // scratch table.
    storePrescription(kOther,
                      {{1, u"党参"_qs, u"煎服"_qs, u"中草药"_qs},
                       {1, u"白术"_qs, u"煎服"_qs, u"中草药"_qs},
                       {1, u"茯苓"_qs, u"煎服"_qs, u"中草药"_qs}},
                      u"┃"_qs);
    list(kOther);
    print(u"2"_qs);  // the scratch table now holds kOther
    // The row count is recorded so the end of the test can show the refused prints left
    // MZ_CFXX_PRN alone.
    const int scratchRows = scalarInt(u"SELECT COUNT(*) FROM MZ_CFXX_PRN"_qs);
    // The herbal template written by the print above is removed, so the final check can only fail
    // if a refused print wrote a template.
    QFile::remove(localFile(report::DefaultTemplates::herbalName()));
    for (const QString& mode : {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}) {
        log.clear();
        // PrintZJE gets a known value, and an unchanged value after the print shows the refused
        // print did not reset it.
        PrintZJE = u"12.5"_qs;
        window->ADO_CX->close();
        // ADO_CX is reopened on kNumber, which this test never stores, so the list the print reads
        // is empty.
        window->ADO_CX->setSql(u"SELECT * FROM MZ_CFXX WHERE MZCFH='"_qs + kNumber + u"'"_qs);
        window->ADO_CX->open();  // an empty list
        auto form = print(mode);
        EXPECT_EQ(log.texts(), QStringList({printing::messages::notSaved()})) << mode.toStdString();
        EXPECT_EQ(log.last().caption, u"提示"_qs);
        EXPECT_FALSE(form->RMPreview1->hasReport());
        EXPECT_EQ(PrintZJE, u"12.5"_qs);
    }
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM MZ_CFXX_PRN"_qs), scratchRows);
    // kOther's lines keep their "┃" marks, so the refused prints wrote marks nowhere.
    EXPECT_EQ(storedMarks(kOther), QStringList(3, u"┃"_qs));
    for (const QString& name : report::DefaultTemplates::names())
        EXPECT_FALSE(QFile::exists(localFile(name)));
}

// For each form, its template row is deleted and a stale local file is written first. The print
// must report downloadFailed and leave that file present but empty, so the stale content is not
// reused.
TEST_P(PrintWindowTest, AMissingTemplateWritesAnEmptyFileAndReportsTheDownloadFailure) {
    storePrescription(kNumber, twoLines());
    list(kNumber);
    struct Case {
        const char* name;
        QString mode;
        QString form;
    };
    for (const Case& c : {Case{"western", u"1"_qs, report::DefaultTemplates::westernName()},
                          Case{"herbal", u"2"_qs, report::DefaultTemplates::herbalName()}}) {
        log.clear();
        database().exec(u"DELETE FROM MZ_SysFrxPath WHERE FrxName='"_qs + c.form + u"'"_qs);
        QFile stale(localFile(c.form));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        auto form = print(c.mode);
        EXPECT_EQ(log.texts(), QStringList({printing::messages::downloadFailed()})) << c.name;
        EXPECT_TRUE(QFile::exists(localFile(c.form))) << c.name;
        EXPECT_EQ(QFileInfo(localFile(c.form)).size(), 0) << c.name;
        EXPECT_FALSE(form->RMPreview1->hasReport()) << c.name;
    }
    // The marks were written before the template step, and stay.
    EXPECT_EQ(storedMarks(kNumber), QStringList({u"┏"_qs, u"┗"_qs}));
}

TEST_P(PrintWindowTest, ADamagedTemplateReportsTheDownloadFailure) {
    storePrescription(kNumber, twoLines());
    list(kNumber);
    // The template is cut off in the middle of a tag. It is written locally byte for byte, but no
    // report loads, and the same download message is shown.
    const QByteArray damaged = "<report version=\"1\"><band kind=";
    storeTemplate(report::DefaultTemplates::westernName(), damaged);
    auto form = print(u"1"_qs);
    EXPECT_EQ(log.texts(), QStringList({printing::messages::downloadFailed()}));
    QFile written(localFile(report::DefaultTemplates::westernName()));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), damaged);
    EXPECT_FALSE(form->RMPreview1->hasReport());
}

TEST_P(PrintWindowTest, TheHospitalNameIsReadAtEveryOpening) {
    storePrescription(kNumber, twoLines());
    list(kNumber);
    // HospitalName starts with a wrong value. Each print reloads it from MZ_Register: first
    // kHospital, then the updated name, then an empty string once the row is deleted.
    HospitalName = u"××××××"_qs;
    auto first = print(u"1"_qs);
    EXPECT_EQ(HospitalName, kHospital);
    EXPECT_EQ(first->RMReport1GetValue(u"YYMC"_qs).toString(), kHospital);
    EXPECT_TRUE(previewText(*first).contains(kHospital));

    database().exec(u"UPDATE MZ_Register SET HisName='河西乡卫生院'"_qs);
    auto second = print(u"2"_qs);
    EXPECT_TRUE(previewText(*second).contains(u"河西乡卫生院"_qs));

    database().exec(u"DELETE FROM MZ_Register"_qs);
    auto third = print(u"1"_qs);
    EXPECT_EQ(HospitalName, QString());
    EXPECT_FALSE(third->RMReport1GetValue(u"YYMC"_qs).toString().contains(u"卫生院"_qs));
    // An unknown variable name gives an invalid QVariant rather than an empty string.
    EXPECT_FALSE(third->RMReport1GetValue(u"ANYTHING"_qs).isValid());
}

TEST_P(PrintWindowTest, CloseDeletesBothLocalTemplatesButTheCloseBoxKeepsThem) {
    storePrescription(kNumber, twoLines());
    list(kNumber);
    // Printing "2" and then "1" leaves both template files present before the close checks.
    print(u"2"_qs);
    auto form = print(u"1"_qs);
    for (const QString& name : report::DefaultTemplates::names()) ASSERT_TRUE(QFile::exists(localFile(name)));
    // Closing from the title bar keeps both files. AdvTb11 (关闭) hides the form and deletes both.
    form->close();  // the title bar's close box
    for (const QString& name : report::DefaultTemplates::names()) EXPECT_TRUE(QFile::exists(localFile(name)));

    form = print(u"1"_qs);
    form->AdvTb11->click();
    EXPECT_FALSE(form->isVisible());
    for (const QString& name : report::DefaultTemplates::names())
        EXPECT_FALSE(QFile::exists(localFile(name)));
}

TEST_P(PrintWindowTest, TheToolBarShowsItsButtonsHidesThreeAndPrintsThroughThePrintDialog) {
    storePrescription(kNumber, twoLines());
    list(kNumber);
    auto form = print(u"1"_qs);
    // Nine buttons are shown and AdvTb8, AdvTb9 and AdvTb12 are hidden; GroupBox1 is hidden too.
    for (QToolButton* b : {form->AdvTb1, form->AdvTb2, form->AdvTb3, form->AdvTb4, form->AdvTb5, form->AdvTb6,
                           form->AdvTb7, form->AdvTb10, form->AdvTb11})
        EXPECT_TRUE(ui::ToolBar::isButtonVisible(b)) << b->objectName().toStdString();
    for (QToolButton* b : {form->AdvTb8, form->AdvTb9, form->AdvTb12})
        EXPECT_FALSE(ui::ToolBar::isButtonVisible(b)) << b->objectName().toStdString();
    EXPECT_FALSE(form->GroupBox1->isVisible());
    EXPECT_EQ(form->windowTitle(), u"打印"_qs);
    EXPECT_EQ(form->AdvTb10->text(), u"打印"_qs);
    EXPECT_EQ(form->AdvTb11->text(), u"关闭"_qs);

    form->AdvTb1->click();
    EXPECT_EQ(form->RMPreview1->zoomMode(), report::Preview::ZoomMode::ActualSize);
    form->AdvTb3->click();
    EXPECT_EQ(form->RMPreview1->zoomMode(), report::Preview::ZoomMode::PageWidth);

    ui::ScopedModalInterceptor dialogs([](QDialog*) { return int(QDialog::Rejected); });
    // AdvTb10 opens the print dialog. The hidden save button, called directly, opens a file dialog
    // because a report is present. Both are rejected, in that order.
    form->AdvTb10->click();
    form->AdvTb9Click();
    EXPECT_EQ(dialogs.openedClasses(), QStringList({u"QPrintDialog"_qs, u"QFileDialog"_qs}));
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, PrintWindowTest,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL), backendName);

}  // namespace
}  // namespace print_test
