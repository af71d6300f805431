#include "refdata/TForm_HZXXCX.h"

#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Quote.h"
#include "db/Values.h"
#include "prescription/TForm_CFLR.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/MaskEdit.h"
#include "ui/Messages.h"
#include "ui/ToolBar.h"
#include "ui/WindowPlacement.h"

TForm_HZXXCX* Form_HZXXCX = nullptr;

namespace {

const QString kDateMask = QStringLiteral("9999-99-99 00:00:00;1;_");
const int kAddressWidth = 185;
const int kTimeWidth = 93;

// The header boxes a patient row fills, in the order they are filled; the sex follows them.
struct HeaderValue {
    const char* column;
    QLineEdit* TForm_CFLR::*box;
};
constexpr HeaderValue kHeaderValues[] = {
    {"MZNAME", &TForm_CFLR::Edit1},     {"MZAGEONE", &TForm_CFLR::Edit2}, {"MZAGETWO", &TForm_CFLR::Edit13},
    {"MZADDRESS", &TForm_CFLR::Edit11}, {"MZTEL", &TForm_CFLR::Edit12},   {"MZDIAGNOSIS", &TForm_CFLR::Edit7},
    {"MZWEIGHT", &TForm_CFLR::Edit10},
};

void reportCopyFailure(const QString& reason) {
    ui::showInfo(QStringLiteral("调用患者信息失败！") + QChar(13) + reason);
}

}  // namespace

TForm_HZXXCX::TForm_HZXXCX(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("患者信息"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    ADO_HZXXCX = new db::DataSet(this);
    ADO_HZXXCX->setObjectName(QStringLiteral("ADO_HZXXCX"));
    DataSource1 = new db::DataSource(ADO_HZXXCX, this);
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
    resize(837, 458);
    FormCreate();
    ui::WindowPlacement::remember(this);
}

void TForm_HZXXCX::createToolBar() {
    AdvToolBar1 = new QToolBar(this);
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    ui::ToolBar::setUp(AdvToolBar1);
    ADVTB21 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB21", "确定", "dialog-ok");
    ADVTB4 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB4", "选择", "emblem-ok");
    ADVTB6 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB6", "浏览", "view-refresh", false);
    ASVTB22 = ui::ToolBar::addButton(AdvToolBar1, "ASVTB22", "全清", "edit-delete", false);
    ADVTB1 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB1", "增加", "list-add", false);
    ADVTB2 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB2", "删除", "edit-delete", false);
    ADVTB3 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB3", "取消", "edit-undo", false);
    ADVTB7 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB7", "保存", "document-save", false);
    AdvToolBar1->addSeparator();
    ADVTB5 = ui::ToolBar::addButton(AdvToolBar1, "ADVTB5", "退出", "application-exit");
}

QWidget* TForm_HZXXCX::createSearchBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    row->addWidget(new QLabel(QStringLiteral("检索："), bar));
    Edit1 = new QLineEdit(bar);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(180);
    row->addWidget(Edit1);
    row->addSpacing(16);
    auto dateBox = [bar](const char* name) {
        auto* box = new ui::MaskEdit(kDateMask, bar);
        box->setObjectName(QString::fromLatin1(name));
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 16);
        return box;
    };
    row->addWidget(new QLabel(QStringLiteral("起始日期"), bar));
    MaskEdit1 = dateBox("MaskEdit1");
    row->addWidget(MaskEdit1);
    row->addWidget(new QLabel(QStringLiteral("终止日期"), bar));
    MaskEdit2 = dateBox("MaskEdit2");
    row->addWidget(MaskEdit2);
    BitBtn1 = new QPushButton(ui::icon(QStringLiteral("system-search")), QStringLiteral("查询"), bar);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);  // Enter in a box never presses it
    row->addWidget(BitBtn1);
    row->addStretch(1);
    return bar;
}

void TForm_HZXXCX::createGrid() {
    DBGridEh1 = new ui::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setToolTip(QStringLiteral("双击选择"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    // The save time is shown whole, so that two visits of one day tell apart: its column is
    // as wide as the text, and the address column gives up what it takes, so that the rows
    // still fit the window.
    const int timeWidth = std::max(
        kTimeWidth, DBGridEh1->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 12);
    const int addressWidth = kAddressWidth - (timeWidth - kTimeWidth);
    DBGridEh1->setColumns({
        {QStringLiteral("MZNAME"), QStringLiteral("姓名"), 71, true, {}},
        {QStringLiteral("MZSEX"), QStringLiteral("性别"), 40, true, {}},
        {QStringLiteral("MZAGEONE"), QStringLiteral("年龄"), 52, true, {}},
        {QStringLiteral("MZAGETWO"), QStringLiteral("月"), 38, true, {}},
        {QStringLiteral("MZWEIGHT"), QStringLiteral("体重"), 44, true, {}},
        {QStringLiteral("MZDIAGNOSIS"), QStringLiteral("诊断"), 170, true, {}},
        {QStringLiteral("MZADDRESS"), QStringLiteral("住址"), addressWidth, true, {}},
        {QStringLiteral("MZTEL"), QStringLiteral("电话"), 96, true, {}},
        {QStringLiteral("CreateDate"), QStringLiteral("日期"), timeWidth, true, {}},
    });
}

void TForm_HZXXCX::connectHandlers() {
    connect(ADVTB21, &QToolButton::clicked, this, ui::guarded(this, &TForm_HZXXCX::ADVTB21Click));
    connect(ADVTB6, &QToolButton::clicked, this, ui::guarded(this, &TForm_HZXXCX::ADVTB6Click));
    connect(ADVTB5, &QToolButton::clicked, this, ui::guarded(this, &TForm_HZXXCX::ADVTB5Click));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TForm_HZXXCX::BitBtn1Click));
    connect(Edit1, &QLineEdit::textChanged, this, ui::guarded(this, &TForm_HZXXCX::Edit1Change));
    connect(DBGridEh1, &ui::DataGrid::cellDoubleClicked, this,
            ui::guarded(this, &TForm_HZXXCX::DBGridEh1DblClick));
}

// ---------------------------------------------------------------- start-up

void TForm_HZXXCX::FormCreate() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TForm_HZXXCX::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    ui::guard([this] { FormShow(); });
}

void TForm_HZXXCX::FormShow() {
    Edit1->clear();
    Edit1->setFocus();
    const QDateTime now = QDateTime::currentDateTime();
    MaskEdit1->setText(now.addDays(-7).toString(db::values::kDateTimeFormat));
    MaskEdit2->setText(now.toString(db::values::kDateTimeFormat));
    ADVTB6Click();
}

// ---------------------------------------------------------------- rows

// One row per prescription saved within the range, both ends included to the second: every
// line of a prescription repeats its header and save time. The bounds are the date boxes'
// texts as shown.
void TForm_HZXXCX::ADVTB6Click() {
    ADO_HZXXCX->close();
    ADO_HZXXCX->setSql(QStringLiteral("SELECT DISTINCT MZNAME,MZSEX,MZAGEONE,MZAGETWO,MZWEIGHT,MZADDRESS, "
                                      "MZTEL,MZDIAGNOSIS,CreateDate FROM MZ_CFXX  WHERE "
                                      "format(CreateDate,'yyyy-mm-dd hh:mm:ss')>=") +
                       db::quote(MaskEdit1->text()) +
                       QStringLiteral(" AND format(CreateDate,'yyyy-mm-dd hh:mm:ss')<=") +
                       db::quote(MaskEdit2->text()));
    ADO_HZXXCX->open();
    DataSource1->setDataSet(ADO_HZXXCX);
    DBGridEh1->setDataSource(DataSource1);
}

void TForm_HZXXCX::BitBtn1Click() {
    ADVTB6Click();
}

// Narrows the rows read to those whose name, address or telephone contains the typed text;
// an apostrophe in it is just a character.
void TForm_HZXXCX::Edit1Change() {
    const QString text = Edit1->text();
    if (text.trimmed().isEmpty()) {
        ADO_HZXXCX->setFiltered(false);
        if (!text.isEmpty()) Edit1->setText(QString());
        return;
    }
    const QString t = db::quoteFilter(text);
    ADO_HZXXCX->setFiltered(false);
    ADO_HZXXCX->setFilter(QStringLiteral("MZNAME like '%") + t + QStringLiteral("%' or MZADDRESS like  '%") +
                          t + QStringLiteral("%' ") + QStringLiteral(" or MZTEL like  '%") + t +
                          QStringLiteral("%'  "));
    ADO_HZXXCX->setFiltered(true);
}

// ---------------------------------------------------------------- copying

// The current row's values, each trimmed, into the prescription header in a fixed order; the
// sex selects the equal item of the sex box, or none. An empty list empties the boxes.
void TForm_HZXXCX::copyPatient() {
    if (!Form_CFLR) return;
    for (const HeaderValue& value : kHeaderValues)
        (Form_CFLR->*value.box)
            ->setText(ADO_HZXXCX->fieldByName(QLatin1String(value.column)).asString().trimmed());
    QComboBox* sex = Form_CFLR->ComboBox1;
    sex->setCurrentIndex(
        sex->findText(ADO_HZXXCX->fieldByName(QStringLiteral("MZSEX")).asString().trimmed()));
}

// A failure while copying is reported with its reason; the window stays open and what was
// copied before it stays in the header.
void TForm_HZXXCX::DBGridEh1DblClick() {
    try {
        copyPatient();
    } catch (const std::exception&) {
        reportCopyFailure(ui::currentExceptionText());
        return;
    }
    accept();
}

void TForm_HZXXCX::ADVTB21Click() {
    copyPatient();
    accept();
}

void TForm_HZXXCX::ADVTB5Click() {
    reject();
}
