#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

#include "app/TForm_LongIn.h"
#include "platform/ScratchEnvironment.h"
#include "refdata/TForm_NewXtwh.h"
#include "support/TestDatabase.h"
#include "ui/MessageLog.h"

class QToolButton;

namespace refdata_test {

// The reference data window's world: a private ODBC file, root and program folder (so the
// Export folder is the test's own), a fresh database with a few rows in each table the
// tests read, a log that records every message, and the window shown, with the global
// Form_NewXtwh set to it as its opener sets it.
class RefdataFixture : public ::testing::Test {
protected:
    RefdataFixture();
    ~RefdataFixture() override;

    void SetUp() override;

    // Fixture rows.
    void addDrug(const QString& code, const QString& pinyin, const QString& userCode, const QString& name,
                 const QString& alias, double price = 1);
    void addUser(const QString& id, const QString& name, const QString& department, const QString& password);
    void addChargeItem(const QString& code, const QString& pinyin, const QString& userCode,
                       const QString& name);
    QString passwordOf(const QString& id, const QString& name);

    // A login window with the department and doctor in its two boxes.
    TForm_LongIn& logIn(const QString& department, const QString& doctor);

    // Mouse clicks, as the user gives them.
    void clickNode(const QString& caption);
    void clickButton(QToolButton* button);
    void clickTitle(const QString& title);
    void clickCell(int row, const QString& title);

    // What the grid shows.
    QStringList titles() const;
    QStringList column(const QString& title) const;
    QString cell(int row, const QString& title) const;
    int rowCount() const;

    platform_test::ScratchEnvironment m_environment;
    test::TestDatabase m_database;
    ui::MessageLog m_messages;
    std::unique_ptr<TForm_LongIn> m_login;
    std::unique_ptr<TForm_NewXtwh> m_window;
};

}  // namespace refdata_test

// Texts in failure messages as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}
