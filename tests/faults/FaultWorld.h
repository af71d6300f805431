#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

#include "app/TForm_LongIn.h"
#include "prescription/TForm_CFLR.h"
#include "refdata/TForm_NewXtwh.h"
#include "support/TestDatabase.h"
#include "ui/MessageLog.h"
#include "ui/ScopedModalInterceptor.h"

class QAbstractButton;

namespace faults_test {

// A small clinic on a fresh database of the backend given: department 内科 with the doctors
// 张伟 (password "zw123"), 李娜 ("ln456") and O'Brien ("o'b' OR '1'='1"), a catalogue of three drugs, two
// routes, two frequencies, a common diagnosis, a common address, one template of 张伟 and
// one stored prescription of 王五. 内科 / 张伟 is logged in (the login window exists,
// hidden, with the two boxes filled), and every message is recorded instead of shown.
class FaultWorld {
public:
    explicit FaultWorld(test::Backend backend);
    ~FaultWorld();
    FaultWorld(const FaultWorld&) = delete;
    FaultWorld& operator=(const FaultWorld&) = delete;

    test::TestDatabase& database() { return *m_database; }
    TForm_LongIn& login() { return *m_login; }
    ui::MessageLog& messages() { return m_messages; }

    // The prescription window, shown, as Form_CFLR.
    TForm_CFLR& openPrescription();
    // The reference data window, shown, as Form_NewXtwh, with the node of that caption open.
    TForm_NewXtwh& openMaintenance(const QString& node);

    // Clicks the button; the window it opens modally is shown and handed to `act` (which
    // must close it or leave it to be closed). Returns the number of windows opened.
    int openModal(QAbstractButton* button, const std::function<void(QDialog*)>& act);
    template <class Window>
    bool openModalAs(QAbstractButton* button, const std::function<void(Window&)>& act) {
        bool opened = false;
        openModal(button, [&](QDialog* dialog) {
            if (auto* window = qobject_cast<Window*>(dialog)) {
                opened = true;
                act(*window);
            }
        });
        return opened;
    }

    // Every row of a table, each its columns' texts joined by "|", sorted: for checking
    // that a table is exactly as it was.
    QStringList rows(const QString& table);
    // The rows of every table a window of this system writes, table by table.
    QStringList snapshot();

    // Puts a drug line into the current line of the prescription, as a pick and typing leave it.
    static void writeLine(TForm_CFLR& window, const QString& drug, const QString& quantity,
                          const QString& price);
    static void fillHeader(TForm_CFLR& window, const QString& name);

    // Texts of the messages recorded, each prefixed by its kind ("info: ", "error: ").
    QStringList shown() const;

private:
    void addClinic();

    std::unique_ptr<test::TestDatabase> m_database;
    std::unique_ptr<TForm_LongIn> m_login;
    std::unique_ptr<TForm_CFLR> m_prescription;
    std::unique_ptr<TForm_NewXtwh> m_maintenance;
    ui::MessageLog m_messages;
};

// The tables that the windows write.
const QStringList& writtenTables();

}  // namespace faults_test

// Texts in failure messages as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}
