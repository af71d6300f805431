// The print window as a whole: construction, its tool bar, the showing that prepares and
// previews the prescription, and closing.
#include "printing/TForm_PRINT.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/TForm_LongIn.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "platform/Paths.h"
#include "prescription/TForm_CFLR.h"
#include "printing/DataSetRowSource.h"
#include "report/DefaultTemplates.h"
#include "report/Preview.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Modal.h"
#include "ui/ToolBar.h"
#include "ui/WindowPlacement.h"

TForm_PRINT* Form_PRINT = nullptr;

namespace {

// The window's first size, before the parent-centring below.
const QSize kWindowSize(860, 720);

}  // namespace

TForm_PRINT::TForm_PRINT(TForm_CFLR* prescriptionWindow, QWidget* parent)
    : QDialog(parent), m_prescription(prescriptionWindow) {
    setObjectName(QStringLiteral("Form_PRINT"));
    setWindowTitle(QStringLiteral("打印"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createToolBar();
    layout->addWidget(AdvToolBar1);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    RMPreview1 = new report::Preview(this);
    RMPreview1->setObjectName(QStringLiteral("RMPreview1"));
    // Print, open and save dialogs go through the program's modal runner, so tests can
    // answer them.
    RMPreview1->setDialogRunner([](QDialog* dialog) { return ui::execModal(dialog); });
    body->addWidget(RMPreview1, 1);
    createActionPanel();
    body->addWidget(GroupBox1);
    layout->addLayout(body, 1);
    connectControls();

    resize(kWindowSize);
    // The window is centred on the parent's top-level window, not on the parent widget itself.
    if (parent) move(parent->window()->geometry().center() - rect().center());
    ui::WindowPlacement::remember(this);
}

TForm_PRINT::~TForm_PRINT() {
    // Detaches the row source from RMReport1 when the window goes.
    RMReport1.setRowSource(nullptr);
}

QString TForm_PRINT::localTemplateFile(const QString& name) {
    // The per-workstation copy of a default template's file, by template name. AdvTb11Click
    // deletes it.
    return platform::Paths::localReportFile(report::DefaultTemplates::fileName(name));
}

void TForm_PRINT::createToolBar() {
    AdvToolBar1 = new QToolBar(this);
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    ui::ToolBar::setUp(AdvToolBar1);
    // The zoom and page buttons show only icons, with their names in the tooltips.
    AdvTb1 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb1", "", "zoom-original");
    AdvTb1->setToolTip(QStringLiteral("100%"));
    AdvTb2 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb2", "", "zoom-fit-best");
    AdvTb2->setToolTip(QStringLiteral("整页"));
    AdvTb3 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb3", "", "view-fullscreen");
    AdvTb3->setToolTip(QStringLiteral("页宽"));
    AdvToolBar1->addSeparator();
    AdvTb4 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb4", "", "go-first");
    AdvTb4->setToolTip(QStringLiteral("首页"));
    ui::ToolBar::setShortcut(AdvTb4, QKeySequence::MoveToStartOfDocument);
    AdvTb5 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb5", "", "go-previous");
    AdvTb5->setToolTip(QStringLiteral("上一页"));
    ui::ToolBar::setShortcut(AdvTb5, QKeySequence::MoveToPreviousPage);
    AdvTb6 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb6", "", "go-next");
    AdvTb6->setToolTip(QStringLiteral("下一页"));
    ui::ToolBar::setShortcut(AdvTb6, QKeySequence::MoveToNextPage);
    AdvTb7 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb7", "", "go-last");
    AdvTb7->setToolTip(QStringLiteral("末页"));
    ui::ToolBar::setShortcut(AdvTb7, QKeySequence::MoveToEndOfDocument);
    AdvToolBar1->addSeparator();
    // These buttons are created with false, as are AdvTb9 and AdvTb12 below. AdvTb8 and AdvTb9 are
    // described as hidden at their handlers.
    AdvTb8 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb8", "", "document-open", false);
    AdvTb8->setToolTip(QStringLiteral("打开"));
    AdvTb9 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb9", "", "document-save", false);
    AdvTb9->setToolTip(QStringLiteral("保存"));
    AdvTb10 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb10", "打印", "document-print");
    AdvTb10->setToolTip(QStringLiteral("打印"));
    ui::ToolBar::setShortcut(AdvTb10, QKeySequence::Print);
    // Ctrl+K opens the calibration dialog for the form.
    AdvTb13 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb13", "校准", "document-page-setup");
    AdvTb13->setToolTip(QStringLiteral("打印校准"));
    ui::ToolBar::setShortcut(AdvTb13, QKeySequence(Qt::CTRL | Qt::Key_K));
    AdvTb11 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb11", "关闭", "window-close");
    AdvTb11->setToolTip(QStringLiteral("关闭"));
    AdvTb12 = ui::ToolBar::addButton(AdvToolBar1, "AdvTb12", "加载", "document-open", false);
    AdvTb12->setToolTip(QStringLiteral("加载"));
}

void TForm_PRINT::createActionPanel() {
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* layout = new QVBoxLayout(GroupBox1);
    // Creates one named button in GroupBox1's column, so each can be found by object name.
    auto add = [this, layout](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromUtf8(caption), GroupBox1);
        button->setObjectName(QString::fromLatin1(name));
        // In a dialog a push button is auto-default by default, so without this, Enter in the
        // window would press one of these buttons.
        button->setAutoDefault(false);
        layout->addWidget(button);
        return button;
    };
    Button1 = add("Button1", "历史处方-中西药");
    Button2 = add("Button2", "浏览处方-中西药");
    Button3 = add("Button3", "浏览-中草药处方");
    Button4 = add("Button4", "历史处方-中草药处方");
    Button5 = add("Button5", "西药处方打印");
    Button6 = add("Button6", "中草药处方打印");
    layout->addStretch();
    // The panel is never shown. Its actions are reached through runAction, chosen by PrintMode
    // when the window is shown.
    GroupBox1->setVisible(false);
}

void TForm_PRINT::connectControls() {
    // Zoom and paging go straight to the preview, with no handler of the window in between.
    connect(AdvTb1, &QToolButton::clicked, this, ui::guarded(RMPreview1, &report::Preview::zoomToActualSize));
    connect(AdvTb2, &QToolButton::clicked, this, ui::guarded(RMPreview1, &report::Preview::zoomToWholePage));
    connect(AdvTb3, &QToolButton::clicked, this, ui::guarded(RMPreview1, &report::Preview::zoomToPageWidth));
    connect(AdvTb4, &QToolButton::clicked, this, ui::guarded(RMPreview1, &report::Preview::firstPage));
    connect(AdvTb5, &QToolButton::clicked, this, ui::guarded(RMPreview1, &report::Preview::previousPage));
    connect(AdvTb6, &QToolButton::clicked, this, ui::guarded(RMPreview1, &report::Preview::nextPage));
    connect(AdvTb7, &QToolButton::clicked, this, ui::guarded(RMPreview1, &report::Preview::lastPage));
    connect(AdvTb8, &QToolButton::clicked, this, ui::guarded(this, &TForm_PRINT::AdvTb8Click));
    connect(AdvTb9, &QToolButton::clicked, this, ui::guarded(this, &TForm_PRINT::AdvTb9Click));
    connect(AdvTb10, &QToolButton::clicked, this, ui::guarded(this, &TForm_PRINT::AdvTb10Click));
    connect(AdvTb11, &QToolButton::clicked, this, ui::guarded(this, &TForm_PRINT::AdvTb11Click));
    connect(AdvTb13, &QToolButton::clicked, this, ui::guarded(this, &TForm_PRINT::AdvTb13Click));
    connect(Button1, &QPushButton::clicked, this, ui::guarded(this, &TForm_PRINT::Button1Click));
    connect(Button2, &QPushButton::clicked, this, ui::guarded(this, &TForm_PRINT::Button2Click));
    connect(Button3, &QPushButton::clicked, this, ui::guarded(this, &TForm_PRINT::Button3Click));
    connect(Button4, &QPushButton::clicked, this, ui::guarded(this, &TForm_PRINT::Button4Click));
    connect(Button5, &QPushButton::clicked, this, ui::guarded(this, &TForm_PRINT::Button5Click));
    connect(Button6, &QPushButton::clicked, this, ui::guarded(this, &TForm_PRINT::Button6Click));
}

// ---------------------------------------------------------------- showing

void TForm_PRINT::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event each time the window is shown again, for instance after it is restored
    // from a minimised state. The flag runs the preparation only on the first one.
    if (m_shown) return;
    m_shown = true;
    ui::guard([this] { FormShow(); });
}

// Everything is prepared while the window is being shown, before the user sees it; a
// failure of the preparation stops it there and leaves the preview empty.
void TForm_PRINT::FormShow() {
    loadHospitalName();
    // The preview stays hidden while the report is being prepared.
    RMPreview1->hide();
    struct ShowPreview {
        report::Preview* preview;
        ~ShowPreview() { preview->show(); }
    } showAfterwards{RMPreview1};
    runAction(PrintMode);
}

// The hospital name may have been changed since the last print: it is read at every opening.
void TForm_PRINT::loadHospitalName() {
    // Only the first row of MZ_Register counts. An empty table gives an empty name rather than an
    // error.
    const auto site = db::openQuery(QStringLiteral("select * from MZ_Register"));
    site->first();
    HospitalName =
        site->isEmpty() ? QString() : site->fieldByName(QStringLiteral("HisName")).asString().trimmed();
}

void TForm_PRINT::runAction(const QString& mode) {
    // Modes "1" to "6" press the matching hidden button, in the order 2, 3, 1, 4, 5, 6. Any other
    // mode does nothing and leaves the preview empty.
    if (mode == u"1")
        Button2Click();
    else if (mode == u"2")
        Button3Click();
    else if (mode == u"3")
        Button1Click();
    else if (mode == u"4")
        Button4Click();
    else if (mode == u"5")
        Button5Click();
    else if (mode == u"6")
        Button6Click();
}

void TForm_PRINT::Button1Click() {
    // Both the history and the browse buttons for the western form make the same call.
    printWestern(true);
}

void TForm_PRINT::Button2Click() {
    printWestern(true);
}

void TForm_PRINT::Button3Click() {
    // As with Button1 and Button2, both herbal buttons make the same call.
    printHerbal(true);
}

void TForm_PRINT::Button4Click() {
    printHerbal(true);
}

void TForm_PRINT::Button5Click() {
    printWestern(false);
}

void TForm_PRINT::Button6Click() {
    printHerbal(false);
}

// ---------------------------------------------------------------- tool bar

// Hidden: loads a prepared report file into the preview, when it holds a report.
void TForm_PRINT::AdvTb8Click() {
    // Nothing happens while the preview has no report.
    if (RMPreview1->hasReport()) RMPreview1->openPrepared();
}

// Hidden ("保存"): saves the previewed report as a prepared report, or exports it.
void TForm_PRINT::AdvTb9Click() {
    // Nothing happens while the preview has no report.
    if (RMPreview1->hasReport()) RMPreview1->saveAs();
}

// "关闭": both local template files go, then the window. (The title bar's close box
// leaves them.)
void TForm_PRINT::AdvTb11Click() {
    // A template file that does not exist is skipped without error, since QFile::remove just
    // returns false.
    for (const QString& name : report::DefaultTemplates::names()) QFile::remove(localTemplateFile(name));
    close();
}
