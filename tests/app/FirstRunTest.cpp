// A workstation with no database: the first-run window opens a clinic (or the demonstration)
// whose doctor logs in at once, and a failure leaves nothing behind.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/AppFixture.h"
#include "app/FirstRunWindow.h"
#include "app/TForm_LongIn.h"
#include "app/TForm_ZCK.h"
#include "platform/Paths.h"
#include "ui/ScopedModalInterceptor.h"

namespace app_test {
namespace {

class FirstRunTest : public AppFixture {
protected:
    // Logs in on the login window the program opens after the first-run window, on the
    // database that window made; true when the main window opened.
    bool logsIn(const QString& department, const QString& doctor, const QString& password) {
        // A fresh login window reads its departments from the database the first-run window made.
        // The interceptor rejects every modal dialog, and the login counts as done only when
        // exactly TForm_ZCK opened.
        TForm_LongIn window;
        window.show();
        window.ComboBox1->setCurrentIndex(window.ComboBox1->findText(department));
        // findText gives -1 for a missing department and leaves the box empty, so this returns
        // false before anything is typed.
        if (window.ComboBox1->currentText() != department) return false;
        window.ComboBox2->setFocus();
        window.ComboBox2->setEditText(doctor);
        window.Edit1->setText(password);
        ui::ScopedModalInterceptor modal([](QDialog*) { return int(QDialog::Rejected); });
        window.RzBitBtn1->click();
        return modal.openedClasses() == QStringList{"TForm_ZCK"};
    }
};

TEST_F(FirstRunTest, ANewClinicsDoctorLogsInAtOnce) {
    ASSERT_TRUE(app::FirstRunWindow::needed());
    app::FirstRunWindow window;
    window.hospitalEdit->setText(u"城关镇卫生院"_qs);
    window.departmentEdit->setText(u"全科"_qs);
    window.doctorEdit->setText(u"王医生"_qs);
    // The semicolon and apostrophes in the password must reach the database and match at login
    // unchanged.
    window.passwordEdit->setText(u"a;b'c"_qs);
    window.confirmEdit->setText(u"a;b'c"_qs);
    window.newClinicButton->click();
    // On failure, the shown message texts, joined by '|', explain why.
    ASSERT_EQ(window.result(), QDialog::Accepted) << m_messages.texts().join(u'|').toStdString();
    EXPECT_FALSE(app::FirstRunWindow::needed());
    EXPECT_TRUE(logsIn(u"全科"_qs, u"王医生"_qs, u"a;b'c"_qs)) << m_messages.texts().join(u'|').toStdString();
}

TEST_F(FirstRunTest, TheDemonstrationClinicsDoctorsLogIn) {
    app::FirstRunWindow window;
    // The demonstration needs no entries; its clinic must already hold the 内科 doctor 张伟 with
    // password 123.
    window.demoButton->click();
    ASSERT_EQ(window.result(), QDialog::Accepted) << m_messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(logsIn(u"内科"_qs, u"张伟"_qs, u"123"_qs)) << m_messages.texts().join(u'|').toStdString();
}

TEST_F(FirstRunTest, WrongEntriesAreRefusedAndMakeNoDatabase) {
    struct Case {
        const char* doctor;
        const char* department;
        const char* confirm;
        QString message;
    };
    // Each case trips one check: an empty doctor name, a confirmation that differs, and a
    // department the login window leaves out. Each must show exactly its own message.
    const QList<Case> cases = {
        {"", "全科", "1", u"请填写医院名称、科室和医生用户名！"_qs},
        {"王医生", "全科", "2", u"两次输入的密码不一致，请重新输入！"_qs},
        {"王医生", "信息科", "1", u"建立数据库失败：\r科室“信息科”不在登录窗口中列出，请另取科室名称。"_qs},
    };
    for (const Case& c : cases) {
        m_messages.clear();
        app::FirstRunWindow window;
        window.hospitalEdit->setText(u"卫生院"_qs);
        window.departmentEdit->setText(QString::fromUtf8(c.department));
        window.doctorEdit->setText(QString::fromUtf8(c.doctor));
        window.passwordEdit->setText(u"1"_qs);
        window.confirmEdit->setText(QString::fromUtf8(c.confirm));
        window.newClinicButton->click();
        EXPECT_NE(window.result(), QDialog::Accepted) << c.doctor;
        EXPECT_EQ(m_messages.texts(), QStringList{c.message});
        // No database file may remain after a refusal, including the third case, which fails while
        // the database is being made.
        EXPECT_FALSE(QFile::exists(platform::Paths::databaseFile()));
    }
}

}  // namespace
}  // namespace app_test
