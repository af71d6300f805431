/*
 * Builds the main desk window. A menu bar, a tool bar panel, a painted desk view and a status bar
 * are stacked in one vertical layout. Menu items and tool buttons are wired only in
 * connectHandlers, after all of them exist, and each handler hands off to an app::open function or
 * quits the application. The window registers itself in Form_ZCK when constructed and clears it in
 * the destructor only if it still points here. Escape is swallowed and the close box is always
 * accepted.
 */
#include "app/TForm_ZCK.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Windows.h"
#include "ui/Application.h"
#include "ui/Artwork.h"
#include "ui/ArtworkView.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/ToolBar.h"

TForm_ZCK* Form_ZCK = nullptr;

namespace {

// Starting size before FormCreate maximises the window; it is the normal geometry the window
// returns to when un-maximised.
const QSize kDesignSize(737, 506);
// Minimum height keeps the tool bar panel from collapsing when the window is made small.
const int kDockPanelHeight = 51;

}  // namespace

TForm_ZCK::TForm_ZCK(QWidget* parent) : QDialog(parent) {
    // Set first, so Form_ZCK is already valid while the create steps and FormCreate run.
    Form_ZCK = this;
    setObjectName(QStringLiteral("Form_ZCK"));
    // A main window rather than a dialog: caption bar with minimise and maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(ui::productTitle());
    resize(kDesignSize);
    createMenu();
    createToolBar();
    createDesk();
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // setMenuBar places the menu above every widget, outside the rows the layout stretches.
    layout->setMenuBar(AdvMainMenu1);
    layout->addWidget(AdvDockPanel1);
    // Stretch 1 gives the desk all the height the tool bar panel and the status bar leave over.
    layout->addWidget(Panel1, 1);
    layout->addWidget(StatusBar1);

    // Must come after the create steps: connect reads the N and ADVTB pointers, which are null
    // until then.
    connectHandlers();
    // Runs last, because FormCreate shows Image1, which createDesk has made by now.
    ui::guard([this] { FormCreate(); });
}

TForm_ZCK::~TForm_ZCK() {
    if (Form_ZCK == this) Form_ZCK = nullptr;
}

// Returns the action so the caller can store it in its member and connect it later.
QAction* TForm_ZCK::addItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

void TForm_ZCK::createMenu() {
    AdvMainMenu1 = new QMenuBar(this);
    AdvMainMenu1->setObjectName(QStringLiteral("AdvMainMenu1"));
    const auto addMenu = [this](const QString& name, const QString& caption) {
        QMenu* menu = AdvMainMenu1->addMenu(caption);
        menu->setObjectName(name);
        // The menu's own action gets the name plus "Action", so both the menu and its entry in the
        // bar can be found by object name.
        menu->menuAction()->setObjectName(name + QStringLiteral("Action"));
        return menu;
    };

    N1 = addMenu(QStringLiteral("N1"), QStringLiteral("日常业务"));
    N2 = addItem(N1, QStringLiteral("N2"), QStringLiteral("开处方"));
    N3 = addItem(N1, QStringLiteral("N3"), QStringLiteral("退出"));

    N4 = addMenu(QStringLiteral("N4"), QStringLiteral("系统维护"));
    N5 = addItem(N4, QStringLiteral("N5"), QStringLiteral("基本信息维护"));
    // Every user changes his own password here, also one not allowed into 基本信息维护.
    N14 = addItem(N4, QStringLiteral("N14"), QStringLiteral("修改密码"));
    N8 = addItem(N4, QStringLiteral("N8"), QStringLiteral("处方模板维护"));
    // The common address and diagnosis lists are kept from the prescription window; these
    // two items are there and enabled, and do nothing.
    N10 = addItem(N4, QStringLiteral("N10"), QStringLiteral("常用住址信息维护"));
    N11 = addItem(N4, QStringLiteral("N11"), QStringLiteral("常用诊断信息维护"));
    N12 = N4->addSeparator();
    N12->setObjectName(QStringLiteral("N12"));
    // The report template window is not reached from here: its item stays hidden.
    N6 = addItem(N4, QStringLiteral("N6"), QStringLiteral("打印报表设计"));
    // Visibility is read once at construction from templateStoreOffered; changing the setting
    // later does not alter an open window.
    N6->setVisible(app::templateStoreOffered());
    N13 = addItem(N4, QStringLiteral("N13"), QStringLiteral("注册医院名称"));

    N7 = addMenu(QStringLiteral("N7"), QStringLiteral("帮助"));
    N9 = addItem(N7, QStringLiteral("N9"), QStringLiteral("关于"));
}

void TForm_ZCK::createToolBar() {
    AdvDockPanel1 = new QWidget(this);
    AdvDockPanel1->setObjectName(QStringLiteral("AdvDockPanel1"));
    AdvDockPanel1->setMinimumHeight(kDockPanelHeight);
    AdvDockPanel1->setAutoFillBackground(true);

    AdvToolBar1 = new QToolBar(AdvDockPanel1);
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    ui::ToolBar::setUp(AdvToolBar1);
    ADVTB1 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB1", "门诊处方", "document-new");
    ADVTB2 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB2", "门诊收费", "accessories-calculator", false);
    ADVTB3 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB3", "药房发药", "edit-paste", false);
    ADVTB99 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB99", "退出", "application-exit");
    // Ctrl+N clicks ADVTB1, which in turn triggers N2.
    ui::ToolBar::setShortcut(ADVTB1, QKeySequence(Qt::CTRL | Qt::Key_N));

    auto* layout = new QHBoxLayout(AdvDockPanel1);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    layout->addWidget(AdvToolBar1);
    layout->addStretch(1);
}

void TForm_ZCK::createDesk() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Image1 = new ui::ArtworkView(ui::paintMainDesk, Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
}

void TForm_ZCK::connectHandlers() {
    connect(N2, &QAction::triggered, this, ui::guarded(this, &TForm_ZCK::N2Click));
    connect(N3, &QAction::triggered, this, ui::guarded(this, &TForm_ZCK::N3Click));
    // N5 and N6 reach openers that first call MaintenanceRights::check. N14 has no such check, so
    // any user reaches the password change.
    connect(N5, &QAction::triggered, this, ui::guarded(this, &TForm_ZCK::N5Click));
    connect(N6, &QAction::triggered, this, ui::guarded(this, &TForm_ZCK::N6Click));
    connect(N8, &QAction::triggered, this, ui::guarded(this, &TForm_ZCK::N8Click));
    connect(N9, &QAction::triggered, this, ui::guarded(this, &TForm_ZCK::N9Click));
    connect(N13, &QAction::triggered, this, ui::guarded(this, &TForm_ZCK::N13Click));
    connect(N14, &QAction::triggered, this, ui::guarded(this, &TForm_ZCK::N14Click));
    connect(ADVTB1, &QToolButton::clicked, this, ui::guarded(this, &TForm_ZCK::ADVTB1Click));
    connect(ADVTB99, &QToolButton::clicked, this, ui::guarded(this, &TForm_ZCK::ADVTB99Click));
}

// ---- events ----

void TForm_ZCK::closeEvent(QCloseEvent* event) {
    ui::guard([&] { FormClose(event); });
    // FormClose accepts every close, so the base handler runs and the modal run ends.
    if (event->isAccepted()) QDialog::closeEvent(event);
}

void TForm_ZCK::keyPressEvent(QKeyEvent* event) {
    // Escape closes a dialog; the desk stays until the user closes it or ends the program.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own Escape handling would reject and close the window; accepting and returning
        // here keeps the key from reaching it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- handlers ----

void TForm_ZCK::FormCreate() {
    Image1->show();
    // OR-ing keeps the other state bits while adding maximised.
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The close box ends the modal run; the login window that opened this window frees it.
void TForm_ZCK::FormClose(QCloseEvent* event) {
    event->accept();
}

void TForm_ZCK::N2Click() {
    app::openPrescriptionWindow(this);
}

void TForm_ZCK::N3Click() {
    // Ends the application's event loop, not just this window; ADVTB99 does the same.
    QApplication::quit();
}

void TForm_ZCK::N5Click() {
    app::openReferenceDataWindow(this);
}

void TForm_ZCK::N14Click() {
    app::openPasswordChange(this);
}

void TForm_ZCK::N6Click() {
    app::openReportTemplateWindow(this);
}

void TForm_ZCK::N8Click() {
    app::openTemplateWindow(this);
}

void TForm_ZCK::N9Click() {
    app::openAboutBox(this);
}

void TForm_ZCK::N13Click() {
    app::openHospitalNameWindow(this);
}

void TForm_ZCK::ADVTB1Click() {
    // Triggering N2 reuses the menu's connection, so the button and the menu item run the same
    // guarded handler.
    N2->trigger();
}

void TForm_ZCK::ADVTB99Click() {
    QApplication::quit();
}
