// The patient header: its controls, the Enter chain through them and the pickers' buttons.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "prescription/EventHook.h"
#include "prescription/TForm_CFLR.h"
#include "refdata/TForm_ADDRESS.h"
#include "refdata/TForm_DIAGNOSIS.h"
#include "refdata/TForm_HZXXCX.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Modal.h"

namespace {

// A width of zero or less sets no fixed width, so the layout sizes the edit; 姓名, 住址, 电话, 诊断 and
// 处方号 are made this way.
QLineEdit* makeEdit(QWidget* parent, const char* name, int width = 0) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (width > 0) edit->setFixedWidth(width);
    return edit;
}

// Each of the three "..." buttons is 30 pixels wide; its click reaches its handler through
// connectHeader.
QPushButton* makePickerButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);  // Enter walks the header; it never presses a button
    button->setFixedWidth(30);
    return button;
}

// The label texts are UTF-8 literals, so they are read with fromUtf8 for the Chinese captions to
// show.
QLabel* makeLabel(QWidget* parent, const char* text) {
    return new QLabel(QString::fromUtf8(text), parent);
}

}  // namespace

// Lays out three rows on Panel2; column 1 alone stretches, so 姓名, 住址 and 诊断 take any spare width.
void TForm_CFLR::createHeader() {
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* grid = new QGridLayout(Panel2);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    Edit1 = makeEdit(Panel2, "Edit1");
    Button3 = makePickerButton(Panel2, "Button3");
    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // The combo starts on its second item, 女.
    ComboBox1->setCurrentIndex(1);
    ComboBox1->setFixedWidth(64);
    Edit2 = makeEdit(Panel2, "Edit2", 44);
    Edit13 = makeEdit(Panel2, "Edit13", 44);
    Edit10 = makeEdit(Panel2, "Edit10", 56);
    Edit11 = makeEdit(Panel2, "Edit11");
    Button1 = makePickerButton(Panel2, "Button1");
    Edit12 = makeEdit(Panel2, "Edit12");
    Edit7 = makeEdit(Panel2, "Edit7");
    Button2 = makePickerButton(Panel2, "Button2");
    Edit14 = makeEdit(Panel2, "Edit14");
    // The prescription number is only shown here; the doctor cannot type into it.
    Edit14->setReadOnly(true);

    // Row 1: 姓名 ... 性别 年龄 岁 月 体重 KG
    grid->addWidget(makeLabel(Panel2, "姓名"), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Button3, 0, 2);
    grid->addWidget(makeLabel(Panel2, "性别"), 0, 3);
    grid->addWidget(ComboBox1, 0, 4);
    grid->addWidget(makeLabel(Panel2, "年龄"), 0, 5);
    grid->addWidget(Edit2, 0, 6);
    grid->addWidget(makeLabel(Panel2, "岁"), 0, 7);
    grid->addWidget(Edit13, 0, 8);
    grid->addWidget(makeLabel(Panel2, "月"), 0, 9);
    grid->addWidget(makeLabel(Panel2, "体重"), 0, 10);
    grid->addWidget(Edit10, 0, 11);
    grid->addWidget(makeLabel(Panel2, "KG"), 0, 12);
    // Row 2: 住址 ... 电话
    grid->addWidget(makeLabel(Panel2, "住址"), 1, 0);
    grid->addWidget(Edit11, 1, 1);
    grid->addWidget(Button1, 1, 2);
    grid->addWidget(makeLabel(Panel2, "电话"), 1, 3);
    // One row, nine columns: 电话 fills columns 4 to 12, under 性别 through KG in the first row.
    grid->addWidget(Edit12, 1, 4, 1, 9);
    // Row 3: 诊断 ... 处方号
    grid->addWidget(makeLabel(Panel2, "诊断"), 2, 0);
    grid->addWidget(Edit7, 2, 1);
    grid->addWidget(Button2, 2, 2);
    grid->addWidget(makeLabel(Panel2, "处方号"), 2, 3);
    grid->addWidget(Edit14, 2, 4, 1, 9);
    grid->setColumnStretch(1, 1);
}

// GroupBox1 is hidden, so its edits are never seen or focused; code sets their text, and Edit3,
// Edit5 and Edit6 then narrow the lookup lists.
void TForm_CFLR::createHiddenHolders() {
    GroupBox1 = new QGroupBox(QStringLiteral("信息栏"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->hide();
    Edit3 = makeEdit(GroupBox1, "Edit3");
    Edit4 = makeEdit(GroupBox1, "Edit4");
    Edit5 = makeEdit(GroupBox1, "Edit5");
    Edit6 = makeEdit(GroupBox1, "Edit6");
    Edit8 = makeEdit(GroupBox1, "Edit8");
    Edit9 = makeEdit(GroupBox1, "Edit9");
}

void TForm_CFLR::connectHeader() {
    // The hook's filter returns true only for a key press whose handler cleared the key, so a
    // consumed Enter never reaches the control; other keys pass through to it.
    m_headerKeys = new prescription::EventHook(
        [this](QObject* watched, QEvent* event) {
            return event->type() == QEvent::KeyPress && headerKey(watched, static_cast<QKeyEvent*>(event));
        },
        this);
    // Only these eight controls are watched; 处方号 and the buttons are not, so Enter there is not
    // part of the walk.
    for (QWidget* control :
         std::initializer_list<QWidget*>{Edit1, ComboBox1, Edit2, Edit13, Edit10, Edit11, Edit12, Edit7})
        m_headerKeys->watch(control);
    connect(Button3, &QPushButton::clicked, this, ui::guarded(this, &TForm_CFLR::Button3Click));
    connect(Button1, &QPushButton::clicked, this, ui::guarded(this, &TForm_CFLR::Button1Click));
    connect(Button2, &QPushButton::clicked, this, ui::guarded(this, &TForm_CFLR::Button2Click));
}

// A character typed into a header control goes to its key-press handler; true when the
// handler consumed it.
bool TForm_CFLR::headerKey(QObject* watched, QKeyEvent* event) {
    // Return and keypad Enter both become character 13, so either walks the header; keys that give
    // no text, such as arrows, return false and the control keeps them.
    QChar key;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = QChar(13);
    else if (!event->text().isEmpty())
        key = event->text().at(0);
    else
        return false;
    if (watched == Edit1)
        Edit1KeyPress(key);
    else if (watched == ComboBox1)
        ComboBox1KeyPress(key);
    else if (watched == Edit2)
        Edit2KeyPress(key);
    else if (watched == Edit13)
        Edit13KeyPress(key);
    else if (watched == Edit10)
        Edit10KeyPress(key);
    else if (watched == Edit11)
        Edit11KeyPress(key);
    else if (watched == Edit12)
        Edit12KeyPress(key);
    else if (watched == Edit7)
        Edit7KeyPress(key);
    // A null key means the handler consumed it; for example, Enter in 姓名 moves the focus to 性别 and
    // clears the key, so this returns true.
    return key.isNull();
}

// Only character 13 moves on; any other character is left as it is, so it still reaches the edit
// as typed text.
void TForm_CFLR::moveOnEnter(QChar& key, QWidget* next) {
    if (key != QChar(13)) return;
    next->setFocus();
    key = QChar();
}

// The Enter chain runs 姓名, 性别, 年龄, 月, 体重, 住址, 电话, 诊断, then on into the line grid.
void TForm_CFLR::Edit1KeyPress(QChar& key) {
    moveOnEnter(key, ComboBox1);
}

void TForm_CFLR::ComboBox1KeyPress(QChar& key) {
    moveOnEnter(key, Edit2);
}

void TForm_CFLR::Edit2KeyPress(QChar& key) {
    moveOnEnter(key, Edit13);
}

void TForm_CFLR::Edit13KeyPress(QChar& key) {
    moveOnEnter(key, Edit10);
}

void TForm_CFLR::Edit10KeyPress(QChar& key) {
    moveOnEnter(key, Edit11);
}

void TForm_CFLR::Edit11KeyPress(QChar& key) {
    moveOnEnter(key, Edit12);
}

void TForm_CFLR::Edit12KeyPress(QChar& key) {
    moveOnEnter(key, Edit7);
}

// Every key typed into 诊断 readies the line grid on "组号"; Enter goes there.
void TForm_CFLR::Edit7KeyPress(QChar& key) {
    // The column is set before the move, and on every key, so that when Enter leaves 诊断 the grid
    // opens on 组号 rather than the column it last had.
    DBGridEh1->setCurrentField(QStringLiteral("MAINFZH"));
    moveOnEnter(key, DBGridEh1);
}

// The pickers write their choice straight into the header of Form_CFLR and close; the
// window reads nothing back. Each is created afresh on every click.

void TForm_CFLR::Button3Click() {
    ui::openModal(Form_HZXXCX, this);
}

void TForm_CFLR::Button1Click() {
    ui::openModal(Form_ADDRESS, this);
}

void TForm_CFLR::Button2Click() {
    ui::openModal(Form_DIAGNOSIS, this);
}
