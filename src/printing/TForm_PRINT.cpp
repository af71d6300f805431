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

TForm_PRINT* Form_PRINT = nullptr;

namespace {

const QSize kWindowSize(860, 720);

}  // namespace

TForm_PRINT::TForm_PRINT(TForm_CFLR* prescriptionWindow, QWidget* parent)
    : QDialog(parent), m_prescription(prescriptionWindow) {
    setObjectName(QStringLiteral("Form_PRINT"));
    setWindowTitle(QStringLiteral("打印"));
    // A single border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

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
    if (parent) move(parent->window()->geometry().center() - rect().center());
}

TForm_PRINT::~TForm_PRINT() {
    RMReport1.setRowSource(nullptr);
}

QString TForm_PRINT::localTemplateFile(const QString& name) {
    return platform::Paths::localReportFile(report::DefaultTemplates::fileName(name));
}

void TForm_PRINT::createToolBar() {
    AdvToolBar1 = new QToolBar(this);
    AdvToolBar1->setObjectName(QStringLiteral("AdvToolBar1"));
    ui::ToolBar::setUp(AdvToolBar1);
    auto add = [this](const char* name, const QString& caption, const char* icon, const QString& hint,
                      bool visible = true) {
        QToolButton* button = ui::ToolBar::addButton(AdvToolBar1, QString::fromLatin1(name), caption,
                                                     ui::icon(QString::fromLatin1(icon)), visible);
        button->setToolTip(hint);
        return button;
    };
    AdvTb1 = add("AdvTb1", {}, "zoom-original", QStringLiteral("100%"));
    AdvTb2 = add("AdvTb2", {}, "zoom-fit-best", QStringLiteral("整页"));
    AdvTb3 = add("AdvTb3", {}, "view-fullscreen", QStringLiteral("页宽"));
    AdvToolBar1->addSeparator();
    AdvTb4 = add("AdvTb4", {}, "go-first", QStringLiteral("首页"));
    AdvTb5 = add("AdvTb5", {}, "go-previous", QStringLiteral("上一页"));
    AdvTb6 = add("AdvTb6", {}, "go-next", QStringLiteral("下一页"));
    AdvTb7 = add("AdvTb7", {}, "go-last", QStringLiteral("末页"));
    AdvToolBar1->addSeparator();
    AdvTb8 = add("AdvTb8", {}, "document-open", QStringLiteral("打开"), false);
    AdvTb9 = add("AdvTb9", {}, "document-save", QStringLiteral("保存"), false);
    AdvTb10 = add("AdvTb10", QStringLiteral("打印"), "document-print", QStringLiteral("打印"));
    AdvTb11 = add("AdvTb11", QStringLiteral("关闭"), "window-close", QStringLiteral("关闭"));
    AdvTb12 = add("AdvTb12", QStringLiteral("加载"), "document-open", QStringLiteral("加载"), false);
}

void TForm_PRINT::createActionPanel() {
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* layout = new QVBoxLayout(GroupBox1);
    auto add = [this, layout](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromUtf8(caption), GroupBox1);
        button->setObjectName(QString::fromLatin1(name));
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
    GroupBox1->setVisible(false);
}

void TForm_PRINT::connectControls() {
    auto on = [this](QToolButton* button, auto handler) {
        connect(button, &QToolButton::clicked, this, ui::guarded(handler));
    };
    on(AdvTb1, [this] { RMPreview1->zoomToActualSize(); });
    on(AdvTb2, [this] { RMPreview1->zoomToWholePage(); });
    on(AdvTb3, [this] { RMPreview1->zoomToPageWidth(); });
    on(AdvTb4, [this] { RMPreview1->firstPage(); });
    on(AdvTb5, [this] { RMPreview1->previousPage(); });
    on(AdvTb6, [this] { RMPreview1->nextPage(); });
    on(AdvTb7, [this] { RMPreview1->lastPage(); });
    on(AdvTb8, [this] { AdvTb8Click(); });
    on(AdvTb9, [this] { AdvTb9Click(); });
    on(AdvTb10, [this] { AdvTb10Click(); });
    on(AdvTb11, [this] { AdvTb11Click(); });

    auto action = [this](QPushButton* button, void (TForm_PRINT::*handler)()) {
        connect(button, &QPushButton::clicked, this, ui::guarded([this, handler] { (this->*handler)(); }));
    };
    action(Button1, &TForm_PRINT::Button1Click);
    action(Button2, &TForm_PRINT::Button2Click);
    action(Button3, &TForm_PRINT::Button3Click);
    action(Button4, &TForm_PRINT::Button4Click);
    action(Button5, &TForm_PRINT::Button5Click);
    action(Button6, &TForm_PRINT::Button6Click);
}

// ---------------------------------------------------------------- showing

void TForm_PRINT::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    ui::guard([this] { FormShow(); });
}

// Everything is prepared while the window is being shown, before the user sees it; a
// failure of the preparation stops it there and leaves the preview empty.
void TForm_PRINT::FormShow() {
    loadHospitalName();
    RMPreview1->hide();
    struct ShowPreview {
        report::Preview* preview;
        ~ShowPreview() { preview->show(); }
    } showAfterwards{RMPreview1};
    runAction(PrintMode);
}

// The hospital name may have been changed since the last print: it is read at every opening.
void TForm_PRINT::loadHospitalName() {
    const auto site = db::openQuery(QStringLiteral("select * from MZ_Register"));
    site->first();
    HospitalName =
        site->isEmpty() ? QString() : site->fieldByName(QStringLiteral("HisName")).asString().trimmed();
}

void TForm_PRINT::runAction(const QString& mode) {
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
    printWestern(true);
}

void TForm_PRINT::Button2Click() {
    printWestern(true);
}

void TForm_PRINT::Button3Click() {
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
    if (RMPreview1->hasReport()) RMPreview1->openPrepared();
}

// Hidden ("保存"): saves the previewed report as a prepared report, or exports it.
void TForm_PRINT::AdvTb9Click() {
    if (RMPreview1->hasReport()) RMPreview1->saveAs();
}

void TForm_PRINT::AdvTb10Click() {
    RMPreview1->print();
}

// "关闭": both local template files go, then the window. (The title bar's close box
// leaves them.)
void TForm_PRINT::AdvTb11Click() {
    for (const QString& name : report::DefaultTemplates::names()) QFile::remove(localTemplateFile(name));
    close();
}
