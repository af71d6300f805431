// The template window as a whole: construction, showing, the mouse wheel and closing.
#include "templates/TForm_CFMB.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdlib>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "templates/CheckMarkDelegate.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/ToolBar.h"
#include "ui/WindowPlacement.h"

// Starts null; nothing in this file assigns it.
TForm_CFMB* Form_CFMB = nullptr;

namespace {

// Initial window size; the splitter division below is derived from its width.
const QSize kDesignSize(1160, 620);
// Starting width of the template list; with the 1160 design width the line grid starts at 1160 -
// 364 = 796.
const int kListWidth = 364;

}  // namespace

// FormCreate runs after resize, so centreOnScreen centres the window at its 1160x620 design size
// rather than at a default size.
TForm_CFMB::TForm_CFMB(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_CFMB"));
    setWindowTitle(QStringLiteral("处方模板"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    createDataSets();

    auto* layout = new QVBoxLayout(this);
    // With no margins or spacing, the tool bar and the splitter meet the window edges and each
    // other.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createToolBar();
    layout->addWidget(AdvToolBar2);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither pane can be dragged down to zero width.
    Splitter1->setChildrenCollapsible(false);
    createListPanel();
    createLineGrid();
    // When the window is resized, only the line grid takes the extra width; the list keeps its
    // size.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({kListWidth, kDesignSize.width() - kListWidth});
    // Stretch 1 gives the splitter all the height below the tool bar.
    layout->addWidget(Splitter1, 1);

    connectHandlers();
    resize(kDesignSize);
    FormCreate();
    ui::WindowPlacement::remember(this);
}

// The filter installed on the application in connectHandlers is removed here, so the application
// stops passing events to this object once it is destroyed.
TForm_CFMB::~TForm_CFMB() {
    qApp->removeEventFilter(this);
}

// Each data set is a child of the window and is deleted with it; a DataSource is built over each
// one.
void TForm_CFMB::createDataSets() {
    auto makeSet = [this](const char* name) {
        auto* set = new db::DataSet(this);
        set->setObjectName(QString::fromLatin1(name));
        return set;
    };
    ADO_CFMB = makeSet("ADO_CFMB");
    ADO_CFMBMX = makeSet("ADO_CFMBMX");
    DataSource_CFMB = new db::DataSource(ADO_CFMB, this);
    DataSource_CFMBMX = new db::DataSource(ADO_CFMBMX, this);
}

void TForm_CFMB::createToolBar() {
    AdvToolBar2 = new QToolBar(this);
    AdvToolBar2->setObjectName(QStringLiteral("AdvToolBar2"));
    ui::ToolBar::setUp(AdvToolBar2);
    ADVTB21 = ui::ToolBar::addButton(AdvToolBar2, "ADVTB21", "全选", "edit-select-all");
    ASVTB22 = ui::ToolBar::addButton(AdvToolBar2, "ASVTB22", "全清", "edit-clear-all");
    ADVTB4 = ui::ToolBar::addButton(AdvToolBar2, "ADVTB4", "使用模板", "edit-paste");
    // 浏览 is added with false as its last argument and the header marks it as hidden; it is still
    // connected, and FormShow calls its handler directly.
    ADVTB6 = ui::ToolBar::addButton(AdvToolBar2, "ADVTB6", "浏览", "view-refresh", false);
    AdvToolBar2->addSeparator();
    ADVTB2 = ui::ToolBar::addButton(AdvToolBar2, "ADVTB2", "删除", "edit-delete");
    ADVTB3 = ui::ToolBar::addButton(AdvToolBar2, "ADVTB3", "取消", "edit-undo");
    ADVTB7 = ui::ToolBar::addButton(AdvToolBar2, "ADVTB7", "保存", "document-save");
    // The platform's Save shortcut triggers 保存.
    ui::ToolBar::setShortcut(ADVTB7, QKeySequence::Save);
    AdvToolBar2->addSeparator();
    ADVTB5 = ui::ToolBar::addButton(AdvToolBar2, "ADVTB5", "退出", "application-exit");
}

void TForm_CFMB::createListPanel() {
    auto* panel = new QWidget(Splitter1);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 0, 4);
    column->setSpacing(4);

    GroupBox1 = new QGroupBox(QStringLiteral(" 检索"), panel);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* search = new QHBoxLayout(GroupBox1);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setPlaceholderText(QStringLiteral("编号、拼音码、名称或自定义码"));
    RadioButton1 = new QRadioButton(QStringLiteral("自己"), GroupBox1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    // 自己 starts checked, so the first load from FormShow uses the 自己 owner choice.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("全部"), GroupBox1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    search->addWidget(Edit1, 1);
    search->addWidget(RadioButton1);
    search->addWidget(RadioButton2);
    column->addWidget(GroupBox1);

    DBGrid1 = new ui::DataGrid(panel);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    // The owner column shows HoldOperator, the owner each template was saved for.
    DBGrid1->setColumns({{QStringLiteral("MBBH"), QStringLiteral("模板编号"), 112},
                         {QStringLiteral("MBMC"), QStringLiteral("模板名称"), 104},
                         {QStringLiteral("PYM"), QStringLiteral("拼音码"), 60},
                         {QStringLiteral("HoldOperator"), QStringLiteral("拥有者"), 60}});
    // The list grid takes all spare height in the panel; the 240-pixel minimum width, together
    // with the non-collapsible splitter, keeps the list visible.
    column->addWidget(DBGrid1, 1);
    panel->setMinimumWidth(240);
}

void TForm_CFMB::createLineGrid() {
    DBGridEh1 = new ui::DataGrid(Splitter1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setColumns({{QStringLiteral("MBXH"), QStringLiteral("序号"), 46},
                           {QStringLiteral("SELFLAG"), QStringLiteral("选择"), 36},
                           {QStringLiteral("MBMC"), QStringLiteral("模板名称"), 90},
                           {QStringLiteral("CFLR"), QStringLiteral("处方内容"), 130},
                           {QStringLiteral("GG"), QStringLiteral("规格"), 84},
                           {QStringLiteral("ZXPL"), QStringLiteral("执行频率"), 58},
                           {QStringLiteral("YYFS"), QStringLiteral("用药方式"), 64},
                           {QStringLiteral("YCJL"), QStringLiteral("一次剂量"), 58},
                           {QStringLiteral("JLDW"), QStringLiteral("剂量单位"), 58},
                           {QStringLiteral("ZYFS"), QStringLiteral("中药副数"), 58},
                           {QStringLiteral("SL"), QStringLiteral("领用总量"), 58},
                           {QStringLiteral("SLDW"), QStringLiteral("单位"), 40}});
    // The delegate goes on the column of the SELFLAG field, so that column shows a check box and
    // opens no editor; the grid, as its parent, owns it.
    DBGridEh1->setItemDelegateForColumn(DBGridEh1->columnOf(QStringLiteral("SELFLAG")),
                                        new templates::CheckMarkDelegate(DBGridEh1));
}

void TForm_CFMB::connectHandlers() {
    connect(ADVTB21, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFMB::ADVTB21Click));
    connect(ASVTB22, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFMB::ASVTB22Click));
    connect(ADVTB4, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFMB::ADVTB4Click));
    connect(ADVTB6, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFMB::ADVTB6Click));
    connect(ADVTB2, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFMB::ADVTB2Click));
    connect(ADVTB3, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFMB::ADVTB3Click));
    connect(ADVTB7, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFMB::ADVTB7Click));
    connect(ADVTB5, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFMB::ADVTB5Click));
    connect(Edit1, &QLineEdit::textChanged, this, ui::guarded(this, &TForm_CFMB::Edit1Change));
    connect(RadioButton1, &QRadioButton::clicked, this, ui::guarded(this, &TForm_CFMB::RadioButton1Click));
    connect(RadioButton2, &QRadioButton::clicked, this, ui::guarded(this, &TForm_CFMB::RadioButton2Click));
    connect(DBGrid1, &ui::DataGrid::cellClicked, this, ui::guarded(this, &TForm_CFMB::DBGrid1CellClick));
    // The filter sees the events of every object in the application; eventFilter acts only on
    // wheel events.
    qApp->installEventFilter(this);
}

// ---------------------------------------------------------------- window

void TForm_CFMB::FormCreate() {
    // Both data sets are switched to batch locking here, before FormShow loads the list.
    centreOnScreen();
    ADO_CFMB->setLockType(db::DataSet::LockType::BatchOptimistic);
    ADO_CFMBMX->setLockType(db::DataSet::LockType::BatchOptimistic);
}

// Centres the window in the primary screen's available area; with no screen it stays where it is.
// For example, an area of 1920x1040 has its centre at (960,520), and half of 1160x620 puts the
// top-left corner at (380,210).
void TForm_CFMB::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

// m_shown makes FormShow run on the first show only, so a dialog that is hidden and shown again
// keeps its list and its search text.
void TForm_CFMB::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    ui::guard([this] { FormShow(); });
}

// If Edit1 still holds text, clearing it emits textChanged, and Edit1Change runs before
// ADVTB6Click loads the list.
void TForm_CFMB::FormShow() {
    Edit1->clear();
    ADVTB6Click();
    ADO_CFMBMX->setLockType(db::DataSet::LockType::BatchOptimistic);
}

// 退出: changes not stored with 保存 are dropped.
void TForm_CFMB::ADVTB5Click() {
    close();
}

// Non-wheel events go to the base class; a wheel event is consumed only when
// ApplicationEvents1Message sets handled, and otherwise it reaches its target as usual.
bool TForm_CFMB::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) return QDialog::eventFilter(watched, event);
    bool handled = false;
    ui::guard([&] { ApplicationEvents1Message(event, handled); });
    return handled;
}

void TForm_CFMB::ApplicationEvents1Message(QEvent* event, bool& handled) {
    if (event->type() != QEvent::Wheel) return;
    // The grid with keyboard focus takes the wheel, not the grid under the pointer; if neither
    // grid has focus, the event is left alone and m_wheel.step decides nothing.
    ui::DataGrid* grid = DBGrid1->hasFocus() ? DBGrid1 : DBGridEh1->hasFocus() ? DBGridEh1 : nullptr;
    if (!grid) return;
    handled = m_wheel.step(static_cast<QWheelEvent*>(event), grid);
}
