/*
 * Sets up each templates test on a fresh database and drives the prescription and template windows
 * the way a user would. SetUp skips when the backend is missing. It then builds the login window
 * inside a scratch environment, points the shared connection at the test database, seeds four
 * catalogue drugs, shows the prescription window and publishes it through the global Form_CFLR.
 * The helpers insert template rows by SQL and read them back in MBXH order. They also fill and
 * select lines of the prescription's data set and grid. Clicking the prescription window's buttons
 * opens the template and save windows, and a modal interceptor hands each dialog to the test.
 * TearDown works in reverse: it clears the global before the window is destroyed, then closes and
 * blanks the shared connection.
 */
#include "TemplateFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QToolButton>

#include "app/TForm_LongIn.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "db/Quote.h"
#include "platform/ScratchEnvironment.h"
#include "prescription/TForm_CFLR.h"
#include "templates/TForm_CFMB.h"
#include "templates/TForm_CFMBSAVE.h"
#include "ui/Application.h"
#include "ui/DataGrid.h"
#include "ui/ScopedModalInterceptor.h"

namespace templates_test {

// Gives each parameterised case its backend's name from TestDatabase::name, so a case reads like
// Backends/Suite.Case/<backend>.
std::string backendName(const ::testing::TestParamInfo<test::Backend>& info) {
    return test::TestDatabase::name(info.param).toStdString();
}

void TemplateFixture::SetUp() {
    // GTEST_SKIP only returns from this SetUp, so derived fixtures must check IsSkipped() before
    // adding their own rows.
    if (!test::TestDatabase::available(GetParam())) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
    ui::setUpApplication(*qApp);
    m_database = std::make_unique<test::TestDatabase>(GetParam());
    {
        // The login window sets up the program's data source and configuration while it is
        // made: in a private folder, put back before the test's database is reached.
        platform_test::ScratchEnvironment scratch;
        m_login = std::make_unique<TForm_LongIn>();
    }
    // The department is appended and then chosen as the last item. The doctor is typed into the
    // second box. The tests later expect templates owned by exactly this department and this
    // doctor.
    m_login->ComboBox1->addItem(QStringLiteral("内科"));
    m_login->ComboBox1->setCurrentIndex(m_login->ComboBox1->count() - 1);
    m_login->ComboBox2->setEditText(QStringLiteral("张伟"));
    // The shared connection is pointed at the test database only after the login window exists, so
    // every later query from the windows reaches this database.
    db::Connection::shared().setConnectionString(m_database->connectionString());

    // The four rows cover the three categories, 西药, 中成药 and 中草药 (two herbs). A drug a test uses
    // that is not named here has no catalogue category.
    m_database->exec(
        QStringLiteral("INSERT INTO MZ_MZYF (DM, PYM, ZDYM, YPMC, YPBM, GG, JLDW, LSDW, LSDJ, YPFL) VALUES "
                       "('X01', 'AMXLJN', '', '阿莫西林胶囊', '', '0.25g*24粒', 'g', '盒', 8.9, '西药'), "
                       "('Z01', 'BLGKL', '', '板蓝根颗粒', '', '10g*20袋', '袋', '包', 4.2, '中成药'), "
                       "('C01', 'DG', '', '当归', '', '饮片', '克', '克', 0.05, '中草药'), "
                       "('C02', 'HQ', '', '黄芪', '', '饮片', '克', '克', 0.08, '中草药')"));

    m_prescription = std::make_unique<TForm_CFLR>();
    // The template windows reach the prescription window through this global. A test may set it to
    // null for a while and must put it back.
    Form_CFLR = m_prescription.get();
    m_prescription->show();
    // Lets the shown window finish its pending events before any test touches it.
    QApplication::processEvents();
}

void TemplateFixture::TearDown() {
    // Cleared before the window is destroyed so that no code can reach a deleted window through
    // the global.
    Form_CFLR = nullptr;
    m_prescription.reset();
    m_login.reset();
    db::Connection::shared().close();
    // Closing and blanking the connection string leaves the next test's SetUp with nothing open
    // from this one.
    db::Connection::shared().setConnectionString(QString());
}

void TemplateFixture::addTemplate(const QString& number, const QString& name, const QString& pinyin,
                                  const QString& code, const QString& owner, const QList<StoredLine>& lines) {
    // Numeric columns are spliced in unquoted, and an empty text becomes SQL NULL. For example, a
    // line with empty sl and je stores NULL in SL and JE, while text columns always go through
    // db::quote.
    auto number_ = [](const QString& text) { return text.isEmpty() ? QStringLiteral("NULL") : text; };
    // Writes one row per line, each repeating the template's number, name, codes and owner. A
    // template is therefore the set of rows sharing MBBH, and their MBXH order is the order of
    // `lines`.
    for (const StoredLine& l : lines) {
        m_database->exec(
            QStringLiteral(
                "INSERT INTO MZ_CFMB (MBBH, MBMC, PYM, ZDYM, HoldOperator, Operator, SELFLAG, CFLR, GG, "
                "YYFS, ZXPL, YCJL, JLDW, ZYFS, SL, SLDW, LSDJ, JE) VALUES (%1, %2, %3, %4, %5, '张伟', "
                "FALSE, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16)")
                .arg(db::quote(number), db::quote(name), db::quote(pinyin), db::quote(code), db::quote(owner),
                     db::quote(l.cflr), db::quote(l.gg), db::quote(l.yyfs), db::quote(l.zxpl))
                .arg(number_(l.ycjl), db::quote(l.jldw), number_(l.zyfs), number_(l.sl), db::quote(l.sldw),
                     number_(l.lsdj), number_(l.je)));
    }
}

// `where` is pasted verbatim between the table and ORDER BY, so it must be empty or start with
// WHERE. Rows come back in MBXH order, which is insertion order.
QList<QStringList> TemplateFixture::storedRows(const QStringList& columns, const QString& where) {
    const auto set =
        db::openQuery(QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM MZ_CFMB ") +
                          where + QStringLiteral(" ORDER BY MBXH"),
                      m_database->connection());
    QList<QStringList> rows;
    // An empty result leaves the loop at once and returns an empty list.
    for (set->first(); !set->eof(); set->next()) {
        QStringList row;
        for (const QString& column : columns) row << set->fieldByName(column).asString();
        rows << row;
    }
    return rows;
}

int TemplateFixture::storedCount(const QString& where) {
    // Counts rows by fetching only their MBXH values under the same `where` rule.
    return int(storedRows({QStringLiteral("MBXH")}, where).size());
}

void TemplateFixture::writeLine(const StoredLine& line, const QString& category, bool addLine) {
    // ADVTB6Click is the prescription window's 增加 handler. Without it the fields below overwrite
    // the current line.
    if (addLine) m_prescription->ADVTB6Click();
    db::DataSet* lines = m_prescription->ADO_CFLR;
    // The record is left in edit state here, and the caller posts it.
    lines->edit();
    // YPFL comes from `category`, not from the line. JE is not among the fields written.
    const QList<QPair<const char*, QString>> values = {
        {"CFLR", line.cflr}, {"GG", line.gg},     {"YYFS", line.yyfs}, {"ZXPL", line.zxpl},
        {"YCJL", line.ycjl}, {"JLDW", line.jldw}, {"ZYFS", line.zyfs}, {"SL", line.sl},
        {"SLDW", line.sldw}, {"LSDJ", line.lsdj}, {"YPFL", category}};
    for (const auto& [field, text] : values) lines->fieldByName(QString::fromLatin1(field)).setAsString(text);
}

void TemplateFixture::selectLines(const QList<int>& rows) {
    // Each row is added to the existing selection, which is never cleared here. Rows are model row
    // indexes.
    ui::DataGrid* grid = m_prescription->DBGridEh1;
    for (int row : rows)
        grid->selectionModel()->select(grid->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QList<QStringList> TemplateFixture::prescriptionLines() {
    db::DataSet* lines = m_prescription->ADO_CFLR;
    QList<QStringList> result;
    // Reads the text by row index through textAt, so the data set's current record is not moved.
    for (int row = 0; row < lines->recordCount(); ++row) {
        QStringList line;
        for (const char* field : {"MAINFZH", "SUBFZH", "CFLR"})
            line << lines->textAt(row, lines->fieldIndex(QString::fromLatin1(field)));
        result << line;
    }
    return result;
}

int TemplateFixture::openModal(QToolButton* button, const std::function<void(QDialog*)>& act) {
    // Every modal dialog opened during the click is shown and its events are processed before
    // `act` runs, so widgets have their final state. The lambda then returns 0.
    ui::ScopedModalInterceptor modal([&](QDialog* dialog) {
        dialog->show();
        QApplication::processEvents();
        act(dialog);
        return 0;
    });
    // The click runs synchronously: any modal dialog opens and `act` runs before click() returns.
    button->click();
    // The number of dialogs intercepted. Zero means the button opened no modal window.
    return modal.count();
}

int TemplateFixture::openTemplateWindow(const std::function<void(TForm_CFMB&)>& act) {
    return openModal(m_prescription->ADVTB10, [&](QDialog* dialog) {
        auto* window = qobject_cast<TForm_CFMB*>(dialog);
        // A failing ASSERT here returns only from the lambda, so `act` is skipped and the failure
        // is still recorded.
        ASSERT_NE(window, nullptr);
        // The dialog must also be the one the global Form_CFMB names, since other code finds the
        // template window through it.
        ASSERT_EQ(Form_CFMB, window);
        act(*window);
    });
}

int TemplateFixture::openSaveWindow(const std::function<void(TForm_CFMBSAVE&)>& act) {
    return openModal(m_prescription->ADVTB13, [&](QDialog* dialog) {
        auto* window = qobject_cast<TForm_CFMBSAVE*>(dialog);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(Form_CFMBSAVE, window);
        act(*window);
    });
}

}  // namespace templates_test
