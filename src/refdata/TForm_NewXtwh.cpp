/*
 * Builds the maintenance window: a tree on the left, and on the right search and audit bars, a
 * stacked area showing either a grid over ADO_Xtwh or a picture, and a note box. The constructor
 * creates the controls, then connects handlers to them, then runs FormCreate, which sizes and
 * centres the window, sets batch-optimistic locking and binds the grid through DataSource1. The
 * first show resets the info boxes, hides the bars and note, disables editing and shows the
 * picture. Every batch commit hands its rows to the audit log first, and closing the window closes
 * the data set.
 */
#include "refdata/TForm_NewXtwh.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/AuditLog.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Artwork.h"
#include "ui/ArtworkView.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/ToolBar.h"
#include "ui/WindowPlacement.h"

// The destructor resets this only while it still points at the window being destroyed, so another
// instance stored here is left in place.
TForm_NewXtwh* Form_NewXtwh = nullptr;

namespace {

const QSize kWindowSize(1024, 700);
const int kTreeWidth = 210;
// The note box is fixed to this height, so the data area above it takes all the remaining vertical
// space.
const int kNoteHeight = 225;  // the eleven lines of the user-table note

}  // namespace

// The order matters: connectHandlers uses the widgets createControls makes, and FormCreate binds
// DataSource1 and the grid, so both must exist first.
TForm_NewXtwh::TForm_NewXtwh(QWidget* parent) : QDialog(parent) {
    createControls();
    connectHandlers();
    ui::guard([this] { FormCreate(); });
    ui::WindowPlacement::remember(this);
}

TForm_NewXtwh::~TForm_NewXtwh() {
    if (Form_NewXtwh == this) Form_NewXtwh = nullptr;
}

void TForm_NewXtwh::createControls() {
    setObjectName(QStringLiteral("Form_NewXtwh"));
    ADO_Xtwh = new db::DataSet(this);
    ADO_Xtwh->setObjectName(QStringLiteral("ADO_Xtwh"));
    // Before any batch of ADO_Xtwh is committed, its table name and rows go to the audit log under
    // 基础数据维护, whichever table the grid is showing.
    ADO_Xtwh->setBeforeBatchCommit([this](const QString& table, const std::vector<const db::Row*>& rows) {
        app::AuditLog::writeBatch(QStringLiteral("基础数据维护"), *ADO_Xtwh, table, rows);
    });
    // Made without a data set; FormCreate attaches ADO_Xtwh to it.
    DataSource1 = new db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createMenu();
    // Set as the layout's menu bar rather than added as a widget, so it stays above the toolbar.
    layout->setMenuBar(MainMenu1);
    createToolBar();
    layout->addWidget(AdvToolBar1);
    layout->addWidget(createInfoBar());

    // Must run before the splitter is filled, as TreeView1 is added to it below.
    createTree();
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    // createSearchBar stores the new box in Edit51 through its reference parameter, so it can only
    // be named after this call.
    Panel3 = createSearchBar(QStringLiteral("Panel3"), Edit51);
    Edit51->setObjectName(QStringLiteral("Edit51"));
    Panel4 = createSearchBar(QStringLiteral("Panel4"), Edit53);
    Edit53->setObjectName(QStringLiteral("Edit53"));
    // The three bars stack above the data area in this order; FormShow hides all of them at first.
    Panel5 = createAuditBar();
    rightLayout->addWidget(Panel3);
    rightLayout->addWidget(Panel4);
    rightLayout->addWidget(Panel5);

    // Holds the grid and the picture; showPicture switches between them and showsPicture tells
    // which is current.
    DataArea = new QStackedWidget(right);
    DBGridEh1 = new ui::DataGrid(DataArea);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    Image1 = new ui::ArtworkView(ui::paintMainDesk, DataArea);
    Image1->setObjectName(QStringLiteral("Image1"));
    DataArea->addWidget(DBGridEh1);
    DataArea->addWidget(Image1);
    rightLayout->addWidget(DataArea, 1);

    GroupBox1 = new QGroupBox(QStringLiteral("说明"), right);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* noteLayout = new QVBoxLayout(GroupBox1);
    Memo1 = new QPlainTextEdit(GroupBox1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    noteLayout->addWidget(Memo1);
    GroupBox1->setFixedHeight(kNoteHeight);
    rightLayout->addWidget(GroupBox1);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(TreeView1);
    splitter->addWidget(right);
    // Only the right side grows with the window; the tree keeps its width.
    splitter->setStretchFactor(1, 1);
    // Initial split: 210 pixels for the tree and 1024 - 210 = 814 for the right side, matching the
    // width FormCreate gives the window.
    splitter->setSizes({kTreeWidth, kWindowSize.width() - kTreeWidth});
    // Neither side can be dragged down to nothing, so the tree cannot be lost from view.
    splitter->setChildrenCollapsible(false);
    auto* body = new QWidget(this);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(4, 2, 4, 4);
    bodyLayout->addWidget(splitter);
    layout->addWidget(body, 1);
}

void TForm_NewXtwh::createMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N1 = MainMenu1->addMenu(QStringLiteral("日常业务"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = N1->addAction(QStringLiteral("数据清理"));
    N2->setObjectName(QStringLiteral("N2"));
    N4 = N1->addAction(QStringLiteral("修改密码"));
    N4->setObjectName(QStringLiteral("N4"));
}

void TForm_NewXtwh::createToolBar() {
    AdvToolBar1 = new QToolBar(this);
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    ui::ToolBar::setUp(AdvToolBar1);
    AdvToolBarButton1 = ui::ToolBar::addButton(AdvToolBar1, "AdvToolBarButton1", "增加", "list-add");
    AdvToolBarButton2 = ui::ToolBar::addButton(AdvToolBar1, "AdvToolBarButton2", "保存", "document-save");
    // 增加 and 保存 also get the standard New and Save key sequences.
    ui::ToolBar::setShortcut(AdvToolBarButton1, QKeySequence::New);
    ui::ToolBar::setShortcut(AdvToolBarButton2, QKeySequence::Save);
    AdvToolBarButton3 = ui::ToolBar::addButton(AdvToolBar1, "AdvToolBarButton3", "删除", "edit-delete");
    AdvToolBarButton4 = ui::ToolBar::addButton(AdvToolBar1, "AdvToolBarButton4", "取消", "edit-undo");
    AdvToolBar1->addSeparator();
    AdvToolBarButton5 =
        ui::ToolBar::addButton(AdvToolBar1, "AdvToolBarButton5", "导出", "x-office-spreadsheet");
    AdvToolBarButton6 = ui::ToolBar::addButton(AdvToolBar1, "AdvToolBarButton6", "导入", "document-open");
    AdvToolBarButton7 =
        ui::ToolBar::addButton(AdvToolBar1, "AdvToolBarButton7", "设置密码", "dialog-password");
    AdvToolBar1->addSeparator();
    AdvToolBarButton8 = ui::ToolBar::addButton(AdvToolBar1, "AdvToolBarButton8", "退出", "application-exit");
}

QWidget* TForm_NewXtwh::createInfoBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    const auto readOnlyBox = [bar](const char* name, int width) {
        auto* edit = new QLineEdit(bar);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setFixedWidth(width);
        return edit;
    };
    row->addWidget(new QLabel(QStringLiteral("当前选择："), bar));
    Edit4 = readOnlyBox("Edit4", 180);
    row->addWidget(Edit4);
    row->addSpacing(24);
    row->addWidget(new QLabel(QStringLiteral("表名称"), bar));
    Edit52 = readOnlyBox("Edit52", 180);
    row->addWidget(Edit52);
    row->addStretch();
    Edit15 = readOnlyBox("Edit15", 80);
    Edit1 = readOnlyBox("Edit1", 80);
    Edit2 = readOnlyBox("Edit2", 80);
    // These three boxes are created but never shown; they only hold values for the window's code,
    // such as the 无项目 FormShow puts in Edit15.
    for (QLineEdit* hidden : {Edit15, Edit1, Edit2}) hidden->hide();
    return bar;
}

// Returns the panel and hands back its search box through edit, which the caller names itself.
QWidget* TForm_NewXtwh::createSearchBar(const QString& name, QLineEdit*& edit) {
    auto* panel = new QWidget(this);
    panel->setObjectName(name);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    edit = addSearchBox(row, panel);
    row->addStretch();
    return panel;
}

// "查找" and its box, as every search bar of the window has them.
QLineEdit* TForm_NewXtwh::addSearchBox(QHBoxLayout* row, QWidget* panel) {
    row->addWidget(new QLabel(QStringLiteral("查找"), panel));
    auto* edit = new QLineEdit(panel);
    edit->setFixedWidth(220);
    // The clear button empties the box, which emits textChanged like typing does, so the connected
    // search handler runs again.
    edit->setClearButtonEnabled(true);
    row->addWidget(edit);
    return edit;
}

void TForm_NewXtwh::connectHandlers() {
    connect(AdvToolBarButton1, &QToolButton::clicked, this,
            ui::guarded(this, &TForm_NewXtwh::AdvToolBarButton1Click));
    connect(AdvToolBarButton2, &QToolButton::clicked, this,
            ui::guarded(this, &TForm_NewXtwh::AdvToolBarButton2Click));
    connect(AdvToolBarButton3, &QToolButton::clicked, this,
            ui::guarded(this, &TForm_NewXtwh::AdvToolBarButton3Click));
    connect(AdvToolBarButton4, &QToolButton::clicked, this,
            ui::guarded(this, &TForm_NewXtwh::AdvToolBarButton4Click));
    connect(AdvToolBarButton5, &QToolButton::clicked, this,
            ui::guarded(this, &TForm_NewXtwh::AdvToolBarButton5Click));
    connect(AdvToolBarButton6, &QToolButton::clicked, this,
            ui::guarded(this, &TForm_NewXtwh::AdvToolBarButton6Click));
    connect(AdvToolBarButton7, &QToolButton::clicked, this,
            ui::guarded(this, &TForm_NewXtwh::AdvToolBarButton7Click));
    connect(AdvToolBarButton8, &QToolButton::clicked, this,
            ui::guarded(this, &TForm_NewXtwh::AdvToolBarButton8Click));
    connect(N4, &QAction::triggered, this, ui::guarded(this, &TForm_NewXtwh::N4Click));
    connect(TreeView1, &QTreeWidget::itemClicked, this, ui::guarded(this, &TForm_NewXtwh::TreeView1Click));
    connect(Edit51, &QLineEdit::textChanged, this, ui::guarded(this, &TForm_NewXtwh::Edit51Change));
    connect(Edit53, &QLineEdit::textChanged, this, ui::guarded(this, &TForm_NewXtwh::Edit53Change));
    connect(Edit54, &QLineEdit::textChanged, this, ui::guarded(this, &TForm_NewXtwh::Edit54Change));
    connect(AuditQueryButton, &QToolButton::clicked, this, ui::guarded(this, &TForm_NewXtwh::AuditQueryClick));
    // Any change of ADO_Xtwh's current row calls showAuditDetail.
    connect(ADO_Xtwh, &db::DataSet::currentRowChanged, this, ui::guarded(this, &TForm_NewXtwh::showAuditDetail));
    // The grid's click reports a row and a field name; only the row is passed on.
    connect(DBGridEh1, &ui::DataGrid::cellClicked, this,
            ui::guarded([this](int row, const QString&) { DBGridEh1CellClick(row); }));
    // Title clicks and key presses reach the window as callbacks, and gridKeyDown's result goes
    // back to the grid.
    DBGridEh1->setTitleHandler([this](const QString& field) { DBGridEh1TitleBtnClick(field); });
    DBGridEh1->setKeyDownHandler([this](QKeyEvent* event) { return gridKeyDown(event); });
}

void TForm_NewXtwh::FormCreate() {
    setWindowTitle(QStringLiteral("电子处方系统综合维护"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(kWindowSize);
    // Centres the window on its own screen by moving its rect's centre onto the available area's
    // centre; with no screen it stays put.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    // Batch-optimistic locking keeps edits in ADO_Xtwh until a batch commit, when the audit
    // callback set in createControls runs.
    ADO_Xtwh->setLockType(db::DataSet::LockType::BatchOptimistic);
    DataSource1->setDataSet(ADO_Xtwh);
    DataSource1->setOnUpdateData([this] { DataSource1UpdateData(); });
    DBGridEh1->setDataSource(DataSource1);
    DBGridEh1->setTitleSort(true);
}

void TForm_NewXtwh::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // m_shown lets FormShow run on the first show only, so showing the window again keeps its
    // search text and panels.
    if (m_shown) return;
    m_shown = true;
    ui::guard([this] { FormShow(); });
}

void TForm_NewXtwh::FormShow() {
    for (QLineEdit* hidden : {Edit1, Edit2}) hidden->clear();
    clearSearchBoxes();
    Edit15->setText(QStringLiteral("无项目"));
    // Buttons 增加 through 导入 and 设置密码 start disabled, leaving only 退出 usable on the toolbar.
    setEditingButtonsEnabled(false);
    AdvToolBarButton7->setEnabled(false);
    Panel3->hide();
    Panel4->hide();
    Panel5->hide();
    GroupBox1->hide();
    showPicture(true);
    ADO_Xtwh->setLockType(db::DataSet::LockType::BatchOptimistic);
    // Focus starts in the tree, as the search bars it could otherwise land in are hidden.
    TreeView1->setFocus();
}

void TForm_NewXtwh::closeEvent(QCloseEvent* event) {
    // The base handler runs first, so FormClose runs only for an accepted close; a refused close
    // keeps the data set open.
    QDialog::closeEvent(event);
    if (event->isAccepted()) ui::guard([this] { FormClose(); });
}

// Pending changes go with the window, without a question.
void TForm_NewXtwh::FormClose() {
    ADO_Xtwh->close();
}

void TForm_NewXtwh::AdvToolBarButton8Click() {
    close();
}

void TForm_NewXtwh::keyPressEvent(QKeyEvent* event) {
    // Esc would close the window and drop the changes not yet saved; only "退出" closes it.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event here stops QDialog from turning Esc into reject().
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm_NewXtwh::setEditingButtonsEnabled(bool enabled) {
    // Covers 增加 through 导入; 设置密码 and 退出 are switched separately.
    for (QToolButton* button : {AdvToolBarButton1, AdvToolBarButton2, AdvToolBarButton3, AdvToolBarButton4,
                                AdvToolBarButton5, AdvToolBarButton6})
        button->setEnabled(enabled);
}

void TForm_NewXtwh::showPicture(bool picture) {
    // Both branches are cast to QWidget* because the conditional operator needs one common pointer
    // type.
    DataArea->setCurrentWidget(picture ? static_cast<QWidget*>(Image1) : static_cast<QWidget*>(DBGridEh1));
}

// True while the picture, not the grid, is on view.
bool TForm_NewXtwh::showsPicture() const {
    return DataArea->currentWidget() == Image1;
}
