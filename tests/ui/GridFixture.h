/*
 * Test fixture that builds a four-row drug table in a SQLite file inside a temporary directory,
 * opens a batch-optimistic db::DataSet on it and shows a ui::DataGrid bound to that set. SetUp
 * builds these in order: table, connection, data set, grid. TearDown releases them in reverse
 * order, because the grid holds the raw set pointer and the set was built on the connection. The
 * helpers find a column by field name through the grid, then read the model's display text or
 * header title, or click at the computed centre of a cell or header section. currentText reads the
 * data set's current record rather than the grid.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "ui/Application.h"
#include "ui/DataGrid.h"
#include "ui/GridModel.h"

namespace ui_test {

// A small drug table in a SQLite file of its own, a batch-mode data set on it and a
// shown grid bound to the set.
class GridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ui::setUpApplication(*qApp);
        // A directory that could not be created fails the test here, before any file path inside
        // it is used.
        ASSERT_TRUE(m_dir.isValid());
        const QString file = m_dir.filePath(QStringLiteral("grid.db"));
        createTable(file);
        // Counts across every fixture in the process, so the first test connects as "ui-grid-1",
        // the second as "ui-grid-2", and no two fixtures share a connection name.
        static int serial = 0;
        m_connection = std::make_unique<db::Connection>(QStringLiteral("ui-grid-%1").arg(++serial));
        m_connection->setConnectionString(QStringLiteral("Driver=SQLite3;Database=") + file);
        set = std::make_unique<db::DataSet>(*m_connection);
        set->setSql(QStringLiteral("SELECT DM, YPMC, JE FROM t"));
        // Set before open(); the set reads the rows in table order.
        set->setLockType(db::DataSet::LockType::BatchOptimistic);
        set->open();
        grid = std::make_unique<ui::DataGrid>();
        grid->resize(520, 260);
        grid->setDataSet(set.get());
        grid->show();
        // Lets the pending show and layout events run, so visualRect and header section positions
        // are real when the click helpers use them.
        QApplication::processEvents();
    }

    void TearDown() override {
        grid.reset();
        set.reset();
        m_connection.reset();
    }

    // Rows in table order; the data set reads them in this order.
    static void createTable(const QString& file) {
        // Uses a connection name of its own, separate from the db::Connection the data set uses
        // later.
        const QString name = QStringLiteral("ui-grid-setup");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral(
                "CREATE TABLE t (RID INTEGER PRIMARY KEY AUTOINCREMENT, DM TEXT, YPMC TEXT, JE REAL)")));
            // The DM codes are out of alphabetical order: T01 is the first table row but sorts
            // third. JE is given as text and becomes a double, so "8" is stored as 8.0.
            const char* rows[][3] = {{"T01", "头孢克肟片", "12.5"},
                                     {"A01", "阿莫西林胶囊", "8"},
                                     {"B01", "布洛芬缓释胶囊", "15.25"},
                                     {"V01", "维生素C片", "3"}};
            for (const auto& row : rows) {
                q.prepare(QStringLiteral("INSERT INTO t (DM, YPMC, JE) VALUES (?, ?, ?)"));
                q.addBindValue(QString::fromUtf8(row[0]));
                q.addBindValue(QString::fromUtf8(row[1]));
                q.addBindValue(QString::fromUtf8(row[2]).toDouble());
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
        }
        // Called after the scope closes, so the QSqlDatabase and QSqlQuery using the connection
        // are already destroyed.
        QSqlDatabase::removeDatabase(name);
    }

    QString cell(int row, const QString& field) const {
        const int column = grid->columnOf(field);
        return grid->model()->index(row, column).data().toString();
    }

    QStringList columnTexts(const QString& field) const {
        QStringList texts;
        // Right after SetUp this yields the four values in table order, e.g. T01, A01, B01, V01
        // for DM.
        for (int row = 0; row < grid->model()->rowCount(); ++row) texts << cell(row, field);
        return texts;
    }

    QString title(int column) const {
        return grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }

    QPoint cellCentre(int row, const QString& field) const {
        // visualRect is in viewport coordinates, which is why clickCell sends the click to the
        // viewport and not to the grid.
        return grid->visualRect(grid->model()->index(row, grid->columnOf(field))).center();
    }

    void clickCell(int row, const QString& field, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cellCentre(row, field));
    }

    void clickTitle(const QString& field) {
        QHeaderView* header = grid->horizontalHeader();
        const int column = grid->columnOf(field);
        // Section centre: a section at viewport x 100 with width 80 gives x 140, at half the
        // header's height.
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }

    QString currentText(const QString& field) { return set->fieldByName(field).asString(); }

    std::unique_ptr<db::DataSet> set;
    std::unique_ptr<ui::DataGrid> grid;

private:
    // Removed with grid.db when the fixture is destroyed, after TearDown has released the
    // connection.
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_connection;
};

}  // namespace ui_test
