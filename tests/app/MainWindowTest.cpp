// The main window: its menu and tool bar as the user sees them, and what each item opens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/AppFixture.h"
#include "app/TForm_ZCK.h"
#include "app/Windows.h"
#include "ui/ArtworkView.h"
#include "ui/ScopedModalInterceptor.h"
#include "ui/ToolBar.h"

namespace {

// Fixture that records, in order, the name of every window the program asks to open, so a test can
// check what an item opens without that window showing.
class MainWindowTest : public app_test::AppFixture {
protected:
    MainWindowTest() {
        // Each request is appended, so the same window asked for twice appears twice in the list.
        app::setWindowRequestListener([this](const QString& name) { m_requested.append(name); });
    }
    // Clears the listener with an empty function, so requests made after this fixture is gone are
    // not appended to its list.
    ~MainWindowTest() override { app::setWindowRequestListener({}); }

    // The windows the menu opens close again at once.
    ui::ScopedModalInterceptor m_closeOpened{[](QDialog*) { return 0; }};

    // The main window as the login shows it: maximised, over the hidden login window.
    TForm_ZCK& openMainWindow() {
        // The login is made first because the main window is shown over it; the maintenance test
        // reads the current user from this login's name box.
        createLogin();
        // Kept in m_window so the window outlives the call; calling this again destroys the window
        // made before.
        m_window = std::make_unique<TForm_ZCK>();
        m_window->show();
        activate(m_window.get());
        return *m_window;
    }

    // The captions of a menu's items as a user sees them; "-" for a separator.
    static QStringList visibleItems(const QMenu* menu) {
        // Hidden actions are skipped and separators become "-", so the result keeps menu order;
        // for example, the maintenance menu gives seven captions while holding eight actions.
        QStringList captions;
        for (const QAction* action : menu->actions())
            if (action->isVisible())
                captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return captions;
    }

    QStringList m_requested;
    std::unique_ptr<TForm_ZCK> m_window;
};

// The top-level captions are taken from every action, visible or not; the submenus are compared
// through visibleItems.
TEST_F(MainWindowTest, MenuBarHoldsEveryItemInOrderWithTheReportDesignItemHidden) {
    TForm_ZCK& window = openMainWindow();
    QStringList menus;
    for (const QAction* action : window.AdvMainMenu1->actions()) menus.append(action->text());
    EXPECT_EQ(menus, (QStringList{"日常业务", "系统维护", "帮助"}));

    EXPECT_EQ(visibleItems(window.N1), (QStringList{"开处方", "退出"}));
    EXPECT_EQ(visibleItems(window.N4), (QStringList{"基本信息维护", "修改密码", "处方模板维护", "常用住址信息维护",
                                                    "常用诊断信息维护", "-", "注册医院名称"}));
    EXPECT_EQ(visibleItems(window.N7), QStringList{"关于"});

    // Every item is found by its component name; the hidden one sits after the separator.
    const QStringList names = {"N2", "N3", "N5", "N14", "N8", "N10", "N11", "N12", "N6", "N13", "N9"};
    for (const QString& name : names)
        EXPECT_NE(window.findChild<QAction*>(name), nullptr) << name.toStdString();
    QStringList order;
    // All actions of the maintenance menu, hidden ones included: N12 is the separator, so N6 falls
    // between it and N13 and is missing from the visible captions above.
    for (const QAction* action : window.N4->actions()) order.append(action->objectName());
    EXPECT_EQ(order, (QStringList{"N5", "N14", "N8", "N10", "N11", "N12", "N6", "N13"}));
    EXPECT_FALSE(window.N6->isVisible());
    EXPECT_TRUE(window.N10->isEnabled());
    EXPECT_TRUE(window.N11->isEnabled());
}

TEST_F(MainWindowTest, IsAMaximisedWindowWithTwoToolButtonsOverTheDesk) {
    TForm_ZCK& window = openMainWindow();
    EXPECT_EQ(Form_ZCK, &window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("门诊电子处方系统"));
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));

    QStringList shown;
    // A button counts as shown only when the tool bar marks it visible and the widget itself is
    // visible; ADVTB2 and ADVTB3 keep their captions but fail this check.
    for (QToolButton* button : {window.ADVTB1, window.ADVTB2, window.ADVTB3, window.ADVTB99})
        if (ui::ToolBar::isButtonVisible(button) && button->isVisible()) shown.append(button->text());
    EXPECT_EQ(shown, (QStringList{"门诊处方", "退出"}));
    EXPECT_EQ(window.ADVTB2->text(), QStringLiteral("门诊收费"));
    EXPECT_EQ(window.ADVTB3->text(), QStringLiteral("药房发药"));
    EXPECT_EQ(window.ADVTB1->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(window.ADVTB1->icon().isNull());
    EXPECT_FALSE(window.ADVTB99->icon().isNull());

    // From top to bottom: tool bar panel, the desk picture filling the rest, the status bar.
    EXPECT_GE(window.AdvDockPanel1->height(), 51);
    // geometry().bottom() is the last row inside the widget, so a strict less-than means the two
    // areas do not overlap.
    EXPECT_LT(window.AdvDockPanel1->geometry().bottom(), window.Panel1->geometry().top());
    EXPECT_LT(window.Panel1->geometry().bottom(), window.StatusBar1->geometry().top());
    // The picture covers exactly the panel's own rectangle, and the panel spans the window's full
    // width.
    EXPECT_EQ(window.Image1->geometry(), window.Panel1->rect());
    EXPECT_TRUE(window.Image1->isVisible());
    EXPECT_EQ(window.Panel1->width(), window.width());
}

TEST_F(MainWindowTest, EachMenuItemOpensItsWindow) {
    TForm_ZCK& window = openMainWindow();
    const struct {
        QAction* item;
        const char* opens;
    } items[] = {
        {window.N2, "TForm_CFLR"},     {window.N5, "TForm_NewXtwh"}, {window.N8, "TForm_CFMB"},
        {window.N13, "TForm_RegYYMC"}, {window.N9, "TForm_About"},   {window.N6, "TForm_UpdateFrx"},
        {window.N14, "TForm_Xgmm"},
    };
    // The list is cleared before each trigger, so each item must request exactly its own window
    // once; N6 is triggered although it is hidden.
    for (const auto& entry : items) {
        SCOPED_TRACE(entry.item->objectName().toStdString());
        m_requested.clear();
        entry.item->trigger();
        EXPECT_EQ(m_requested, QStringList{QString::fromLatin1(entry.opens)});
    }
    EXPECT_TRUE(m_messages.isEmpty());
}

// "维护人员" names who may open the reference data and the template store; a user not named
// is told so and nothing opens, while changing his own password stays open to him.
TEST_F(MainWindowTest, MaintenanceWindowsOpenOnlyForTheNamedMaintainers) {
    // A null list means no parameter row is inserted, which differs from a row holding an empty
    // text; both leave the items open to everyone.
    const struct {
        const char* what;
        const char* maintainers;  // nullptr: no such parameter row
        bool allowed;
    } cases[] = {
        {"no parameter row", nullptr, true},
        {"empty parameter", "", true},
        {"named among others, full-width comma", "李娜， 张伟", true},
        {"named, ASCII comma", "张伟,李娜", true},
        {"not named", "李娜,王强", false},
        {"a name only containing his", "张伟伟", false},
    };
    TForm_ZCK& window = openMainWindow();
    // The current user is whatever name the login's name box holds, here "张伟".
    m_login->ComboBox2->setEditText(QStringLiteral("张伟"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The parameter row is deleted before each case, so no case inherits the previous one's
        // list.
        m_database.exec(QStringLiteral("DELETE FROM MZ_System WHERE Type='维护人员'"));
        if (c.maintainers)
            m_database.exec(QStringLiteral("INSERT INTO MZ_System (Type, Parameter) VALUES ('维护人员', '%1')")
                                .arg(QString::fromUtf8(c.maintainers)));
        // Both gated items must give either one request and no message, or no request and exactly
        // the refusal message; the last case shows that the match is on whole names, not
        // substrings.
        for (QAction* item : {window.N5, window.N6}) {
            m_requested.clear();
            m_messages.clear();
            item->trigger();
            if (c.allowed) {
                EXPECT_EQ(m_requested.size(), 1);
                EXPECT_TRUE(m_messages.isEmpty());
            } else {
                EXPECT_TRUE(m_requested.isEmpty());
                EXPECT_EQ(m_messages.texts(), QStringList{QStringLiteral("您没有维护权限！")});
            }
        }
        // The password item is checked in every case, the refused one included, and always opens
        // its window.
        m_requested.clear();
        window.N14->trigger();
        EXPECT_EQ(m_requested, QStringList{QStringLiteral("TForm_Xgmm")});
    }
}

TEST_F(MainWindowTest, AddressAndDiagnosisItemsOpenNothing) {
    TForm_ZCK& window = openMainWindow();
    // An interceptor with no handler counts every modal dialog, so a count of zero shows that no
    // dialog opened in place of a requested window.
    ui::ScopedModalInterceptor modal(nullptr);
    window.N10->trigger();
    window.N11->trigger();
    EXPECT_TRUE(m_requested.isEmpty());
    EXPECT_EQ(modal.count(), 0);
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(MainWindowTest, PrescriptionButtonFiresTheMenuItemOfTheSameWindow) {
    TForm_ZCK& window = openMainWindow();
    // The spy shows that the tool button works by firing the menu item's own action, not a
    // separate handler.
    QSignalSpy menuItem(window.N2, &QAction::triggered);

    QTest::mouseClick(window.ADVTB1, Qt::LeftButton);
    EXPECT_EQ(menuItem.count(), 1);
    EXPECT_EQ(m_requested, QStringList{"TForm_CFLR"});

    window.N2->trigger();
    // Requests are not merged: a second trigger adds a second entry.
    EXPECT_EQ(m_requested, (QStringList{"TForm_CFLR", "TForm_CFLR"})) << "each request opens the window anew";
}

TEST_F(MainWindowTest, HiddenItemsStayHiddenAfterUse) {
    TForm_ZCK& window = openMainWindow();
    // The items are used and the window is hidden and shown again before checking, so neither
    // using them nor showing the window turns the hidden items back on.
    window.N2->trigger();
    window.N5->trigger();
    QTest::mouseClick(window.ADVTB1, Qt::LeftButton);
    window.hide();
    window.show();
    EXPECT_FALSE(window.N6->isVisible());
    EXPECT_FALSE(ui::ToolBar::isButtonVisible(window.ADVTB2));
    EXPECT_FALSE(ui::ToolBar::isButtonVisible(window.ADVTB3));
    EXPECT_FALSE(window.ADVTB2->isVisible());
    EXPECT_FALSE(window.ADVTB3->isVisible());
}

TEST_F(MainWindowTest, EscapeDoesNotCloseTheDesk) {
    TForm_ZCK& window = openMainWindow();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowTest, ExitInTheMenuOrOnTheToolBarEndsTheProgram) {
    TForm_ZCK& window = openMainWindow();
    // runEventLoop returns the exit code the program ended with; zero is expected from both exit
    // paths.
    EXPECT_EQ(runEventLoop([&] { window.N3->trigger(); }), 0);
    window.show();  // ending the program closed every window
    activate(&window);
    EXPECT_EQ(runEventLoop([&] { QTest::mouseClick(window.ADVTB99, Qt::LeftButton); }), 0);
    // No confirmation is asked and no window is requested on exit.
    EXPECT_TRUE(m_messages.isEmpty()) << "no question is asked";
    EXPECT_TRUE(m_requested.isEmpty());
}

}  // namespace
