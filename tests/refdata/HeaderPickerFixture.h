#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "prescription/TForm_CFLR.h"
#include "refdata/PhrasePicker.h"
#include "refdata/RefdataFixture.h"  // texts printed as texts in failure messages
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/DataGrid.h"
#include "ui/MessageLog.h"
#include "ui/ScopedModalInterceptor.h"
#include "ui/ToolBar.h"

namespace picker_test {

// The prescription window, shown, on a fresh database of the backend under test; the
// windows its "..." buttons open are shown through an interceptor and driven there.
class HeaderPickerFixture {
public:
    void setUpWorld(test::Backend backend) {
        if (!test::TestDatabase::available(backend)) GTEST_SKIP() << "MZCF_TEST_PG_DSN is not set";
        ui::setUpApplication(*qApp);
        m_db = std::make_unique<test::TestDatabase>(backend);
        db::Connection::shared().setConnectionString(m_db->connectionString());
        prescription = std::make_unique<TForm_CFLR>();
        Form_CFLR = prescription.get();
        prescription->show();
    }

    void tearDownWorld() {
        Form_CFLR = nullptr;
        prescription.reset();
        db::Connection::shared().close();
    }

    test::TestDatabase& database() { return *m_db; }

    // Types a text into a cell of a list window's current row and finishes it with Enter.
    static void typeCell(refdata::PhrasePicker& window, const QString& field, const QString& text) {
        window.DBGridEh1->setCurrentField(field);
        window.DBGridEh1->setFocus();
        window.DBGridEh1->startEditing();
        ASSERT_TRUE(window.DBGridEh1->isEditing());
        window.DBGridEh1->setEditorText(text);
        QTest::keyClick(window.DBGridEh1->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();  // the editor hands its text over from the event loop
    }

    // Clicks a "..." button of the prescription window; `act` gets the window it opens,
    // shown, and drives it. Returns whether a window of that class was opened.
    template <class Window>
    bool openFrom(QPushButton* button, const std::function<void(Window&)>& act) {
        bool opened = false;
        ui::ScopedModalInterceptor intercept([&](QDialog* dialog) {
            auto* window = qobject_cast<Window*>(dialog);
            if (!window) return int(QDialog::Rejected);
            opened = true;
            window->show();
            QApplication::setActiveWindow(window);
            QApplication::processEvents();
            act(*window);
            return window->result();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        return opened;
    }

    // Text typed into a box: letters key by key, Chinese committed at once as an input
    // method does.
    static void typeInto(QLineEdit* edit, const QString& text) {
        bool latin = true;
        for (QChar c : text) latin = latin && c.unicode() < 0x7f;
        if (latin)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }

    static QStringList column(const db::DataSet* set, const QString& field) {
        QStringList texts;
        for (int row = 0; row < set->recordCount(); ++row) texts << set->textAt(row, set->fieldIndex(field));
        return texts;
    }

    static void doubleClickRow(ui::DataGrid* grid, int row) {
        QApplication::processEvents();
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    static void click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The captions of the tool bar's buttons a user sees, left to right.
    static QStringList shownButtons(QToolBar* bar) {
        QStringList captions;
        for (QAction* action : bar->actions()) {
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            if (button && ui::ToolBar::isButtonVisible(button)) captions << button->text();
        }
        return captions;
    }

    struct Column {
        QString field;
        QString title;
        int width;
        bool operator==(const Column&) const = default;
    };
    // Field, title and width of each column as the grid shows it.
    static QList<Column> columnsOf(const ui::DataGrid* grid) {
        QList<Column> columns;
        for (int i = 0; i < grid->model()->columnCount(); ++i)
            columns.append({grid->fieldAt(i), grid->model()->headerData(i, Qt::Horizontal).toString(),
                            grid->horizontalHeader()->sectionSize(i)});
        return columns;
    }

    ui::MessageLog log;
    std::unique_ptr<TForm_CFLR> prescription;

private:
    std::unique_ptr<test::TestDatabase> m_db;
};

inline void PrintTo(const HeaderPickerFixture::Column& c, std::ostream* out) {
    *out << c.field.toStdString() << '/' << c.title.toStdString() << '/' << c.width;
}

}  // namespace picker_test
