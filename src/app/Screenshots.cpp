/*
 * Drives the screenshot mode from start to finish. run first builds a temporary workspace
 * (program, root and ODBC folders, reached through environment variables) and a demonstration
 * database made by mzcf-initdb. It then turns message boxes into failure reports and modal dialogs
 * into immediate returns, and renders the windows one after another. Pictures taken here go
 * through save; pictures made by other modules are checked by record or added from the lists those
 * modules return. Every problem goes through fail, which sets the exit code to 1 but lets the
 * remaining pictures still be taken.
 */
#include "app/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTextStream>
#include <cstring>
#include <memory>

#include <QFileInfo>
#include <QLineEdit>

#include "app/TForm_About.h"
#include "app/TForm_LongIn.h"
#include "app/TForm_RegYYMC.h"
#include "app/TForm_SJKLJPZ.h"
#include "db/DataSet.h"
#include "prescription/PrescriptionScreenshot.h"
#include "printing/PrintScreenshot.h"
#include "printing/TForm_UpdateFrx.h"
#include "refdata/PickerScreenshots.h"
#include "templates/TemplateScreenshots.h"
#include "refdata/TForm_NewXtwh.h"
#include "app/TForm_ZCK.h"
#include "db/Connection.h"
#include "platform/Paths.h"
#include "ui/Messages.h"
#include "ui/Modal.h"
#include "ui/Screenshot.h"
#include "ui/WindowPlacement.h"

namespace app {

namespace {

// The demonstration log-in shown in the pictures (schema/seed-demo.sql).
const QString kDemoDepartment = QStringLiteral("内科");
// These must match a department and doctor of the demonstration data; the department is looked up
// with findText, so a missing one leaves the box with no selection.
const QString kDemoDoctor = QStringLiteral("张伟");
const QString kDemoPassword = QStringLiteral("123");

// The size the main window is pictured at: a common office screen.
const QSize kDeskSize(1024, 700);

// True only when the whole content was written; empty content counts as written once the file has
// opened.
bool writeFile(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

}  // namespace

// Gives a null QString when the flag is absent and an empty, non-null one when the flag comes
// last, so callers can tell the two cases apart.
QString Screenshots::requestedFolder(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshots") != 0) continue;
        return i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QStringLiteral("");
    }
    return {};
}

void Screenshots::prepareProcess() {
    // A platform that was already chosen, such as a real display for checking by eye, is kept;
    // this has to run before the application object reads the variable.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The folder is made absolute at once, so a later change of the working directory does not move
// the output.
Screenshots::Screenshots(const QString& folder) : m_folder(QDir(folder).absolutePath()) {}

int Screenshots::run() {
    // The workspace comes first because it redirects the paths that createDemoDatabase asks for
    // the database file.
    if (!prepareWorkspace() || !createDemoDatabase()) return 1;
    // Messages and modal windows would wait for a user who is not there: they are
    // reported instead.
    ui::setMessageListener(
        [this](const ui::Message& message) { fail(message.caption + u": "_qs + message.text); });
    // Every modal dialog returns 0 at once instead of waiting for input.
    ui::setModalInterceptor([](QDialog*) { return 0; });
    // The pictures show each window at the size and place it first opens with.
    ui::WindowPlacement::setEnabled(false);

    shootLoginWindow();
    shootMainWindow();
    shootSmallWindows();
    // prescriptionScreenshot gives the saved path or an empty one; record turns that into a listed
    // file or a failure.
    record(prescriptionScreenshot(m_folder), u"TForm_CFLR"_qs);
    refdataScreenshots(m_folder);
    refdata::pickerScreenshots(m_folder);
    // These files are expected in the folder after the calls above; record reports each one that
    // is missing.
    for (const char* name : {"TForm_NewXtwh", "TForm_Szmm", "TForm_Xgmm", "TForm_DIAGNOSIS", "TForm_ADDRESS",
                             "TForm_HZXXCX"})
        record(m_folder + u'/' + QLatin1String(name) + u".png"_qs, QLatin1String(name));
    // These modules return the files they saved, and their lists are appended as they are.
    m_saved += templateScreenshots(m_folder);
    m_saved += printScreenshots(m_folder);
    m_saved += designerScreenshots(m_folder);

    // The hooks are removed before the output, so messages and dialogs behave normally afterwards.
    ui::setMessageListener({});
    ui::setModalInterceptor({});
    // The saved paths go to standard output one per line, even when some pictures failed.
    QTextStream(stdout) << m_saved.join(u'\n') << Qt::endl;
    return m_failed ? 1 : 0;
}

// A program folder, root folder and ODBC files of our own, as a fresh installation has them.
bool Screenshots::prepareWorkspace() {
    // The temporary folder is made together with the object; an invalid one means there is no
    // workspace at all.
    if (!m_workspace.isValid()) {
        fail(u"cannot create a temporary folder"_qs);
        return false;
    }
    const QDir base(m_workspace.path());
    // odbcinst.ini registers the SQLite3 driver name that createAccessDataSource writes into the
    // data source, and the two empty odbc.ini files start the data sources from nothing.
    if (!base.mkpath(u"program"_qs) || !base.mkpath(u"root"_qs) || !base.mkpath(u"odbc"_qs) ||
        !writeFile(base.filePath(u"odbc/odbcinst.ini"_qs),
                   "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\n") ||
        !writeFile(base.filePath(u"odbc/odbc.ini"_qs), "") || !writeFile(base.filePath(u"odbc.ini"_qs), "")) {
        fail(u"cannot prepare "_qs + base.path());
        return false;
    }
    // ODBCSYSINI and ODBCINI point the ODBC driver manager at the workspace files, so the user's
    // own data sources stay untouched; MZCF_ROOT and the program folder redirect the program's own
    // paths.
    qputenv("ODBCSYSINI", QFile::encodeName(base.filePath(u"odbc"_qs)));
    qputenv("ODBCINI", QFile::encodeName(base.filePath(u"odbc.ini"_qs)));
    qputenv("MZCF_ROOT", QFile::encodeName(base.filePath(u"root"_qs)));
    platform::Paths::setProgramFolderForTesting(base.filePath(u"program"_qs));
    return true;
}

bool Screenshots::createDemoDatabase() {
    const QString tool = QCoreApplication::applicationDirPath() + u"/mzcf-initdb"_qs;
    QProcess process;
    // Only the tool's error channel is forwarded, so its messages appear on this process's stderr
    // while its standard output stays out of the list printed at the end.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(tool, {u"--demo"_qs, platform::Paths::databaseFile()});
    // A timeout, a crash or a non-zero exit ends the run before any window is drawn.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        fail(u"mzcf-initdb failed: "_qs + tool + u' ' + process.errorString());
        return false;
    }
    return true;
}

// The login window as a doctor of the demonstration clinic fills it in.
void Screenshots::shootLoginWindow() {
    // ComboBox1Exit is called directly after the department is chosen, as leaving the box would,
    // before the doctor's name and password are typed in.
    TForm_LongIn window;
    window.show();
    window.ComboBox1->setCurrentIndex(window.ComboBox1->findText(kDemoDepartment));
    window.ComboBox1Exit();
    window.ComboBox2->setEditText(kDemoDoctor);
    window.Edit1->setText(kDemoPassword);
    window.Edit1->setFocus();
    save(&window, u"TForm_LongIn"_qs);
}

// The main window after the login, and its maintenance menu opened.
void Screenshots::shootMainWindow() {
    // A login window is filled in the same way and kept alive, hidden, while the main window is
    // pictured.
    TForm_LongIn login;
    login.show();
    login.ComboBox1->setCurrentIndex(login.ComboBox1->findText(kDemoDepartment));
    login.ComboBox1Exit();
    login.ComboBox2->setEditText(kDemoDoctor);
    login.hide();

    TForm_ZCK window;
    // Normal state and a fixed size, so the picture does not depend on the screen the run happens
    // on.
    window.setWindowState(Qt::WindowNoState);
    window.resize(kDeskSize);
    save(&window, u"TForm_ZCK"_qs);

    // The menu is popped up and pictured as a window of its own, then hidden so it does not cover
    // later pictures.
    window.N4->popup(window.mapToGlobal(QPoint(60, 20)));
    save(window.N4, u"TForm_ZCK_N4"_qs);
    window.N4->hide();
}

// The connection settings, hospital name, about and template store windows as they open.
void Screenshots::shootSmallWindows() {
    TForm_SJKLJPZ settings;
    settings.show();
    settings.Edit1->setText(u"MZCFData"_qs);
    settings.Edit4->setText(u"192.168.1.10"_qs);
    save(&settings, u"TForm_SJKLJPZ"_qs);
    TForm_RegYYMC hospital;
    save(&hospital, u"TForm_RegYYMC"_qs);
    TForm_About about;
    save(&about, u"TForm_About"_qs);
    TForm_UpdateFrx store;
    store.show();
    // The first template row is selected and its cell click handled, so the window shows a chosen
    // entry.
    store.ADOQuery1->first();
    store.DBGridEh1CellClick();
    save(&store, u"TForm_UpdateFrx"_qs);
}

// Notes a picture that another part of the program saved (an empty path: it could not).
void Screenshots::record(const QString& file, const QString& name) {
    // A path must be non-empty and exist on disk; the failure text names the expected file even
    // when the given path was empty.
    if (!file.isEmpty() && QFileInfo::exists(file))
        m_saved.append(file);
    else
        fail(u"cannot save "_qs + m_folder + u'/' + name + u".png"_qs);
}

void Screenshots::save(QWidget* window, const QString& name) {
    const QString file = m_folder + u'/' + name + u".png"_qs;
    if (ui::saveScreenshot(window, file))
        m_saved.append(file);
    else
        fail(u"cannot save "_qs + file);
}

// Failures do not stop the run; they only set the exit code and print the text to stderr.
void Screenshots::fail(const QString& text) {
    m_failed = true;
    QTextStream(stderr) << text << Qt::endl;
}

}  // namespace app
