// Printing from the prescription window: the print items of the two lists, the "打印"
// drop-down, and printing the prescription the window shows.
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "PrintFixture.h"
#include "printing/PrintMessages.h"
#include "ui/ScopedModalInterceptor.h"

namespace print_test {
namespace {

// kShown is the number of the prescription the window displays and kListed a different stored one
// put in the list, so each check can tell which of the two numbers was printed.
const QString kShown = QStringLiteral("261103091503");
const QString kListed = QStringLiteral("261102101845");

using PrintFromPrescriptionWindowTest = PrintFixture;

// Each of the six print items must open exactly one TForm_PRINT captioned "打印", with PrintMode
// already set to the item's mode when the dialog opens, and must clear Form_PRINT again once it
// closes.
TEST_P(PrintFromPrescriptionWindowTest, EachPrintItemOpensThePrintWindowWithItsAction) {
    struct Item {
        QAction* action;
        const char* mode;
    };
    // Each action is paired with the PrintMode value it must set, "1" to "6"; N8 and N9 are the
    // drop-down's "5" and "6".
    const QList<Item> items = {{window->N11, "1"}, {window->N12, "2"}, {window->N5, "3"},
                               {window->N10, "4"}, {window->N8, "5"},  {window->N9, "6"}};
    // N12 and N10 must be the last items of their list menus.
    EXPECT_EQ(window->PopupMenu2->actions().last(), window->N12);
    EXPECT_EQ(window->PopupMenu3->actions().last(), window->N10);
    for (const Item& item : items) {
        QString modeSeen;
        bool global = false;
        // The interceptor runs instead of the modal loop, and returning 0 ends the dialog at once;
        // the captures record PrintMode and whether the global Form_PRINT points at the dialog at
        // the moment it opens.
        ui::ScopedModalInterceptor opened([&](QDialog* dialog) {
            modeSeen = PrintMode;
            global = Form_PRINT == dialog;
            return 0;
        });
        item.action->trigger();
        EXPECT_EQ(opened.openedClasses(), QStringList({u"TForm_PRINT"_qs})) << item.mode;
        EXPECT_EQ(opened.openedCaptions(), QStringList({u"打印"_qs})) << item.mode;
        EXPECT_EQ(modeSeen, QString::fromLatin1(item.mode));
        EXPECT_TRUE(global) << item.mode;
        // This is checked on every pass, so a Form_PRINT left over by one item cannot make the
        // next item's check pass.
        EXPECT_EQ(Form_PRINT, nullptr);
    }
}

// For both mouse buttons, a press alone must not show PopupMenu4; the release shows it with its
// top-left corner at the button's bottom-left.
TEST_P(PrintFromPrescriptionWindowTest, ReleasingAMouseButtonOverPrintDropsItsMenuDownUnderIt) {
    QToolButton* button = window->ADVTB12;
    // This is the button's bottom-left corner in screen coordinates: a button at global (100, 50)
    // that is 24 high gives (100, 74).
    const QPoint under = button->mapToGlobal(QPoint(0, button->height()));
    for (Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton}) {
        // The menu is hidden before each pass, so the right-button check cannot be met by the menu
        // the left button left open.
        window->PopupMenu4->hide();
        QTest::mousePress(button, mouse, {}, QPoint(10, 10));
        EXPECT_FALSE(window->PopupMenu4->isVisible());
        QTest::mouseRelease(button, mouse, {}, QPoint(10, 10));
        EXPECT_TRUE(window->PopupMenu4->isVisible()) << int(mouse);
        EXPECT_EQ(window->PopupMenu4->pos(), under) << int(mouse);
    }
    window->PopupMenu4->hide();
    // The drop-down holds only the "5" and "6" items, in that order.
    EXPECT_EQ(window->PopupMenu4->actions(), QList<QAction*>({window->N8, window->N9}));
}

// "5" and "6" print the number in "处方号", never one a list print left in PrintCFH, and
// give the window its stored lines back with their new marks.
TEST_P(PrintFromPrescriptionWindowTest, TheShownPrescriptionIsPrintedByItsOwnNumber) {
    storePrescription(kShown,
                      {{1, u"氯化钠注射液"_qs, u"静脉输注"_qs}, {1, u"注射用头孢曲松钠"_qs, u"静脉输注"_qs}});
    storePrescription(kListed, {{1, u"小儿氨酚黄那敏颗粒"_qs}});
    // On each pass a list print first leaves kListed in PrintCFH, which is asserted; printing the
    // shown prescription must then replace it with kShown.
    for (const char* mode : {"5", "6"}) {
        list(kListed);
        print(u"1"_qs);
        ASSERT_EQ(PrintCFH, kListed);
        showSaved(kShown);
        auto form = print(QString::fromLatin1(mode));
        EXPECT_EQ(PrintCFH, kShown) << mode;
        EXPECT_EQ(printed(*form, u"MZCFH"_qs).value(0), kShown) << mode;
        EXPECT_TRUE(form->RMPreview1->hasReport()) << mode;
        // The two lines share group 1, so the print marks them "┏" then "┗". These marks reach the
        // window with no pending changes, so they do not count as unsaved edits.
        EXPECT_EQ(column(*window->ADO_CFLR, u"FZBZ"_qs), QStringList({u"┏"_qs, u"┗"_qs})) << mode;
        EXPECT_FALSE(window->ADO_CFLR->hasPendingChanges()) << mode;
        EXPECT_EQ(column(*window->ADO_CFLR, u"MZNAME"_qs), QStringList(2, kPatient)) << mode;
    }
    // log collects the messages that would have been shown, so an empty log means no message box
    // appeared.
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
}

// Written, saved with 保存 and printed from the drop-down: the saved prescription prints,
// and a change made after the print is held and saved as usual.
TEST_P(PrintFromPrescriptionWindowTest, APrescriptionSavedInTheWindowPrintsAndCanBeChangedAfterwards) {
    // Two lines of group 1 are entered by hand. A row is appended only while the data set is
    // browsing; otherwise the row already being edited takes the drug.
    window->Edit1->setText(kPatient);
    for (const char* drug : {"氯化钠注射液", "注射用头孢曲松钠"}) {
        if (window->ADO_CFLR->state() == db::DataSet::State::Browse) window->ADO_CFLR->append();
        window->ADO_CFLR->fieldByName(u"CFLR"_qs).setAsString(QString::fromUtf8(drug));
        window->ADO_CFLR->fieldByName(u"YYFS"_qs).setAsString(u"静脉输注"_qs);
        window->ADO_CFLR->fieldByName(u"MAINFZH"_qs).setAsInteger(1);
        window->ADO_CFLR->post();
    }
    // ADVTB3Click is 保存. The log must hold only the success message, and it is cleared so the
    // later checks see only messages from the print.
    window->ADVTB3Click();
    ASSERT_EQ(log.texts(), QStringList({u"保存成功!"_qs}));
    log.clear();
    // After the save, Edit14 shows the prescription's number, which the print and the later
    // queries check against.
    const QString number = window->Edit14->text();

    bool printedShown = false;
    {
        // The dialog is shown before it is inspected. The interceptor lives in its own block, so
        // it no longer catches dialogs when the second save runs.
        ui::ScopedModalInterceptor opened([&](QDialog* dialog) {
            dialog->show();
            auto* form = static_cast<TForm_PRINT*>(dialog);
            printedShown = form->RMPreview1->hasReport() && printed(*form, u"MZCFH"_qs).value(0) == number;
            return 0;
        });
        window->N8->trigger();
    }
    EXPECT_TRUE(printedShown);
    EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'|').toStdString();
    // The group marks are written to the stored lines, not just to the window's rows.
    EXPECT_EQ(storedMarks(number), QStringList({u"┏"_qs, u"┗"_qs}));

    window->Edit7->setText(u"急性支气管炎"_qs);
    window->ADVTB3Click();
    // A count of 2 shows that the second save updated both lines under the same number and
    // patient, rather than adding rows or dropping the diagnosis.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM MZ_CFXX WHERE MZCFH='"_qs + number + u"' AND MZNAME='"_qs +
                        kPatient + u"' AND MZDIAGNOSIS='急性支气管炎'"_qs),
              2);
}

// Each case leaves unsaved or nameless work and is printed with "5" and "6". The print must show
// its message and produce no report. It must leave the window's lines and their pending state as
// they were, store no marks and put nothing into MZ_CFXX_PRN.
TEST_P(PrintFromPrescriptionWindowTest, UnsavedWorkIsNeitherPrintedNorDropped) {
    storePrescription(kShown,
                      {{1, u"氯化钠注射液"_qs, u"静脉输注"_qs}, {1, u"注射用头孢曲松钠"_qs, u"静脉输注"_qs}});
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString message;
    };
    const QList<Case> cases = {
        {"a line added after the save",
         [&] {
             showSaved(kShown);
             window->ADO_CFLR->append();
             window->ADO_CFLR->fieldByName(u"CFLR"_qs).setAsString(u"葡萄糖注射液"_qs);
             window->ADO_CFLR->post();
         },
         printing::messages::notSaved()},
        {"a line changed after the save",
         [&] {
             showSaved(kShown);
             window->ADO_CFLR->first();
             window->ADO_CFLR->fieldByName(u"YYFS"_qs).setAsString(u"口服"_qs);
         },
         printing::messages::notSaved()},
        {"a new prescription never saved",
         [&] {
             // ADVTB1Click starts the new, never-saved prescription of this case.
             window->ADVTB1Click();
             window->Edit1->setText(kPatient);
             window->ADO_CFLR->fieldByName(u"CFLR"_qs).setAsString(u"葡萄糖注射液"_qs);
             window->ADO_CFLR->post();
         },
         printing::messages::notSaved()},
        {"no patient name",
         [&] {
             showSaved(kShown);
             // A name of only spaces counts as no patient, so the message is nothingToPrint rather
             // than notSaved.
             window->Edit1->setText(u"  "_qs);
         },
         printing::messages::nothingToPrint()},
    };
    for (const Case& c : cases) {
        for (const char* mode : {"5", "6"}) {
            c.prepare();
            log.clear();
            // PrintCFH is set to a stored number, so the refusal can come only from the window's
            // state and not from a missing number.
            PrintCFH = kShown;
            // These snapshots are taken before the print, so a print that posts or cancels the
            // edits would change them.
            const QStringList lines = column(*window->ADO_CFLR, u"CFLR"_qs);
            const bool held = window->ADO_CFLR->hasPendingChanges();
            auto form = print(QString::fromLatin1(mode));
            EXPECT_EQ(log.texts(), QStringList({c.message})) << c.name << " " << mode;
            EXPECT_FALSE(form->RMPreview1->hasReport()) << c.name << " " << mode;
            EXPECT_EQ(column(*window->ADO_CFLR, u"CFLR"_qs), lines) << c.name << " " << mode;
            EXPECT_EQ(window->ADO_CFLR->hasPendingChanges(), held) << c.name << " " << mode;
            EXPECT_EQ(storedMarks(kShown), QStringList(2, QString())) << c.name << " " << mode;
            EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM MZ_CFXX_PRN"_qs), 0) << c.name << " " << mode;
        }
    }
}

// Every test in this suite runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Backends, PrintFromPrescriptionWindowTest,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL), backendName);

}  // namespace
}  // namespace print_test
