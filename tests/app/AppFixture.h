#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

#include "app/TForm_LongIn.h"
#include "platform/ScratchEnvironment.h"
#include "support/TestDatabase.h"
#include "ui/MessageLog.h"

class QComboBox;
class QWidget;

namespace app_test {

// Receives the addresses the program asks the desktop to open (QDesktopServices::setUrlHandler).
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// A window test's world: a private ODBC file, root and program folder (the login window
// writes its data source while it is created), a fresh database with every table, and a
// log that records every message instead of showing it.
class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    // Fixture rows. A null password is stored as NULL.
    void addDepartment(const QString& name, const QString& useFlag = QStringLiteral("启用"));
    void addUser(const QString& department, const QString& name, const QVariant& password,
                 const QString& type = QStringLiteral("医生"),
                 const QString& useFlag = QStringLiteral("启用"));

    // Creates the login window and points the shared connection at the test database (the
    // window set it to the data source of the program folder while it was created).
    TForm_LongIn& createLogin();
    // createLogin, then shows the window (which lists the departments) and makes it active,
    // so that focus moves as it does on a desktop.
    TForm_LongIn& openLogin();

    // Runs the application's event loop with `action` as its first event and returns the
    // loop's exit code; -1 when the loop was still running after a few seconds.
    static int runEventLoop(const std::function<void()>& action);

    static void activate(QWidget* window);
    // Whether the keyboard focus is in the widget (or in the line edit of an editable box).
    static bool hasFocus(const QWidget* widget);
    // Types text, Chinese included, one key event per character.
    static void typeText(QWidget* widget, const QString& text);
    static QStringList items(const QComboBox* box);

    platform_test::ScratchEnvironment m_environment;
    test::TestDatabase m_database;
    ui::MessageLog m_messages;
    std::unique_ptr<TForm_LongIn> m_login;
};

}  // namespace app_test

// Texts in failure messages as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}
