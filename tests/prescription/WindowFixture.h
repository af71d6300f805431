#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <memory>

#include "PrintForms.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "prescription/TForm_CFLR.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/DataGrid.h"
#include "ui/MessageLog.h"

namespace rx_test {

// The prescription window, shown and active, on a fresh database with a small catalogue:
// nine drugs of the three categories, five routes and three frequencies.
class WindowFixture : public ::testing::Test {
public:
    void SetUp() override {
        ui::setUpApplication(*qApp);
        db::Connection::shared().setConnectionString(m_db.connectionString());
        insertCatalogue();
        openedAt = QDateTime::currentDateTime();
        window = std::make_unique<TForm_CFLR>();
        Form_CFLR = window.get();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override {
        Form_CFLR = nullptr;
        window.reset();
        db::Connection::shared().close();
        m_printForms.reset();
    }

    // The printed forms stored, for the tests that print.
    void storePrintForms() { m_printForms = std::make_unique<PrintForms>(m_db); }

    void insertCatalogue() {
        // DM, PYM, ZDYM, YPMC, YPBM, GG, JLDW, LSDW, LSDJ, YPFL
        const char* drugs[][10] = {
            {"X01", "AMXLJN", "", "阿莫西林胶囊", "", "0.25g*24粒", "g", "盒", "8.9", "西药"},
            {"X02", "TBKWP", "", "头孢克肟片", "", "0.1g*6片", "g", "盒", "12.5", "西药"},
            {"AM03", "BLFHSJN", "", "布洛芬缓释胶囊", "", "0.3g*20粒", "g", "盒", "7.5", "西药"},
            {"Z01", "BLGKL", "ZAM", "板蓝根颗粒", "", "10g*20袋", "袋", "包", "4.2", "中成药"},
            {"Z02", "YQJDP", "", "银翘解毒片", "Yinqiao-am", "0.5g*24片", "片", "盒", "6", "中成药"},
            {"X03", "AXSP", "", "氨溴索片(Ambroxol)", "", "30mg*20片", "mg", "盒", "6.5", "西药"},
            {"C01", "DG", "", "当归", "", "饮片", "克", "克", "0.05", "中草药"},
            {"C02", "HQ", "", "黄芪", "", "饮片", "克", "克", "0.08", "中草药"},
            {"X04", "YGY", "", "鱼肝油(D'A)", "", "100粒", "粒", "瓶", "15", "西药"},
        };
        for (const auto& d : drugs) {
            QString values;
            for (int i = 0; i < 10; ++i) {
                if (i > 0) values += u',';
                const QString text = QString::fromUtf8(d[i]);
                values += i == 8 ? text : u'\'' + QString(text).replace(u"'"_qs, u"''"_qs) + u'\'';
            }
            m_db.exec(
                u"INSERT INTO MZ_MZYF (DM, PYM, ZDYM, YPMC, YPBM, GG, JLDW, LSDW, LSDJ, YPFL) VALUES ("_qs +
                values + u')');
        }
        m_db.exec(
            u"INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('01', 'KF', '口服'), ('K2', 'WY', '外用'), "
            "('03', 'JMDZ', '静脉滴注'), ('04', 'SK', '漱口'), ('05', 'XR', 'K型吸入')"_qs);
        m_db.exec(
            u"INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('01', 'QD', 'qd'), ('02', 'BID', 'bid'), "
            "('03', 'TID', 'tid')"_qs);
    }

    // ---- keys, to whatever has the focus, as a user types them ----
    static QWidget* focus() { return QApplication::focusWidget(); }

    // The release goes to whatever has the focus by then, as it does from a keyboard.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_NE(focus(), nullptr);
        QTest::keyPress(focus(), key, modifiers);
        ASSERT_NE(focus(), nullptr);
        QTest::keyRelease(focus(), key, modifiers);
    }

    static void type(const QString& text) {
        for (QChar c : text) {
            ASSERT_NE(focus(), nullptr);
            QTest::keyPress(focus(), c.toLatin1());
            ASSERT_NE(focus(), nullptr);
            QTest::keyRelease(focus(), c.toLatin1());
        }
    }

    // ---- the line grid ----
    ui::DataGrid* grid() const { return window->DBGridEh1; }
    db::DataSet* lines() const { return window->ADO_CFLR; }

    QString line(int row, const QString& field) const {
        return lines()->textAt(row, lines()->fieldIndex(field));
    }
    QString current(const QString& field) const { return lines()->fieldByName(field).asString(); }

    // (组号, 序号) of every line, in grid order.
    QList<QPair<QString, QString>> numbers() const {
        QList<QPair<QString, QString>> result;
        for (int row = 0; row < lines()->recordCount(); ++row)
            result.append({line(row, u"MAINFZH"_qs), line(row, u"SUBFZH"_qs)});
        return result;
    }

    static void clickCell(ui::DataGrid* grid, int row, const QString& field,
                          Qt::MouseButton button = Qt::LeftButton) {
        QApplication::processEvents();  // a page just shown lays its grid out first
        const QRect cell = grid->visualRect(grid->model()->index(row, grid->columnOf(field)));
        QTest::mouseClick(grid->viewport(), button, {}, cell.center());
    }

    static void doubleClickCell(ui::DataGrid* grid, int row, const QString& field) {
        QApplication::processEvents();
        const QRect cell = grid->visualRect(grid->model()->index(row, grid->columnOf(field)));
        // As a mouse gives it: a click, then the second press as a double click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Types a value into a cell of the current line and walks on with Enter.
    void enterCell(const QString& field, const QString& text) {
        grid()->setCurrentField(field);
        grid()->setFocus();
        type(text);
        press(Qt::Key_Return);
    }

    // Puts a catalogue drug on the current line with Enter in "处方内容".
    void pickDrug(const QString& name) {
        grid()->setCurrentField(u"CFLR"_qs);
        grid()->setFocus();
        ASSERT_TRUE(window->ADO_MZYF->locate(u"YPMC"_qs, name));
        press(Qt::Key_Return);
    }

    static QStringList column(const db::DataSet* set, const QString& field) {
        QStringList texts;
        for (int row = 0; row < set->recordCount(); ++row) texts << set->textAt(row, set->fieldIndex(field));
        return texts;
    }

    test::TestDatabase& database() { return m_db; }

    QDateTime openedAt;
    ui::MessageLog log;
    std::unique_ptr<TForm_CFLR> window;

private:
    test::TestDatabase m_db;
    std::unique_ptr<PrintForms> m_printForms;
};

}  // namespace rx_test
