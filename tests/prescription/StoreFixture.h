#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <ostream>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "prescription/TForm_CFLR.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/MessageLog.h"

namespace rx_test {

inline std::string backendName(const ::testing::TestParamInfo<test::Backend>& info) {
    return test::TestDatabase::name(info.param).toStdString();
}

// The prescription window, shown and active, on a fresh database of the backend under
// test (PostgreSQL only when the test command set up its server). Lines are written
// straight into the line set, as the grid would leave them.
class StoreFixture : public ::testing::TestWithParam<test::Backend> {
public:
    void SetUp() override {
        if (!test::TestDatabase::available(GetParam())) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
        m_db = std::make_unique<test::TestDatabase>(GetParam());
        ui::setUpApplication(*qApp);
        db::Connection::shared().setConnectionString(m_db->connectionString());
        window = std::make_unique<TForm_CFLR>();
        Form_CFLR = window.get();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override {
        db::Connection::shared().failStatementForTesting(0);
        Form_CFLR = nullptr;
        window.reset();
        db::Connection::shared().close();
    }

    test::TestDatabase& database() { return *m_db; }
    db::DataSet* lines() const { return window->ADO_CFLR; }

    void header(const QString& name, const QString& diagnosis = u"感冒"_qs) {
        window->Edit1->setText(name);
        window->ComboBox1->setCurrentIndex(window->ComboBox1->findText(u"男"_qs));
        window->Edit2->setText(u"35"_qs);
        window->Edit10->setText(u"60"_qs);
        window->Edit11->setText(u"城关镇"_qs);
        window->Edit12->setText(u"13800000000"_qs);
        window->Edit7->setText(diagnosis);
    }

    // The drug of the current line with its quantity and price; the amount follows from
    // them when the line is posted.
    void drug(const QString& name, const QString& quantity = u"1"_qs, const QString& price = u"2"_qs) {
        lines()->edit();
        lines()->fieldByName(u"CFLR"_qs).setAsString(name);
        lines()->fieldByName(u"SL"_qs).setAsString(quantity);
        lines()->fieldByName(u"LSDJ"_qs).setAsString(price);
        lines()->post();
    }

    // A new line at the end (as "增加"), with a drug unless the name is empty.
    void addLine(const QString& name, const QString& quantity = u"1"_qs, const QString& price = u"2"_qs) {
        window->ADVTB6->click();
        if (!name.isEmpty()) drug(name, quantity, price);
    }

    void save() { window->ADVTB3->click(); }

    bool savedOk() const { return !log.isEmpty() && log.last().text == u"保存成功!"_qs; }

    int count(const QString& sql) { return m_db->scalar(sql).toInt(); }

    // The rows a statement gives, read by another workstation, each as its columns' texts
    // (as the data layer shows them) joined by "|".
    QStringList texts(const QString& sql) {
        db::DataSet set(m_db->connection());
        set.setSql(sql);
        set.open();
        QStringList result;
        for (int row = 0; row < set.recordCount(); ++row) {
            QStringList columns;
            for (int column = 0; column < set.fieldCount(); ++column) columns << set.textAt(row, column);
            result << columns.join(u'|');
        }
        set.close();
        return result;
    }

    QStringList heldColumn(const QString& field) const {
        QStringList result;
        for (int row = 0; row < lines()->recordCount(); ++row)
            result << lines()->textAt(row, lines()->fieldIndex(field));
        return result;
    }

    QString number() const { return window->Edit14->text(); }

    ui::MessageLog log;
    std::unique_ptr<TForm_CFLR> window;

private:
    std::unique_ptr<test::TestDatabase> m_db;
};

}  // namespace rx_test

// Texts in failure messages as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}
