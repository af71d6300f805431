/*
 * Builds the first-run dialog and carries out its three choices. The constructor lays out the
 * new-clinic form from createClinicForm, then the demo, server and quit buttons, and wires each
 * click through ui::guarded to a slot. newClinic and demoClinic both end in runInitDb, which
 * starts the mzcf-initdb program beside the executable on the database file path and accepts the
 * dialog only when the tool succeeds. connectServer instead sets startOnServer in the saved
 * configuration. needed() decides whether the dialog is shown at all, from the same two facts
 * these slots change: a server to start on, and the database file.
 */
#include "app/FirstRunWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Config.h"
#include "app/ConnectionSetup.h"
#include "app/Windows.h"
#include "platform/Paths.h"
#include "ui/Application.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/PasswordEdit.h"

namespace app {

namespace {

// Two minutes, the longest the dialog waits for mzcf-initdb before treating the run as failed; the
// wait blocks the event loop meanwhile.
constexpr int kInitDbTimeoutMs = 120000;

// Every form field gets an object name and the same minimum width, so the form's input column
// lines up.
QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text = {}) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(220);
    return edit;
}

}  // namespace

FirstRunWindow::FirstRunWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(ui::productTitle() + QStringLiteral(" — 首次使用"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);
    auto* intro = new QLabel(QStringLiteral("本工作站还没有数据库。请选择："), this);
    intro->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(intro);
    // createClinicForm must run before the connects below, because it is what assigns
    // newClinicButton; connecting earlier would use a null pointer.
    layout->addWidget(createClinicForm());

    auto* others = new QHBoxLayout;
    demoButton =
        new QPushButton(ui::icon(QStringLiteral("applications-science")), QStringLiteral("演示数据"), this);
    demoButton->setObjectName(QStringLiteral("demoButton"));
    demoButton->setToolTip(QStringLiteral("建立演示诊所（科室、医生、药品目录和几张处方），用于试用和培训"));
    serverButton =
        new QPushButton(ui::icon(QStringLiteral("network-server")), QStringLiteral("连接服务器"), this);
    serverButton->setObjectName(QStringLiteral("serverButton"));
    serverButton->setToolTip(QStringLiteral("诊所的数据库在服务器上：设置连接，本工作站启动时连接该服务器"));
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    // Turning auto-default off keeps Enter in the form from pressing these buttons, so only
    // newClinicButton, the default, answers Enter.
    for (QPushButton* button : {demoButton, serverButton, quit}) {
        button->setAutoDefault(false);
        others->addWidget(button);
    }
    layout->addLayout(others);

    // Each slot runs wrapped by ui::guarded; the quit button rejects the dialog directly.
    connect(newClinicButton, &QPushButton::clicked, this, ui::guarded(this, &FirstRunWindow::newClinic));
    connect(demoButton, &QPushButton::clicked, this, ui::guarded(this, &FirstRunWindow::demoClinic));
    connect(serverButton, &QPushButton::clicked, this, ui::guarded(this, &FirstRunWindow::connectServer));
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

// The fields are parented to the group box, so the dialog owns them through it; the department
// starts filled in with a default the user may change.
QWidget* FirstRunWindow::createClinicForm() {
    auto* group = new QGroupBox(QStringLiteral("新建诊所"), this);
    auto* form = new QFormLayout(group);
    form->setContentsMargins(16, 14, 16, 12);
    form->setVerticalSpacing(8);
    hospitalEdit = lineEdit(group, "hospitalEdit");
    departmentEdit = lineEdit(group, "departmentEdit", QStringLiteral("门诊部"));
    doctorEdit = lineEdit(group, "doctorEdit");
    passwordEdit = ui::passwordEdit(group, QStringLiteral("passwordEdit"));
    confirmEdit = ui::passwordEdit(group, QStringLiteral("confirmEdit"));
    form->addRow(QStringLiteral("医院名称"), hospitalEdit);
    form->addRow(QStringLiteral("第一个科室"), departmentEdit);
    form->addRow(QStringLiteral("医生用户名"), doctorEdit);
    form->addRow(QStringLiteral("密码"), passwordEdit);
    form->addRow(QStringLiteral("确认密码"), confirmEdit);
    auto* note = new QLabel(
        QStringLiteral("这位医生建好后即可登录，并在“基本信息维护”中补充科室、人员和药品目录。"), group);
    note->setWordWrap(true);
    form->addRow(note);
    newClinicButton =
        new QPushButton(ui::icon(QStringLiteral("document-new")), QStringLiteral("新建诊所"), group);
    newClinicButton->setObjectName(QStringLiteral("newClinicButton"));
    newClinicButton->setDefault(true);
    form->addRow(QString(), newClinicButton);
    return group;
}

// Both conditions must hold: a configuration that starts on a server skips the window even with no
// local file, and an existing file skips it even with no server.
bool FirstRunWindow::needed() {
    return startServerConnectionString().isEmpty() && !QFileInfo::exists(platform::Paths::databaseFile());
}

void FirstRunWindow::newClinic() {
    const QString hospital = hospitalEdit->text().trimmed();
    const QString department = departmentEdit->text().trimmed();
    const QString doctor = doctorEdit->text().trimmed();
    // The texts are trimmed first, so a field holding only blanks counts as empty.
    if (hospital.isEmpty() || department.isEmpty() || doctor.isEmpty()) {
        ui::showInfo(QStringLiteral("请填写医院名称、科室和医生用户名！"));
        return;
    }
    // The raw texts are compared while the password handed to the tool is trimmed; on a mismatch
    // only the confirmation is cleared, so the first entry stays.
    if (passwordEdit->text() != confirmEdit->text()) {
        ui::showInfo(QStringLiteral("两次输入的密码不一致，请重新输入！"));
        confirmEdit->clear();
        confirmEdit->setFocus();
        return;
    }
    // The doctor's password goes to the tool on standard input rather than on the command line,
    // with "-" as the --doctor-password value; the dialog closes only when the tool reports
    // success.
    if (runInitDb(
            {QStringLiteral("--hospital"), hospital, QStringLiteral("--department"), department,
             QStringLiteral("--doctor"), doctor, QStringLiteral("--doctor-password"), QStringLiteral("-")},
            passwordEdit->text().trimmed()))
        accept();
}

// Needs no form values; runInitDb still writes an empty line to the tool's standard input.
void FirstRunWindow::demoClinic() {
    if (runInitDb({QStringLiteral("--demo")})) accept();
}

// A workstation without a database of its own starts on the server it was pointed at.
void FirstRunWindow::connectServer() {
    // A cancelled settings dialog leaves the configuration untouched and this window open.
    if (!openConnectionSettings(this)) return;
    ServerSettings settings = Config::load();
    // Setting startOnServer makes startServerConnectionString non-empty, as long as the settings
    // name a database, so needed() is false at the next start; nothing is saved when the flag was
    // already set.
    if (!settings.startOnServer) {
        settings.startOnServer = true;
        Config::save(settings);
    }
    accept();
}

bool FirstRunWindow::runInitDb(const QStringList& arguments, const QString& password) {
    const QString file = platform::Paths::databaseFile();
    // The database file's folder is created first, so the tool can write there on a fresh
    // installation; the file path is appended as the tool's last argument.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QProcess tool;
    // Merged channels put the tool's error text into the same buffer that is read back on failure.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/mzcf-initdb"),
               arguments + QStringList{file});
    // The password and a newline are written and the channel closed, so the tool sees the end of
    // its input instead of waiting; if it never started, nothing is written and the wait below
    // fails.
    if (tool.waitForStarted()) {
        tool.write(password.toUtf8() + '\n');
        tool.closeWriteChannel();
    }
    // The wait cursor is shown only around the blocking wait and is restored whether the tool
    // finished or timed out.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool finished = tool.waitForFinished(kInitDbTimeoutMs);
    QApplication::restoreOverrideCursor();
    // Success needs all three: finished within the timeout, no crash, exit code 0.
    if (finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0) return true;
    const QString output = QString::fromUtf8(tool.readAll()).trimmed();
    // The tool's own output is preferred; when it printed nothing, for example because it could
    // not be started, QProcess's error text is shown instead.
    ui::showInfo(QStringLiteral("建立数据库失败：\r") + (output.isEmpty() ? tool.errorString() : output));
    return false;
}

}  // namespace app
