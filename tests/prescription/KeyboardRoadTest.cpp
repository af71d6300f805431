// The doctor's road by keyboard alone, through the real windows: the main window opens the
// prescription window, the demonstration prescription is written, saved and previewed, and
// the keys are counted. Also the shortcuts each window names in its tooltips.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

#include "KeyCounter.h"
#include "PrintForms.h"
#include "WindowFixture.h"
#include "app/TForm_ZCK.h"
#include "db/Connection.h"
#include "prescription/TForm_CFLR.h"
#include "printing/TForm_PRINT.h"
#include "report/Preview.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/MessageLog.h"
#include "ui/ScopedModalInterceptor.h"

using rx_test::KeyCounter;
using rx_test::WindowFixture;

namespace {

// Mouse presses anywhere in the application while it lives.
class MouseWatch : public QObject {
public:
    // The filter is installed on the whole application for the object's lifetime and removed in
    // the destructor. Presses and double clicks are counted, and false is returned so every event
    // is still delivered.
    MouseWatch() { qApp->installEventFilter(this); }
    ~MouseWatch() override { qApp->removeEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) ++presses;
        return false;
    }
};

// A window shown becomes the active one, as a window manager makes it. (A window opened by
// a shortcut is opened while the platform still delivers the key: the platform's activation
// waits behind it, so the application is told directly.)
void activate(QWidget* window) {
    // Both calls are made so the window is active without waiting for the platform. ASSERT_TRUE
    // inside this void helper ends only the helper, not the calling test.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// A clinic with the demonstration catalogue, routes and frequencies and the printed forms,
// and the main window as the login leaves it.
class KeyboardRoadTest : public ::testing::Test {
protected:
    // The shared connection is pointed at the test database before anything opens it. Both seed
    // scripts run in one transaction, reference data before demo data. Only after that are the
    // print forms stored and the main window created, shown and activated.
    void SetUp() override {
        ui::setUpApplication(*qApp);
        db::Connection::shared().setConnectionString(m_db.connectionString());
        m_db.exec(u"BEGIN"_qs);
        for (const char* seed : {"/schema/seed-reference.sql", "/schema/seed-demo.sql"})
            for (const QString& statement :
                 test::scriptStatements(QStringLiteral(MZCF_SOURCE_DIR) + QString::fromLatin1(seed)))
                m_db.exec(statement);
        m_db.exec(u"COMMIT"_qs);
        m_forms = std::make_unique<rx_test::PrintForms>(m_db);
        m_main = std::make_unique<TForm_ZCK>();
        m_main->show();
        activate(m_main.get());
    }

    // The windows are destroyed before the print forms and before the shared connection is closed.
    void TearDown() override {
        m_main.reset();
        m_forms.reset();
        db::Connection::shared().close();
    }

    // One western line from "处方内容": the drug, route and frequency searched and picked,
    // the dose, Enter over 剂量单位 and 中药副数, the quantity; Ctrl+Enter goes on to the
    // next line unless it is the last.
    void writeLine(const QString& drug, const QString& route, const QString& frequency, const QString& dose,
                   const QString& quantity, bool more) {
        // Each enter costs its text length plus one key. For "amxl", "k", "t", "0.5", "2" with
        // more set, that is 5 + 2 + 2 + 4 for the first four fields, 2 for the two Enters, 1 for
        // the quantity and 1 for Ctrl+Enter, 17 keys in all.
        keys.enter(drug);
        keys.enter(route);
        keys.enter(frequency);
        keys.enter(dose);
        keys.press(Qt::Key_Return);
        keys.press(Qt::Key_Return);
        keys.type(quantity);
        if (more) keys.press(Qt::Key_Return, Qt::ControlModifier);
    }

    QStringList stored(const QString& columns) {
        // Rows come back in line order (SUBFZH), and the tests expect the selected columns joined
        // with '|'.
        return m_db.rows(u"SELECT "_qs + columns + u" FROM MZ_CFXX WHERE MZNAME='王建国' ORDER BY SUBFZH"_qs);
    }

    // A single counter runs across the whole road, so entryKeys and previewKeys are read as
    // differences or snapshots of it.
    KeyCounter keys;
    ui::MessageLog log;
    test::TestDatabase m_db;
    std::unique_ptr<rx_test::PrintForms> m_forms;
    std::unique_ptr<TForm_ZCK> m_main;
};

TEST_F(KeyboardRoadTest, DemonstrationPrescriptionIsWrittenSavedAndPreviewedWithKeysOnly) {
    MouseWatch mouse;
    int entryKeys = -1;
    int previewKeys = -1;
    bool previewed = false;
    bool linesFocusedAfterPreview = false;
    TForm_CFLR* prescription = nullptr;

    // The callback runs for each modal dialog as it opens. The print dialog opens inside the
    // Ctrl+P press, and by then prescription has already been set by the earlier call for
    // TForm_CFLR.
    ui::ScopedModalInterceptor windows([&](QDialog* dialog) {
        if (auto* print = qobject_cast<TForm_PRINT*>(dialog)) {
            print->show();
            activate(print);
            // Exactly one key, Esc, must close the preview. After it, the prescription window is
            // reactivated before the dialog's result is returned.
            previewed = print->RMPreview1->hasReport();
            const int before = keys.count();
            keys.press(Qt::Key_Escape);
            previewKeys = keys.count() - before;
            EXPECT_FALSE(print->isVisible());
            activate(prescription);  // the window under it is active again, as on a desktop
            return print->result();
        }
        // The prescription is kept for the print branch; any other dialog is refused with 0.
        prescription = qobject_cast<TForm_CFLR*>(dialog);
        if (!prescription) return 0;
        prescription->show();
        activate(prescription);
        EXPECT_EQ(QApplication::focusWidget(), prescription->Edit1);

        // The header: name, 男, age, no months, weight, address, telephone, diagnosis.
        keys.enter(u"王建国"_qs);
        // Up then Enter picks 男 in the sex field. The bare Enter after the age skips the months
        // field.
        keys.press(Qt::Key_Up);
        keys.press(Qt::Key_Return);
        keys.enter(u"45"_qs);
        keys.press(Qt::Key_Return);
        keys.enter(u"68"_qs);
        keys.enter(u"城关镇解放路12号"_qs);
        keys.enter(u"13807550123"_qs);
        keys.enter(u"急性支气管炎"_qs);
        // Group 1 by mouth; the letters typed on "组号" go to the drug search.
        writeLine(u"amxl"_qs, u"k"_qs, u"t"_qs, u"0.5"_qs, u"2"_qs, true);
        writeLine(u"ysax"_qs, u"k"_qs, u"t"_qs, u"30"_qs, u"1"_qs, true);
        // Group 2, an infusion: back to "组号" of the new line, 2, on to "处方内容".
        keys.press(Qt::Key_Left);
        keys.enter(u"2"_qs);
        writeLine(u"lhnz"_qs, u"jm"_qs, u"qd"_qs, u"250"_qs, u"1"_qs, true);
        writeLine(u"tbqs"_qs, u"jm"_qs, u"qd"_qs, u"2"_qs, u"1"_qs, true);
        writeLine(u"dsms"_qs, u"jm"_qs, u"qd"_qs, u"5"_qs, u"1"_qs, false);
        // Ctrl+S saves. entryKeys is read here, before the print keys are counted.
        keys.press(Qt::Key_S, Qt::ControlModifier);
        entryKeys = keys.count();
        EXPECT_EQ(QApplication::focusWidget(), prescription->DBGridEh1);

        // The whole preview, including the print branch above, runs inside this press, because the
        // print window is modal.
        keys.press(Qt::Key_P, Qt::ControlModifier);
        linesFocusedAfterPreview = QApplication::focusWidget() == prescription->DBGridEh1;
        return 0;
    });
    // The prescription window is modal, so the whole entry runs inside this press. Its key is
    // added after the press returns, which is after entryKeys was read, so it is counted in by
    // hand.
    keys.press(Qt::Key_N, Qt::ControlModifier);  // 门诊处方 in the main window
    ++entryKeys;                                 // counted with the prescription's keys

    EXPECT_EQ(windows.openedClasses(), (QStringList{u"TForm_CFLR"_qs, u"TForm_PRINT"_qs}));
    EXPECT_EQ(log.texts(), QStringList{u"保存成功!"_qs});
    EXPECT_EQ(stored(u"MAINFZH, CFLR, YYFS, ZXPL, YCJL, SL"_qs),
              (QStringList{u"1|阿莫西林胶囊|口服|tid|0.5|2"_qs, u"1|盐酸氨溴索片|口服|tid|30|1"_qs,
                           u"2|氯化钠注射液|静脉滴注|qd|250|1"_qs, u"2|注射用头孢曲松钠|静脉滴注|qd|2|1"_qs,
                           u"2|地塞米松磷酸钠注射液|静脉滴注|qd|5|1"_qs}));
    EXPECT_EQ(stored(u"MZSEX, MZAGEONE, MZWEIGHT, MZADDRESS, MZTEL, MZDIAGNOSIS"_qs).value(0),
              u"男|45|68|城关镇解放路12号|13807550123|急性支气管炎"_qs);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(previewKeys, 1);
    EXPECT_TRUE(linesFocusedAfterPreview);
    // No mouse press of any kind may have reached the application.
    EXPECT_EQ(mouse.presses, 0);

    std::cout << "[ keys     ] header, five lines and save: " << entryKeys << " keys; print preview: 2 more "
              << "(Ctrl+P, Esc)" << std::endl;
    // The road, including Ctrl+N, must cost at most 140 keys.
    EXPECT_LE(entryKeys, 140);
}

}  // namespace

// ---------------------------------------------------------------- shortcuts

namespace {

// Uses the prescription window from WindowFixture; tip only reads a widget's tooltip.
class ShortcutsTest : public WindowFixture {
protected:
    static QString tip(const QWidget* widget) { return widget->toolTip(); }
};

TEST_F(ShortcutsTest, EveryCommandOfTheRoadHasKeysNamedInItsTooltip) {
    // A main window is built only to read its toolbar tooltip.
    TForm_ZCK main;
    EXPECT_EQ(tip(main.ADVTB1), u"门诊处方（Ctrl+N）"_qs);

    EXPECT_EQ(tip(window->ADVTB1), u"新建（Ctrl+N）"_qs);
    EXPECT_EQ(tip(window->ADVTB6), u"增加（Ctrl+回车）"_qs);
    EXPECT_EQ(tip(window->ADVTB3), u"保存（Ctrl+S）"_qs);
    EXPECT_EQ(tip(window->ADVTB10), u"调用模板（Ctrl+T）"_qs);
    EXPECT_EQ(tip(window->ADVTB12), u"打印（中西医处方 Ctrl+P，中草药处方 Ctrl+Shift+P）"_qs);
    // Checks that the menu actions really carry the keys the print tooltip names.
    EXPECT_EQ(window->N8->shortcut(), QKeySequence(u"Ctrl+P"_qs));
    EXPECT_EQ(window->N9->shortcut(), QKeySequence(u"Ctrl+Shift+P"_qs));
    QStringList tabs;
    // Gathers the tooltip of each page tab in order.
    for (int i = 0; i < window->AdvOfficePager1->count(); ++i) tabs << window->AdvOfficePager1->tabToolTip(i);
    EXPECT_EQ(tabs, (QStringList{u"处方信息（Ctrl+1）"_qs, u"浏览处方（Ctrl+2）"_qs, u"历史处方（Ctrl+3）"_qs}));
}

// Every case starts with 新建 and must leave the log empty; a case that saves clears its own
// message.
TEST_F(ShortcutsTest, KeysDoWhatTheyName) {
    storePrintForms();
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const QList<Case> cases = {
        {"Ctrl+2, Ctrl+3 and Ctrl+1 switch the pages, each with its list in the focus",
         [&] {
             // Ctrl+2 puts the focus on the browse grid, and Ctrl+1 puts it back on the line grid.
             press(Qt::Key_2, Qt::ControlModifier);
             EXPECT_EQ(window->AdvOfficePager1->currentWidget(), window->AdvOfficePager12);
             EXPECT_EQ(focus(), window->DBGridEh2);
             press(Qt::Key_3, Qt::ControlModifier);
             EXPECT_EQ(window->AdvOfficePager1->currentWidget(), window->AdvOfficePager13);
             press(Qt::Key_1, Qt::ControlModifier);
             EXPECT_EQ(window->AdvOfficePager1->currentWidget(), window->AdvOfficePager11);
             EXPECT_EQ(focus(), grid());
         }},
        {"Ctrl+N on the browse page starts a new prescription on 处方信息",
         [&] {
             // Ctrl+N clears the header name and puts the focus back on it.
             window->Edit1->setText(u"张三"_qs);
             press(Qt::Key_2, Qt::ControlModifier);
             press(Qt::Key_N, Qt::ControlModifier);
             EXPECT_EQ(window->AdvOfficePager1->currentWidget(), window->AdvOfficePager11);
             EXPECT_EQ(window->Edit1->text(), QString());
             EXPECT_EQ(focus(), window->Edit1);
         }},
        {"Ctrl+T opens the template window; Ctrl+Shift+P prints herbal",
         [&] {
             QStringList modes;
             // Every intercepted dialog is refused with 0 and records PrintMode at the moment it
             // opens. The second entry belongs to the print window opened by Ctrl+Shift+P and must
             // be "6".
             ui::ScopedModalInterceptor opened([&](QDialog*) {
                 modes << PrintMode;
                 return 0;
             });
             press(Qt::Key_T, Qt::ControlModifier);
             window->Edit1->setText(u"张三"_qs);
             press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
             EXPECT_EQ(opened.openedClasses(), (QStringList{u"TForm_CFMB"_qs, u"TForm_PRINT"_qs}));
             EXPECT_EQ(modes.value(1), u"6"_qs);
         }},
        {"Ctrl+Enter adds a line from any cell and goes to its 处方内容; Ctrl+Up/Down move between "
         "lines while Up/Down stay with the list",
         [&] {
             pickDrug(u"头孢克肟片"_qs);
             grid()->setCurrentField(u"ZXPL"_qs);
             press(Qt::Key_Return, Qt::ControlModifier);
             EXPECT_EQ(numbers(), (QList<QPair<QString, QString>>{{u"1"_qs, u"1"_qs}, {u"1"_qs, u"2"_qs}}));
             EXPECT_EQ(grid()->currentField(), u"CFLR"_qs);
             press(Qt::Key_Return, Qt::ControlModifier);
             EXPECT_EQ(lines()->recordCount(), 3);
             press(Qt::Key_Up, Qt::ControlModifier);
             press(Qt::Key_Up, Qt::ControlModifier);
             EXPECT_EQ(lines()->recNo(), 1);
             press(Qt::Key_Down, Qt::ControlModifier);
             EXPECT_EQ(lines()->recNo(), 2);
             window->ADO_MZYF->first();
             press(Qt::Key_Down);
             EXPECT_EQ(lines()->recNo(), 2);
             EXPECT_EQ(window->ADO_MZYF->recNo(), 2);
         }},
        {"Esc keeps a filled first line; a letter in an empty grid starts a line",
         [&] {
             pickDrug(u"头孢克肟片"_qs);
             press(Qt::Key_Escape);
             EXPECT_EQ(column(lines(), u"CFLR"_qs), QStringList{u"头孢克肟片"_qs});
             window->ADVTB4->click();  // 取消: the grid is empty
             ASSERT_EQ(lines()->recordCount(), 0);
             grid()->setFocus();
             type(u"blg"_qs);
             EXPECT_EQ(window->ADO_MZYF->recordCount(), 1);
             press(Qt::Key_Return);
             EXPECT_EQ(numbers(), (QList<QPair<QString, QString>>{{u"1"_qs, u"2"_qs}}));
             EXPECT_EQ(line(0, u"CFLR"_qs), u"板蓝根颗粒"_qs);
         }},
        {"after 保存 the line grid has the focus",
         [&] {
             // The focus is moved to the name field first, so the check proves that 保存 itself puts
             // the focus back on the grid.
             window->Edit1->setText(u"张三"_qs);
             pickDrug(u"头孢克肟片"_qs);
             window->Edit1->setFocus();
             press(Qt::Key_S, Qt::ControlModifier);
             EXPECT_EQ(log.texts(), QStringList{u"保存成功!"_qs});
             EXPECT_EQ(focus(), grid());
             log.clear();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->ADVTB1->click();
        c.check();
        EXPECT_TRUE(log.isEmpty()) << log.texts().join(u'\n').toStdString();
        log.clear();
    }
}

}  // namespace
