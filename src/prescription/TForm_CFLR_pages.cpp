// The pages "浏览处方" and "历史处方": stored lines by time range, by patient name or by
// number, with their context menus for copying and printing.
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "prescription/TForm_CFLR.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/MaskEdit.h"

namespace {

// Input mask shared by both date edits of the browse page.
const QString kDateMask = QStringLiteral("9999-99-99 00:00:00;1;_");

// The browse grid and the history grid both take this same list of seventeen columns, so the two
// pages show the same fields in the same order.
QList<ui::GridColumn> storedLineColumns() {
    auto column = [](const char* field, const char* title, int width) {
        return ui::GridColumn{QString::fromLatin1(field), QString::fromUtf8(title), width, true, {}};
    };
    return {
        column("MZCFH", "处方号", 100),     column("MZNAME", "姓名", 64),    column("SUBFZH", "序号", 40),
        column("MAINFZH", "组号", 40),      column("CFLR", "处方内容", 130), column("GG", "规格", 80),
        column("YYFS", "用药方式", 64),     column("ZXPL", "执行频率", 64),  column("YCJL", "一次剂量", 64),
        column("JLDW", "剂量单位", 64),     column("ZYFS", "中药副数", 64),  column("SL", "领用总量", 64),
        column("DW", "单位", 48),           column("LSDJ", "单价", 52),      column("JE", "金额", 60),
        column("MZDIAGNOSIS", "诊断", 120), column("YPFL", "药品分类", 64)};
}

// The grids are read-only but allow several rows to be selected. Their custom context-menu policy
// makes them emit customContextMenuRequested, which connectPages turns into the copy and print
// menus.
ui::DataGrid* makeStoredLineGrid(QWidget* page, const char* name) {
    auto* grid = new ui::DataGrid(page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumns(storedLineColumns());
    grid->setReadOnly(true);
    grid->setMultiSelect(true);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    return grid;
}

QPushButton* makeBrowseButton(QWidget* parent, const char* name) {
    // Both browse buttons share this icon and caption. autoDefault is off, so a button does not
    // become a dialog's default when it takes focus.
    auto* button = new QPushButton(ui::icon(QStringLiteral("edit-find")), QStringLiteral("浏览"), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QAction* addItem(QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Returns the page with a vertical layout whose first item is the empty horizontal row passed back
// through top. The caller fills that row and then appends its grid below it through
// page->layout().
QWidget* makePage(QWidget* parent, const char* name, QHBoxLayout*& top) {
    auto* page = new QWidget(parent);
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 4, 2, 2);
    top = new QHBoxLayout();
    top->setContentsMargins(6, 0, 6, 0);
    top->setSpacing(8);
    layout->addLayout(top);
    return page;
}

}  // namespace

void TForm_CFLR::createBrowsePage() {
    QHBoxLayout* top = nullptr;
    // The start date goes into MaskEdit1 and the end date into MaskEdit2, as the labels beside
    // them show.
    AdvOfficePager12 = makePage(this, "AdvOfficePager12", top);
    MaskEdit1 = new ui::MaskEdit(kDateMask, AdvOfficePager12);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit2 = new ui::MaskEdit(kDateMask, AdvOfficePager12);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    for (ui::MaskEdit* edit : {MaskEdit1, MaskEdit2}) edit->setFixedWidth(150);
    BitBtn1 = makeBrowseButton(AdvOfficePager12, "BitBtn1");
    top->addWidget(new QLabel(QStringLiteral("起始日期"), AdvOfficePager12));
    top->addWidget(MaskEdit1);
    top->addWidget(new QLabel(QStringLiteral("终止日期"), AdvOfficePager12));
    top->addWidget(MaskEdit2);
    top->addWidget(BitBtn1);
    top->addStretch();

    DBGridEh2 = makeStoredLineGrid(AdvOfficePager12, "DBGridEh2");
    AdvOfficePager12->layout()->addWidget(DBGridEh2);
    // The menu is parented to the form and offers copy plus two kinds of print for the lines shown
    // on this page.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    N13 = addItem(PopupMenu2, "N13", "复制");
    PopupMenu2->addSeparator();
    N11 = addItem(PopupMenu2, "N11", "打印中西药处方");
    N12 = addItem(PopupMenu2, "N12", "打印中草药处方");
}

void TForm_CFLR::createHistoryPage() {
    QHBoxLayout* top = nullptr;
    AdvOfficePager13 = makePage(this, "AdvOfficePager13", top);
    // The two buttons share the page as parent, so they exclude each other. RadBut1 starts
    // checked, which makes search by name the default choice.
    RadBut1 = new QRadioButton(QStringLiteral("姓名"), AdvOfficePager13);
    RadBut1->setObjectName(QStringLiteral("RadBut1"));
    RadBut1->setChecked(true);
    RadBut2 = new QRadioButton(QStringLiteral("处方号"), AdvOfficePager13);
    RadBut2->setObjectName(QStringLiteral("RadBut2"));
    Edit15 = new QLineEdit(AdvOfficePager13);
    Edit15->setObjectName(QStringLiteral("Edit15"));
    Edit15->setFixedWidth(160);
    BitBtn2 = makeBrowseButton(AdvOfficePager13, "BitBtn2");
    top->addWidget(RadBut1);
    top->addWidget(RadBut2);
    top->addWidget(Edit15);
    top->addWidget(BitBtn2);
    top->addStretch();

    DBGridEh3 = makeStoredLineGrid(AdvOfficePager13, "DBGridEh3");
    AdvOfficePager13->layout()->addWidget(DBGridEh3);
    // Offers the same three items as PopupMenu2, under their own action names.
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    N7 = addItem(PopupMenu3, "N7", "复制");
    PopupMenu3->addSeparator();
    N5 = addItem(PopupMenu3, "N5", "打印中西医处方");
    N10 = addItem(PopupMenu3, "N10", "打印中草药处方");
}

void TForm_CFLR::connectPages() {
    connect(AdvOfficePager1, &QTabWidget::currentChanged, this,
            ui::guarded(this, &TForm_CFLR::AdvOfficePager1Change));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TForm_CFLR::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded(this, &TForm_CFLR::BitBtn2Click));
    // The menu position arrives in the grid's viewport coordinates and is mapped to screen
    // coordinates before the popup.
    connect(DBGridEh2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(DBGridEh2->viewport()->mapToGlobal(at)); });
    connect(DBGridEh3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(DBGridEh3->viewport()->mapToGlobal(at)); });
    // The first three actions belong to the browse page's menu and the last three to the history
    // page's menu.
    connect(N13, &QAction::triggered, this, ui::guarded(this, &TForm_CFLR::N13Click));
    connect(N11, &QAction::triggered, this, ui::guarded(this, &TForm_CFLR::N11Click));
    connect(N12, &QAction::triggered, this, ui::guarded(this, &TForm_CFLR::N12Click));
    connect(N7, &QAction::triggered, this, ui::guarded(this, &TForm_CFLR::N7Click));
    connect(N5, &QAction::triggered, this, ui::guarded(this, &TForm_CFLR::N5Click));
    connect(N10, &QAction::triggered, this, ui::guarded(this, &TForm_CFLR::N10Click));
}
