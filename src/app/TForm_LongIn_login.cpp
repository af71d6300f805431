// The login window's lists, its login test and the two places it opens.
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QUrl>

#include "app/LoginThrottle.h"
#include "app/TForm_LongIn.h"
#include "app/TForm_ZCK.h"
#include "app/Windows.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "platform/PasswordHash.h"
#include "platform/Paths.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

namespace {

// Each value of one column, trimmed, in the order the database returns them.
QStringList trimmedColumn(const QString& sql, const QString& column) {
    QStringList values;
    const std::unique_ptr<db::DataSet> rows = db::openQuery(sql);
    for (rows->first(); !rows->eof(); rows->next())
        values.append(rows->fieldByName(column).asString().trimmed());
    return values;
}

}  // namespace

void TForm_LongIn::fillDepartments() {
    const QStringList departments = trimmedColumn(
        QStringLiteral(
            "select distinct  MedOffice from MZ_MedOffice  where MedOffice<>'信息科'  and  UseFlag='启用' "),
        QStringLiteral("MedOffice"));
    // Filling the list chooses nothing: no department is preselected.
    const QSignalBlocker blocker(ComboBox1);
    ComboBox1->addItems(departments);
    ComboBox1->setCurrentIndex(-1);
}

void TForm_LongIn::fillDoctors() {
    ComboBox2->clear();
    ComboBox2->clearEditText();
    const QString sql = QStringLiteral("select  UserName from MZ_User where MedOffice=") +
                        db::quote(ComboBox1->currentText()) + QStringLiteral(" ") +
                        QStringLiteral(" and DocNurseType='医生' and UseFlag='启用' ");
    const QStringList doctors = trimmedColumn(sql, QStringLiteral("UserName"));
    // Adding to an empty editable box would put the first name into its text; the typed
    // name stays empty until the doctor types or picks one.
    const QSignalBlocker blocker(ComboBox2);
    ComboBox2->addItems(doctors);
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->clearEditText();
}

bool TForm_LongIn::checkLogin() {
    const QString department = ComboBox1->currentText().trimmed();
    const QString user = ComboBox2->currentText().trimmed();
    const QString typed = Edit1->text().trimmed();
    const QString sql = QStringLiteral("select * from MZ_User where MedOffice=") + db::quote(department) +
                        QStringLiteral(" ") + u'\n' + QStringLiteral(" and UserName=") + db::quote(user) +
                        QStringLiteral(" and DocNurseType='医生' and UseFlag='启用' ");
    if (app::LoginThrottle::locked(user)) {
        ui::showInfo(QStringLiteral("登录失败次数过多，请10分钟后再试！"));
        return false;
    }
    const std::unique_ptr<db::DataSet> rows = db::openQuery(sql);
    if (rows->isEmpty()) {
        // As long as checking a real user's password, so the delay tells nothing.
        platform::PasswordHash::verifyNothing(typed);
        app::LoginThrottle::recordFailure(department, user);
        ui::showInfo(QStringLiteral("输入不正确,请重新输入！"));
        return false;
    }
    if (department.isEmpty()) {
        ui::showInfo(QStringLiteral("请选择科室！"));
        ComboBox1->setFocus();
        return false;
    }
    // The first row decides; the password is checked against its stored digest (or plain
    // text, for a row written before passwords were hashed), the names compared exactly
    // (letter case matters) after trimming, a NULL reading as an empty text.
    rows->first();
    const auto same = [&rows](const QString& column, const QString& entered) {
        return rows->fieldByName(column).asString().trimmed() == entered.trimmed();
    };
    const QString stored = rows->fieldByName(QStringLiteral("PassWord")).asString();
    if (!platform::PasswordHash::verify(stored, typed) || !same(QStringLiteral("UserName"), ComboBox2->currentText()) ||
        !same(QStringLiteral("MedOffice"), ComboBox1->currentText())) {
        app::LoginThrottle::recordFailure(department, user);
        ui::showInfo(QStringLiteral("密码不正确,请重新输入！"));
        Edit1->clear();
        Edit1->setFocus();
        return false;
    }
    if (!platform::PasswordHash::isHashed(stored))
        hashStoredPassword(rows->fieldByName(QStringLiteral("RID")).asInteger(), stored, typed);
    return true;
}

// A password still kept in plain text is replaced by its digest once it has proved right;
// the update matches the text read, so a password changed meanwhile elsewhere stays.
void TForm_LongIn::hashStoredPassword(int rid, const QString& stored, const QString& typed) {
    const QString sameStored = stored.isEmpty() ? QStringLiteral("(PassWord IS NULL OR PassWord='')")
                                                : QStringLiteral("PassWord=") + db::quote(stored);
    db::execute(QStringLiteral("update MZ_User set PassWord=") + db::quote(platform::PasswordHash::hash(typed)) +
                QStringLiteral(" where RID=") + QString::number(rid) + QStringLiteral(" and ") + sameStored);
}

void TForm_LongIn::openMainWindow() {
    QPointer<TForm_ZCK> window = new TForm_ZCK;
    hide();
    ui::execModal(window);
    delete window.data();
    // The login window is never shown again, so once the main window has gone, by "退出"
    // or by its close box, nothing is left to work with: the program ends rather than
    // run on with no window.
    QApplication::quit();
}

// After a switch the lists come from the database switched to: the departments of the file
// left behind may not exist there.
void TForm_LongIn::Label1DblClick() {
    if (!app::openConnectionSettings(this)) return;
    {
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->clear();
    }
    ComboBox2->clear();
    ComboBox2->clearEditText();
    fillDepartments();
}

void TForm_LongIn::Image1Click() {
    QDesktopServices::openUrl(QUrl::fromLocalFile(platform::Paths::userGuide()));
}
