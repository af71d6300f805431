// Bad input across the windows, one table of cases: an apostrophe and "' OR '1'='1" in every
// box whose text reaches a statement or a client filter, texts of 10,000 characters,
// characters that GBK cannot hold in the connection settings, words where numbers belong,
// empty boxes, a table that is missing and a database file that cannot be written. Each
// case gives its message or a clear error; none crashes, logs anyone in with a wrong
// password or writes part of a change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/TForm_SJKLJPZ.h"
#include "app/TForm_Szmm.h"
#include "app/TForm_Xgmm.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Quote.h"
#include "faults/FaultWorld.h"
#include "platform/PasswordHash.h"
#include "platform/Paths.h"
#include "platform/ScratchEnvironment.h"
#include "refdata/TForm_ADDRESS.h"
#include "refdata/TForm_DIAGNOSIS.h"
#include "refdata/TForm_HZXXCX.h"
#include "templates/TForm_CFMB.h"
#include "templates/TForm_CFMBSAVE.h"
#include "ui/DataGrid.h"
#include "ui/ScopedModalInterceptor.h"

namespace faults_test {
namespace {

using test::Backend;

const QString kInjection = u"' OR '1'='1"_qs;
const QString kLong = QString(10000, u'长');
const QString kAnyError = u"error: *"_qs;  // any text in the general error display

// What a case leaves in the database.
struct Stored {
    QString sql;       // a scalar query; empty: every table the windows write is as before
    QString expected;  // its value as text
    QString password = {};  // when set: the query reads a stored password, a digest of this one
};

// One case: which window, which control, what is typed there; what the window shows, how
// many rows its list keeps (-1: not a list), and what is stored afterwards.
struct BadInput {
    const char* name;
    const char* window;
    const char* control;
    QString input;
    QStringList shown;  // "info: text", "error: text" (kAnyError for any error), "opened: class"
    int listed;
    Stored stored;
    QList<Backend> backends = {Backend::SQLite};
};

// ---------------------------------------------------------------- what the cases do

struct Outcome {
    FaultWorld& world;
    const BadInput& c;
    int listed = -1;
    QStringList opened;
};

// Makes the test database's file one that cannot be written, as a write-protected file on a
// workstation: read-only by mode, and immutable where the file system allows it (root
// ignores mode 0444). Every connection to the file is closed first, so that the next
// statement opens the file as it now finds it (SQLite keeps a closed connection's file
// handle for the process while another connection holds the file). Undone when it goes.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(test::TestDatabase& database) : m_database(database), m_file(database.file()) {
        closeAll();
        QFile(m_file).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        m_immutable = QProcess::execute(u"chattr"_qs, {u"+i"_qs, m_file}) == 0;
        // Root on a file system without the immutable flag: the program's connection is
        // opened now and told to refuse writes, as SQLite does for a file it cannot write.
        if (!m_immutable && geteuid() == 0)
            QSqlQuery(db::Connection::shared().database()).exec(u"PRAGMA query_only = ON"_qs);
    }
    ~ReadOnlyFile() {
        closeAll();
        if (m_immutable) QProcess::execute(u"chattr"_qs, {u"-i"_qs, m_file});
        QFile(m_file).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                     QFile::ReadOther);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

private:
    void closeAll() {
        db::Connection::shared().close();
        m_database.connection().close();
        m_database.reconnect();
    }

    test::TestDatabase& m_database;
    QString m_file;
    bool m_immutable = false;
};

// What a case's control names besides a box: "read-only file" makes the database file one
// that cannot be written until the returned object goes; "MZ_..." drops that table now.
std::unique_ptr<ReadOnlyFile> breakDatabase(Outcome& run) {
    const QString control = QString::fromUtf8(run.c.control);
    if (control == u"read-only file") return std::make_unique<ReadOnlyFile>(run.world.database());
    if (control.startsWith(u"MZ_")) run.world.database().exec(u"DROP TABLE "_qs + control);
    return nullptr;
}

void activate(QWidget* window) {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

// Types a text into a cell of the current line, as a user does, and leaves it with Enter.
void typeIntoCell(QWidget* window, ui::DataGrid* grid, const QString& field, const QString& text) {
    activate(window);
    grid->setCurrentField(field);
    grid->setFocus();
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), {});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void login(Outcome& run, const QString& user, const QString& password) {
    TForm_LongIn& window = run.world.login();
    window.ComboBox2->setEditText(user);
    window.Edit1->setText(password);
    ui::ScopedModalInterceptor mainWindow([](QDialog*) { return 0; });
    window.RzBitBtn1->click();
    run.opened = mainWindow.openedClasses();
}

void loginWindow(Outcome& run) {
    const QString control = QString::fromUtf8(run.c.control);
    if (control == u"ComboBox2")
        login(run, run.c.input, u"zw123"_qs);
    else if (control == u"Edit1")
        login(run, u"张伟"_qs, run.c.input);
    else if (control == u"MZ_User") {
        run.world.database().exec(u"DROP TABLE MZ_User"_qs);
        login(run, u"张伟"_qs, u"zw123"_qs);
    } else if (control == u"apostrophes") {
        login(run, u"O'Brien"_qs, run.c.input);
    } else if (control == u"MZ_MedOffice") {
        breakDatabase(run);
        run.world.login().show();
        QApplication::processEvents();
        run.listed = run.world.login().ComboBox1->count();
        run.world.login().hide();
    } else if (control == u"everything") {
        run.world.login().ComboBox1->setCurrentIndex(-1);
        login(run, QString(), QString());
    }
}

// The prescription window with 张伟's patient 赵六 and one line of amoxicillin; the case's
// input goes into its control, then 保存 (or the search the control belongs to).
void prescriptionWindow(Outcome& run) {
    FaultWorld& world = run.world;
    const QString control = QString::fromUtf8(run.c.control);
    if (control == u"MZ_MZYF") world.database().exec(u"DROP TABLE MZ_MZYF"_qs);
    TForm_CFLR& window = world.openPrescription();
    if (control == u"MZ_MZYF") {
        run.listed = window.ADO_MZYF->isActive() ? window.ADO_MZYF->recordCount() : 0;
        return;
    }
    if (control == u"Edit3") {
        window.Edit3->setText(run.c.input);
        run.listed = window.ADO_MZYF->recordCount();
        return;
    }
    if (control.startsWith(u"Edit15")) {
        (control.endsWith(u"number") ? window.RadBut2 : window.RadBut1)->setChecked(true);
        window.Edit15->setText(run.c.input);
        window.BitBtn2->click();
        run.listed = window.ADO_CX->isActive() ? window.ADO_CX->recordCount() : 0;
        return;
    }
    if (control == u"everything") {
        window.ADVTB3->click();
        return;
    }
    FaultWorld::fillHeader(window, control == u"Edit1" ? run.c.input : u"赵六"_qs);
    if (control == u"Edit2") window.Edit2->setText(run.c.input);
    if (control == u"Edit10") window.Edit10->setText(run.c.input);
    if (control == u"Edit7 Edit11 Edit12") {
        for (QLineEdit* box : {window.Edit7, window.Edit11, window.Edit12}) box->setText(run.c.input);
    }
    FaultWorld::writeLine(window, u"阿莫西林胶囊"_qs, u"2"_qs, u"8.9"_qs);
    if (control == u"SL" || control == u"LSDJ" || control == u"YCJL")
        typeIntoCell(&window, window.DBGridEh1, control, run.c.input);
    const auto broken = breakDatabase(run);
    window.ADVTB3->click();
    run.listed = window.ADO_CFLR->recordCount();
}

void templateWindow(Outcome& run) {
    TForm_CFLR& prescription = run.world.openPrescription();
    const auto broken = breakDatabase(run);
    run.world.openModalAs<TForm_CFMB>(prescription.ADVTB10, [&](TForm_CFMB& window) {
        window.Edit1->setText(run.c.input);
        run.listed = window.ADO_CFMB->recordCount();
        window.reject();
    });
}

// 存为模板 with one line of the prescription chosen; the input is the template's name (with
// codes), or every box is left empty.
void saveTemplateWindow(Outcome& run) {
    TForm_CFLR& prescription = run.world.openPrescription();
    FaultWorld::fillHeader(prescription, u"赵六"_qs);
    FaultWorld::writeLine(prescription, u"阿莫西林胶囊"_qs, u"2"_qs, u"8.9"_qs);
    prescription.DBGridEh1->selectionModel()->select(prescription.DBGridEh1->model()->index(0, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const bool empty = QString::fromUtf8(run.c.control) == u"everything";
    run.world.openModalAs<TForm_CFMBSAVE>(prescription.ADVTB13, [&](TForm_CFMBSAVE& window) {
        window.Edit1->setText(empty ? QString() : run.c.input);
        window.Edit2->setText(empty ? QString() : u"MB"_qs);
        window.Edit3->setText(empty ? QString() : u"09"_qs);
        const auto broken = breakDatabase(run);
        window.AdvTB1->click();
        run.listed = window.ADO_YZMB->recordCount();
        window.reject();
    });
}

void maintenanceWindow(Outcome& run) {
    FaultWorld& world = run.world;
    const QString control = QString::fromUtf8(run.c.control);
    if (control == u"MZ_YYFS") {
        world.database().exec(u"DROP TABLE MZ_YYFS"_qs);
        TForm_NewXtwh& window = world.openMaintenance(u"用药方式"_qs);
        run.listed = window.ADO_Xtwh->isActive() ? window.ADO_Xtwh->recordCount() : 0;
        return;
    }
    TForm_NewXtwh& window = world.openMaintenance(u"药品"_qs);
    if (control == u"Edit51") {
        window.Edit51->setText(run.c.input);
        run.listed = window.ADO_Xtwh->recordCount();
        return;
    }
    // A new drug whose name is typed, then the price typed into its cell; then 保存.
    window.AdvToolBarButton1->click();
    window.ADO_Xtwh->fieldByName(u"代码"_qs).setAsString(u"X09"_qs);
    window.ADO_Xtwh->fieldByName(u"药品名称"_qs).setAsString(u"维生素C片"_qs);
    if (control == u"read-only file") {
        window.ADO_Xtwh->post();
        ReadOnlyFile readOnly(world.database());
        window.AdvToolBarButton2->click();
        run.listed = window.ADO_Xtwh->hasPendingChanges() ? 1 : 0;
        return;
    }
    typeIntoCell(&window, window.DBGridEh1, control, run.c.input);
    window.AdvToolBarButton2->click();
}

template <class Picker>
void pickerWindow(Outcome& run, QPushButton* TForm_CFLR::*button) {
    TForm_CFLR& prescription = run.world.openPrescription();
    run.world.openModalAs<Picker>(prescription.*button, [&](Picker& window) {
        window.Edit1->setText(run.c.input);
        run.listed = window.DBGridEh1->model()->rowCount();
        window.reject();
    });
}

// 设置密码 for 张伟 (the user row chosen in the reference data window).
void setPasswordDialog(Outcome& run) {
    TForm_NewXtwh& window = run.world.openMaintenance(u"操作员"_qs);
    window.ADO_Xtwh->locate(u"编号"_qs, u"001"_qs);
    ui::ScopedModalInterceptor modal([&](QDialog* dialog) {
        dialog->show();
        QApplication::processEvents();
        if (auto* d = qobject_cast<TForm_Szmm*>(dialog)) {
            d->Edit2->setText(run.c.input);
            const auto broken = breakDatabase(run);
            d->AdvToolBarButton1->click();
        }
        return 0;
    });
    window.AdvToolBarButton7Click();
}

// 修改密码 of the logged-in 张伟: the input goes into the old password box, or into the new
// password and its repetition (the old one right).
void changePasswordDialog(Outcome& run) {
    TForm_NewXtwh& window = run.world.openMaintenance(u"科室"_qs);
    const QString control = QString::fromUtf8(run.c.control);
    const bool old = control == u"Edit2";
    const bool empty = control == u"everything";
    ui::ScopedModalInterceptor modal([&](QDialog* dialog) {
        dialog->show();
        QApplication::processEvents();
        if (auto* d = qobject_cast<TForm_Xgmm*>(dialog)) {
            d->Edit2->setText(empty ? QString() : old ? run.c.input : u"zw123"_qs);
            d->Edit3->setText(empty ? QString() : old ? u"new1"_qs : run.c.input);
            d->Edit4->setText(empty ? QString() : old ? u"new1"_qs : run.c.input);
            const auto broken = breakDatabase(run);
            d->AdvToolBarButton1->click();
        }
        return 0;
    });
    window.N4->trigger();
}

// The connection settings pointed at the test's own SQLite file through the SQLite ODBC
// driver, so that the connection test passes; the input goes into one box. The settings are
// written to a private configuration file, which must stay as it was when they cannot be.
void settingsDialog(Outcome& run) {
    platform_test::ScratchEnvironment scratch;
    scratch.setVariable("MZCF_SQLSERVER_DRIVER", "libsqlite3odbc.so");
    const QString config = platform::Paths::configFile();
    const QByteArray before = platform_test::ScratchEnvironment::readAll(config);
    TForm_SJKLJPZ dialog;
    dialog.show();
    QApplication::processEvents();
    const QString control = QString::fromUtf8(run.c.control);
    dialog.Edit1->setText(run.world.database().file());
    dialog.Edit2->setText(u"sa"_qs);
    dialog.Edit3->setText(u"pw"_qs);
    dialog.Edit4->setText(u"localhost"_qs);
    if (control == u"Edit1") dialog.Edit1->setText(run.world.database().file() + run.c.input);
    if (control == u"Edit2") dialog.Edit2->setText(run.c.input);
    if (control == u"Edit3") dialog.Edit3->setText(run.c.input);
    if (control == u"Edit4") dialog.Edit4->setText(run.c.input);
    if (control == u"everything") {
        for (QLineEdit* box : {dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4}) box->clear();
    }
    dialog.AdvTb1->click();
    run.listed = platform_test::ScratchEnvironment::readAll(config) == before ? 0 : 1;
    db::Connection::shared().setConnectionString(run.world.database().connectionString());
}

void act(Outcome& run) {
    const QString window = QString::fromUtf8(run.c.window);
    if (window == u"TForm_LongIn") loginWindow(run);
    if (window == u"TForm_CFLR") prescriptionWindow(run);
    if (window == u"TForm_CFMB") templateWindow(run);
    if (window == u"TForm_CFMBSAVE") saveTemplateWindow(run);
    if (window == u"TForm_NewXtwh") maintenanceWindow(run);
    if (window == u"TForm_DIAGNOSIS") pickerWindow<TForm_DIAGNOSIS>(run, &TForm_CFLR::Button2);
    if (window == u"TForm_ADDRESS") pickerWindow<TForm_ADDRESS>(run, &TForm_CFLR::Button1);
    if (window == u"TForm_HZXXCX") pickerWindow<TForm_HZXXCX>(run, &TForm_CFLR::Button3);
    if (window == u"TForm_Szmm") setPasswordDialog(run);
    if (window == u"TForm_Xgmm") changePasswordDialog(run);
    if (window == u"TForm_SJKLJPZ") settingsDialog(run);
}

// ---------------------------------------------------------------- the cases

const QString kWrongLogin = u"info: 输入不正确,请重新输入！"_qs;
const QString kWrongPassword = u"info: 密码不正确,请重新输入！"_qs;
const QString kSaved = u"info: 保存成功!"_qs;
const QString kFailed01 = u"info: 增加ODBC数据源失败 代码01！"_qs;
const QString kFailed03 = u"info: 增加ODBC数据源失败  代码03！"_qs;
const QString kCreated = u"info: 已成功创建新的ODBC数据源！"_qs;
const QList<Backend> kBoth = {Backend::SQLite, Backend::PostgreSQL};

Stored nameStored(const QString& name) {
    return {u"SELECT COUNT(*) FROM MZ_PatBasInf p JOIN MZ_CFXX c ON c.MZCFH = p.MZCFH WHERE p.MZNAME = "_qs +
                db::quote(name) + u" AND c.MZNAME = p.MZNAME"_qs,
            u"1"_qs};
}
Stored passwordOf(const QString& id, const QString& password) {
    return {u"SELECT PassWord FROM MZ_User WHERE UserId = '"_qs + id + u"'"_qs, {}, password};
}
Stored templateNamed(const QString& name) {
    return {
        u"SELECT COUNT(*) FROM MZ_CFMB WHERE MBMC = "_qs + db::quote(name) + u" AND CFLR = '阿莫西林胶囊'"_qs,
        u"1"_qs};
}
const Stored kNothing{};

// clang-format off
const QList<BadInput>& cases() {
    static const QList<BadInput> table = {
        // The login: a wrong user name or password never logs in, whatever it holds.
        {"LoginInjectedUserName", "TForm_LongIn", "ComboBox2", kInjection, {kWrongLogin}, -1, kNothing, kBoth},
        {"LoginInjectedPassword", "TForm_LongIn", "Edit1", kInjection, {kWrongPassword}, -1, kNothing, kBoth},
        {"LoginPasswordWithInjectedTail", "TForm_LongIn", "Edit1", u"zw123' OR '1'='1"_qs, {kWrongPassword}, -1, kNothing},
        {"LoginUserNameCommentedOut", "TForm_LongIn", "ComboBox2", u"张伟' --"_qs, {kWrongLogin}, -1, kNothing},
        {"LoginLongUserName", "TForm_LongIn", "ComboBox2", kLong, {kWrongLogin}, -1, kNothing, kBoth},
        {"LoginLongPassword", "TForm_LongIn", "Edit1", kLong, {kWrongPassword}, -1, kNothing, kBoth},
        {"LoginEmptyEverything", "TForm_LongIn", "everything", {}, {kWrongLogin}, -1, kNothing},
        {"LoginUserTableMissing", "TForm_LongIn", "MZ_User", {}, {kAnyError}, -1, kNothing},
        {"LoginDepartmentTableMissing", "TForm_LongIn", "MZ_MedOffice", {}, {kAnyError}, 1, kNothing},
        {"LoginApostrophesAreJustCharacters", "TForm_LongIn", "apostrophes", u"o'b' OR '1'='1"_qs,
         {u"opened: TForm_ZCK"_qs}, -1, passwordOf(u"003"_qs, u"o'b' OR '1'='1"_qs)},
        // The prescription window.
        {"PatientNameInjected", "TForm_CFLR", "Edit1", u"O'Brien"_qs + kInjection, {kSaved}, -1,
         nameStored(u"O'Brien"_qs + kInjection), kBoth},
        {"PatientNameLong", "TForm_CFLR", "Edit1", kLong, {kSaved}, -1, nameStored(kLong)},
        {"PatientNameLongOnServer", "TForm_CFLR", "Edit1", kLong, {kAnyError}, -1, kNothing, {Backend::PostgreSQL}},
        {"AddressPhoneDiagnosisInjected", "TForm_CFLR", "Edit7 Edit11 Edit12", kInjection, {kSaved}, -1,
         {u"SELECT COUNT(*) FROM MZ_CFXX c JOIN MZ_PatBasInf p ON p.MZCFH = c.MZCFH WHERE c.MZNAME = '赵六' AND "
          "c.MZDIAGNOSIS = p.MZDIAGNOSIS AND c.MZADDRESS = p.MZADDRESS AND c.MZTEL = p.MZTEL AND p.MZDIAGNOSIS = "_qs +
              db::quote(kInjection) + u" AND p.MZADDRESS = "_qs + db::quote(kInjection) + u" AND p.MZTEL = "_qs +
              db::quote(kInjection),
          u"1"_qs}},
        {"AgeInWords", "TForm_CFLR", "Edit2", u"三十五"_qs, {kSaved}, -1,
         {u"SELECT COUNT(*) FROM MZ_PatBasInf WHERE MZAGEONE = '三十五'"_qs, u"1"_qs}},
        {"WeightInWords", "TForm_CFLR", "Edit10", u"六十公斤"_qs, {kSaved}, -1,
         {u"SELECT COUNT(*) FROM MZ_CFXX WHERE MZWEIGHT = '六十公斤'"_qs, u"1"_qs}},
        // A word in a number cell is refused when the cell is left, and 保存 refuses it again
        // while it stands in the cell: nothing is stored until it is corrected.
        {"QuantityInWords", "TForm_CFLR", "SL", u"abc"_qs, {kAnyError, kAnyError}, -1, kNothing},
        {"PriceInWords", "TForm_CFLR", "LSDJ", u"1,5x"_qs, {kAnyError, kAnyError}, -1, kNothing},
        {"DoseInWords", "TForm_CFLR", "YCJL", u"两片"_qs, {kAnyError, kAnyError}, -1, kNothing},
        {"DrugSearchInjected", "TForm_CFLR", "Edit3", kInjection, {}, 0, kNothing},
        {"DrugSearchApostrophe", "TForm_CFLR", "Edit3", u"D'A"_qs, {}, 1, kNothing},
        {"DrugSearchLong", "TForm_CFLR", "Edit3", kLong, {}, 0, kNothing},
        {"HistoryByNameInjected", "TForm_CFLR", "Edit15 name", u"王五"_qs + kInjection, {}, 0, kNothing, kBoth},
        {"HistoryByNumberInjected", "TForm_CFLR", "Edit15 number", kInjection, {}, 0, kNothing, kBoth},
        {"HistoryByNameLong", "TForm_CFLR", "Edit15 name", kLong, {}, 0, kNothing, kBoth},
        {"SaveEmptyEverything", "TForm_CFLR", "everything", {}, {u"info: 信息不完整:\r1、请检查是否录入患者姓名！\r2、是否录入了处方药品"_qs},
         -1, kNothing},
        // The lines and the patient row are written together or not at all; the window keeps its line.
        {"SaveWithLineTableMissing", "TForm_CFLR", "MZ_CFXX", {}, {kAnyError}, 1, kNothing, kBoth},
        {"SaveWithPatientTableMissing", "TForm_CFLR", "MZ_PatBasInf", {}, {kAnyError}, 1, kNothing, kBoth},
        {"OpenWithCatalogueMissing", "TForm_CFLR", "MZ_MZYF", {}, {kAnyError}, 0, kNothing},
        {"SaveToReadOnlyFile", "TForm_CFLR", "read-only file", {}, {kAnyError}, 1, kNothing},
        // The template windows.
        {"TemplateSearchInjected", "TForm_CFMB", "Edit1", kInjection, {}, 0, kNothing},
        {"TemplateSearchLong", "TForm_CFMB", "Edit1", kLong, {}, 0, kNothing},
        {"TemplateNameInjected", "TForm_CFMBSAVE", "Edit1", u"王'氏"_qs + kInjection, {u"info: 数据保存成功！"_qs}, -1,
         templateNamed(u"王'氏"_qs + kInjection), kBoth},
        {"TemplateNameLong", "TForm_CFMBSAVE", "Edit1", kLong, {u"info: 数据保存成功！"_qs}, -1, templateNamed(kLong)},
        {"TemplateNameLongOnServer", "TForm_CFMBSAVE", "Edit1", kLong, {kAnyError}, -1, kNothing, {Backend::PostgreSQL}},
        {"TemplateTableMissing", "TForm_CFMB", "MZ_CFMB", {}, {kAnyError}, 0, kNothing},
        {"SaveTemplateWithTableMissing", "TForm_CFMBSAVE", "MZ_CFMB", u"当归方"_qs, {kAnyError}, 1, kNothing},
        {"SaveTemplateToReadOnlyFile", "TForm_CFMBSAVE", "read-only file", u"当归方"_qs, {kAnyError}, 1, kNothing},
        {"TemplateEmptyEverything", "TForm_CFMBSAVE", "everything", {},
         {u"info: 请输入模板名称\r请输入模板拼音码\r请输入模板自定义码"_qs}, -1, kNothing},
        // The reference data window.
        {"DrugTableSearchInjected", "TForm_NewXtwh", "Edit51", kInjection, {}, 0, kNothing},
        {"DrugTableSearchLong", "TForm_NewXtwh", "Edit51", kLong, {}, 0, kNothing},
        {"DrugPriceInWords", "TForm_NewXtwh", "零售单价", u"八块九"_qs, {kAnyError, u"info: 数据保存成功!"_qs}, -1,
         {u"SELECT COUNT(*) FROM MZ_MZYF WHERE DM = 'X09' AND YPMC = '维生素C片' AND LSDJ IS NULL"_qs, u"1"_qs}},
        {"RouteTableMissing", "TForm_NewXtwh", "MZ_YYFS", {}, {kAnyError}, 0, kNothing},
        {"SaveDrugToReadOnlyFile", "TForm_NewXtwh", "read-only file", {}, {kAnyError}, 1, kNothing},
        // The pickers.
        {"DiagnosisSearchInjected", "TForm_DIAGNOSIS", "Edit1", kInjection, {}, 0, kNothing},
        {"DiagnosisSearchApostrophe", "TForm_DIAGNOSIS", "Edit1", u"n's"_qs, {}, 1, kNothing},
        {"DiagnosisSearchBlanks", "TForm_DIAGNOSIS", "Edit1", u"   "_qs, {}, 2, kNothing},
        {"DiagnosisSearchLong", "TForm_DIAGNOSIS", "Edit1", kLong, {}, 0, kNothing},
        {"AddressSearchInjected", "TForm_ADDRESS", "Edit1", kInjection, {}, 0, kNothing},
        {"PatientSearchInjected", "TForm_HZXXCX", "Edit1", kInjection, {}, 0, kNothing},
        // The password dialogs: the text is stored as typed, for the one user only.
        {"SetPasswordInjected", "TForm_Szmm", "Edit2", kInjection, {u"info: 密码设置成功!"_qs}, -1,
         passwordOf(u"001"_qs, kInjection), kBoth},
        {"ChangePasswordOldInjected", "TForm_Xgmm", "Edit2", kInjection, {u"info: 原密码不正确,请重新录入！"_qs}, -1,
         kNothing, kBoth},
        {"ChangePasswordNewInjected", "TForm_Xgmm", "Edit3", u"x"_qs + kInjection, {u"info: 密码修改成功！"_qs}, -1,
         passwordOf(u"001"_qs, u"x"_qs + kInjection), kBoth},
        {"SetPasswordOnReadOnlyFile", "TForm_Szmm", "read-only file", u"new1"_qs, {kAnyError}, -1, kNothing},
        {"ChangePasswordOnReadOnlyFile", "TForm_Xgmm", "read-only file", u"new1"_qs, {kAnyError}, -1, kNothing},
        {"ChangePasswordEmptyEverything", "TForm_Xgmm", "everything", {}, {u"info: 原密码不正确,请重新录入！"_qs},
         -1, kNothing},
        {"ChangePasswordNewLong", "TForm_Xgmm", "Edit3", kLong, {u"info: 密码修改成功！"_qs}, -1,
         passwordOf(u"001"_qs, kLong), kBoth},
        // The connection settings: the configuration file (GBK) cannot hold these characters;
        // it is left as it was. (listed: 0 = the file is unchanged.)
        {"SettingsServerEmoji", "TForm_SJKLJPZ", "Edit4", u"😀"_qs, {kCreated, kFailed03}, 0, kNothing},
        {"SettingsLoginOutsideGbk", "TForm_SJKLJPZ", "Edit2", u"𠀀"_qs, {kCreated, kFailed03}, 0, kNothing},
        {"SettingsPasswordEmoji", "TForm_SJKLJPZ", "Edit3", u"pw😀"_qs, {kCreated, kFailed03}, 0, kNothing},
        {"SettingsDatabaseLong", "TForm_SJKLJPZ", "Edit1", kLong, {kFailed01}, 0, kNothing},
        {"SettingsServerLong", "TForm_SJKLJPZ", "Edit4", kLong, {kFailed03}, 0, kNothing},
        {"SettingsEmptyEverything", "TForm_SJKLJPZ", "everything", {}, {u"info: 请输入数据库名"_qs}, 0, kNothing},
        {"SettingsDatabaseEmoji", "TForm_SJKLJPZ", "Edit1", u"😀"_qs, {kFailed03}, 0, kNothing},
    };
    return table;
}
// clang-format on

struct Param {
    BadInput c;
    Backend backend;
};

void PrintTo(const Param& p, std::ostream* out) {
    *out << p.c.name << " on " << test::TestDatabase::name(p.backend).toStdString();
}

std::vector<Param> params() {
    std::vector<Param> result;
    for (const BadInput& c : cases())
        for (Backend b : c.backends) result.push_back({c, b});
    return result;
}

bool matches(const QStringList& shown, const QStringList& expected) {
    if (shown.size() != expected.size()) return false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (expected[i] == kAnyError ? !shown[i].startsWith(u"error: "_qs) || shown[i].size() <= 7
                                     : shown[i] != expected[i])
            return false;
    }
    return true;
}

class BadInputAcrossWindows : public ::testing::TestWithParam<Param> {};

TEST_P(BadInputAcrossWindows, GivesItsMessageOrAClearErrorAndWritesNothingPartial) {
    const BadInput& c = GetParam().c;
    if (!test::TestDatabase::available(GetParam().backend)) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
    FaultWorld world(GetParam().backend);
    QHash<QString, QStringList> before;
    for (const QString& table : writtenTables()) before.insert(table, world.rows(table));

    Outcome run{world, c, -1, {}};
    act(run);

    QStringList shown = world.shown();
    for (const QString& window : run.opened) shown << u"opened: "_qs + window;
    EXPECT_TRUE(matches(shown, c.shown))
        << c.window << " " << c.control << "\n shown:    " << shown.join(u" / "_qs).left(600).toStdString()
        << "\n expected: " << c.shown.join(u" / "_qs).toStdString();
    if (c.listed >= 0) {
        EXPECT_EQ(run.listed, c.listed) << c.window << " " << c.control;
    }
    db::Connection::shared().close();
    if (c.stored.sql.isEmpty()) {
        // Every table is exactly as before; a table the case dropped reads as missing.
        for (const QString& table : writtenTables()) {
            const QStringList after = world.rows(table);
            if (after.size() == 1 && after.first().startsWith(u"(cannot be read"_qs)) continue;
            EXPECT_EQ(after, before.value(table)) << table.toStdString();
        }
    } else if (!c.stored.password.isNull()) {
        const QString stored = world.database().scalar(c.stored.sql).toString();
        EXPECT_TRUE(platform::PasswordHash::isHashed(stored)) << stored.left(100).toStdString();
        EXPECT_TRUE(platform::PasswordHash::verify(stored, c.stored.password));
        EXPECT_EQ(world.database().scalar(u"SELECT PassWord FROM MZ_User WHERE UserId = '002'"_qs).toString(),
                  u"ln456"_qs);
    } else {
        EXPECT_EQ(world.database().scalar(c.stored.sql).toString(), c.stored.expected)
            << c.stored.sql.left(300).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputAcrossWindows, ::testing::ValuesIn(params()),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             return std::string(info.param.c.name) + "_" +
                                    test::TestDatabase::name(info.param.backend).toStdString();
                         });

}  // namespace
}  // namespace faults_test
