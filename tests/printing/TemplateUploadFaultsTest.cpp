// A database failure at any statement of 保存 in the report template store: the stored
// templates stay as they were, the window keeps the file and the template chosen and says
// so, and the next 保存 stores the file once; on each backend. Every change of the stored
// templates writes its audit row with it, never one without the other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "db/Base64.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "printing/TForm_UpdateFrx.h"
#include "support/FaultSweep.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/DataGrid.h"
#include "ui/MessageLog.h"
#include "ui/ScopedModalInterceptor.h"

namespace {

using test::Backend;

class TemplateUploadFaults : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (!test::TestDatabase::available(GetParam())) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
        ui::setUpApplication(*qApp);
        m_database = std::make_unique<test::TestDatabase>(GetParam());
        m_database->exec(
            u"INSERT INTO MZ_SysFrxPath (XH, FrxName, Frx, UpdateFlag, Flag) VALUES "
            "('1', '门诊中西药处方', 'QUJD', '否', '1')"_qs);
        m_database->exec(
            u"INSERT INTO MZ_SysFrxPath (XH, FrxName, Frx, UpdateFlag, Flag) VALUES "
            "('2', '门诊中草药处方', 'REVG', '否', '1')"_qs);
        db::Connection::shared().setConnectionString(m_database->connectionString());
    }

    void TearDown() override {
        db::Connection::shared().close();
        db::Connection::shared().setConnectionString(QString());
    }

    // 打开 with the file chosen in the file dialog.
    static void openFile(TForm_UpdateFrx& window, const QString& path) {
        ui::ScopedModalInterceptor files([&](QDialog* dialog) {
            if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) chooser->selectFile(path);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(window.AdvTb1, Qt::LeftButton);
    }

    static void clickRow(TForm_UpdateFrx& window, int row) {
        QApplication::processEvents();
        ui::DataGrid* grid = window.DBGridEh1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
    }

    // The stored templates and the audit trail, as a failed attempt must leave them.
    QStringList storedState() {
        return m_database->rows(u"SELECT * FROM MZ_SysFrxPath ORDER BY RID"_qs) +
               m_database->rows(u"SELECT CZLX, BM, ZJ, JZ, XZ FROM MZ_CZRZ ORDER BY RID"_qs);
    }

    QStringList auditRows() { return m_database->rows(u"SELECT CZLX, BM, ZJ FROM MZ_CZRZ ORDER BY RID"_qs); }

    std::unique_ptr<test::TestDatabase> m_database;
    QTemporaryDir m_dir;
    ui::MessageLog m_messages;
};

TEST_P(TemplateUploadFaults, StoresNothingAtAFailureAndTheFileOnceAtTheEnd) {
    const QByteArray content = "<report name=\"门诊中草药处方\"/>";
    const QString path = m_dir.filePath(u"herbs.RMF"_qs);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    m_messages.answerWith(QMessageBox::Ok);
    TForm_UpdateFrx window;
    window.show();
    openFile(window, path);
    clickRow(window, 1);
    ASSERT_EQ(window.Label3->text(), u"门诊中草药处方"_qs);

    const int statements = test::sweepStatementFaults(
        m_messages, [&] { QTest::mouseClick(window.AdvTb2, Qt::LeftButton); },
        [&] { return storedState(); },
        [&] {
            EXPECT_EQ(window.Edit1->text(), path);
            EXPECT_EQ(window.Edit2->text(), u"2"_qs);
            EXPECT_EQ(window.Label3->text(), u"门诊中草药处方"_qs);
            EXPECT_TRUE(window.isVisible());
        });
    RecordProperty("statements", statements);
    EXPECT_GE(statements, 1);
    const QStringList told{u"确定要更新吗\r\r    文件名称:门诊中草药处方\r\r"_qs,
                           u"门诊中草药处方更新成功!\r\r\r"_qs};
    // The attempt that stored the file said so first; the list read after it may still have
    // failed, and says that afterwards. Pressed again, the same file is stored again.
    EXPECT_EQ(m_messages.texts().mid(0, 2), told);
    m_messages.clear();
    QTest::mouseClick(window.AdvTb2, Qt::LeftButton);
    EXPECT_EQ(m_messages.texts(), told);
    EXPECT_EQ(m_database->rows(u"SELECT XH, Frx FROM MZ_SysFrxPath ORDER BY XH"_qs),
              (QStringList{u"1|QUJD"_qs, u"2|"_qs + db::base64Encode(content)}));
    EXPECT_EQ(m_database->rows(u"SELECT XH FROM MZ_SysFrxPath WHERE UpdateDate IS NOT NULL"_qs),
              QStringList{u"2"_qs});
    const QString upload = u"上传模板|MZ_SysFrxPath|2/门诊中草药处方"_qs;
    EXPECT_EQ(auditRows(), (QStringList{upload, upload}));
    // The old and new versions are told apart by size and digest; the text itself is not kept.
    const QStringList values = m_database->rows(u"SELECT JZ, XZ FROM MZ_CZRZ ORDER BY RID"_qs);
    EXPECT_TRUE(values.value(0).startsWith(u"UpdateDate= 大小=3字节 SHA-256="_qs)) << values.value(0).toStdString();
    EXPECT_TRUE(values.value(0).contains(QString::fromUtf8("|UpdateDate=20"))) << values.value(0).toStdString();
    EXPECT_TRUE(values.value(0).contains(u"大小=%1字节"_qs.arg(content.size()))) << values.value(0).toStdString();
}

// 恢复默认格式 and the update flag switches, with their 1st, 2nd, ... statement failing: each
// attempt leaves both the change and its audit row or neither.
TEST_P(TemplateUploadFaults, RestoringAndSwitchingTheUpdateFlagAreRecordedWithTheChange) {
    TForm_UpdateFrx window;
    window.show();
    clickRow(window, 0);
    ASSERT_EQ(window.Label3->text(), u"门诊中西药处方"_qs);
    struct Case {
        QToolButton* button;
        int answer;
        QString audit;
    };
    const QList<Case> cases = {
        {window.AdvTb7, QMessageBox::Yes, u"恢复默认格式|MZ_SysFrxPath|1/门诊中西药处方"_qs},
        {window.ADVTB5, QMessageBox::Ok, u"模板更新标志|MZ_SysFrxPath|2行"_qs},
        {window.ADVTB6, QMessageBox::Ok, u"模板更新标志|MZ_SysFrxPath|2行"_qs},
    };
    const auto templates = [&] { return m_database->rows(u"SELECT * FROM MZ_SysFrxPath ORDER BY RID"_qs); };
    QStringList expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.audit.toStdString());
        m_messages.answerWith(c.answer);
        const QStringList before = templates();
        int failing = 1;
        for (; failing < 50; ++failing) {
            db::Connection::shared().failStatementForTesting(failing);
            QTest::mouseClick(c.button, Qt::LeftButton);
            db::Connection::shared().failStatementForTesting(0);
            if (templates() != before) break;
            EXPECT_EQ(auditRows(), expected) << "statement " << failing << ": a record without its change";
        }
        EXPECT_GT(failing, 1);
        expected << c.audit;
        EXPECT_EQ(auditRows(), expected) << "statement " << failing << ": a change without its record";
    }
    EXPECT_EQ(m_database->rows(u"SELECT XZ FROM MZ_CZRZ WHERE CZLX='模板更新标志' ORDER BY RID"_qs),
              (QStringList{u"UpdateFlag=是"_qs, u"UpdateFlag=否"_qs}));
    EXPECT_NE(m_database->scalar(u"SELECT Frx FROM MZ_SysFrxPath WHERE XH='1'"_qs).toString(), u"QUJD"_qs);
}

INSTANTIATE_TEST_SUITE_P(Backends, TemplateUploadFaults,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return test::TestDatabase::name(info.param).toStdString();
                         });

}  // namespace
