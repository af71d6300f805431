// The login window driven through its real widgets: the department and doctor lists, the
// keyboard path, the login test with its three messages, cancel, dragging, the version
// label and the user guide.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/AppFixture.h"
#include "app/TForm_ZCK.h"
#include "app/Windows.h"
#include "db/Connection.h"
#include "platform/Paths.h"
#include "ui/Application.h"
#include "ui/ArtworkView.h"
#include "ui/ScopedModalInterceptor.h"

namespace {

// The three texts the login test shows. Cases below compare against them exactly, so any change in
// wording or in the full-width marks breaks them.
const QString kWrongEntry = QStringLiteral("输入不正确,请重新输入！");
const QString kChooseDepartment = QStringLiteral("请选择科室！");
const QString kWrongPassword = QStringLiteral("密码不正确,请重新输入！");

class LoginWindowTest : public app_test::AppFixture {
protected:
    // Fills the three boxes in their order and presses Enter in the password box. (Leaving
    // the department box clears the doctor box, so the name is typed after that.)
    void logIn(TForm_LongIn& window, const QString& department, const QString& user,
               const QString& password) {
        // Focusing the department box first means that moving to ComboBox2 counts as leaving it.
        // That fills the doctor list and clears the name box, which is why the name is set only
        // afterwards.
        window.ComboBox1->setFocus();
        window.ComboBox1->setCurrentIndex(window.ComboBox1->findText(department));
        // An ASSERT here returns only from this helper, so the calling test keeps running and
        // checks messages and focus itself.
        ASSERT_EQ(window.ComboBox1->currentText(), department);
        window.ComboBox2->setFocus();
        window.ComboBox2->setEditText(user);
        window.Edit1->setText(password);
        window.Edit1->setFocus();
        // Enter in the password box starts the login test.
        QTest::keyClick(window.Edit1, Qt::Key_Return);
    }
};

TEST_F(LoginWindowTest, IsABorderlessWindowWithItsControlsWhereTheArtworkExpectsThem) {
    // openLogin must also set the global Form_LongIn to this same window.
    TForm_LongIn& window = openLogin();

    EXPECT_EQ(Form_LongIn, &window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The window and the background Image2 share one 610 by 370 size, and every control sits at
    // fixed pixels over that artwork.
    EXPECT_EQ(window.size(), QSize(610, 370));
    EXPECT_EQ(window.Image2->geometry(), QRect(0, 0, 610, 370));
    EXPECT_EQ(window.ComboBox1->pos(), QPoint(386, 142));
    EXPECT_EQ(window.ComboBox2->pos(), QPoint(387, 171));
    EXPECT_EQ(window.Edit1->pos(), QPoint(387, 201));
    for (const QWidget* input :
         {static_cast<QWidget*>(window.ComboBox1), static_cast<QWidget*>(window.ComboBox2),
          static_cast<QWidget*>(window.Edit1)}) {
        SCOPED_TRACE(input->objectName().toStdString());
        // Each input is 98 pixels wide in a 13-pixel Song font; anything taller than 28 pixels
        // would overlap the next painted row.
        EXPECT_EQ(input->width(), 98);
        EXPECT_EQ(input->font().family(), ui::songFamily());
        EXPECT_EQ(input->font().pixelSize(), 13);
        // Each box stays in its row of the painted panel, clear of the next one.
        EXPECT_LE(input->height(), 28);
    }
    // The department box only offers listed names, while the doctor box also takes typed ones.
    EXPECT_FALSE(window.ComboBox1->isEditable());
    EXPECT_TRUE(window.ComboBox2->isEditable());

    EXPECT_EQ(window.RzBitBtn1->text(), QStringLiteral("确定"));
    EXPECT_EQ(window.RzBitBtn1->geometry(), QRect(328, 228, 75, 26));
    EXPECT_FALSE(window.RzBitBtn1->icon().isNull());
    EXPECT_EQ(window.RzBitBtn2->text(), QStringLiteral("取消"));
    EXPECT_EQ(window.RzBitBtn2->pos(), QPoint(416, 228));
    EXPECT_FALSE(window.RzBitBtn2->icon().isNull());
    // Button1 exists but stays hidden.
    EXPECT_TRUE(window.Button1->isHidden());

    // Image1 is the lower-right area that opens the user guide, marked by a hand cursor.
    EXPECT_EQ(window.Image1->geometry(), QRect(440, 320, 153, 41));
    EXPECT_EQ(window.Image1->cursor().shape(), Qt::PointingHandCursor);
}

// The lists open with room around each name: the Song font's line is only its size, and rows
// that tight cut the names' tops off under the highlight.
TEST_F(LoginWindowTest, TheDropDownListsLeaveRoomAroundEachName) {
    addDepartment(QStringLiteral("内科"));
    addUser(QStringLiteral("内科"), QStringLiteral("张伟"), QStringLiteral("1"));
    TForm_LongIn& window = openLogin();
    window.ComboBox1->setCurrentIndex(0);
    for (QComboBox* box : {window.ComboBox1, window.ComboBox2}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->showPopup();
        // Events are processed so the popup lays out its rows before the first row is measured;
        // each row must be at least 6 pixels taller than the font's line height.
        QApplication::processEvents();
        ASSERT_GT(box->count(), 0);
        const int row = box->view()->visualRect(box->model()->index(0, 0)).height();
        EXPECT_GE(row, QFontMetrics(box->font()).height() + 6);
        box->hidePopup();
        QApplication::processEvents();
    }
}

TEST_F(LoginWindowTest, VersionLabelIsBoldNavySongTextThatFitsItsWidth) {
    TForm_LongIn& window = openLogin();
    const QLabel* label = window.Label1;
    // The version comes first with more text after it, and the painted text must fit the 81-pixel
    // width, so a longer suffix or a wider font fails here.
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("V1.0")));
    EXPECT_GT(label->text().size(), 4) << "the build date follows the version";
    EXPECT_EQ(label->geometry().topLeft(), QPoint(523, 298));
    EXPECT_EQ(label->width(), 81);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().family(), ui::songFamily());
    EXPECT_EQ(label->font().pixelSize(), 13);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
}

TEST_F(LoginWindowTest, PasswordShowsAStarPerCharacter) {
    TForm_LongIn& window = openLogin();
    window.Edit1->setFocus();
    // keyClicks sends real key events, so the echo mode is exercised: text holds what was typed,
    // and displayText shows one star per character.
    QTest::keyClicks(window.Edit1, QStringLiteral("a1b"));
    EXPECT_EQ(window.Edit1->text(), QStringLiteral("a1b"));
    EXPECT_EQ(window.Edit1->displayText(), QStringLiteral("***"));
}

TEST_F(LoginWindowTest, TabWalksDepartmentDoctorPasswordThenTheButtons) {
    TForm_LongIn& window = openLogin();
    ASSERT_TRUE(hasFocus(window.ComboBox1)) << "the first box has the focus when the window opens";
    const QList<QWidget*> expected = {window.ComboBox2, window.Edit1, window.RzBitBtn1, window.RzBitBtn2};
    for (QWidget* next : expected) {
        // Tab is sent to whichever widget has focus now, so each step follows the real tab order
        // from the previous one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(hasFocus(next)) << next->objectName().toStdString();
    }
}

TEST_F(LoginWindowTest, FormCreateSetsTheHospitalNameAndTheSharedConnection) {
    // Set beforehand so the test sees the window's creation overwrite it with the fixed name.
    HospitalName = QStringLiteral("某医院");
    createLogin();
    EXPECT_EQ(HospitalName, QStringLiteral("××××××"));
    // The window pointed the shared connection at the data source of the program folder
    // before the fixture pointed it at the test database.
    EXPECT_TRUE(QFile::exists(m_environment.odbcFile()));
    EXPECT_TRUE(QString::fromUtf8(platform_test::ScratchEnvironment::readAll(m_environment.odbcFile()))
                    .contains(QStringLiteral("[EHDataAccessDB]")));
}

TEST_F(LoginWindowTest, DepartmentListHoldsEachActiveDepartmentOnceTrimmedInDatabaseOrder) {
    // Of these rows, the second 外科 is dropped as a duplicate, 儿科 is trimmed, 信息科 is never listed,
    // and the 停用 row 传染科 is left out. What remains keeps insertion order: 外科, 儿科, 妇科, 内科.
    addDepartment(QStringLiteral("外科"));
    addDepartment(QStringLiteral("  儿科 "));
    addDepartment(QStringLiteral("信息科"));
    addDepartment(QStringLiteral("传染科"), QStringLiteral("停用"));
    addDepartment(QStringLiteral("外科"));
    addDepartment(QStringLiteral("妇科"));
    addDepartment(QStringLiteral("内科"));

    TForm_LongIn& window = openLogin();

    EXPECT_EQ(items(window.ComboBox1), (QStringList{"外科", "儿科", "妇科", "内科"}));
    // With nothing preselected, no doctor list is filled and both boxes start empty.
    EXPECT_EQ(window.ComboBox1->currentIndex(), -1) << "nothing is preselected";
    EXPECT_TRUE(window.ComboBox1->currentText().isEmpty());
    EXPECT_TRUE(window.ComboBox2->currentText().isEmpty());
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(LoginWindowTest, DepartmentListIsReadOnceWhenTheWindowIsFirstShown) {
    addDepartment(QStringLiteral("内科"));
    TForm_LongIn& window = openLogin();
    // 外科 is added after the window was shown. Hiding and showing again must not read the table
    // again, so only 内科 is listed.
    addDepartment(QStringLiteral("外科"));
    window.hide();
    window.show();
    EXPECT_EQ(items(window.ComboBox1), QStringList{"内科"});
}

TEST_F(LoginWindowTest, AMissingTableReachesTheErrorDisplayAndTheWindowStaysUsable) {
    // Without the department table the read fails: the error reaches the message display once, and
    // the window still opens with an empty department list.
    m_database.exec(QStringLiteral("DROP TABLE MZ_MedOffice"));
    addUser(QStringLiteral("内科"), QStringLiteral("张伟"), QStringLiteral("123"));

    TForm_LongIn& window = openLogin();

    ASSERT_EQ(m_messages.count(), 1);
    EXPECT_EQ(m_messages.last().kind, ui::Message::Kind::Error);
    EXPECT_TRUE(m_messages.last().text.contains(QStringLiteral("MZ_MedOffice"), Qt::CaseInsensitive))
        << m_messages.last().text.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.ComboBox1->count(), 0);

    // The rest of the window still works: a name and password can be typed and tried.
    window.ComboBox2->setFocus();
    // With no department chosen, Enter in the doctor box still moves to the password box. The
    // login then gives the wrong-entry message, because 张伟's row names 内科, not an empty
    // department.
    typeText(window.ComboBox2, QStringLiteral("张伟"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(hasFocus(window.Edit1));
    QTest::keyClicks(window.Edit1, QStringLiteral("123"));
    QTest::keyClick(window.Edit1, Qt::Key_Return);
    EXPECT_EQ(m_messages.texts().last(), kWrongEntry);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(LoginWindowTest, LeavingTheDepartmentBoxListsItsActiveDoctorsAndClearsTheTypedName) {
    addDepartment(QStringLiteral("内科"));
    addDepartment(QStringLiteral("外科"));
    addUser(QStringLiteral("内科"), QStringLiteral("张伟"), QStringLiteral("1"));
    // The padded name is listed trimmed, while the 停用 doctor, the 护士 row and the other
    // department's doctor are left out.
    addUser(QStringLiteral("内科"), QStringLiteral("  李娜 "), QStringLiteral("1"));
    addUser(QStringLiteral("内科"), QStringLiteral("周杰"), QStringLiteral("1"), QStringLiteral("医生"),
            QStringLiteral("停用"));
    addUser(QStringLiteral("内科"), QStringLiteral("吴芳"), QStringLiteral("1"), QStringLiteral("护士"));
    addUser(QStringLiteral("外科"), QStringLiteral("王强"), QStringLiteral("1"));

    TForm_LongIn& window = openLogin();
    window.ComboBox1->setCurrentIndex(window.ComboBox1->findText(QStringLiteral("内科")));
    // Tab out of the department box is the leave that fills the doctor list.
    QTest::keyClick(window.ComboBox1, Qt::Key_Tab);
    EXPECT_EQ(items(window.ComboBox2), (QStringList{"张伟", "李娜"}));
    EXPECT_TRUE(window.ComboBox2->currentText().isEmpty()) << "no name is put in the box";

    // Leaving the department box without changing it still clears the typed name.
    typeText(window.ComboBox2, QStringLiteral("张"));
    ASSERT_EQ(window.ComboBox2->currentText(), QStringLiteral("张"));
    // Backtab returns to the department box; merely entering it must not clear the name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_TRUE(hasFocus(window.ComboBox1));
    EXPECT_EQ(window.ComboBox2->currentText(), QStringLiteral("张")) << "entering the box changes nothing";
    QTest::keyClick(window.ComboBox1, Qt::Key_Tab);
    EXPECT_TRUE(window.ComboBox2->currentText().isEmpty());
    EXPECT_EQ(items(window.ComboBox2), (QStringList{"张伟", "李娜"}));

    // Changing the department clears the name at once; the list follows when the box is left.
    window.ComboBox2->setEditText(QStringLiteral("张伟"));
    window.ComboBox1->setFocus();
    // Down moves the box to 外科. The change empties the name at once, but the list keeps 内科's
    // doctors until the box is left by Tab.
    QTest::keyClick(window.ComboBox1, Qt::Key_Down);
    ASSERT_EQ(window.ComboBox1->currentText(), QStringLiteral("外科"));
    EXPECT_TRUE(window.ComboBox2->currentText().isEmpty());
    EXPECT_EQ(items(window.ComboBox2), (QStringList{"张伟", "李娜"}));
    QTest::keyClick(window.ComboBox1, Qt::Key_Tab);
    EXPECT_EQ(items(window.ComboBox2), QStringList{"王强"});
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(LoginWindowTest, EnterWalksDepartmentDoctorPasswordAndLogsIn) {
    addDepartment(QStringLiteral("内科"));
    addDepartment(QStringLiteral("外科"));
    addUser(QStringLiteral("内科"), QStringLiteral("张伟"), QStringLiteral("123"));
    addUser(QStringLiteral("外科"), QStringLiteral("王强"), QStringLiteral("123"));
    TForm_LongIn& window = openLogin();

    // Down from no selection picks the first item, 内科. Enter then moves focus on and fills the
    // doctor list, as leaving by Tab does.
    QTest::keyClick(window.ComboBox1, Qt::Key_Down);
    ASSERT_EQ(window.ComboBox1->currentText(), QStringLiteral("内科"));
    QTest::keyClick(window.ComboBox1, Qt::Key_Return);
    ASSERT_TRUE(hasFocus(window.ComboBox2));
    EXPECT_EQ(items(window.ComboBox2), QStringList{"张伟"});

    typeText(QApplication::focusWidget(), QStringLiteral("张伟"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(hasFocus(window.Edit1));
    EXPECT_EQ(items(window.ComboBox2), QStringList{"张伟"})
        << "Enter does not add the typed name to the list";

    QTest::keyClicks(window.Edit1, QStringLiteral("123"));
    bool checked = false;
    // The interceptor receives the main window as it opens modally, so the checks inside see the
    // login window during the session. Returning Rejected ends that session.
    ui::ScopedModalInterceptor modal([&](QDialog* dialog) {
        // While the main window runs, the login window is hidden and its boxes hold the login.
        EXPECT_EQ(dialog, Form_ZCK);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.ComboBox1->currentText(), QStringLiteral("内科"));
        EXPECT_EQ(window.ComboBox2->currentText(), QStringLiteral("张伟"));
        checked = true;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(window.Edit1, Qt::Key_Return);

    EXPECT_TRUE(checked);
    EXPECT_EQ(modal.openedClasses(), QStringList{"TForm_ZCK"});
    EXPECT_EQ(modal.openedCaptions(), QStringList{"门诊电子处方系统"});
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.texts().join(u'|').toStdString();
    // After the session the global is reset and the login window stays hidden with its entries
    // kept.
    EXPECT_EQ(Form_ZCK, nullptr) << "the main window is freed once closed";
    EXPECT_FALSE(window.isVisible()) << "the login window is not shown again";
    EXPECT_EQ(window.ComboBox1->currentText(), QStringLiteral("内科"));
    EXPECT_EQ(window.ComboBox2->currentText(), QStringLiteral("张伟"));
}

TEST_F(LoginWindowTest, LoginTestGivesItsMessagesInOrder) {
    // Apostrophes in a department, a user name and a password check that values reach the query
    // intact.
    const QString ent = QStringLiteral("耳鼻喉'科");
    for (const QString& department : {QStringLiteral("内科"), QStringLiteral("外科"), ent})
        addDepartment(department);
    addUser(QStringLiteral("内科"), QStringLiteral("张伟"), QStringLiteral("123"));
    addUser(QStringLiteral("内科"), QStringLiteral("李娜"), QStringLiteral("Abc"));
    addUser(QStringLiteral("内科"), QStringLiteral("赵国华"), QStringLiteral(" 456 "));
    addUser(QStringLiteral("内科"), QStringLiteral("Zhang"), QStringLiteral("123"));
    addUser(QStringLiteral("内科"), QStringLiteral("周杰"), QStringLiteral("123"), QStringLiteral("医生"),
            QStringLiteral("停用"));
    addUser(QStringLiteral("内科"), QStringLiteral("吴芳"), QStringLiteral("123"), QStringLiteral("护士"));
    addUser(QStringLiteral("内科"), QStringLiteral("双名"), QStringLiteral("first"));
    addUser(QStringLiteral("内科"), QStringLiteral("双名"), QStringLiteral("second"));
    addUser(QStringLiteral("外科"), QStringLiteral("王强"), QStringLiteral("123"));
    // An empty stored password and a NULL one, written as an empty QVariant, are both tried.
    addUser(QStringLiteral("外科"), QStringLiteral("刘洋"), QStringLiteral(""));
    addUser(QStringLiteral("外科"), QStringLiteral("杨敏"), QVariant());
    // A user row with an empty department, for the choose-department case.
    addUser(QStringLiteral(""), QStringLiteral("孤儿"), QStringLiteral("123"));
    addUser(ent, QStringLiteral("O'Brien"), QStringLiteral("1'2"));

    const QString ok;  // no message: the main window opens
    // Blanks are trimmed from the typed name and from both passwords. Empty and NULL stored
    // passwords match an empty or blank box, letter case counts in passwords, and when two rows
    // match, only the first row's password is accepted. With no department, only a row that also
    // has none gives the choose-department message; anything else is a wrong entry.
    const struct {
        const char* what;
        QString department;
        QString user;
        QString password;
        QString message;
    } cases[] = {
        {"right password", "内科", "张伟", "123", ok},
        {"blanks around the typed name and password", "内科", "  张伟 ", " 123  ", ok},
        {"blanks around the stored password", "内科", "赵国华", "456", ok},
        {"empty stored password, empty box", "外科", "刘洋", "", ok},
        {"NULL stored password, empty box", "外科", "杨敏", "", ok},
        {"NULL stored password, blanks typed", "外科", "杨敏", "   ", ok},
        {"apostrophes in department, name and password", ent, "O'Brien", "1'2", ok},
        {"first of several matching rows decides (its password)", "内科", "双名", "first", ok},
        {"wrong password", "内科", "张伟", "124", kWrongPassword},
        {"password differing in letter case only", "内科", "李娜", "abc", kWrongPassword},
        {"empty box for a stored password", "内科", "张伟", "", kWrongPassword},
        {"something typed for an empty stored password", "外科", "刘洋", "1", kWrongPassword},
        {"something typed for a NULL stored password", "外科", "杨敏", "x", kWrongPassword},
        {"apostrophe name with a wrong password", ent, "O'Brien", "12", kWrongPassword},
        {"first of several matching rows decides (another row's password)", "内科", "双名", "second",
         kWrongPassword},
        {"unknown user", "内科", "无名", "123", kWrongEntry},
        {"doctor of another department", "内科", "王强", "123", kWrongEntry},
        {"disabled doctor", "内科", "周杰", "123", kWrongEntry},
        {"nurse", "内科", "吴芳", "123", kWrongEntry},
        {"empty doctor box", "内科", "", "", kWrongEntry},
        // The database compares names exactly, so a name in other letter case finds no row.
        {"user name differing in letter case only", "内科", "zhang", "123", kWrongEntry},
        {"a quote in the name does not widen the search", "内科", "张伟' or '1'='1", "", kWrongEntry},
        {"no department and no user without one", "", "张伟", "123", kWrongEntry},
        {"no department, and a user row without one", "", "孤儿", "123", kChooseDepartment},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        // A fresh window for each case, because a successful login leaves the previous one hidden.
        TForm_LongIn& window = openLogin();
        ui::ScopedModalInterceptor modal([&](QDialog*) {
            // The login window must already be hidden while the main window runs.
            EXPECT_FALSE(window.isVisible());
            return int(QDialog::Rejected);
        });
        logIn(window, c.department, c.user, c.password);

        if (c.message.isEmpty()) {
            EXPECT_TRUE(m_messages.isEmpty()) << m_messages.texts().join(u'|').toStdString();
            EXPECT_EQ(modal.openedClasses(), QStringList{"TForm_ZCK"});
            EXPECT_EQ(window.ComboBox2->currentText(), c.user);
            continue;
        }
        EXPECT_EQ(modal.count(), 0);
        ASSERT_EQ(m_messages.count(), 1);
        EXPECT_EQ(m_messages.last().kind, ui::Message::Kind::Info);
        EXPECT_EQ(m_messages.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(m_messages.last().text, c.message);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.ComboBox1->currentText(), c.department);
        EXPECT_EQ(window.ComboBox2->currentText(), c.user);
        // After a wrong password the box is emptied and keeps focus. After the choose-department
        // message the password is kept and focus goes to the department box. A wrong entry changes
        // nothing on the window.
        if (c.message == kWrongPassword) {
            EXPECT_TRUE(window.Edit1->text().isEmpty());
            EXPECT_TRUE(hasFocus(window.Edit1));
        } else if (c.message == kChooseDepartment) {
            EXPECT_EQ(window.Edit1->text(), c.password);
            EXPECT_TRUE(hasFocus(window.ComboBox1));
        } else {
            EXPECT_EQ(window.Edit1->text(), c.password) << "nothing on the window changes";
            EXPECT_TRUE(hasFocus(window.Edit1));
        }
    }
}

// A database that matches names without regard to letter case (as Access and SQL Server's
// usual collation do) returns the row; the exact comparison after it still refuses.
TEST_F(LoginWindowTest, NamesMatchedByTheDatabaseRegardlessOfCaseAreStillComparedExactly) {
    // MZ_User is rebuilt with NOCASE on the name and department columns, so SQLite itself returns
    // rows whose names differ only in case.
    m_database.exec(QStringLiteral("DROP TABLE MZ_User"));
    m_database.exec(QStringLiteral(
        "CREATE TABLE MZ_User (UserId TEXT, UserName TEXT COLLATE NOCASE, Headship TEXT, Distinction TEXT, "
        "MedOffice TEXT COLLATE NOCASE, MaxNumber INTEGER, DocNurseType TEXT, UseFlag TEXT, PassWord TEXT, "
        "RID INTEGER PRIMARY KEY AUTOINCREMENT)"));
    addDepartment(QStringLiteral("ENT"));
    // Two departments that differ only in case, with the user only under ENT.
    addDepartment(QStringLiteral("ent"));
    addUser(QStringLiteral("ENT"), QStringLiteral("Zhang"), QStringLiteral("123"));

    const struct {
        const char* what;
        QString department;
        QString user;
        QString message;
    } cases[] = {
        {"exact", "ENT", "Zhang", QString()},
        {"user name in other case", "ENT", "zhang", kWrongPassword},
        {"department in other case", "ent", "Zhang", kWrongPassword},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        TForm_LongIn& window = openLogin();
        ui::ScopedModalInterceptor modal(nullptr);
        logIn(window, c.department, c.user, QStringLiteral("123"));
        // The lookup finds Zhang's row for "zhang" or "ent", but the exact comparison that follows
        // refuses it with the wrong-password message, not the wrong-entry one.
        EXPECT_EQ(m_messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(modal.count(), c.message.isEmpty() ? 1 : 0);
    }
}

TEST_F(LoginWindowTest, CancelEndsTheProgramAtOnce) {
    TForm_LongIn& window = openLogin();
    // runEventLoop returns the exit code: clicking cancel must quit the loop with 0.
    EXPECT_EQ(runEventLoop([&] { QTest::mouseClick(window.RzBitBtn2, Qt::LeftButton); }), 0);
    EXPECT_TRUE(m_messages.isEmpty()) << "no question is asked";
}

// The login window is never shown again, so when the main window goes by its close box the
// program ends instead of running on with no window.
TEST_F(LoginWindowTest, ClosingTheMainWindowEndsTheProgram) {
    addDepartment(QStringLiteral("内科"));
    addUser(QStringLiteral("内科"), QStringLiteral("张伟"), QStringLiteral("123"));
    TForm_LongIn& window = openLogin();
    ui::ScopedModalInterceptor modal([](QDialog* dialog) {
        // The handler closes the main window as its close box would. The event loop must then end
        // with code 0 and the window be freed.
        dialog->close();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(runEventLoop([&] {
                  logIn(window, QStringLiteral("内科"), QStringLiteral("张伟"), QStringLiteral("123"));
              }),
              0);
    EXPECT_EQ(modal.count(), 1);
    EXPECT_EQ(Form_ZCK, nullptr);
}

TEST_F(LoginWindowTest, DraggingTheBackgroundWithTheLeftButtonMovesTheWindow) {
    TForm_LongIn& window = openLogin();
    const QPoint start = window.pos();

    // A right-button drag must leave the window where it was.
    QTest::mousePress(window.Image2, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseMove(window.Image2, QPoint(70, 50));
    QTest::mouseRelease(window.Image2, Qt::RightButton, Qt::NoModifier, QPoint(70, 50));
    EXPECT_EQ(window.pos(), start) << "only the left button drags";

    QTest::mousePress(window.Image2, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseMove(window.Image2, QPoint(70, 50));
    QTest::mouseRelease(window.Image2, Qt::LeftButton, Qt::NoModifier, QPoint(70, 50));
    // A left drag from (20,20) to (70,50) moves the window by the same (50,30).
    EXPECT_EQ(window.pos(), start + QPoint(50, 30));
}

TEST_F(LoginWindowTest, DoubleClickOnTheVersionOpensTheConnectionSettings) {
    TForm_LongIn& window = openLogin();
    QStringList requested;
    // The listener records each window name the program asks to open. It is reset before the
    // checks so later tests run without it.
    app::setWindowRequestListener([&](const QString& name) { requested.append(name); });
    ui::ScopedModalInterceptor modal([](QDialog*) { return 0; });
    QTest::mouseClick(window.Label1, Qt::LeftButton);
    EXPECT_TRUE(requested.isEmpty()) << "a single click does nothing";
    QTest::mouseDClick(window.Label1, Qt::LeftButton);
    app::setWindowRequestListener({});
    EXPECT_EQ(requested, QStringList{"TForm_SJKLJPZ"});
    EXPECT_EQ(modal.openedClasses(), QStringList{"TForm_SJKLJPZ"});
}

// After a switch the departments come from the database switched to; a dialog left without
// a switch keeps the list.
TEST_F(LoginWindowTest, ASwitchInTheConnectionSettingsReadsTheDepartmentsAgain) {
    addDepartment(QStringLiteral("内科"));
    TForm_LongIn& window = openLogin();
    ASSERT_EQ(items(window.ComboBox1), QStringList{"内科"});
    // A second test database holding only its own department, 新库科.
    test::TestDatabase other;
    other.exec(
        QStringLiteral("INSERT INTO MZ_MedOffice (DM, MedOffice, UseFlag) VALUES ('01', '新库科', '启用')"));
    {
        // Rejected stands for leaving the dialog without a switch, so the list must stay as it
        // was.
        ui::ScopedModalInterceptor modal([](QDialog*) { return int(QDialog::Rejected); });
        QTest::mouseDClick(window.Label1, Qt::LeftButton);
    }
    EXPECT_EQ(items(window.ComboBox1), QStringList{"内科"});
    {
        ui::ScopedModalInterceptor modal([&](QDialog*) {
            // The handler points the shared connection at the other database and accepts. The
            // login window must then read the departments again and show 新库科 with nothing
            // selected.
            db::Connection::shared().setConnectionString(other.connectionString());
            return int(QDialog::Accepted);
        });
        QTest::mouseDClick(window.Label1, Qt::LeftButton);
    }
    EXPECT_EQ(items(window.ComboBox1), QStringList{"新库科"});
    EXPECT_EQ(window.ComboBox1->currentIndex(), -1);
}

TEST_F(LoginWindowTest, TheLowerRightAreaOpensTheLocalUserGuide) {
    TForm_LongIn& window = openLogin();
    app_test::UrlRecorder recorder;
    // File URLs go to the recorder instead of opening, so the requested path can be checked; the
    // handler is removed straight after the click.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    // The point (70,20) lies inside Image1's 153 by 41 area.
    QTest::mouseClick(window.Image1, Qt::LeftButton, Qt::NoModifier, QPoint(70, 20));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls.first(), QUrl::fromLocalFile(platform::Paths::userGuide()));
    // The guide must come from the scratch environment's program folder.
    EXPECT_TRUE(recorder.urls.first().toLocalFile().startsWith(m_environment.programFolder()));
}

}  // namespace
