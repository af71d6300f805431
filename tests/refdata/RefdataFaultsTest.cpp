// A database failure at any statement of the writing actions of the reference data window:
// 保存 of the held rows, 设置密码 and 修改密码. Nothing is stored, the window keeps what was
// typed and says so, and the next press stores it once; on each backend.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "app/TForm_LongIn.h"
#include "app/TForm_Szmm.h"
#include "app/TForm_Xgmm.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Quote.h"
#include "platform/PasswordHash.h"
#include "platform/ScratchEnvironment.h"
#include "refdata/RefdataFixture.h"  // texts printed as texts in failure messages
#include "refdata/TForm_NewXtwh.h"
#include "support/FaultSweep.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/DataGrid.h"
#include "ui/MessageLog.h"
#include "ui/ScopedModalInterceptor.h"

namespace refdata_test {
namespace {

using test::Backend;

// Parameterised by backend: each test gets its own test database, the window under test, an
// optional login window and a message log, and points the shared connection and the global
// Form_NewXtwh at them for the test's duration.
class RefdataFaults : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // The skip happens before anything is built, so TearDown then only resets empty pointers
        // and the shared connection.
        if (!test::TestDatabase::available(GetParam())) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
        ui::setUpApplication(*qApp);
        m_database = std::make_unique<test::TestDatabase>(GetParam());
        db::Connection::shared().setConnectionString(m_database->connectionString());
        m_window = std::make_unique<TForm_NewXtwh>();
        // Set once the window exists, as its opener does; TearDown clears it right after
        // destroying the window, so no later code sees a dangling pointer.
        Form_NewXtwh = m_window.get();
        m_window->show();
        QApplication::processEvents();
    }

    void TearDown() override {
        // The window goes first, then its global and the login window; only then is the shared
        // connection closed and emptied, so the next test starts with no open connection and no
        // data source.
        m_window.reset();
        Form_NewXtwh = nullptr;
        m_login.reset();
        db::Connection::shared().close();
        db::Connection::shared().setConnectionString(QString());
    }

    // The login window the change-password dialog reads the doctor from.
    void logIn(const QString& department, const QString& doctor) {
        {
            // It sets up the program's data source while it is made: in a private folder.
            platform_test::ScratchEnvironment scratch;
            m_login = std::make_unique<TForm_LongIn>();
        }
        // Building the login window re-points the shared connection, so it is pointed back at the
        // test database afterwards.
        db::Connection::shared().setConnectionString(m_database->connectionString());
        m_login->ComboBox1->addItem(department);
        // The department just appended is the last entry, so count() - 1 selects it: with two
        // entries already there it lands on index 2.
        m_login->ComboBox1->setCurrentIndex(m_login->ComboBox1->count() - 1);
        m_login->ComboBox2->setEditText(doctor);
    }

    // Only id, name, department and password vary; the password is stored as given, which is why
    // untouched users are later compared with their plain text.
    void addUser(const QString& id, const QString& name, const QString& department, const QString& password) {
        m_database->exec(
            u"INSERT INTO MZ_User (UserId, UserName, Headship, Distinction, MedOffice, MaxNumber, "
            u"DocNurseType, "
            "UseFlag, PassWord) VALUES (%1, %2, '主治医师', '3', %3, 25, '医生', '启用', %4)"_qs.arg(
                db::quote(id), db::quote(name), db::quote(department), db::quote(password)));
    }
    // Ordering by RID gives the same text for the same contents, so dumps taken at different
    // moments can be compared.
    QStringList dump(const QString& table) {
        return m_database->rows(u"SELECT * FROM "_qs + table + u" ORDER BY RID"_qs);
    }

    void clickNode(const QString& caption) {
        QTreeWidget* tree = m_window->TreeView1;
        const QList<QTreeWidgetItem*> items = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        // A fatal assertion here ends only this helper and the test continues, so a missing or
        // repeated caption shows as a failure, not an abort.
        ASSERT_EQ(items.size(), 1) << caption.toStdString();
        tree->scrollToItem(items.constFirst());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(items.constFirst()).center());
    }

    void clickCell(int row, const QString& field) {
        ui::DataGrid* grid = m_window->DBGridEh1;
        const QModelIndex index = grid->model()->index(row, grid->columnOf(field));
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    // Reads the data set rather than the database, so held changes not yet stored are included:
    // one text per record, in record order.
    QStringList shown(const QString& field) const {
        const db::DataSet* set = m_window->ADO_Xtwh;
        QStringList texts;
        for (int row = 0; row < set->recordCount(); ++row) texts << set->textAt(row, set->fieldIndex(field));
        return texts;
    }

    // Opens a dialog from the window with `open`, shows it and hands it to `act`.
    template <class Dialog>
    void withDialog(const std::function<void()>& open, const std::function<void(Dialog&)>& act) {
        // Each modal dialog the window opens comes here instead of running its own loop; a dialog
        // of the wrong type is rejected, and otherwise the dialog's result after act is handed
        // back as the outcome of opening it.
        ui::ScopedModalInterceptor intercept([&](QDialog* window) {
            auto* dialog = qobject_cast<Dialog*>(window);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return int(QDialog::Rejected);
            dialog->show();
            QApplication::processEvents();
            act(*dialog);
            return dialog->result();
        });
        open();
        // Exactly one dialog must have been intercepted, so an action that opens none or two fails
        // here.
        EXPECT_EQ(intercept.count(), 1);
    }

    std::unique_ptr<test::TestDatabase> m_database;
    std::unique_ptr<TForm_LongIn> m_login;
    std::unique_ptr<TForm_NewXtwh> m_window;
    ui::MessageLog m_messages;
};

// A change, a removal and an addition held in the grid, written by 保存 in one batch.
TEST_P(RefdataFaults, ReferenceBatchStoresNothingAtAFailureAndEveryChangeOnceAtTheEnd) {
    m_database->exec(u"INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('01', 'KF', '口服')"_qs);
    m_database->exec(u"INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('02', 'JZ', '静注')"_qs);
    // The doubled quote stores O'外用, so the batch write has to quote a value that holds an
    // apostrophe.
    m_database->exec(u"INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('03', 'WY', 'O''外用')"_qs);
    clickNode(u"用药方式"_qs);
    db::DataSet* set = m_window->ADO_Xtwh;
    // Row 0 ('01') is changed and posted, row 1 ('02') is selected and deleted, and a new row '04'
    // is added, leaving one change, one removal and one addition held.
    set->first();
    set->fieldByName(u"用药方式"_qs).setAsString(u"含服"_qs);
    set->post();
    clickCell(1, u"用药方式"_qs);
    QTest::mouseClick(m_window->AdvToolBarButton3, Qt::LeftButton);  // 删除
    QTest::mouseClick(m_window->AdvToolBarButton1, Qt::LeftButton);  // 增加
    set->fieldByName(u"代码"_qs).setAsString(u"04"_qs);
    set->fieldByName(u"拼音码"_qs).setAsString(u"WH"_qs);
    set->fieldByName(u"用药方式"_qs).setAsString(u"雾化"_qs);
    // After the removal the data set shows rows 01, 03 and 04 in that order, with 01 already
    // showing its new text.
    const QStringList held{u"含服"_qs, u"O'外用"_qs, u"雾化"_qs};
    ASSERT_EQ(shown(u"用药方式"_qs), held);

    // Each run presses 保存; the snapshot lambda joins the type table and the audit table, and the
    // check lambda states what the window must still hold while a press fails: all three edits and
    // pending changes.
    const int statements = test::sweepStatementFaults(
        m_messages, [&] { QTest::mouseClick(m_window->AdvToolBarButton2, Qt::LeftButton); },
        [&] { return dump(u"MZ_YYFS"_qs) + dump(u"MZ_CZRZ"_qs); },
        [&] {
            EXPECT_EQ(shown(u"用药方式"_qs), held);
            EXPECT_EQ(shown(u"代码"_qs), (QStringList{u"01"_qs, u"03"_qs, u"04"_qs}));
            EXPECT_TRUE(set->hasPendingChanges());
        });
    RecordProperty("statements", statements);
    // The final state holds an update, a delete and an insert in MZ_YYFS plus one audit row, so
    // the sweep is expected to reach at least four statements.
    EXPECT_GE(statements, 4);
    EXPECT_EQ(m_messages.texts(), QStringList{u"数据保存成功!"_qs});
    EXPECT_FALSE(set->hasPendingChanges());
    // Ordered by DM, the stored rows are 01 with its new text, 03 untouched and the new 04; 02 is
    // gone.
    EXPECT_EQ(m_database->rows(u"SELECT DM, PYM, YYFS FROM MZ_YYFS ORDER BY DM"_qs),
              (QStringList{u"01|KF|含服"_qs, u"03|WY|O'外用"_qs, u"04|WH|雾化"_qs}));
    // The batch's audit row came with it: the rows before and after, as the grid names them.
    EXPECT_EQ(m_database->rows(u"SELECT CZLX, BM, ZJ, JZ, XZ FROM MZ_CZRZ"_qs),
              QStringList{u"基础数据维护|MZ_YYFS|新增1 修改1 删除1|代码=01 拼音码=KF 用药方式=口服 RID=1\n"
                          "代码=02 拼音码=JZ 用药方式=静注 RID=2|代码=01 拼音码=KF 用药方式=含服 RID=1\n"
                          "代码=04 拼音码=WH 用药方式=雾化"_qs});
}

TEST_P(RefdataFaults, SetPasswordStoresNothingAtAFailureAndKeepsThePasswordTyped) {
    // Two users, so the end checks can show that only the selected one, 1001, changed.
    addUser(u"1001"_qs, u"张伟"_qs, u"内科"_qs, u"old"_qs);
    addUser(u"1002"_qs, u"李娜"_qs, u"外科"_qs, u"old"_qs);
    clickNode(u"操作员"_qs);
    clickCell(0, u"用户名称"_qs);
    int statements = 0;
    bool closed = false;
    // AdvToolBarButton7 opens the set-password dialog for the selected user; all work on it
    // happens inside the interceptor while it is shown modally.
    withDialog<TForm_Szmm>([&] { QTest::mouseClick(m_window->AdvToolBarButton7, Qt::LeftButton); },
                           [&](TForm_Szmm& dialog) {
                               // The apostrophe checks that the new password survives quoting
                               // through every failed attempt.
                               dialog.Edit2->setText(u"n'ew"_qs);
                               statements = test::sweepStatementFaults(
                                   m_messages,
                                   [&] { QTest::mouseClick(dialog.AdvToolBarButton1, Qt::LeftButton); },
                                   [&] { return dump(u"MZ_User"_qs) + dump(u"MZ_CZRZ"_qs); },
                                   [&] {
                                       EXPECT_EQ(dialog.Edit1->text(), u"张伟"_qs);
                                       EXPECT_EQ(dialog.Edit2->text(), u"n'ew"_qs);
                                       EXPECT_TRUE(dialog.isVisible());
                                   });
                               // Read inside act while the dialog still exists; a successful press
                               // hides it.
                               closed = !dialog.isVisible();
                           });
    RecordProperty("statements", statements);
    EXPECT_GE(statements, 1);
    EXPECT_EQ(m_messages.texts(), QStringList{u"密码设置成功!"_qs});
    EXPECT_TRUE(closed);
    // The stored password is a hash, so it is checked with verify, while the other user's row
    // still holds the plain text it was inserted with.
    EXPECT_TRUE(platform::PasswordHash::verify(
        m_database->scalar(u"SELECT PassWord FROM MZ_User WHERE UserId='1001'"_qs).toString(), u"n'ew"_qs));
    EXPECT_EQ(m_database->scalar(u"SELECT PassWord FROM MZ_User WHERE UserId='1002'"_qs).toString(), u"old"_qs);
    // The audit row came with the change (the sweep failed the statements after the update
    // too), and names the user, never the password.
    EXPECT_EQ(m_database->rows(u"SELECT CZLX, BM, ZJ, JZ, XZ FROM MZ_CZRZ"_qs),
              QStringList{u"设置密码|MZ_User|1001/张伟||"_qs});
}

TEST_P(RefdataFaults, ChangePasswordStoresNothingAtAFailureAndKeepsThePasswordsTyped) {
    addUser(u"1001"_qs, u"张伟"_qs, u"内科"_qs, u"123"_qs);
    // Same doctor name in another department: logging in with 内科 must make the change reach 1001
    // only.
    addUser(u"1002"_qs, u"张伟"_qs, u"外科"_qs, u"123"_qs);
    logIn(u"内科"_qs, u"张伟"_qs);
    int statements = 0;
    bool closed = false;
    // The N4 menu action opens the change-password dialog, which takes the doctor from the login
    // window.
    withDialog<TForm_Xgmm>(
        [&] { m_window->N4->trigger(); },
        [&](TForm_Xgmm& dialog) {
            // Old password first, then the new one twice; the new one carries an apostrophe.
            dialog.Edit2->setText(u"123"_qs);
            dialog.Edit3->setText(u"4'56"_qs);
            dialog.Edit4->setText(u"4'56"_qs);
            statements = test::sweepStatementFaults(
                m_messages, [&] { QTest::mouseClick(dialog.AdvToolBarButton1, Qt::LeftButton); },
                [&] { return dump(u"MZ_User"_qs) + dump(u"MZ_CZRZ"_qs); },
                [&] {
                    EXPECT_EQ((QStringList{dialog.Edit2->text(), dialog.Edit3->text(), dialog.Edit4->text()}),
                              (QStringList{u"123"_qs, u"4'56"_qs, u"4'56"_qs}));
                    EXPECT_TRUE(dialog.isVisible());
                });
            closed = !dialog.isVisible();
        });
    RecordProperty("statements", statements);
    // Both the update and the audit row appear in the final state, hence at least two statements.
    EXPECT_GE(statements, 2);
    EXPECT_EQ(m_messages.texts(), QStringList{u"密码修改成功！"_qs});
    EXPECT_TRUE(closed);
    EXPECT_TRUE(platform::PasswordHash::verify(
        m_database->scalar(u"SELECT PassWord FROM MZ_User WHERE UserId='1001'"_qs).toString(), u"4'56"_qs));
    EXPECT_EQ(m_database->scalar(u"SELECT PassWord FROM MZ_User WHERE UserId='1002'"_qs).toString(), u"123"_qs);
    EXPECT_EQ(m_database->rows(u"SELECT CZLX, BM, ZJ, UserName, MedOffice, JZ, XZ FROM MZ_CZRZ"_qs),
              QStringList{u"修改密码|MZ_User|内科/张伟|张伟|内科||"_qs});
}

// Each test runs once per backend, and TestDatabase::name supplies the suffix in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, RefdataFaults, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return test::TestDatabase::name(info.param).toStdString();
                         });

}  // namespace
}  // namespace refdata_test
