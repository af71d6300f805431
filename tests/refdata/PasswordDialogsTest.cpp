// "设置密码" from the user list and "修改密码" from the menu.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <utility>

#include "app/TForm_Szmm.h"
#include "app/TForm_Xgmm.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "platform/PasswordHash.h"
#include "refdata/RefdataFixture.h"
#include "ui/ScopedModalInterceptor.h"

namespace refdata_test {
namespace {

// What a dialog did when its 确定 was pressed.
struct Outcome {
    // The message texts that appeared between the press of 确定 and the end of the callback.
    QStringList messages;
    // True when the dialog was no longer visible after 确定; it was shown before filling.
    bool closed = false;
    QStringList boxes;  // what the test asked to read from the dialog after 确定
};

// Drives the password dialogs through a modal interceptor. It can make one chosen database
// statement fail while 确定 runs, and records what the dialog showed and did.
class PasswordDialogs : public RefdataFixture {
protected:
    // Opens the dialog through `open`, shows it, lets `fill` act on it, presses 确定.
    template <class Dialog>
    Outcome confirm(const std::function<void()>& open, const std::function<void(Dialog&)>& fill) {
        // Filled by reference inside the interceptor callback, which runs while open() is
        // executing.
        Outcome outcome;
        // The callback receives the modal dialog that open() starts and returns the result code
        // the dialog ends with; count() is expected to be 1 afterwards.
        ui::ScopedModalInterceptor intercept([&](QDialog* window) {
            // If a different dialog class opens, the cast gives null; the failure is recorded and
            // Rejected is returned without touching the dialog.
            auto* dialog = qobject_cast<Dialog*>(window);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return int(QDialog::Rejected);
            dialog->show();
            fill(*dialog);
            // Cleared after fill, so only messages raised by 确定 are counted.
            m_messages.clear();
            // The failure is armed only around the click, so statements run while opening or
            // filling are not counted. It is reset to 0 right away, so the test's own queries
            // afterwards run normally.
            db::Connection::shared().failStatementForTesting(m_failStatement);
            QTest::mouseClick(dialog->AdvToolBarButton1, Qt::LeftButton);
            db::Connection::shared().failStatementForTesting(0);
            outcome.messages = m_messages.texts();
            outcome.closed = !dialog->isVisible();
            // Read while the dialog exists: it is deleted when its modal run ends.
            if (m_boxesAfter) outcome.boxes = std::exchange(m_boxesAfter, nullptr)();
            return dialog->result();
        });
        open();
        EXPECT_EQ(intercept.count(), 1);
        return outcome;
    }

    // The user list is the 操作员 node. Clicking a row chooses that user and enables button 7, which
    // setPassword presses.
    void chooseUser(int row) {
        clickNode(u"操作员"_qs);
        clickCell(row, u"用户名称"_qs);
    }

    Outcome setPassword(const QString& password) {
        return confirm<TForm_Szmm>([this] { clickButton(m_window->AdvToolBarButton7); },
                                   [&](TForm_Szmm& dialog) {
                                       // Stores the name the dialog shows before anything is
                                       // typed, so tests can check which user it opened for.
                                       m_shownName = dialog.Edit1->text();
                                       // The password is typed exactly as given, blanks included;
                                       // "  new1  " in the first test must end up stored as the
                                       // digest of "new1".
                                       dialog.Edit2->setText(password);
                                   });
    }

    Outcome changePassword(const QString& old, const QString& fresh, const QString& again) {
        // Opened from the menu action N4 for the logged-in user, not from a chosen row.
        return confirm<TForm_Xgmm>(
            [this] { m_window->N4->trigger(); },
            [&](TForm_Xgmm& dialog) {
                m_shownName = dialog.Edit1->text();
                m_shownDepartment = dialog.Edit5->text();
                dialog.Edit2->setText(old);
                dialog.Edit3->setText(fresh);
                dialog.Edit4->setText(again);
                // Captures the dialog by reference; confirm calls this after 确定 while the dialog
                // still exists, and then clears it.
                m_boxesAfter = [&dialog] {
                    return QStringList{dialog.Edit2->text(), dialog.Edit3->text(), dialog.Edit4->text()};
                };
            });
    }

    // Whether the user's row holds `password`, as a digest or (untouched) as plain text.
    bool holds(const QString& id, const QString& name, const QString& password) {
        // Used where the stored value may be the plain "123" written directly by a test.
        return platform::PasswordHash::verify(passwordOf(id, name), password);
    }
    // Also requires isHashed, so a value still held as plain text never passes.
    bool holdsDigestOf(const QString& id, const QString& name, const QString& password) {
        const QString stored = passwordOf(id, name);
        return platform::PasswordHash::isHashed(stored) && platform::PasswordHash::verify(stored, password);
    }

    QString m_shownName;
    QString m_shownDepartment;
    int m_failStatement = 0;  // the statement of 确定 made to fail, counted from 1; 0 none
    // Set by a fill step, called at most once by confirm and then emptied.
    std::function<QStringList()> m_boxesAfter;
};

TEST_F(PasswordDialogs, SetPasswordMatchesTheChosenUsersIdAndName) {
    // The three rows differ only in id or only in name, so the update must match on both.
    addUser(u"1001"_qs, u"张伟"_qs, u"内科"_qs, u"old"_qs);
    addUser(u"1001"_qs, u"张伟伟"_qs, u"内科"_qs, u"old"_qs);  // same id, another name
    addUser(u"1002"_qs, u"张伟"_qs, u"外科"_qs, u"old"_qs);    // same name, another id
    chooseUser(0);
    const Outcome outcome = setPassword(u"  new1  "_qs);
    EXPECT_EQ(m_shownName, u"张伟"_qs);
    EXPECT_EQ(outcome.messages, QStringList{u"密码设置成功!"_qs});
    EXPECT_TRUE(outcome.closed);
    EXPECT_TRUE(holdsDigestOf(u"1001"_qs, u"张伟"_qs, u"new1"_qs));
    EXPECT_EQ(passwordOf(u"1001"_qs, u"张伟伟"_qs), u"old"_qs);
    EXPECT_EQ(passwordOf(u"1002"_qs, u"张伟"_qs), u"old"_qs);
}

TEST_F(PasswordDialogs, SetPasswordCarriesApostrophesAsCharacters) {
    addUser(u"7'1"_qs, u"O'Hara"_qs, u"急诊'科"_qs, u"old"_qs);
    chooseUser(0);
    const Outcome outcome = setPassword(u"p'w"_qs);
    EXPECT_EQ(outcome.messages, QStringList{u"密码设置成功!"_qs});
    EXPECT_TRUE(holdsDigestOf(u"7'1"_qs, u"O'Hara"_qs, u"p'w"_qs));
}

TEST_F(PasswordDialogs, SetPasswordForAUserNoLongerThereSaysSoAndStaysOpen) {
    addUser(u"1001"_qs, u"张伟"_qs, u"内科"_qs, u"old"_qs);
    chooseUser(0);
    // Renamed on another workstation after the list was read.
    m_database.exec(u"UPDATE MZ_User SET UserName='张卫' WHERE UserId='1001'"_qs);
    const Outcome outcome = setPassword(u"new1"_qs);
    EXPECT_EQ(m_shownName, u"张伟"_qs);
    EXPECT_EQ(outcome.messages, QStringList{u"未找到该用户,密码没有修改！"_qs});
    EXPECT_FALSE(outcome.closed);
    EXPECT_EQ(passwordOf(u"1001"_qs, u"张卫"_qs), u"old"_qs);
}

TEST_F(PasswordDialogs, ChangePasswordShowsTheLoggedInDoctorAndMovesOnWithEnter) {
    logIn(u"内科"_qs, u"张伟"_qs);
    // This test replaces confirm with its own callback to check the dialog's layout and focus,
    // without pressing 确定.
    ui::ScopedModalInterceptor intercept([&](QDialog* window) {
        auto* dialog = qobject_cast<TForm_Xgmm*>(window);
        dialog->show();
        // Made active so that focusWidget reports the focus inside this dialog.
        QApplication::setActiveWindow(dialog);
        EXPECT_EQ(dialog->windowTitle(), u"修改密码"_qs);
        EXPECT_EQ(dialog->Edit1->text(), u"张伟"_qs);
        EXPECT_EQ(dialog->Edit5->text(), u"内科"_qs);
        EXPECT_TRUE(dialog->Edit1->isReadOnly());
        EXPECT_TRUE(dialog->Edit5->isReadOnly());
        EXPECT_EQ(dialog->Edit2->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog->size(), QSize(361, 288));
        EXPECT_EQ(QApplication::focusWidget(), dialog->Edit2);
        // Return moves focus from Edit2 to Edit3, then from Edit3 to Edit4, without closing the
        // dialog.
        QTest::keyClick(dialog->Edit2, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialog->Edit3);
        QTest::keyClick(dialog->Edit3, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialog->Edit4);
        EXPECT_TRUE(dialog->isVisible());
        // Rejected, so nothing is stored.
        return int(QDialog::Rejected);
    });
    m_window->N4->trigger();
    EXPECT_EQ(intercept.openedClasses(), QStringList{u"TForm_Xgmm"_qs});
}

// The three checks in order: the old password, the repetition, then the update.
TEST_F(PasswordDialogs, ChangePasswordChecksInOrderAndEmptiesTheBoxes) {
    struct Case {
        const char* what;
        QString old, fresh, again;
        QString message;
        bool closed;
        QString stored;
    };
    // Case 1 fails both the old-password check and the repetition check but shows only the
    // old-password message, proving that check runs first. Case 2 shows the comparison is
    // case-sensitive. Case 4 shows blanks around both the old and the new password are trimmed.
    const QList<Case> cases = {
        {"old wrong, repetition wrong too", u"x"_qs, u"a"_qs, u"b"_qs, u"原密码不正确,请重新录入！"_qs, false,
         u"123"_qs},
        {"old wrong in letter case", u"ABC123"_qs, u"a"_qs, u"a"_qs, u"原密码不正确,请重新录入！"_qs, false,
         u"123"_qs},
        {"repetition wrong", u"123"_qs, u"a"_qs, u"b"_qs, u"新密码与效验密码不一致,请重新录入！"_qs, false,
         u"123"_qs},
        {"blanks ignored", u" 123 "_qs, u" new "_qs, u"new"_qs, u"密码修改成功！"_qs, true, u"new"_qs},
    };
    addUser(u"1001"_qs, u"张伟"_qs, u"内科"_qs, u"123"_qs);
    logIn(u"内科"_qs, u"张伟"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No WHERE: every row goes back to plain "123" before each case, since the success case
        // stores a digest; holds accepts either form.
        m_database.exec(u"UPDATE MZ_User SET PassWord='123'"_qs);
        const Outcome outcome = changePassword(c.old, c.fresh, c.again);
        EXPECT_EQ(outcome.messages, QStringList{c.message});
        EXPECT_EQ(outcome.closed, c.closed);
        if (!c.closed) {
            // Every failed check also empties all three password boxes.
            EXPECT_EQ(outcome.boxes, QStringList(3, QString()));
        }
        EXPECT_TRUE(holds(u"1001"_qs, u"张伟"_qs, c.stored));
    }
}

TEST_F(PasswordDialogs, ChangePasswordChangesOnlyTheDoctorOfTheLoggedInDepartment) {
    // Same name in two departments: only the logged-in department's row may change.
    addUser(u"1001"_qs, u"张伟"_qs, u"内科"_qs, u"123"_qs);
    addUser(u"1002"_qs, u"张伟"_qs, u"外科"_qs, u"123"_qs);
    logIn(u"外科"_qs, u"张伟"_qs);
    const Outcome outcome = changePassword(u"123"_qs, u"456"_qs, u"456"_qs);
    EXPECT_EQ(outcome.messages, QStringList{u"密码修改成功！"_qs});
    EXPECT_TRUE(holdsDigestOf(u"1002"_qs, u"张伟"_qs, u"456"_qs));
    EXPECT_EQ(passwordOf(u"1001"_qs, u"张伟"_qs), u"123"_qs);
}

TEST_F(PasswordDialogs, ChangePasswordWithNoSuchUserSaysNothingWasChanged) {
    logIn(u"内科"_qs, u"无此人"_qs);
    // Old password left empty; with no matching user the dialog stays open.
    const Outcome outcome = changePassword(QString(), u"456"_qs, u"456"_qs);
    EXPECT_EQ(outcome.messages, QStringList{u"未找到该用户,密码没有修改！"_qs});
    EXPECT_FALSE(outcome.closed);
}

TEST_F(PasswordDialogs, ChangePasswordCarriesApostrophesAsCharacters) {
    addUser(u"1"_qs, u"O'Hara"_qs, u"急诊'科"_qs, u"it's"_qs);
    logIn(u"急诊'科"_qs, u"O'Hara"_qs);
    const Outcome outcome = changePassword(u"it's"_qs, u"'"_qs, u"'"_qs);
    EXPECT_EQ(outcome.messages, QStringList{u"密码修改成功！"_qs});
    EXPECT_TRUE(holdsDigestOf(u"1"_qs, u"O'Hara"_qs, u"'"_qs));
}

// Two users given the same password keep different digests, neither of them the password; the
// change dialog checks the old password against the digest.
TEST_F(PasswordDialogs, PasswordsAreKeptAsSaltedDigests) {
    addUser(u"1001"_qs, u"张伟"_qs, u"内科"_qs, u"old"_qs);
    addUser(u"1002"_qs, u"李娜"_qs, u"内科"_qs, u"old"_qs);
    chooseUser(0);
    EXPECT_EQ(setPassword(u"same"_qs).messages, QStringList{u"密码设置成功!"_qs});
    chooseUser(1);
    EXPECT_EQ(setPassword(u"same"_qs).messages, QStringList{u"密码设置成功!"_qs});
    const QString first = passwordOf(u"1001"_qs, u"张伟"_qs);
    const QString second = passwordOf(u"1002"_qs, u"李娜"_qs);
    // The digest is stored with a pbkdf2-sha256 prefix, differs between the two users for the same
    // password, and never contains the password.
    EXPECT_TRUE(first.startsWith(u"pbkdf2-sha256$"_qs)) << first.toStdString();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains(u"same"_qs));
    EXPECT_TRUE(holdsDigestOf(u"1002"_qs, u"李娜"_qs, u"same"_qs));

    logIn(u"内科"_qs, u"张伟"_qs);
    // The old password is checked against the digest, case-sensitively; a refusal leaves the
    // stored digest unchanged.
    EXPECT_EQ(changePassword(u"SAME"_qs, u"new"_qs, u"new"_qs).messages,
              QStringList{u"原密码不正确,请重新录入！"_qs});
    EXPECT_EQ(passwordOf(u"1001"_qs, u"张伟"_qs), first);
    EXPECT_EQ(changePassword(u"same"_qs, u"new"_qs, u"new"_qs).messages, QStringList{u"密码修改成功！"_qs});
    EXPECT_TRUE(holdsDigestOf(u"1001"_qs, u"张伟"_qs, u"new"_qs));
    EXPECT_TRUE(holdsDigestOf(u"1002"_qs, u"李娜"_qs, u"same"_qs));
}

// Setting and changing a password write their audit row in the same transaction, whichever
// statement fails: the password and its record change together or not at all, and the
// record never holds the password or its digest.
TEST_F(PasswordDialogs, PasswordChangesAreRecordedWithTheChangeAndWithoutThePassword) {
    addUser(u"1001"_qs, u"张伟"_qs, u"内科"_qs, u"old"_qs);
    // Each audit row is compared as its five columns joined by '|', as the expected strings show.
    // The last two, JZ and XZ, stay empty, so neither the password nor its digest is recorded.
    const auto audit = [this] { return m_database.rows(u"SELECT CZLX, BM, ZJ, JZ, XZ FROM MZ_CZRZ"_qs); };
    // prepare runs once per case and act runs once per statement tried. The change case's old
    // password "set1" works only because the set case ran before it.
    const struct {
        const char* record;
        std::function<void()> prepare;
        std::function<void()> act;
        const char* password;
    } cases[] = {
        {"设置密码|MZ_User|1001/张伟||", [this] { chooseUser(0); }, [this] { setPassword(u"set1"_qs); }, "set1"},
        {"修改密码|MZ_User|内科/张伟||", [this] { logIn(u"内科"_qs, u"张伟"_qs); },
         [this] { changePassword(u"set1"_qs, u"chg2"_qs, u"chg2"_qs); }, "chg2"},
    };
    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        c.prepare();
        const QString before = passwordOf(u"1001"_qs, u"张伟"_qs);
        // Fails statement 1, then 2, and so on. While a failure keeps the password unchanged, the
        // audit must show no new record. Once the number passes the statements 确定 runs, nothing
        // fails and the change goes through. For example, with four statements, tries 1 to 4
        // change nothing and try 5 breaks with failing equal to 5.
        int failing = 1;
        for (; failing < 30; ++failing) {
            m_failStatement = failing;
            c.act();
            m_failStatement = 0;
            // Any difference from the value read before the first try means the act went through.
            if (passwordOf(u"1001"_qs, u"张伟"_qs) != before) break;
            EXPECT_EQ(audit(), expected) << "statement " << failing << ": a record without its change";
        }
        // Failing statement 1 must stop the change, or no failure was ever injected into it.
        EXPECT_GT(failing, 1);
        // Records accumulate, so the second case expects both the set record and the change
        // record.
        expected << QString::fromUtf8(c.record);
        EXPECT_EQ(audit(), expected) << "statement " << failing << ": a change without its record";
        EXPECT_TRUE(holdsDigestOf(u"1001"_qs, u"张伟"_qs, QString::fromUtf8(c.password)));
    }
}

}  // namespace
}  // namespace refdata_test
