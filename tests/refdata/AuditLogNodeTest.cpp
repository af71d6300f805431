// The audit trail node of the reference data window: the recorded actions of a date range,
// newest first, read only, searched and exported like the other tables; on each backend.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Quote.h"
#include "refdata/TForm_NewXtwh.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/DataGrid.h"
#include "ui/MessageLog.h"

namespace {

using test::Backend;

// Each test seeds four audit rows dated relative to the current day, points the shared connection
// at the test database, and only then builds and shows the window. The test is skipped when its
// backend cannot be reached.
class AuditLogNode : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (!test::TestDatabase::available(GetParam())) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
        ui::setUpApplication(*qApp);
        m_database = std::make_unique<test::TestDatabase>(GetParam());
        // The current day is read once, so every row and every later date edit count back from the
        // same day. Offsets of 0, 3 and 11 days place three rows inside the range the window opens
        // with and leave one outside it.
        const QDate today = QDate::currentDate();
        // Two rows written in the same second, one three days ago, one eleven days ago.
        addRow(today, u"09:00:00"_qs, u"张伟"_qs, u"保存处方"_qs, u"261213090001"_qs, {},
               u"CFLR=阿莫西林胶囊 SL=2\nCFLR=布洛芬缓释胶囊 SL=1"_qs);
        // This row has the same time as the row before it. The test expects it to be listed first,
        // so rows with equal times come out with the later-inserted one first.
        addRow(today, u"09:00:00"_qs, u"张伟"_qs, u"修改处方"_qs, u"261213090001"_qs, u"CFLR=布洛芬缓释胶囊 SL=1"_qs,
               {});
        // The key contains a single quote, so quoting is exercised by the insert, by the search
        // and by the export.
        addRow(today.addDays(-3), u"16:30:00"_qs, u"李娜"_qs, u"设置密码"_qs, u"7/O'Brien"_qs, {}, {});
        // This row lies eleven days back, outside the range the window opens with. It appears only
        // after the start date is moved back and the query is run again.
        addRow(today.addDays(-11), u"08:00:00"_qs, u"王五"_qs, u"登录失败"_qs, {}, {}, {});
        // The connection string must be set before the window exists, so that the window opens
        // against the seeded rows.
        db::Connection::shared().setConnectionString(m_database->connectionString());
        m_window = std::make_unique<TForm_NewXtwh>();
        m_window->show();
        // Pending events are processed so the window has finished showing before the tree is
        // clicked.
        QApplication::processEvents();
    }

    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the window is destroyed before the shared
        // connection is closed and its string cleared.
        m_window.reset();
        db::Connection::shared().close();
        db::Connection::shared().setConnectionString(QString());
    }

    // The INSERT is built by concatenation. Every value supplied by a caller goes through
    // db::quote, while the workstation, the office and the table name are fixed literals.
    void addRow(const QDate& day, const QString& time, const QString& user, const QString& action,
                const QString& key, const QString& before, const QString& after) {
        m_database->exec(u"INSERT INTO MZ_CZRZ (CZSJ, GZZ, MedOffice, UserName, CZLX, BM, ZJ, JZ, XZ) VALUES ("_qs +
                         db::quote(day.toString(u"yyyy-MM-dd"_qs) + u' ' + time) + u", 'pc1', '内科', "_qs +
                         db::quote(user) + u", "_qs + db::quote(action) + u", 'MZ_CFXX', "_qs + db::quote(key) +
                         u", "_qs + db::quote(before) + u", "_qs + db::quote(after) + u")"_qs);
    }

    // Finds the single item with exactly this caption at any depth, scrolls it into view and
    // clicks the centre of its rectangle. The ASSERT ends only this helper, not the test that
    // called it.
    void clickNode(const QString& caption) {
        QTreeWidget* tree = m_window->TreeView1;
        const QList<QTreeWidgetItem*> items = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        tree->scrollToItem(items.constFirst());
        QApplication::processEvents();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(items.constFirst()).center());
    }

    // Matches the header text exactly; if two headers are equal, the last one wins. If no header
    // matches, the index stays -1, every index built from it is invalid, and each returned text is
    // empty.
    QStringList column(const QString& title) const {
        const QAbstractItemModel* model = m_window->DBGridEh1->model();
        int index = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == title) index = c;
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row) texts.append(model->index(row, index).data().toString());
        return texts;
    }

    std::unique_ptr<test::TestDatabase> m_database;
    ui::MessageLog m_messages;
    std::unique_ptr<TForm_NewXtwh> m_window;
};

TEST_P(AuditLogNode, ListsTheLastWeekNewestFirstAndChangesNothing) {
    clickNode(u"操作日志"_qs);
    TForm_NewXtwh& w = *m_window;
    // An ASSERT is used here so that a message raised while opening the node stops the test before
    // any further check.
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.texts().join(u'|').toStdString();
    EXPECT_EQ(w.Edit52->text(), u"MZ_CZRZ"_qs);
    QStringList titles;
    for (int c = 0; c < w.DBGridEh1->model()->columnCount(); ++c)
        titles << w.DBGridEh1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"时间"_qs, u"工作站"_qs, u"科室"_qs, u"用户"_qs, u"操作"_qs, u"表名"_qs,
                                   u"主键"_qs, u"修改前"_qs, u"修改后"_qs}));
    // Only three rows are listed: the eleven-day row is out of range, and of the two rows with
    // equal times the later insert comes first.
    EXPECT_EQ(column(u"操作"_qs), (QStringList{u"修改处方"_qs, u"保存处方"_qs, u"设置密码"_qs}));

    // Read only: only 导出 is offered, no cell opens, Ctrl+Delete removes nothing.
    EXPECT_TRUE(w.Panel5->isVisible());
    EXPECT_FALSE(w.Panel3->isVisible());
    for (QToolButton* button : {w.AdvToolBarButton1, w.AdvToolBarButton2, w.AdvToolBarButton3,
                                w.AdvToolBarButton4, w.AdvToolBarButton6, w.AdvToolBarButton7})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_TRUE(w.AdvToolBarButton5->isEnabled());
    // Column 4 is the 操作 column in the titles checked above.
    EXPECT_FALSE(w.DBGridEh1->model()->flags(w.DBGridEh1->model()->index(0, 4)) & Qt::ItemIsEditable);
    w.DBGridEh1->setFocus();
    // Both a Ctrl+Delete and a typed character are tried; neither may leave a pending change or
    // raise a message.
    QTest::keyClick(w.DBGridEh1, Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClicks(w.DBGridEh1, u"x"_qs);
    EXPECT_FALSE(w.ADO_Xtwh->hasPendingChanges());
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.texts().join(u'|').toStdString();

    // The current row is shown whole below the grid.
    w.ADO_Xtwh->setRecNo(2);
    EXPECT_EQ(w.GroupBox1->title(), u"详细内容"_qs);
    EXPECT_TRUE(w.Memo1->toPlainText().contains(u"修改后：\nCFLR=阿莫西林胶囊 SL=2\nCFLR=布洛芬缓释胶囊 SL=1"_qs))
        << w.Memo1->toPlainText().toStdString();

    // A wider range, a range the wrong way round, and the search.
    w.DateEdit1->setDate(QDate::currentDate().addDays(-11));
    QTest::mouseClick(w.AuditQueryButton, Qt::LeftButton);
    EXPECT_EQ(column(u"用户"_qs), (QStringList{u"张伟"_qs, u"张伟"_qs, u"李娜"_qs, u"王五"_qs}));
    // Setting the search text filters the rows already listed, without running a new query.
    w.Edit54->setText(u"O'Brien"_qs);
    EXPECT_EQ(column(u"操作"_qs), QStringList{u"设置密码"_qs});
    // A start date later than the end date raises one message and leaves the listing as it was.
    w.DateEdit2->setDate(QDate::currentDate().addDays(-12));
    QTest::mouseClick(w.AuditQueryButton, Qt::LeftButton);
    EXPECT_EQ(m_messages.texts(), QStringList{u"开始日期不能晚于结束日期！"_qs});
    EXPECT_EQ(column(u"操作"_qs), QStringList{u"设置密码"_qs});
    w.DateEdit2->setDate(QDate::currentDate());
    QTest::mouseClick(w.AuditQueryButton, Qt::LeftButton);
    EXPECT_EQ(column(u"操作"_qs), QStringList{u"设置密码"_qs}) << "the search stays on a new query";

    // The export writes what is listed.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"log.txt"_qs);
    // The export is called directly, with no file dialog. It must write only the single row that
    // the search left listed.
    w.exportTo(file, TForm_NewXtwh::ExportFormat::Txt);
    QFile exported(file);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(exported.readAll());
    EXPECT_TRUE(text.contains(u"7/O'Brien"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"保存处方"_qs));

    // Other tables are editable again and the user table's note comes back.
    clickNode(u"操作员"_qs);
    EXPECT_FALSE(w.Panel5->isVisible());
    EXPECT_TRUE(w.AdvToolBarButton2->isEnabled());
    EXPECT_EQ(w.GroupBox1->title(), u"说明"_qs);
    EXPECT_TRUE(w.Memo1->toPlainText().startsWith(u"①操作员"_qs));
    // All four seeded rows are still stored, so nothing on the read-only node deleted any.
    EXPECT_EQ(m_database->scalar(u"SELECT COUNT(*) FROM MZ_CZRZ"_qs).toInt(), 4);
}

// Each instance is named after its backend.
INSTANTIATE_TEST_SUITE_P(Backends, AuditLogNode, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return test::TestDatabase::name(info.param).toStdString();
                         });

}  // namespace
