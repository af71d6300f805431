/*
 * Builds the frameless login window by hand: it creates the controls over a painted background,
 * places them at fixed spots, wires the handlers and one event filter, then runs FormCreate, which
 * fixes the size, centres the window and sets up the shared connection. The first show that the
 * program itself triggers lists the departments, and leaving the department box lists that
 * department's doctors. The event filter turns Enter into moving to the next box or logging in, a
 * double-click on the version into the connection settings, and mouse moves on the background into
 * a manual drag. Handlers are called through ui::guard or ui::guarded.
 */
#include "app/TForm_LongIn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "app/Config.h"
#include "app/ConnectionSetup.h"
#include "db/Error.h"
#include "ui/Application.h"
#include "ui/Artwork.h"
#include "ui/ArtworkView.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/PasswordEdit.h"

// Other windows share this text; FormCreate sets it back to this same value each time the login
// window is built.
QString HospitalName = QStringLiteral("××××××");

// Set by the constructor. The destructor clears it only while it still points at that window.
TForm_LongIn* Form_LongIn = nullptr;

namespace {

// FormCreate fixes the window at this size, and every coordinate in placeControls lies inside it.
const QSize kClientSize(610, 370);
// Pixel size of the Song font used by the three inputs and, in bold, by the version label.
const int kInputFontPixels = 13;
// The Song font's line is exactly its size: the drop-down lists' rows get room around it, or
// each name touches the row's border and the highlight cuts its top off.
const int kListRowPixels = 21;

bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The date this unit was built, from the compiler ("Mmm dd yyyy").
QDate buildDate() {
    // A single-digit day is padded with a second space, which simplified() collapses so the
    // one-letter day format still parses.
    const QString text = QString::fromLatin1(__DATE__).simplified();
    const QDate date = QLocale::c().toDate(text, QStringLiteral("MMM d yyyy"));
    // If the text cannot be parsed, today's date is used, so the version label always carries some
    // date.
    return date.isValid() ? date : QDate::currentDate();
}

}  // namespace

TForm_LongIn::TForm_LongIn(QWidget* parent) : QWidget(parent) {
    Form_LongIn = this;
    createControls();
    placeControls();
    connectHandlers();
    ui::guard([this] { FormCreate(); });
}

// Removing the filters stops ComboBox1Exit, and with it a doctor query, from running while the
// child widgets are torn down.
TForm_LongIn::~TForm_LongIn() {
    // The boxes lose the focus as they go; that is not the user leaving them.
    for (QObject* watched :
         {static_cast<QObject*>(ComboBox1), static_cast<QObject*>(ComboBox2), static_cast<QObject*>(Edit1),
          static_cast<QObject*>(Label1), static_cast<QObject*>(Image2)})
        watched->removeEventFilter(this);
    // The line edit of an editable box was filtered separately in connectHandlers, so it is
    // released separately here.
    if (ComboBox2->lineEdit()) ComboBox2->lineEdit()->removeEventFilter(this);
    if (Form_LongIn == this) Form_LongIn = nullptr;
}

QString TForm_LongIn::versionText() {
    // Gives "V1.0 " followed by six digits (two each for year, month and day), which fits the
    // 81-pixel label.
    return QStringLiteral("V1.0 ") + buildDate().toString(QStringLiteral("yyMMdd"));
}

void TForm_LongIn::createControls() {
    setObjectName(QStringLiteral("Form_LongIn"));

    Image2 = new ui::ArtworkView(ui::paintLoginBackground, this);
    Image2->setObjectName(QStringLiteral("Image2"));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);

    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    // A typed name is only a name: Enter must not add it to the list of doctors.
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    // With no completer, typing part of a name does not fill in the rest from the listed doctors.
    ComboBox2->setCompleter(nullptr);

    Edit1 = ui::passwordEdit(this, QStringLiteral("Edit1"));

    for (QWidget* input :
         {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(Edit1)})
        input->setFont(ui::songFont(kInputFontPixels));
    // The item views get the row height described at kListRowPixels.
    for (QComboBox* box : {ComboBox1, ComboBox2})
        box->view()->setStyleSheet(
            QStringLiteral("QAbstractItemView::item { min-height: %1px; }").arg(kListRowPixels));

    RzBitBtn1 = new QPushButton(ui::icon(QStringLiteral("dialog-ok")), QStringLiteral("确定"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn2 = new QPushButton(ui::icon(QStringLiteral("dialog-cancel")), QStringLiteral("取消"), this);
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    for (QPushButton* button : {RzBitBtn1, RzBitBtn2}) {
        // With auto-default off, a focused button does not become the default button, so Enter
        // keeps going through the key handlers.
        button->setAutoDefault(false);
        button->setIconSize(QSize(16, 16));
    }

    Label1 = new QLabel(versionText(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont labelFont = ui::songFont(kInputFontPixels);
    labelFont.setBold(true);
    Label1->setFont(labelFont);
    QPalette labelPalette = Label1->palette();
    labelPalette.setColor(QPalette::WindowText, QColor(0, 0, 128));  // navy
    Label1->setPalette(labelPalette);
    Label1->setToolTip(QStringLiteral("版本 V1.0，") + buildDate().toString(QStringLiteral("yyyy-MM-dd")) +
                       QStringLiteral(" 编译"));

    // An empty area over the painted caption; the background shows through it.
    Image1 = new ui::ArtworkView(nullptr, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAttribute(Qt::WA_OpaquePaintEvent, false);
    Image1->setCursor(Qt::PointingHandCursor);

    Button1 = new QPushButton(QStringLiteral("Button1"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // The button is never shown, but its clicked signal is still connected to Button1Click.
    Button1->hide();

    // The background, the caption area and the label take no focus, so Tab and Enter move only
    // among the inputs and buttons.
    for (QWidget* passive :
         {static_cast<QWidget*>(Image2), static_cast<QWidget*>(Image1), static_cast<QWidget*>(Label1)})
        passive->setFocusPolicy(Qt::NoFocus);
    // The Tab order is department, doctor, password, OK, Cancel, which is the same order the Enter
    // key handlers follow.
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Edit1);
    setTabOrder(Edit1, RzBitBtn1);
    setTabOrder(RzBitBtn1, RzBitBtn2);
}

void TForm_LongIn::placeControls() {
    // The boxes keep their natural height but never grow past the spacing of the painted
    // labels (29 pixels from one box to the next).
    const auto place = [](QWidget* widget, int left, int top, int width, int maxHeight) {
        // For example, with a size hint of 30 the box is 26 pixels tall, and with a hint of 22 it
        // stays 22.
        widget->setGeometry(left, top, width, qMin(widget->sizeHint().height(), maxHeight));
    };
    place(ComboBox1, 386, 142, 98, 26);
    place(ComboBox2, 387, 171, 98, 26);
    place(Edit1, 387, 201, 98, 26);
    RzBitBtn1->setGeometry(328, 228, 75, 26);
    RzBitBtn2->setGeometry(416, 228, 75, 26);
    Label1->setGeometry(523, 298, 81, Label1->sizeHint().height());
    Image1->setGeometry(440, 320, 153, 41);
}

void TForm_LongIn::connectHandlers() {
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            ui::guarded(this, &TForm_LongIn::ComboBox1Change));
    connect(RzBitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TForm_LongIn::RzBitBtn1Click));
    connect(RzBitBtn2, &QPushButton::clicked, this, ui::guarded(this, &TForm_LongIn::RzBitBtn2Click));
    connect(Button1, &QPushButton::clicked, this, ui::guarded(this, &TForm_LongIn::Button1Click));
    // A press on the background either starts a move by the window system or arms the manual drag
    // that filterDrag carries on.
    connect(Image2, &ui::ArtworkView::mousePressed, this,
            ui::guarded([this](QMouseEvent* event) { Image2MouseDown(event); }));
    connect(Image1, &ui::ArtworkView::clicked, this, ui::guarded(this, &TForm_LongIn::Image1Click));
    for (QObject* watched :
         {static_cast<QObject*>(ComboBox1), static_cast<QObject*>(ComboBox2), static_cast<QObject*>(Edit1),
          static_cast<QObject*>(Label1), static_cast<QObject*>(Image2)})
        watched->installEventFilter(this);
    // An editable combo box gets its keys through its line edit, so Enter typed in the doctor box
    // is seen only with this filter.
    if (ComboBox2->lineEdit()) ComboBox2->lineEdit()->installEventFilter(this);
}

void TForm_LongIn::centreOnScreen() {
    // The primary screen is used when the window has no screen yet. With no screen at all, the
    // window stays where it is.
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame(QPoint(0, 0), size());
    // For example, on a 1920×1040 available area the 610×370 window gets its top-left corner at
    // (655, 335).
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

// ---- events ----

void TForm_LongIn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shows raised by the window system, such as a restore after minimising, are skipped. m_listed
    // makes sure the departments are read only once.
    if (event->spontaneous() || m_listed) return;
    m_listed = true;
    ui::guard([this] { FormShow(); });
}

bool TForm_LongIn::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            return filterKey(watched, event);
        case QEvent::FocusOut:
            // Only while the window is visible does leaving the department box fill the doctor
            // list.
            if (watched == ComboBox1 && isVisible()) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                // Opening the list or switching to another window does not leave the box.
                if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                    ui::guard([this] { ComboBox1Exit(); });
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == Label1) {
                ui::guard([this] { Label1DblClick(); });
                // The double-click is consumed, so the label does nothing else with it.
                return true;
            }
            break;
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            // Moves and releases over the background belong to the manual drag.
            if (watched == Image2) return filterDrag(event);
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm_LongIn::filterKey(QObject* watched, QEvent* event) {
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    QChar key;
    // Enter becomes '\r' and any other key becomes the first character of its text. Keys with no
    // text, such as the arrow keys, are passed on untouched.
    if (isEnter(keyEvent))
        key = QChar(u'\r');
    else if (!keyEvent->text().isEmpty())
        key = keyEvent->text().at(0);
    else
        return false;
    if (watched == ComboBox1)
        ui::guard([&] { ComboBox1KeyPress(key); });
    else if (watched == ComboBox2 || watched == ComboBox2->lineEdit())
        ui::guard([&] { ComboBox2KeyPress(key); });
    else if (watched == Edit1)
        ui::guard([&] { Edit1KeyPress(key); });
    else
        return false;
    // The event is swallowed only when the handler nulled the key. An Enter that a handler
    // ignores, or any other character, reaches the box as usual.
    return key.isNull();
}

// The manual drag, where the window system cannot move the window itself.
bool TForm_LongIn::filterDrag(QEvent* event) {
    if (!m_dragging) return false;
    auto* mouseEvent = static_cast<QMouseEvent*>(event);
    // A release, or a move with the left button no longer held, ends the drag and passes the event
    // on.
    if (event->type() == QEvent::MouseButtonRelease || !(mouseEvent->buttons() & Qt::LeftButton)) {
        m_dragging = false;
        return false;
    }
    // For example, a press at global (700, 400) on a window at (655, 335) stores the offset (45,
    // 65); a move to (800, 450) then puts the window at (755, 385).
    move(mouseEvent->globalPosition().toPoint() - m_dragOffset);
    return true;
}

// ---- handlers ----

void TForm_LongIn::FormCreate() {
    // The window has no title bar, which is why the background handles dragging.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(ui::productTitle());
    setFixedSize(kClientSize);
    // The background fills the whole client area and is lowered under the controls created after
    // it.
    Image2->setGeometry(rect());
    Image2->lower();
    centreOnScreen();
    // This must come before FormShow, whose department query runs over the shared connection.
    app::setUpSharedConnection();
    HospitalName = QStringLiteral("××××××");
}

void TForm_LongIn::FormShow() {
    ComboBox1->setEditable(false);
    ComboBox1->setFocus();
    // A failure to read the departments leaves the box empty and propagates as an exception.
    try {
        fillDepartments();
    } catch (const db::Error& error) {
        // A workstation that starts on its server says which server and where to change it.
        if (app::startServerConnectionString().isEmpty()) throw;
        // For example, if the connection fails with message M, the rethrown error names the
        // configured database and ends with M. Without a start-server connection string, the
        // original error is rethrown unchanged.
        throw db::Error(QStringLiteral("无法连接本工作站启动时使用的数据库服务器（数据源 %1）。\n"
                                       "请检查网络和服务器；如需更改，请双击登录窗口右下角的版本号，"
                                       "在“数据库连接配置”中修改设置。\n\n%2")
                            .arg(app::Config::load().database.trimmed(), error.message()));
    }
}

void TForm_LongIn::ComboBox1Change() {
    // Changing the department empties the typed doctor name. The doctor list itself is refilled
    // only when the focus leaves the department box.
    ComboBox2->clearEditText();
}

void TForm_LongIn::ComboBox1Exit() {
    fillDoctors();
}

void TForm_LongIn::ComboBox1KeyPress(QChar& key) {
    if (key != u'\r') return;
    key = QChar();
    // TabFocusReason is neither of the reasons the filter ignores, so this move also runs
    // ComboBox1Exit and fills the doctors.
    ComboBox2->setFocus(Qt::TabFocusReason);
}

void TForm_LongIn::ComboBox2KeyPress(QChar& key) {
    if (key != u'\r') return;
    key = QChar();
    Edit1->setFocus(Qt::TabFocusReason);
}

void TForm_LongIn::Edit1KeyPress(QChar& key) {
    if (key != u'\r') return;
    key = QChar();
    // Enter in the password box works exactly like clicking OK.
    RzBitBtn1Click();
}

void TForm_LongIn::RzBitBtn1Click() {
    // Only a login that passes the check opens the main window. Otherwise the login window stays,
    // with the message checkLogin showed.
    if (checkLogin()) openMainWindow();
}

void TForm_LongIn::RzBitBtn2Click() {
    QApplication::quit();
}

void TForm_LongIn::Image2MouseDown(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    QWindow* window = windowHandle();
    // When the window system can move the window itself it does so, and nothing is recorded.
    // Otherwise the offset from the window's corner to the press is kept for filterDrag.
    if (window && window->startSystemMove()) return;
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void TForm_LongIn::Button1Click() {
    app::createAccessDataSource();
}
