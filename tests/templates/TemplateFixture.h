#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

#include "app/TForm_LongIn.h"
#include "prescription/TForm_CFLR.h"
#include "support/TestDatabase.h"
#include "ui/MessageLog.h"

class QDialog;
class QToolButton;
class TForm_CFMB;
class TForm_CFMBSAVE;

namespace templates_test {

// One line of a stored template, as the tests write it.
struct StoredLine {
    QString cflr;
    QString gg;
    QString yyfs;
    QString zxpl;
    QString ycjl;
    QString jldw;
    QString zyfs;
    QString sl;
    QString sldw;
    QString lsdj;
    QString je;
};

// The template windows' world, on a fresh database of the backend given (SQLite, or the
// PostgreSQL server of the test command): 内科 / 张伟 logged in, a small catalogue, the
// prescription window shown with Form_CFLR set, and every message recorded.
class TemplateFixture : public ::testing::TestWithParam<test::Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    test::TestDatabase& database() { return *m_database; }

    // ---- stored templates ----
    void addTemplate(const QString& number, const QString& name, const QString& pinyin, const QString& code,
                     const QString& owner, const QList<StoredLine>& lines);
    // Every stored template row, in key order: each row the named columns as text.
    QList<QStringList> storedRows(const QStringList& columns, const QString& where = QString());
    int storedCount(const QString& where = QString());

    // ---- the prescription being written ----
    // Puts a drug line into the current line of the prescription (its drug columns typed
    // as a pick would fill them); `addLine` first adds a new line as "增加" does.
    void writeLine(const StoredLine& line, const QString& category, bool addLine);
    void selectLines(const QList<int>& rows);
    // (组号, 序号, 处方内容) of every line of the prescription, in grid order.
    QList<QStringList> prescriptionLines();

    // ---- windows opened through the prescription window's buttons ----
    // Clicks the button; the window it opens modally is shown and handed to `act`.
    int openTemplateWindow(const std::function<void(TForm_CFMB&)>& act);
    int openSaveWindow(const std::function<void(TForm_CFMBSAVE&)>& act);
    int openModal(QToolButton* button, const std::function<void(QDialog*)>& act);

    std::unique_ptr<test::TestDatabase> m_database;
    std::unique_ptr<TForm_LongIn> m_login;
    std::unique_ptr<TForm_CFLR> m_prescription;
    ui::MessageLog m_messages;
};

// The name a backend's cases carry.
std::string backendName(const ::testing::TestParamInfo<test::Backend>& info);

// Both backends for suites on stored data; the SQLite file alone for what never reaches
// the database differently.
#define TEMPLATES_ON_BOTH_BACKENDS(Suite)                                                         \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                     \
                             ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL), \
                             templates_test::backendName)
#define TEMPLATES_ON_SQLITE(Suite)                                                      \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values(test::Backend::SQLite), \
                             templates_test::backendName)

}  // namespace templates_test

// Texts in failure messages as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}
