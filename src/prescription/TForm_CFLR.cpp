// The prescription window as a whole: construction, start-up, 新建 and closing.
#include "prescription/TForm_CFLR.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Values.h"
#include "prescription/EventHook.h"
#include "ui/Application.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/MaskEdit.h"
#include "ui/ToolBar.h"
#include "ui/WindowPlacement.h"

int CurMAINFZH = 0;
int CurSUBFZH = 0;
QString PrintMode;
QString PrintCFH;
QString PrintZJE;

TForm_CFLR* Form_CFLR = nullptr;

namespace {

const QSize kDesignSize(879, 630);

}  // namespace

TForm_CFLR::TForm_CFLR(QWidget* parent) : QDialog(parent) {
    setWindowTitle(ui::productTitle());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    createDataSets();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createToolBar();
    layout->addWidget(AdvToolBar1);
    createHeader();
    layout->addWidget(Panel2);
    createHiddenHolders();
    createPages();
    layout->addWidget(AdvOfficePager1, 1);

    connectToolBar();
    connectHeader();
    connectLookup();
    connectLines();
    connectPages();
    resize(kDesignSize);
    FormCreate();
    ui::WindowPlacement::remember(this);
}

TForm_CFLR::~TForm_CFLR() {
    if (m_applicationEvents) qApp->removeEventFilter(m_applicationEvents);
}

void TForm_CFLR::createDataSets() {
    auto makeSet = [this](const char* name, db::DataSet::LockType lockType) {
        auto* set = new db::DataSet(this);
        set->setObjectName(QString::fromLatin1(name));
        set->setLockType(lockType);
        return set;
    };
    ADO_MZYF = makeSet("ADO_MZYF", db::DataSet::LockType::ReadOnly);
    ADO_YYFS = makeSet("ADO_YYFS", db::DataSet::LockType::ReadOnly);
    ADO_ZXPL = makeSet("ADO_ZXPL", db::DataSet::LockType::ReadOnly);
    ADO_CFLR = makeSet("ADO_CFLR", db::DataSet::LockType::BatchOptimistic);
    ADO_PatInf = makeSet("ADO_PatInf", db::DataSet::LockType::BatchOptimistic);
    ADO_CX = makeSet("ADO_CX", db::DataSet::LockType::ReadOnly);
    // Held in the window only: rows are appended to it, never written.
    ADO_COPY = makeSet("ADO_COPY", db::DataSet::LockType::BatchOptimistic);

    DataSource_MZYF = new db::DataSource(ADO_MZYF, this);
    DataSource_YYFS = new db::DataSource(ADO_YYFS, this);
    DataSource_ZXPL = new db::DataSource(ADO_ZXPL, this);
    DataSource_CFLR = new db::DataSource(ADO_CFLR, this);
    DataSource_CX = new db::DataSource(ADO_CX, this);
    DataSource_CFLR->setOnUpdateData([this] { DataSource_CFLRUpdateData(); });
}

void TForm_CFLR::createToolBar() {
    AdvToolBar1 = new QToolBar(this);
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    ui::ToolBar::setUp(AdvToolBar1);
    ADVTB1 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB1", "新建", "document-new");
    ADVTB6 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB6", "增加", "list-add");
    ADVTB9 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB9", "删除", "edit-delete");
    ADVTB4 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB4", "取消", "edit-undo");
    AdvToolBar1->addSeparator();
    ADVTB3 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB3", "保存", "document-save");
    ADVTB12 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB12", "打印", "document-print");
    ADVTB10 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB10", "调用模板", "document-open");
    ADVTB13 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB13", "存为模板", "document-save-as");
    ADVTB5 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB5", "退出", "application-exit");

    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    N8 = PopupMenu4->addAction(QStringLiteral("中西医处方"));
    N8->setObjectName(QStringLiteral("N8"));
    N9 = PopupMenu4->addAction(QStringLiteral("中草药处方"));
    N9->setObjectName(QStringLiteral("N9"));
}

void TForm_CFLR::createPages() {
    AdvOfficePager1 = new QTabWidget(this);
    AdvOfficePager1->setObjectName(QStringLiteral("AdvOfficePager1"));
    AdvOfficePager1->setDocumentMode(true);
    createLinePage();
    createBrowsePage();
    createHistoryPage();
    AdvOfficePager1->addTab(AdvOfficePager11, QStringLiteral("处方信息"));
    AdvOfficePager1->addTab(AdvOfficePager12, QStringLiteral("浏览处方"));
    AdvOfficePager1->addTab(AdvOfficePager13, QStringLiteral("历史处方"));
    AdvOfficePager1->setCurrentWidget(AdvOfficePager11);
}

void TForm_CFLR::connectToolBar() {
    connect(ADVTB1, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFLR::ADVTB1Click));
    connect(ADVTB6, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFLR::ADVTB6Click));
    connect(ADVTB9, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFLR::ADVTB9Click));
    connect(ADVTB4, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFLR::ADVTB4Click));
    connect(ADVTB3, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFLR::ADVTB3Click));
    connectPrinting();
    connect(ADVTB10, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFLR::ADVTB10Click));
    connect(ADVTB13, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFLR::ADVTB13Click));
    connect(ADVTB5, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFLR::ADVTB5Click));
    connect(N8, &QAction::triggered, this, ui::guarded(this, &TForm_CFLR::N8Click));
    connect(N9, &QAction::triggered, this, ui::guarded(this, &TForm_CFLR::N9Click));
    createShortcuts();
}

// Every command of the doctor's road has keys, named in the tooltips: the tool-bar buttons,
// the two items of the print menu and the three pages (each with the focus on its grid).
// Ctrl+Enter, Ctrl+Up and Ctrl+Down are the line grid's own.
void TForm_CFLR::createShortcuts() {
    ui::ToolBar::setShortcut(ADVTB1, QKeySequence(Qt::CTRL | Qt::Key_N));
    ui::ToolBar::setShortcut(ADVTB3, QKeySequence(Qt::CTRL | Qt::Key_S));
    ui::ToolBar::setShortcut(ADVTB10, QKeySequence(Qt::CTRL | Qt::Key_T));
    ADVTB6->setToolTip(ui::ToolBar::toolTipWithKeys(ADVTB6->text(), QKeySequence(Qt::CTRL | Qt::Key_Return)));

    const QKeySequence western(Qt::CTRL | Qt::Key_P);
    const QKeySequence herbal(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    N8->setShortcut(western);
    N9->setShortcut(herbal);
    addAction(N8);  // live in the whole window, not only while the menu is open
    addAction(N9);
    ADVTB12->setToolTip(ADVTB12->text() + QStringLiteral("（") + N8->text() + u' ' +
                        western.toString(QKeySequence::NativeText) + QStringLiteral("，") + N9->text() + u' ' +
                        herbal.toString(QKeySequence::NativeText) + QStringLiteral("）"));

    const QList<QPair<QWidget*, QWidget*>> pages = {
        {AdvOfficePager11, DBGridEh1}, {AdvOfficePager12, DBGridEh2}, {AdvOfficePager13, DBGridEh3}};
    for (int index = 0; index < pages.size(); ++index) {
        const QKeySequence keys(Qt::CTRL | (Qt::Key_1 + index));
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setObjectName(QStringLiteral("PageShortcut%1").arg(index + 1));
        const auto [page, focus] = pages.at(index);
        connect(shortcut, &QShortcut::activated, this, ui::guarded([this, page, focus] { showPage(page, focus); }));
        AdvOfficePager1->setTabToolTip(index, ui::ToolBar::toolTipWithKeys(AdvOfficePager1->tabText(index), keys));
    }
}

void TForm_CFLR::showPage(QWidget* page, QWidget* focus) {
    AdvOfficePager1->setCurrentWidget(page);
    focus->setFocus();
}

// ---------------------------------------------------------------- start-up

void TForm_CFLR::FormCreate() {
    centreOnScreen();
}

void TForm_CFLR::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TForm_CFLR::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    ui::guard([this] { FormShow(); });
}

void TForm_CFLR::FormShow() {
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11,
                            Edit12, Edit13, Edit14, Edit15})
        edit->clear();
    ADO_CFLR->setLockType(db::DataSet::LockType::BatchOptimistic);
    ADVTB1Click();
    // The range ends with the current day, so that what is saved while the window is open
    // is listed too.
    const QDateTime now = QDateTime::currentDateTime();
    MaskEdit1->setText(now.addDays(-7).toString(db::values::kDateTimeFormat));
    MaskEdit2->setText(QDateTime(now.date(), QTime(23, 59, 59)).toString(db::values::kDateTimeFormat));
    DBGridEh1->setFooterColor(Qt::yellow);
    DBGridEh1->setFooterText(QStringLiteral("CFLR"), QStringLiteral("总计："));
    DBGridEh1->setFooterSum(QStringLiteral("JE"));
    DBGridEh1->setFooterVisible(true);
}

// The digits of the current moment, "yyyy-mm-dd hh:mm:ss" without its separators; the
// last 12 (two-digit year to second).
QString TForm_CFLR::newPrescriptionNumber() {
    QString digits = QDateTime::currentDateTime().toString(db::values::kDateTimeFormat);
    digits.remove(u'-').remove(u':').remove(u' ');
    return digits.right(12);
}

// 新建: drops whatever was not saved, without asking, and starts an empty prescription on
// the page "处方信息", whichever page was shown.
void TForm_CFLR::ADVTB1Click() {
    AdvOfficePager1->setCurrentWidget(AdvOfficePager11);
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit7, Edit4, Edit5, Edit6, Edit8, Edit9, Edit10, Edit11,
                            Edit12, Edit13, Edit14, Edit15})
        edit->clear();
    loadLookupLists();
    Edit14->setText(newPrescriptionNumber());

    ADO_CFLR->close();
    ADO_CFLR->setSql(QStringLiteral("SELECT * FROM MZ_CFXX where 1=2"));
    ADO_CFLR->open();
    DBGridEh1->setColumnReadOnly(QStringLiteral("GG"), true);
    DBGridEh1->setDataSource(DataSource_CFLR);

    ADO_CFLR->edit();  // the set is empty: this begins the first line
    ADO_CFLR->fieldByName(QStringLiteral("MZCFH")).setAsString(Edit14->text());
    CurMAINFZH = 1;
    CurSUBFZH = 1;
    ADO_CFLR->fieldByName(QStringLiteral("MAINFZH")).setAsInteger(1);
    ADO_CFLR->fieldByName(QStringLiteral("SUBFZH")).setAsInteger(1);

    ADO_PatInf->setLockType(db::DataSet::LockType::BatchOptimistic);
    ADO_PatInf->close();
    ADO_PatInf->setSql(QStringLiteral("SELECT * FROM MZ_PatBasInf WHERE 1=2 "));
    ADO_PatInf->open();
    ADO_PatInf->append();

    Edit1->setFocus();
}

// 退出: lines and the patient row not saved are dropped without a question.
void TForm_CFLR::ADVTB5Click() {
    close();
}

void TForm_CFLR::keyPressEvent(QKeyEvent* event) {
    // Enter belongs to the controls (the header walks on with it) and Esc closes nothing:
    // neither reaches the dialog's default handling.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------- saving, printing, templates

// These commands are on the tool bar from the start; what they do is added with the
// save, print and template functions of the system.
