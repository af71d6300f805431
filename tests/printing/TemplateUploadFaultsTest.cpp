// A database failure at any statement of 保存 in the report template store: the stored
// templates stay as they were, the window keeps the file and the template chosen and says
// so, and the next 保存 stores the file once; on each backend.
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
        [&] { return m_database->rows(u"SELECT * FROM MZ_SysFrxPath ORDER BY RID"_qs); },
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
}

INSTANTIATE_TEST_SUITE_P(Backends, TemplateUploadFaults,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return test::TestDatabase::name(info.param).toStdString();
                         });

}  // namespace
