/*
 * Builds the world for the window tests. Rows go into the test database as SQL built from quoted
 * literals. The login window is created and the shared connection is then pointed back at the test
 * database. Small helpers drive focus, typing and the event loop. The destructor destroys the
 * login window before it clears the shared connection string.
 */
#include "app/AppFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include "db/Connection.h"
#include "db/Quote.h"

namespace app_test {

namespace {

QString literal(const QVariant& value) {
    // A null value becomes the bare keyword NULL; any other value is quoted as text.
    return value.isNull() ? QStringLiteral("NULL") : db::quote(value.toString());
}

}  // namespace

AppFixture::AppFixture() = default;

AppFixture::~AppFixture() {
    m_login.reset();
    db::Connection::shared().setConnectionString(QString());
}

void AppFixture::addDepartment(const QString& name, const QString& useFlag) {
    m_database.exec(
        QStringLiteral("INSERT INTO MZ_MedOffice (DM, PYM, MedOffice, UseFlag) VALUES ('', '', ") +
        db::quote(name) + u", "_qs + db::quote(useFlag) + u')');
}

void AppFixture::addUser(const QString& department, const QString& name, const QVariant& password,
                         const QString& type, const QString& useFlag) {
    m_database.exec(
        QStringLiteral(
            "INSERT INTO MZ_User (UserName, MedOffice, DocNurseType, UseFlag, PassWord) VALUES (") +
        literal(name) + u", "_qs + literal(department) + u", "_qs + db::quote(type) + u", "_qs +
        db::quote(useFlag) + u", "_qs + literal(password) + u')');
}

TForm_LongIn& AppFixture::createLogin() {
    m_login = std::make_unique<TForm_LongIn>();
    // Set after construction, because constructing the window points the shared connection
    // elsewhere.
    db::Connection::shared().setConnectionString(m_database.connectionString());
    return *m_login;
}

TForm_LongIn& AppFixture::openLogin() {
    TForm_LongIn& window = createLogin();
    window.show();
    activate(&window);
    return window;
}

void AppFixture::activate(QWidget* window) {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

bool AppFixture::hasFocus(const QWidget* widget) {
    const QWidget* focus = QApplication::focusWidget();
    // The parent check covers an editable combo box, whose focus sits in its child line edit.
    return focus && (focus == widget || focus->parentWidget() == widget);
}

void AppFixture::typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QStringList AppFixture::items(const QComboBox* box) {
    QStringList result;
    for (int i = 0; i < box->count(); ++i) result.append(box->itemText(i));
    return result;
}

int AppFixture::runEventLoop(const std::function<void()>& action) {
    bool timedOut = false;
    // Queued with zero delay, the action runs only after exec below has started the loop.
    QTimer::singleShot(0, qApp, action);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // After 5000 ms the watchdog ends the loop, and the result is -1 whatever code the loop gave;
    // the watchdog stops when it goes out of scope on return.
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(-1);
    });
    watchdog.start(5000);
    const int code = QApplication::exec();
    return timedOut ? -1 : code;
}

}  // namespace app_test
