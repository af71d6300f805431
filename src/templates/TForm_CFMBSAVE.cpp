/*
 * Saves the lines selected in the prescription window as a new prescription template. On the first
 * show the owner choices are filled and the selected prescription rows are copied into an empty,
 * batch-mode MZ_CFMB result. 保存 then stamps each row with a template number, the typed name and
 * codes, and the owner, and writes the batch. It then asks whether another save took the same
 * number, and if so it retries with later numbers. 取消 and 删除 act on the unsaved batch and are
 * disabled once 保存 completes.
 */
#include "templates/TForm_CFMBSAVE.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/LoggedInUser.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Error.h"
#include "platform/PinyinInitials.h"
#include "prescription/TForm_CFLR.h"
#include "templates/TemplateNumber.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/ToolBar.h"
#include "ui/WindowPlacement.h"

// Starts null; nothing in this file assigns it.
TForm_CFMBSAVE* Form_CFMBSAVE = nullptr;

namespace {

const QSize kDesignSize(780, 460);
// A save that keeps meeting templates saved at the same moment elsewhere gives up after
// this many numbers; its rows are stored all the same.
const int kNumberAttempts = 20;

// The prescription line columns a template keeps.
const char* const kLineColumns[] = {"CFLR", "GG",   "ZXPL", "YCJL", "JLDW", "ZYFS",
                                    "SL",   "SLDW", "LSDJ", "JE",   "YYFS"};

}  // namespace

// FormCreate comes after resize, so the window is centred at its 780x460 design size.
TForm_CFMBSAVE::TForm_CFMBSAVE(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_CFMBSAVE"));
    setWindowTitle(QStringLiteral("保存为处方模板"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    ADO_YZMB = new db::DataSet(this);
    ADO_YZMB->setObjectName(QStringLiteral("ADO_YZMB"));
    DataSource1 = new db::DataSource(ADO_YZMB, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createToolBar();
    layout->addWidget(AdvToolBar1);
    createPanel();
    layout->addWidget(Panel1);
    createLineGrid();
    layout->addWidget(DBGridEh1, 1);
    connectHandlers();
    resize(kDesignSize);
    FormCreate();
    ui::WindowPlacement::remember(this);
}

void TForm_CFMBSAVE::createToolBar() {
    AdvToolBar1 = new QToolBar(this);
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    ui::ToolBar::setUp(AdvToolBar1);
    AdvTB1 = ui::ToolBar::addButton(AdvToolBar1, "AdvTB1", "保存", "document-save");
    ui::ToolBar::setShortcut(AdvTB1, QKeySequence::Save);
    AdvTB4 = ui::ToolBar::addButton(AdvToolBar1, "AdvTB4", "取消", "edit-undo");
    AdvTB5 = ui::ToolBar::addButton(AdvToolBar1, "AdvTB5", "删除", "edit-delete");
    // 显示 is added with false as its last argument; FormShow calls its handler directly.
    AdvTB3 = ui::ToolBar::addButton(AdvToolBar1, "AdvTB3", "显示", "view-refresh", false);
    AdvToolBar1->addSeparator();
    AdvTB2 = ui::ToolBar::addButton(AdvToolBar1, "AdvTB2", "退出", "application-exit");
}

void TForm_CFMBSAVE::createPanel() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(16, 10, 16, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), Panel1);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(Panel1);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(220);
        return e;
    };
    Label1 = label("Label1", "模析名称");
    Label2 = label("Label2", "模板拼音码");
    Label3 = label("Label3", "模板自定义码");
    Label4 = label("Label4", "拥有者");
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(220);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(Edit2, 0, 3);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(Edit3, 1, 1);
    grid->addWidget(Label4, 1, 2);
    grid->addWidget(ComboBox1, 1, 3);
    // The empty fifth column takes the spare width, so the labels and fields stay packed at the
    // left.
    grid->setColumnStretch(4, 1);
}

void TForm_CFMBSAVE::createLineGrid() {
    DBGridEh1 = new ui::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setColumns({{QStringLiteral("CFLR"), QStringLiteral("处方内容"), 150},
                           {QStringLiteral("GG"), QStringLiteral("规格"), 90},
                           {QStringLiteral("ZXPL"), QStringLiteral("执行频率"), 64},
                           {QStringLiteral("YYFS"), QStringLiteral("用药方式"), 64},
                           {QStringLiteral("YCJL"), QStringLiteral("一次剂量"), 64},
                           {QStringLiteral("JLDW"), QStringLiteral("剂量单位"), 64},
                           {QStringLiteral("ZYFS"), QStringLiteral("中药副数"), 64},
                           {QStringLiteral("SL"), QStringLiteral("领用总量"), 64},
                           {QStringLiteral("SLDW"), QStringLiteral("单位"), 48}});
}

void TForm_CFMBSAVE::connectHandlers() {
    connect(AdvTB1, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFMBSAVE::AdvTB1Click));
    connect(AdvTB2, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFMBSAVE::AdvTB2Click));
    connect(AdvTB3, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFMBSAVE::AdvTB3Click));
    connect(AdvTB4, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFMBSAVE::AdvTB4Click));
    connect(AdvTB5, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFMBSAVE::AdvTB5Click));
}

// ---------------------------------------------------------------- window

void TForm_CFMBSAVE::FormCreate() {
    centreOnScreen();
}

void TForm_CFMBSAVE::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TForm_CFMBSAVE::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    ui::guard([this] { FormShow(); });
}

// Runs once, from the first showEvent; AdvTB3Click does all the loading.
void TForm_CFMBSAVE::FormShow() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    AdvTB3Click();
}

// 显示: the owner list and the selected prescription lines, held as new template lines.
void TForm_CFMBSAVE::AdvTB3Click() {
    // The edits are cleared before copying, so the copied rows get empty MBMC, PYM and ZDYM
    // values; stamp fills these fields in at save time.
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    // The lock type is set before the data set is opened.
    ADO_YZMB->setLockType(db::DataSet::LockType::BatchOptimistic);
    fillOwners();
    ADO_YZMB->close();
    // The condition 1=2 matches no row, so this opens MZ_CFMB's columns with no data, ready for
    // appended lines.
    ADO_YZMB->setSql(QStringLiteral("select * from  MZ_CFMB  where 1=2 "));
    ADO_YZMB->open();
    DBGridEh1->setDataSource(DataSource1);
    copySelectedLines();
}

// The department comes first and is selected, so a template is owned by the department unless
// another owner is chosen; the list cannot be edited.
void TForm_CFMBSAVE::fillOwners() {
    ComboBox1->clear();
    ComboBox1->addItem(app::loggedInDepartment());
    ComboBox1->addItem(app::loggedInUserName());
    ComboBox1->addItem(QStringLiteral("全院"));
    ComboBox1->setEditable(false);
    ComboBox1->setCurrentIndex(0);
}

// In the order the lines stand in the prescription.
void TForm_CFMBSAVE::copySelectedLines() {
    // Without the prescription window there is nothing to copy, and the data set stays empty.
    if (!Form_CFLR) return;
    db::DataSet* prescription = Form_CFLR->ADO_CFLR;
    // gotoBookmark moves the prescription's current row, so after the loop it stands on the last
    // selected line.
    for (const db::DataSet::Bookmark bookmark : Form_CFLR->DBGridEh1->selectedBookmarks()) {
        prescription->gotoBookmark(bookmark);
        ADO_YZMB->append();
        ADO_YZMB->fieldByName(QStringLiteral("MBMC")).setAsString(Edit1->text().trimmed());
        ADO_YZMB->fieldByName(QStringLiteral("PYM")).setAsString(Edit2->text().trimmed());
        ADO_YZMB->fieldByName(QStringLiteral("ZDYM")).setAsString(Edit3->text().trimmed());
        for (const char* column : kLineColumns) {
            const QString name = QString::fromLatin1(column);
            ADO_YZMB->fieldByName(name).setAsString(prescription->fieldByName(name).asString());
        }
        ADO_YZMB->post();
    }
}

// ---------------------------------------------------------------- buttons

// 保存: an empty pinyin code is made from the name; every line takes the template number of this moment, the name, the codes and the
// owner, and the lines are written in one batch. Pressed again, it stamps the stored lines
// with a new number and the header as it stands now, and writes them again.
void TForm_CFMBSAVE::AdvTB1Click() {
    // now is read once and passed to storeTemplate as the moment from which a free template number
    // is looked for.
    const QDateTime now = QDateTime::currentDateTime();
    // A template named without a pinyin code is found by the initials of its name.
    if (Edit2->text().isEmpty()) Edit2->setText(platform::PinyinInitials::of(Edit1->text()));
    // All three fields are required, and only the pinyin code can be filled in automatically; with
    // an empty name the check still fails on Edit1.
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty() || Edit3->text().isEmpty()) {
        ui::showInfo(QStringLiteral("请输入模板名称\r请输入模板拼音码\r请输入模板自定义码"));
        return;
    }
    storeTemplate(now);
    ui::showInfo(QStringLiteral("数据保存成功！"));
    // 保存 stays enabled, so it can store the lines again under a new number.
    AdvTB4->setEnabled(false);
    AdvTB5->setEnabled(false);
}

void TForm_CFMBSAVE::storeTemplate(const QDateTime& time) {
    // With no lines, no number is taken; the batch is still written.
    if (ADO_YZMB->isEmpty()) {
        ADO_YZMB->updateBatch();
        return;
    }
    // The template number is derived from a moment: firstFree starts from the save time, and
    // TemplateNumber::of turns the moment into the MBBH text.
    QDateTime moment = templates::TemplateNumber::firstFree(time);
    // Each attempt re-stamps every row and writes the batch again. The loop ends when lostTo,
    // given this save's row keys, answers false, when the 20th attempt is reached, or when the
    // check throws. After a clash on the first number, the next search starts one second after
    // that number's moment.
    for (int attempt = 1;; ++attempt) {
        const QString number = templates::TemplateNumber::of(moment);
        stamp(number);
        ADO_YZMB->updateBatch();
        // The template is stored whole from here on. A check the database cannot answer now
        // leaves it under the number firstFree found free a moment ago, and the save stands:
        // told as a failure, it would be saved again under another number.
        try {
            if (attempt == kNumberAttempts || !templates::TemplateNumber::lostTo(number, ownKeys())) return;
            moment = templates::TemplateNumber::firstFree(moment.addSecs(1));
        } catch (const db::Error&) {
            return;
        }
    }
}

// Walks every row from first to eof and leaves the cursor past the last row. Each row gets the
// same number, the header texts untrimmed as typed, the chosen owner, the logged-in user as
// Operator, and SELFLAG cleared.
void TForm_CFMBSAVE::stamp(const QString& number) {
    const QString operatorName = app::loggedInUserName();
    for (ADO_YZMB->first(); !ADO_YZMB->eof(); ADO_YZMB->next()) {
        ADO_YZMB->edit();
        ADO_YZMB->fieldByName(QStringLiteral("MBBH")).setAsString(number);
        ADO_YZMB->fieldByName(QStringLiteral("MBMC")).setAsString(Edit1->text());
        ADO_YZMB->fieldByName(QStringLiteral("PYM")).setAsString(Edit2->text());
        ADO_YZMB->fieldByName(QStringLiteral("ZDYM")).setAsString(Edit3->text());
        ADO_YZMB->fieldByName(QStringLiteral("HoldOperator")).setAsString(ComboBox1->currentText());
        ADO_YZMB->fieldByName(QStringLiteral("Operator")).setAsString(operatorName);
        ADO_YZMB->fieldByName(QStringLiteral("SELFLAG")).setAsBoolean(false);
        ADO_YZMB->post();
    }
}

// Each row's MBXH is read as a qlonglong; a row whose MBXH is null gives 0.
QList<qlonglong> TForm_CFMBSAVE::ownKeys() {
    QList<qlonglong> keys;
    for (ADO_YZMB->first(); !ADO_YZMB->eof(); ADO_YZMB->next())
        keys.append(ADO_YZMB->fieldByName(QStringLiteral("MBXH")).value().toLongLong());
    return keys;
}

void TForm_CFMBSAVE::AdvTB2Click() {
    close();
}

// 取消: drops every line not stored yet.
void TForm_CFMBSAVE::AdvTB4Click() {
    ADO_YZMB->cancelBatch();
}

// Removes only the current row; if the data set is not open or has no rows, a message is shown
// instead.
void TForm_CFMBSAVE::AdvTB5Click() {
    if (!ADO_YZMB->isActive() || ADO_YZMB->isEmpty()) {
        ui::showInfo(QStringLiteral("无记录可删除！"));
        return;
    }
    ADO_YZMB->remove();
}
