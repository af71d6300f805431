#include "refdata/PhrasePicker.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AuditLog.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Quote.h"
#include "refdata/PinyinCodeFill.h"
#include "prescription/TForm_CFLR.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/ToolBar.h"

namespace refdata {

namespace {

const QChar kEnter(13);

QChar characterOf(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return kEnter;
    return event->text().isEmpty() ? QChar() : event->text().at(0);
}

}  // namespace

PhrasePicker::PhrasePicker(const PhraseList& list, QWidget* parent) : QDialog(parent), m_list(list) {
    setWindowTitle(list.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    m_set = new db::DataSet(this);
    m_set->setObjectName(list.dataSetName);
    m_set->setBeforeBatchCommit([this](const QString& table, const std::vector<const db::Row*>& rows) {
        app::AuditLog::writeBatch(m_list.caption, *m_set, table, rows);
    });
    DataSource1 = new db::DataSource(m_set, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createToolBar();
    layout->addWidget(AdvToolBar1);
    layout->addWidget(createSearchBar());
    createGrid();
    layout->addWidget(DBGridEh1, 1);
    connectHandlers();
    resize(list.size);
    FormCreate();
}

void PhrasePicker::createToolBar() {
    AdvToolBar1 = new QToolBar(this);
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    ui::ToolBar::setUp(AdvToolBar1);
    ADVTB21 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB21", "确定", "dialog-ok");
    AdvToolBar1->addSeparator();
    ADVTB1 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB1", "增加", "list-add");
    ui::ToolBar::setShortcut(ADVTB1, QKeySequence::New);
    ADVTB2 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB2", "删除", "edit-delete");
    ADVTB3 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB3", "取消", "edit-undo");
    ADVTB7 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB7", "保存", "document-save");
    ui::ToolBar::setShortcut(ADVTB7, QKeySequence::Save);
    ADVTB4 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB4", "使用模板", "document-open", false);
    ASVTB22 = ui::ToolBar::addButton(AdvToolBar1, "ASVTB22", "全清", "edit-delete", false);
    ADVTB6 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB6", "浏览", "view-refresh", false);
    AdvToolBar1->addSeparator();
    ADVTB5 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB5", "退出", "application-exit");
}

QWidget* PhrasePicker::createSearchBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 6, 10, 6);
    row->addWidget(new QLabel(QStringLiteral("检索："), bar));
    Edit1 = new QLineEdit(bar);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(220);
    row->addWidget(Edit1);
    row->addStretch(1);
    return bar;
}

void PhrasePicker::createGrid() {
    DBGridEh1 = new ui::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setToolTip(QStringLiteral("双击选择"));
    DBGridEh1->setColumns({
        {QStringLiteral("DM"), QStringLiteral("代码"), m_list.codeWidth, false, {}},
        {QStringLiteral("PYM"), QStringLiteral("拼音码"), m_list.pinyinWidth, false, {}},
        {m_list.textField, m_list.textTitle, m_list.textWidth, false, {}},
    });
}

void PhrasePicker::connectHandlers() {
    connect(ADVTB21, &QToolButton::clicked, this, ui::guarded(this, &PhrasePicker::ADVTB21Click));
    connect(ADVTB1, &QToolButton::clicked, this, ui::guarded(this, &PhrasePicker::ADVTB1Click));
    connect(ADVTB2, &QToolButton::clicked, this, ui::guarded(this, &PhrasePicker::ADVTB2Click));
    connect(ADVTB3, &QToolButton::clicked, this, ui::guarded(this, &PhrasePicker::ADVTB3Click));
    connect(ADVTB7, &QToolButton::clicked, this, ui::guarded(this, &PhrasePicker::ADVTB7Click));
    connect(ADVTB6, &QToolButton::clicked, this, ui::guarded(this, &PhrasePicker::ADVTB6Click));
    connect(ADVTB5, &QToolButton::clicked, this, ui::guarded(this, &PhrasePicker::ADVTB5Click));
    connect(Edit1, &QLineEdit::textChanged, this, ui::guarded(this, &PhrasePicker::Edit1Change));
    Edit1->installEventFilter(this);
    connect(DBGridEh1, &ui::DataGrid::cellDoubleClicked, this,
            ui::guarded(this, &PhrasePicker::DBGridEh1DblClick));
    DBGridEh1->setKeyPressHandler([this](QKeyEvent* event) {
        QChar key = characterOf(event);
        DBGridEh1KeyPress(key);
        return key.isNull();
    });
}

bool PhrasePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Edit1 || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    int key = static_cast<QKeyEvent*>(event)->key();
    ui::guard([&] { Edit1KeyDown(key); });
    return key == 0;
}

// ---------------------------------------------------------------- start-up

void PhrasePicker::FormCreate() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // Edits of the list stay in the window until 保存 writes them.
    m_set->setLockType(db::DataSet::LockType::BatchOptimistic);
    // A phrase kept without a pinyin code gets the initials of its text.
    DataSource1->setOnUpdateData([this] { fillPinyinCode(*m_set, QStringLiteral("PYM"), m_list.textField); });
}

void PhrasePicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    ui::guard([this] { FormShow(); });
}

void PhrasePicker::FormShow() {
    Edit1->clear();
    Edit1->setFocus();
    ADVTB6Click();
}

void PhrasePicker::ADVTB6Click() {
    m_set->close();
    m_set->setSql(m_list.sql);
    m_set->open();
    DataSource1->setDataSet(m_set);
    DBGridEh1->setDataSource(DataSource1);
}

// ---------------------------------------------------------------- search

// Narrows the rows already read to those whose code, pinyin code or phrase contains the
// typed text. The text is quoted for the filter, so an apostrophe in it is just a character.
void PhrasePicker::Edit1Change() {
    const QString text = Edit1->text();
    if (text.trimmed().isEmpty()) {
        m_set->setFiltered(false);
        if (!text.isEmpty()) Edit1->setText(QString());
        return;
    }
    const QString t = db::quoteFilter(text);
    m_set->setFiltered(false);
    m_set->setFilter(QStringLiteral("DM like '%") + t + QStringLiteral("%' or PYM like  '%") + t +
                     QStringLiteral("%' ") + QStringLiteral(" or ") + m_list.textField +
                     QStringLiteral(" like  '%") + t + QStringLiteral("%'  "));
    m_set->setFiltered(true);
}

// Up and Down in the search box move the list, so that typing, moving and picking need no
// change of focus.
void PhrasePicker::Edit1KeyDown(int& key) {
    if (key != Qt::Key_Down && key != Qt::Key_Up) return;
    if (m_set->isActive()) {
        if (key == Qt::Key_Down)
            m_set->next();
        else
            m_set->prior();
    }
    key = 0;
}

// ---------------------------------------------------------------- picks

void PhrasePicker::DBGridEh1DblClick() {
    pick();
}

// Enter picks the current row. While a cell is being typed into, Enter only finishes that
// cell (the grid writes it), so that a phrase being added is not lost by closing the window.
void PhrasePicker::DBGridEh1KeyPress(QChar& key) {
    if (key != kEnter || DBGridEh1->isEditing()) return;
    key = QChar();
    pick();
}

void PhrasePicker::ADVTB21Click() {
    pick();
}

// The current row's phrase, trimmed, replaces the header box's text; an empty list gives an
// empty text. Held list changes are not written by a pick.
void PhrasePicker::pick() {
    finishCellEdit();
    const QString text = m_set->fieldByName(m_list.textField).asString().trimmed();
    if (Form_CFLR) (Form_CFLR->*m_list.target)->setText(text);
    accept();
}

void PhrasePicker::finishCellEdit() {
    if (DBGridEh1->isEditing()) DBGridEh1->commitEditor();
}

// ---------------------------------------------------------------- list maintenance

void PhrasePicker::ADVTB1Click() {
    finishCellEdit();
    m_set->append();
    m_set->edit();
    DBGridEh1->setCurrentField(QStringLiteral("DM"));
    DBGridEh1->setFocus();
}

// Removes the current row at once, without asking; the database sees it at 保存.
void PhrasePicker::ADVTB2Click() {
    if (!m_set->isActive() || m_set->recordCount() == 0) {
        ui::showInfo(QStringLiteral("无记录可删除！"));
        return;
    }
    if (DBGridEh1->isEditing()) DBGridEh1->cancelEditor();
    m_set->remove();
}

void PhrasePicker::ADVTB3Click() {
    if (DBGridEh1->isEditing()) DBGridEh1->cancelEditor();
    m_set->cancelBatch();
}

// Writes every held change in one transaction; on a failure the data layer's message is
// shown and the changes stay held.
void PhrasePicker::ADVTB7Click() {
    finishCellEdit();
    m_set->updateBatch();
    ui::showInfo(QStringLiteral("保存成功!"));
}

void PhrasePicker::ADVTB5Click() {
    reject();
}

}  // namespace refdata
