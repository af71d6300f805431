// Data entry in the prescription window where a slip of the doctor's, or of the window,
// would lose or garble work: one case per fault, each from a fresh prescription.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QMessageBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

#include "WindowFixture.h"
#include "printing/PrintMessages.h"
#include "ui/MaskEdit.h"
#include "ui/ScopedModalInterceptor.h"

using rx_test::WindowFixture;

namespace {

// Keeps only the Error-kind texts, so a case can count error boxes and ignore other messages.
QStringList errorsIn(const ui::MessageLog& log) {
    QStringList errors;
    for (const ui::Message& message : log.messages())
        if (message.kind == ui::Message::Kind::Error) errors << message.text;
    return errors;
}

// Every case begins with 新建 and an empty log, so line indexes and group numbers start from a fresh
// prescription.
class DataEntryFaultsTest : public WindowFixture {
protected:
    // A line walked to its quantity: drug picked, quantity typed.
    void writeLine(const QString& drug, const QString& quantity) {
        // pickDrug leaves the line with a drug; enterCell then sets its quantity SL.
        pickDrug(drug);
        enterCell(u"SL"_qs, quantity);
    }

    // Inserts a finished line directly, with fixed spec, route, unit, price and category, so the
    // browse, history and paste cases have stored rows to find. The values are placed inside the
    // SQL quotes as given.
    void storeLine(const QString& number, const QString& name, int group, int line, const QString& drug,
                   const QString& createDate) {
        database().exec(
            u"INSERT INTO MZ_CFXX (MZCFH, MZNAME, MAINFZH, SUBFZH, CFLR, GG, YYFS, SL, SLDW, LSDJ, JE, YPFL, "
            "CreateDate) VALUES ('%1', '%2', %3, %4, '%5', '规格', '静脉滴注', 1, '盒', 2, 2, '西药', '%6')"_qs
                .arg(number, name, QString::number(group), QString::number(line), drug, createDate));
    }

    // The focus on a cell of a line, as the keyboard leaves it.
    void goTo(int row, const QString& field) {
        // setRecNo counts from 1, so row 0 is record 1.
        lines()->setRecNo(row + 1);
        grid()->setCurrentField(field);
        grid()->setFocus();
    }
};

// Runs each slip as its own case inside one test, and after each case requires that no error was
// logged beyond the ones a case clears itself.
TEST_F(DataEntryFaultsTest, SlipsLoseNothingAndGarbleNothing) {
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const QList<Case> cases = {
        {"Enter on the drug of an earlier line moves on; it replaces it only after typing or ↑/↓",
         [&] {
             writeLine(u"头孢克肟片"_qs, u"2"_qs);
             window->ADVTB6->click();
             writeLine(u"当归"_qs, u"30"_qs);
             goTo(0, u"CFLR"_qs);
             // Enter with nothing typed must keep the drug and the quantity 2 and move on to 用药方式.
             press(Qt::Key_Return);
             EXPECT_EQ(line(0, u"CFLR"_qs), u"头孢克肟片"_qs);
             EXPECT_EQ(line(0, u"SL"_qs), u"2"_qs);
             EXPECT_EQ(grid()->currentField(), u"YYFS"_qs);
             // ↓ in the list, then Enter: the doctor chose another drug.
             goTo(0, u"CFLR"_qs);
             // The search list cursor starts at its first record, so the two ↓ presses land on a
             // known drug. Picking it replaces the drug and resets the quantity to 1.
             window->ADO_MZYF->first();
             press(Qt::Key_Down);
             press(Qt::Key_Down);
             press(Qt::Key_Return);
             EXPECT_EQ(line(0, u"CFLR"_qs), u"布洛芬缓释胶囊"_qs);
             EXPECT_EQ(line(0, u"SL"_qs), u"1"_qs);
             goTo(1, u"CFLR"_qs);
             // Typed letters also replace the drug of an earlier line, once Enter picks from the
             // filtered list.
             type(u"blg"_qs);
             press(Qt::Key_Return);
             EXPECT_EQ(line(1, u"CFLR"_qs), u"板蓝根颗粒"_qs);
         }},
        {"a letter in 组号 after 诊断 starts the drug search; a bad 组号 is one message",
         [&] {
             // Edit7 is the diagnosis. Enter there moves the focus into the grid on the group
             // number 组号.
             window->Edit7->setFocus();
             type(u"gm"_qs);
             press(Qt::Key_Return);
             ASSERT_EQ(focus(), grid());
             EXPECT_EQ(grid()->currentField(), u"MAINFZH"_qs);
             // Letters typed on 组号 move to 处方内容 and go into the search box Edit3; "am" filters the
             // drug list to five drugs, and Enter picks the first one.
             type(u"am"_qs);
             EXPECT_EQ(grid()->currentField(), u"CFLR"_qs);
             EXPECT_EQ(window->Edit3->text(), u"am"_qs);
             EXPECT_EQ(window->ADO_MZYF->recordCount(), 5);
             press(Qt::Key_Return);
             EXPECT_EQ(line(0, u"CFLR"_qs), u"阿莫西林胶囊"_qs);
             EXPECT_EQ(line(0, u"MAINFZH"_qs), u"1"_qs);
             EXPECT_TRUE(errorsIn(log).isEmpty()) << errorsIn(log).join(u'\n').toStdString();
             // A message box takes the focus from the open cell editor, whose commit
             // then meets the same bad value: still one box.
             const ui::MessageListener recorder = ui::messageListener();
             ui::setMessageListener([&](const ui::Message& message) {
                 recorder(message);
                 QMessageBox box(QMessageBox::Critical, message.caption, message.text, QMessageBox::Ok,
                                 window.get());
                 QTimer::singleShot(0, &box, &QMessageBox::accept);
                 box.exec();
             });
             goTo(0, u"MAINFZH"_qs);
             // "1.5" is a bad group number. Exactly one error is expected, and the group number
             // keeps its old value 1.
             type(u"1.5"_qs);
             QTest::keyClick(focus(), Qt::Key_Return);
             ui::setMessageListener(recorder);
             // The message box took the activation, so the window is made active again before
             // later keys are sent to it.
             window->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
             EXPECT_EQ(errorsIn(log).size(), 1) << errorsIn(log).join(u'\n').toStdString();
             EXPECT_EQ(line(0, u"MAINFZH"_qs), u"1"_qs);
             // The expected error is cleared here so that the check after the case sees none.
             log.clear();
         }},
        {"新建 from the browse or history page brings the line page back",
         [&] {
             // Both the browse page and the history page must return to the line page and show the
             // grid after 新建.
             for (QWidget* page : {window->AdvOfficePager12, window->AdvOfficePager13}) {
                 window->AdvOfficePager1->setCurrentWidget(page);
                 window->ADVTB1->click();
                 EXPECT_EQ(window->AdvOfficePager1->currentWidget(), window->AdvOfficePager11);
                 EXPECT_TRUE(grid()->isVisible());
             }
         }},
        {"the browse range ends at the end of today, so what is saved after opening is listed",
         [&] {
             // The range's end is fixed at 23:59:59 of today, so a line stored after the window
             // opened, here at 23:59:58, is still listed.
             const QDate today = QDate::currentDate();
             EXPECT_EQ(window->MaskEdit2->text(), today.toString(u"yyyy-MM-dd"_qs) + u" 23:59:59"_qs);
             storeLine(u"990000000001"_qs, u"王五"_qs, 1, 1, u"头孢克肟片"_qs,
                       today.toString(u"yyyy-MM-dd"_qs) + u" 23:59:58"_qs);
             window->AdvOfficePager1->setCurrentWidget(window->AdvOfficePager12);
             EXPECT_EQ(column(window->ADO_CX, u"MZCFH"_qs), QStringList{u"990000000001"_qs});
         }},
        {"粘贴 keeps the copied groups and fills the empty first line",
         [&] {
             // Three lines in two groups are stored, selected in full on the history page and
             // copied with N7. The first paste into a fresh prescription keeps their group and
             // line numbers 1/1, 1/2 and 2/3.
             const QString at = u"2024-03-05 10:00:00"_qs;
             storeLine(u"990000000002"_qs, u"李梅"_qs, 1, 1, u"氯化钠注射液"_qs, at);
             storeLine(u"990000000002"_qs, u"李梅"_qs, 1, 2, u"注射用头孢曲松钠"_qs, at);
             storeLine(u"990000000002"_qs, u"李梅"_qs, 2, 3, u"葡萄糖注射液"_qs, at);
             window->Edit1->setText(u"李梅"_qs);
             window->AdvOfficePager1->setCurrentWidget(window->AdvOfficePager13);
             window->DBGridEh3->selectAll();
             window->N7->trigger();
             window->AdvOfficePager1->setCurrentWidget(window->AdvOfficePager11);
             window->N2->trigger();
             EXPECT_EQ(column(lines(), u"CFLR"_qs),
                       (QStringList{u"氯化钠注射液"_qs, u"注射用头孢曲松钠"_qs, u"葡萄糖注射液"_qs}));
             EXPECT_EQ(numbers(), (QList<QPair<QString, QString>>{
                                      {u"1"_qs, u"1"_qs}, {u"1"_qs, u"2"_qs}, {u"2"_qs, u"3"_qs}}));
             // Pasted again: the first copied group goes on in the current group, the next
             // takes the next free number.
             window->N2->trigger();
             // The second paste continues copied group 1 in the current group 2 and moves copied
             // group 2 to the next free number, 3: the groups become 1,1,2,2,2,3.
             EXPECT_EQ(column(lines(), u"MAINFZH"_qs),
                       (QStringList{u"1"_qs, u"1"_qs, u"2"_qs, u"2"_qs, u"2"_qs, u"3"_qs}));
         }},
        {"a stored, unchanged prescription prints after its lines were clicked into",
         [&] {
             // The prescription is saved, then two cells are clicked, which opens their editors
             // without changing any value. Printing must still treat it as saved.
             window->Edit1->setText(u"李梅"_qs);
             writeLine(u"头孢克肟片"_qs, u"2"_qs);
             window->ADVTB3->click();
             ASSERT_EQ(log.texts(), QStringList{u"保存成功!"_qs});
             clickCell(grid(), 0, u"SL"_qs);
             clickCell(grid(), 0, u"CFLR"_qs);
             // The print dialog is shown and closed at once, and the prescription window is
             // reactivated before returning 0.
             ui::ScopedModalInterceptor print([this](QDialog* dialog) {
                 dialog->show();
                 QApplication::processEvents();
                 dialog->close();
                 window->activateWindow();
                 EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
                 return 0;
             });
             window->N8->trigger();
             EXPECT_EQ(print.openedClasses(), QStringList{u"TForm_PRINT"_qs});
             EXPECT_FALSE(log.texts().contains(printing::messages::notSaved()))
                 << log.texts().join(u'|').toStdString();
             // A changed value is unsaved work still.
             log.clear();
             // Changing the quantity after the save makes printing report the not-saved message.
             enterCell(u"SL"_qs, u"3"_qs);
             window->N8->trigger();
             EXPECT_TRUE(log.texts().contains(printing::messages::notSaved()))
                 << log.texts().join(u'|').toStdString();
             log.clear();
         }},
    };
    // The print forms are stored once, before the cases, because the printing case opens
    // TForm_PRINT.
    storePrintForms();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->ADVTB1->click();
        log.clear();
        c.check();
        EXPECT_TRUE(errorsIn(log).isEmpty()) << errorsIn(log).join(u'\n').toStdString();
    }
}

}  // namespace
