// The database server stopped while windows are open, and started again: each window's next
// action either works or says that the database cannot be reached; nothing a window holds
// is lost, and once the server is back the same action stores exactly what the window held.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "app/TForm_Xgmm.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "faults/FaultWorld.h"
#include "platform/PasswordHash.h"
#include "refdata/TForm_DIAGNOSIS.h"
#include "templates/TForm_CFMB.h"
#include "templates/TForm_CFMBSAVE.h"
#include "ui/DataGrid.h"

namespace faults_test {
namespace {

// Stops the test cluster's server and starts it again; whatever way the test ends, a server
// it stopped is running again when it goes, so that the tests after it find their server.
class ServerSwitch {
public:
    // The control program's path comes from MZCF_TEST_PG_CTL; when it is empty, available() is
    // false and SetUp skips the test.
    ServerSwitch() : m_control(qEnvironmentVariable("MZCF_TEST_PG_CTL")) {}
    ~ServerSwitch() {
        // Only a stop that was recorded is undone, so a test that never stopped the server does
        // not start it.
        if (m_stopped) start();
    }
    ServerSwitch(const ServerSwitch&) = delete;
    ServerSwitch& operator=(const ServerSwitch&) = delete;

    bool available() const { return !m_control.isEmpty(); }

    void stop() {
        // The flag is set before the command runs, so even if stopping fails and ASSERT_EQ returns
        // early, the destructor still tries to start the server.
        m_stopped = true;
        // In pg_ctl's fast mode, open sessions are ended rather than waited for, so the windows'
        // connections are cut the way a real outage would cut them.
        ASSERT_EQ(run({u"stop"_qs, u"-m"_qs, u"fast"_qs}), 0) << "the server did not stop";
    }
    void start() {
        ASSERT_EQ(run({u"start"_qs}), 0) << "the server did not start";
        // Cleared only after a successful start; if starting fails, ASSERT_EQ returns first and
        // the destructor tries again.
        m_stopped = false;
    }

private:
    int run(const QStringList& arguments) const {
        QProcess control;
        // Errors from the control program reach the test output, while its normal output is
        // discarded.
        control.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        control.setStandardOutputFile(QProcess::nullDevice());
        control.start(m_control, arguments);
        // A run that does not finish within 60 seconds gives -1, and so does a crash; neither can
        // pass as exit code 0.
        if (!control.waitForFinished(60000)) return -1;
        return control.exitStatus() == QProcess::NormalExit ? control.exitCode() : -1;
    }

    QString m_control;
    bool m_stopped = false;
};

// The messages that say the database cannot be reached: the connect that failed, the read
// or write that found the connection gone, and the batch that was cut off.
bool saysUnreachable(const ui::Message& message) {
    // Only error messages count, matched by the start of their text, so an info message with the
    // same words does not pass.
    return message.kind == ui::Message::Kind::Error &&
           (message.text.startsWith(u"无法连接数据库："_qs) ||
            message.text.startsWith(u"与数据库的连接已中断"_qs) ||
            message.text.startsWith(
                u"保存时与数据库的连接中断，这次的修改没有写入数据库，仍保留在窗口中，请重新保存。"_qs));
}

class ServerFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so world stays null and the test body does not run.
        if (!test::TestDatabase::available(test::Backend::PostgreSQL) || !server.available())
            GTEST_SKIP() << "no PostgreSQL test server (MZCF_TEST_PG_DSN, MZCF_TEST_PG_CTL)";
        world = std::make_unique<FaultWorld>(test::Backend::PostgreSQL);
    }

    // world goes here, before the fixture's members are destroyed, so the windows are gone before
    // ServerSwitch restarts the server.
    void TearDown() override { world.reset(); }

    // After the action: exactly one message, and it says the database cannot be reached.
    void expectUnreachable(const char* action) {
        // Exactly one message is required, so a second report of the same failure also fails;
        // ASSERT_EQ returns only from this helper, and the log is cleared only when the count
        // matched.
        ASSERT_EQ(world->messages().count(), 1)
            << action << ": " << world->shown().join(u" / "_qs).toStdString();
        EXPECT_TRUE(saysUnreachable(world->messages().last()))
            << action << ": " << world->shown().join(u" / "_qs).toStdString();
        world->messages().clear();
    }

    void restart() {
        server.start();
        // Only the test database's connection is reconnected here; the windows' next action after
        // this has to get through on its own.
        world->database().reconnect();
    }

    static QStringList column(const db::DataSet* set, const QString& field) {
        QStringList texts;
        // Rows are read by index through textAt, and the field's index is looked up again for each
        // row.
        for (int row = 0; row < set->recordCount(); ++row) texts << set->textAt(row, set->fieldIndex(field));
        return texts;
    }

    ServerSwitch server;  // made first, gone last: the server runs again before the next test
    std::unique_ptr<FaultWorld> world;
};

TEST_F(ServerFaults, PrescriptionWindowKeepsItsUnsavedPrescriptionAndSavesItOnceTheServerIsBack) {
    TForm_CFLR& window = world->openPrescription();
    FaultWorld::fillHeader(window, u"赵六"_qs);
    FaultWorld::writeLine(window, u"阿莫西林胶囊"_qs, u"2"_qs, u"8.9"_qs);
    // The button starts a second line, which the next writeLine fills.
    window.ADVTB6->click();
    FaultWorld::writeLine(window, u"当归"_qs, u"30"_qs, u"0.05"_qs);
    const QString number = window.Edit14->text();
    const QStringList drugs = column(window.ADO_CFLR, u"CFLR"_qs);
    // The window number, its lines and the stored tables are captured before the stop and serve as
    // the baseline for everything after.
    const QStringList stored = world->snapshot();
    ASSERT_EQ(drugs, (QStringList{u"阿莫西林胶囊"_qs, u"当归"_qs}));

    server.stop();
    // Saving, browsing and a history search by name each have to report the outage exactly once.
    window.ADVTB3->click();
    expectUnreachable("保存");
    window.BitBtn1->click();
    expectUnreachable("浏览");
    window.RadBut1->setChecked(true);
    window.Edit15->setText(u"王五"_qs);
    window.BitBtn2->click();
    expectUnreachable("历史处方");
    // The catalogue was read when the window opened: searching it needs no server.
    window.Edit3->setText(u"阿莫"_qs);
    // The text 阿莫 matches one of the three catalogue drugs.
    EXPECT_EQ(window.ADO_MZYF->recordCount(), 1);
    EXPECT_TRUE(world->messages().isEmpty()) << world->shown().join(u" / "_qs).toStdString();
    window.Edit3->clear();

    // After three failed actions, the lines, quantities, header fields and window number are still
    // what the test typed.
    EXPECT_EQ(column(window.ADO_CFLR, u"CFLR"_qs), drugs);
    EXPECT_EQ(column(window.ADO_CFLR, u"SL"_qs), (QStringList{u"2"_qs, u"30"_qs}));
    EXPECT_EQ(window.Edit1->text(), u"赵六"_qs);
    EXPECT_EQ(window.Edit7->text(), u"感冒"_qs);
    EXPECT_EQ(window.Edit14->text(), number);

    restart();
    // The comparison waits for the restart, because a snapshot taken while the server is down
    // would hold only marker lines.
    EXPECT_EQ(world->snapshot(), stored) << "the failed save wrote something";
    window.ADVTB3->click();
    ASSERT_EQ(world->shown(), QStringList{u"info: 保存成功!"_qs});
    // The number is read again after saving, and that value is used from here on, not the one
    // captured before.
    const QString saved = window.Edit14->text();
    // The filter relies on MZCFH and MZNAME being adjacent columns in SELECT * order, giving two
    // rows for the two lines.
    EXPECT_EQ(world->rows(u"MZ_CFXX"_qs).filter(u"|"_qs + saved + u"|赵六|"_qs).size(), 2);
    EXPECT_EQ(
        world->database().scalar(u"SELECT COUNT(*) FROM MZ_CFXX WHERE MZCFH='"_qs + saved + u"'"_qs).toInt(),
        2);
    EXPECT_EQ(world->database()
                  .scalar(u"SELECT COUNT(*) FROM MZ_CFXX WHERE MZCFH='"_qs + saved +
                          u"' AND ((CFLR='阿莫西林胶囊' AND SL=2) OR (CFLR='当归' AND SL=30))"_qs)
                  .toInt(),
              2);
    EXPECT_EQ(
        world->database()
            .scalar(u"SELECT COUNT(*) FROM MZ_PatBasInf WHERE MZCFH='"_qs + saved + u"' AND MZNAME='赵六'"_qs)
            .toInt(),
        1);
    world->messages().clear();
    // The history search by 王五 set earlier now succeeds and lists only the seeded patient.
    window.BitBtn2->click();
    EXPECT_TRUE(world->messages().isEmpty()) << world->shown().join(u" / "_qs).toStdString();
    EXPECT_EQ(column(window.ADO_CX, u"MZNAME"_qs), QStringList{u"王五"_qs});
}

TEST_F(ServerFaults, TemplateWindowKeepsItsHeldLineChangesAndStoresThemOnceTheServerIsBack) {
    TForm_CFLR& prescription = world->openPrescription();
    // Everything runs inside the callback, because the template window exists only while it is
    // modal.
    const bool opened = world->openModalAs<TForm_CFMB>(prescription.ADVTB10, [&](TForm_CFMB& window) {
        ASSERT_EQ(window.ADO_CFMB->recordCount(), 1);
        window.ADO_CFMB->first();
        // Selecting the template row loads its single line into ADO_CFMBMX.
        window.DBGrid1CellClick();
        ASSERT_EQ(window.ADO_CFMBMX->recordCount(), 1);
        window.ADO_CFMBMX->edit();
        window.ADO_CFMBMX->fieldByName(u"SL"_qs).setAsString(u"3"_qs);
        window.ADO_CFMBMX->post();

        server.stop();
        // Both the save and the switch to all templates meet the stopped server.
        window.ADVTB7->click();
        expectUnreachable("保存");
        window.RadioButton2->click();
        expectUnreachable("全部");
        EXPECT_EQ(column(window.ADO_CFMBMX, u"SL"_qs), QStringList{u"3"_qs});
        EXPECT_TRUE(window.ADO_CFMBMX->hasPendingChanges());

        restart();
        // The stored quantity is still the seeded 1, so the failed save wrote nothing.
        EXPECT_EQ(world->database().scalar(u"SELECT SL FROM MZ_CFMB"_qs).toDouble(), 1.0);
        window.ADVTB7->click();
        EXPECT_EQ(world->shown(), QStringList{u"info: 保存成功!"_qs});
        world->messages().clear();
        window.RadioButton2->click();
        EXPECT_TRUE(world->messages().isEmpty()) << world->shown().join(u" / "_qs).toStdString();
        EXPECT_EQ(window.ADO_CFMB->recordCount(), 1);
        // Rejecting closes the dialog, which lets the click, and so openModalAs, return.
        window.reject();
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(world->database().scalar(u"SELECT SL FROM MZ_CFMB"_qs).toDouble(), 3.0);
    // A single row shows that the save updated the template rather than adding one.
    EXPECT_EQ(world->database().scalar(u"SELECT COUNT(*) FROM MZ_CFMB"_qs).toInt(), 1);
}

TEST_F(ServerFaults, MaintenanceWindowKeepsItsPendingBatchAndWritesItOnceTheServerIsBack) {
    TForm_NewXtwh& window = world->openMaintenance(u"用药方式"_qs);
    db::DataSet* set = window.ADO_Xtwh;
    ASSERT_EQ(set->recordCount(), 2);
    set->first();
    // The first route is renamed in place; post keeps the change in the pending batch.
    set->fieldByName(u"用药方式"_qs).setAsString(u"含服"_qs);
    set->post();
    // This button appends a new row, which the next lines fill.
    window.AdvToolBarButton1->click();
    set->fieldByName(u"代码"_qs).setAsString(u"03"_qs);
    set->fieldByName(u"用药方式"_qs).setAsString(u"雾化吸入"_qs);
    set->post();
    const QStringList stored = world->rows(u"MZ_YYFS"_qs);

    server.stop();
    window.AdvToolBarButton2->click();
    expectUnreachable("保存");
    // The held rows show both the rename and the new row, though neither was written.
    EXPECT_EQ(column(set, u"用药方式"_qs), (QStringList{u"含服"_qs, u"外用"_qs, u"雾化吸入"_qs}));
    EXPECT_TRUE(set->hasPendingChanges());

    restart();
    EXPECT_EQ(world->rows(u"MZ_YYFS"_qs), stored) << "the failed batch wrote something";
    window.AdvToolBarButton2->click();
    EXPECT_EQ(world->shown(), QStringList{u"info: 数据保存成功!"_qs});
    const auto routes = [this] {
        QStringList texts;
        // Only code, PYM and name are compared; the test never sets PYM, so WHXR must come from
        // the window's own saving, while the renamed row keeps KF.
        for (const QString& row : world->rows(u"MZ_YYFS"_qs)) texts << row.section(u'|', 0, 2);
        return texts;
    };
    EXPECT_EQ(routes(), (QStringList{u"01|KF|含服"_qs, u"02|WY|外用"_qs, u"03|WHXR|雾化吸入"_qs}));
}

TEST_F(ServerFaults, PickerKeepsItsHeldRowsAndSaysTheServerIsUnreachableWhenOpened) {
    TForm_CFLR& prescription = world->openPrescription();
    bool opened = world->openModalAs<TForm_DIAGNOSIS>(prescription.Button2, [&](TForm_DIAGNOSIS& window) {
        db::DataSet* list = window.list();
        // The two seeded diagnoses.
        ASSERT_EQ(list->recordCount(), 2);
        window.ADVTB1->click();
        list->fieldByName(u"DM"_qs).setAsString(u"003"_qs);
        list->fieldByName(u"MZZD"_qs).setAsString(u"急性胃炎"_qs);
        list->post();

        server.stop();
        window.ADVTB7->click();
        expectUnreachable("保存");
        // The rows were read when the window opened: searching them needs no server.
        window.Edit1->setText(u"胃炎"_qs);
        // Filtering by 胃炎 finds only the unsaved new row, without touching the server.
        EXPECT_EQ(column(list, u"MZZD"_qs), QStringList{u"急性胃炎"_qs});
        EXPECT_TRUE(world->messages().isEmpty()) << world->shown().join(u" / "_qs).toStdString();
        window.Edit1->clear();
        // Clearing the filter brings back all three rows.
        EXPECT_EQ(column(list, u"MZZD"_qs),
                  (QStringList{u"上呼吸道感染"_qs, u"Crohn's 克罗恩病"_qs, u"急性胃炎"_qs}));
        EXPECT_TRUE(list->hasPendingChanges());

        restart();
        window.ADVTB7->click();
        EXPECT_EQ(world->shown(), QStringList{u"info: 保存成功!"_qs});
        world->messages().clear();
        window.reject();
    });
    ASSERT_TRUE(opened);
    QStringList diagnoses;
    for (const QString& row : world->rows(u"MZ_MZCYZD"_qs)) diagnoses << row.section(u'|', 0, 2);
    // rows sorts them, so the new code 003 comes last.
    EXPECT_EQ(diagnoses, (QStringList{u"001|SHXDGR|上呼吸道感染"_qs, u"002|KLEB|Crohn's 克罗恩病"_qs,
                                      u"003|JXWY|急性胃炎"_qs}));

    server.stop();
    // Opened while the server is down: its list cannot be read, and it says so.
    opened = world->openModalAs<TForm_DIAGNOSIS>(prescription.Button2, [&](TForm_DIAGNOSIS& window) {
        // Opening while the server is down must give exactly one unreachable message from reading
        // the list.
        expectUnreachable("打开常用诊断");
        window.reject();
    });
    ASSERT_TRUE(opened);

    restart();
    opened = world->openModalAs<TForm_DIAGNOSIS>(prescription.Button2, [&](TForm_DIAGNOSIS& window) {
        EXPECT_TRUE(world->messages().isEmpty()) << world->shown().join(u" / "_qs).toStdString();
        // Reopened after the restart, the list holds the three stored diagnoses.
        EXPECT_EQ(window.list()->recordCount(), 3);
        window.reject();
    });
    ASSERT_TRUE(opened);
}

TEST_F(ServerFaults, SaveAsTemplateKeepsItsLinesAndStoresThemOnceTheServerIsBack) {
    TForm_CFLR& prescription = world->openPrescription();
    FaultWorld::fillHeader(prescription, u"赵六"_qs);
    FaultWorld::writeLine(prescription, u"当归"_qs, u"30"_qs, u"0.05"_qs);
    // The only line is selected before the dialog opens; the dialog's ADO_YZMB then holds that
    // line.
    prescription.DBGridEh1->selectionModel()->select(prescription.DBGridEh1->model()->index(0, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const bool opened = world->openModalAs<TForm_CFMBSAVE>(prescription.ADVTB13, [&](TForm_CFMBSAVE& window) {
        window.Edit1->setText(u"当归方"_qs);
        window.Edit2->setText(u"DGF"_qs);
        window.Edit3->setText(u"02"_qs);
        // The server stops only after the fields are filled, so only the save meets the outage.
        server.stop();
        window.AdvTB1->click();
        expectUnreachable("保存");
        EXPECT_EQ(column(window.ADO_YZMB, u"CFLR"_qs), QStringList{u"当归"_qs});

        restart();
        EXPECT_EQ(world->database().scalar(u"SELECT COUNT(*) FROM MZ_CFMB WHERE MBMC = '当归方'"_qs).toInt(),
                  0);
        window.AdvTB1->click();
        EXPECT_EQ(world->shown(), QStringList{u"info: 数据保存成功！"_qs});
        window.reject();
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(
        world->database()
            .scalar(
                u"SELECT COUNT(*) FROM MZ_CFMB WHERE MBMC = '当归方' AND PYM = 'DGF' AND CFLR = '当归' AND SL = 30"_qs)
            .toInt(),
        1);
    // Two templates in all: the seeded one and the new one.
    EXPECT_EQ(world->database().scalar(u"SELECT COUNT(*) FROM MZ_CFMB"_qs).toInt(), 2);
}

TEST_F(ServerFaults, PasswordChangeKeepsItsBoxesAndChangesThePasswordOnceTheServerIsBack) {
    TForm_NewXtwh& maintenance = world->openMaintenance(u"科室"_qs);
    ui::ScopedModalInterceptor modal([&](QDialog* dialog) {
        auto* window = qobject_cast<TForm_Xgmm*>(dialog);
        // Any other dialog is neither shown nor touched and gets result 0.
        if (!window) return 0;
        window->show();
        QApplication::processEvents();
        window->Edit2->setText(u"zw123"_qs);
        window->Edit3->setText(u"new1"_qs);
        window->Edit4->setText(u"new1"_qs);
        server.stop();
        window->AdvToolBarButton1->click();
        expectUnreachable("确定");
        EXPECT_EQ(window->Edit2->text(), u"zw123"_qs);
        EXPECT_EQ(window->Edit3->text(), u"new1"_qs);
        EXPECT_EQ(window->Edit4->text(), u"new1"_qs);

        restart();
        EXPECT_EQ(
            world->database().scalar(u"SELECT PassWord FROM MZ_User WHERE UserId = '001'"_qs).toString(),
            u"zw123"_qs);
        window->AdvToolBarButton1->click();
        EXPECT_EQ(world->shown(), QStringList{u"info: 密码修改成功！"_qs});
        return 0;
    });
    // The menu action opens the password dialog that the interceptor above handles.
    maintenance.N4->trigger();
    EXPECT_EQ(modal.openedClasses(), QStringList{u"TForm_Xgmm"_qs});
    // After success, the stored value is no longer the typed text but one that PasswordHash
    // verifies against the new password.
    EXPECT_TRUE(platform::PasswordHash::verify(
        world->database().scalar(u"SELECT PassWord FROM MZ_User WHERE UserId = '001'"_qs).toString(), u"new1"_qs));
}

TEST_F(ServerFaults, LoginSaysTheServerIsUnreachableAndLogsInOnceItIsBack) {
    TForm_LongIn& login = world->login();
    login.ComboBox2->setEditText(u"张伟"_qs);
    login.Edit1->setText(u"zw123"_qs);
    server.stop();
    // Intercepts the main window and returns 0 at once, so a successful login opens nothing real;
    // the count shows whether it was opened at all.
    ui::ScopedModalInterceptor mainWindow([](QDialog*) { return 0; });
    login.RzBitBtn1->click();
    expectUnreachable("确定");
    EXPECT_EQ(mainWindow.count(), 0);
    EXPECT_EQ(login.Edit1->text(), u"zw123"_qs);
    EXPECT_EQ(login.ComboBox2->currentText(), u"张伟"_qs);

    restart();
    login.RzBitBtn1->click();
    EXPECT_TRUE(world->messages().isEmpty()) << world->shown().join(u" / "_qs).toStdString();
    // After the restart, the same click logs in and opens the main window exactly once.
    EXPECT_EQ(mainWindow.openedClasses(), QStringList{u"TForm_ZCK"_qs});
}

}  // namespace
}  // namespace faults_test
