// The login against passwords kept as salted digests, on SQLite and on the server: rows
// still holding a plain-text password log in once and are rewritten as digests; right and
// wrong passwords give the login's usual answers.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "app/AuditLog.h"
#include "app/LoginThrottle.h"
#include "app/TForm_LongIn.h"
#include "db/Connection.h"
#include "db/Quote.h"
#include "platform/PasswordHash.h"
#include "platform/ScratchEnvironment.h"
#include "support/TestDatabase.h"
#include "ui/MessageLog.h"
#include "ui/ScopedModalInterceptor.h"

namespace {

using platform::PasswordHash;

// Marker that logIn returns when the main window opens, compared directly with the expected
// answers.
const QString kLoggedIn = QStringLiteral("(main window)");

// Each test runs once per backend, SQLite and PostgreSQL, and is skipped when that backend's test
// database is unavailable.
class PasswordLogin : public ::testing::TestWithParam<test::Backend> {
protected:
    void SetUp() override {
        if (!test::TestDatabase::available(GetParam()))
            GTEST_SKIP() << "no " << test::TestDatabase::name(GetParam()).toStdString() << " database";
        m_database = std::make_unique<test::TestDatabase>(GetParam());
        // The one department every user row refers to and that logIn selects in the department
        // box.
        m_database->exec(QStringLiteral(
            "INSERT INTO MZ_MedOffice (DM, PYM, MedOffice, UseFlag) VALUES ('01', 'NK', '内科', '启用')"));
    }

    void TearDown() override {
        // The login is destroyed before the shared connection is closed and its string cleared, so
        // the next test starts with no connection set; the database goes last.
        m_login.reset();
        db::Connection::shared().close();
        db::Connection::shared().setConnectionString(QString());
        m_database.reset();
    }

    void addUser(const QString& name, const QString& storedPassword) {
        // Every user gets UserId '1'; the name and password go through db::quote, so the password
        // is stored exactly as given, and a plain text stands for a row written before hashing.
        m_database->exec(QStringLiteral("INSERT INTO MZ_User (UserId, UserName, MedOffice, DocNurseType, "
                                        "UseFlag, PassWord) VALUES ('1', %1, '内科', '医生', '启用', %2)")
                             .arg(db::quote(name), db::quote(storedPassword)));
    }

    QString storedPassword(const QString& name) {
        // Reads the raw password column, so a test can see whether it still holds plain text or a
        // digest.
        return m_database->scalar(QStringLiteral("SELECT PassWord FROM MZ_User WHERE UserName=") + db::quote(name))
            .toString();
    }

    // The message the login gives, or kLoggedIn when the main window opens.
    QString logIn(const QString& name, const QString& password) {
        {
            // The login window writes the program's data source while it is made: in a
            // private folder, put back before the test's database is reached.
            platform_test::ScratchEnvironment scratch;
            m_login = std::make_unique<TForm_LongIn>();
        }
        // Any connection opened while the window was made is closed, and the shared connection is
        // pointed at the test database before the button is pressed.
        db::Connection::shared().close();
        db::Connection::shared().setConnectionString(m_database->connectionString());
        m_login->ComboBox1->addItem(QStringLiteral("内科"));
        m_login->ComboBox1->setCurrentIndex(0);
        m_login->ComboBox2->setEditText(name);
        m_login->Edit1->setText(password);
        // Cleared so that only this attempt's messages make up the answer.
        m_messages.clear();
        // Every modal dialog is closed at once with result 0, so the main window opening is seen
        // as exactly one dialog; any other outcome returns the messages joined by '|'.
        ui::ScopedModalInterceptor mainWindow([](QDialog*) { return 0; });
        m_login->RzBitBtn1->click();
        if (mainWindow.count() == 1) return kLoggedIn;
        return m_messages.texts().join(u'|');
    }

    std::unique_ptr<test::TestDatabase> m_database;
    ui::MessageLog m_messages;
    std::unique_ptr<TForm_LongIn> m_login;
};

TEST(PasswordDigest, DigestsAreSaltedAndCheckedExactly) {
    // The same password hashed twice gives two different strings, because of the salt; both start
    // with the scheme and iteration count, and neither contains the typed text.
    const QString first = PasswordHash::hash(QStringLiteral("Abc'1"));
    const QString second = PasswordHash::hash(QStringLiteral("Abc'1"));
    EXPECT_TRUE(first.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordHash::kIterations)));
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains(QStringLiteral("Abc")));
    for (const QString& stored : {first, second}) {
        EXPECT_TRUE(PasswordHash::isHashed(stored));
        EXPECT_TRUE(PasswordHash::verify(stored, QStringLiteral("Abc'1")));
        // Verification is exact: another letter case, a shorter text or an empty text each fail.
        EXPECT_FALSE(PasswordHash::verify(stored, QStringLiteral("abc'1")));
        EXPECT_FALSE(PasswordHash::verify(stored, QStringLiteral("Abc'")));
        EXPECT_FALSE(PasswordHash::verify(stored, QString()));
    }
    // Plain text, as rows written before hashing hold it; a damaged digest is no digest.
    const struct {
        QString stored;
        QString typed;
        bool right;
    } plain[] = {
        {"123", "123", true},       {" 123 ", "123", true}, {"", "", true},          {QString(), "", true},
        {"Abc", "abc", false},      {"123", "", false},     {"", "x", false},
        {first.left(first.size() - 4), first.left(first.size() - 4), true},
        {QStringLiteral("pbkdf2-sha256$0$AAAA$AAAA"), QStringLiteral("pbkdf2-sha256$0$AAAA$AAAA"), true},
    };
    for (const auto& c : plain) {
        SCOPED_TRACE(c.stored.toStdString() + " / " + c.typed.toStdString());
        EXPECT_FALSE(PasswordHash::isHashed(c.stored));
        EXPECT_EQ(PasswordHash::verify(c.stored, c.typed), c.right);
    }
}

TEST_P(PasswordLogin, PlainPasswordsLogInOnceAndAreRewrittenAsDigests) {
    addUser(QStringLiteral("张伟"), QStringLiteral("123"));
    addUser(QStringLiteral("李娜"), QStringLiteral("123"));
    addUser(QStringLiteral("刘洋"), QString());

    // A wrong password on a plain row is refused and leaves the row as it was.
    EXPECT_EQ(logIn(QStringLiteral("张伟"), QStringLiteral("124")), QStringLiteral("密码不正确,请重新输入！"));
    EXPECT_EQ(storedPassword(QStringLiteral("张伟")), QStringLiteral("123")) << "a wrong password rewrites nothing";

    for (const char* name : {"张伟", "李娜"})
        EXPECT_EQ(logIn(QString::fromUtf8(name), QStringLiteral(" 123 ")), kLoggedIn) << name;
    // A user with a null password logs in with an empty password and also gets a digest.
    EXPECT_EQ(logIn(QStringLiteral("刘洋"), QString()), kLoggedIn);
    const QString zhang = storedPassword(QStringLiteral("张伟"));
    const QString li = storedPassword(QStringLiteral("李娜"));
    EXPECT_TRUE(PasswordHash::isHashed(zhang)) << zhang.toStdString();
    EXPECT_TRUE(PasswordHash::isHashed(li)) << li.toStdString();
    // Two users with the same password get different digests, because each has its own salt.
    EXPECT_NE(zhang, li) << "the same password, each with its own salt";
    EXPECT_TRUE(PasswordHash::isHashed(storedPassword(QStringLiteral("刘洋"))));

    // From the digest on: the same answers as before.
    const struct {
        const char* name;
        QString password;
        QString answer;
    } cases[] = {
        {"张伟", "123", kLoggedIn},
        {"张伟", "  123", kLoggedIn},
        {"张伟", "1234", "密码不正确,请重新输入！"},
        {"张伟", "", "密码不正确,请重新输入！"},
        {"张伟", zhang, "密码不正确,请重新输入！"},  // the digest itself is no password
        {"刘洋", "", kLoggedIn},
        {"刘洋", "x", "密码不正确,请重新输入！"},
        {"无名", "123", "输入不正确,请重新输入！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password.toStdString());
        EXPECT_EQ(logIn(QString::fromUtf8(c.name), c.password), c.answer);
    }
    // Later logins keep the digest as it is rather than hashing again.
    EXPECT_EQ(storedPassword(QStringLiteral("张伟")), zhang) << "a digest is not rewritten";
}

// Five refused logins of one name, from this workstation and another, lock that name (and
// only it) on every workstation; the refusals are in the audit trail, the locked attempts not.
TEST_P(PasswordLogin, FiveRefusalsOfANameLockItOnEveryWorkstation) {
    addUser(QStringLiteral("张伟"), QStringLiteral("123"));
    addUser(QStringLiteral("李娜"), QStringLiteral("456"));
    // A refusal for an unknown name is recorded under that name only and adds nothing toward
    // locking a real user.
    EXPECT_EQ(logIn(QStringLiteral("无名"), QStringLiteral("1")), QStringLiteral("输入不正确,请重新输入！"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(logIn(QStringLiteral("张伟"), QStringLiteral("x")), QStringLiteral("密码不正确,请重新输入！"));
    // After three refusals a right password still logs in, and it does not clear them: the refusal
    // after it is the fourth for this name.
    EXPECT_EQ(logIn(QStringLiteral("张伟"), QStringLiteral("123")), kLoggedIn) << "four refusals lock nothing";
    EXPECT_EQ(logIn(QStringLiteral("张伟"), QStringLiteral("x")), QStringLiteral("密码不正确,请重新输入！"));

    const std::unique_ptr<db::Connection> other = m_database->openAnother();
    EXPECT_FALSE(app::LoginThrottle::locked(QStringLiteral("张伟"), QDateTime::currentDateTime(), *other));
    // The fifth refusal is written through a second connection standing for another workstation,
    // and the lock is seen there at once.
    app::LoginThrottle::recordFailure(QStringLiteral("内科"), QStringLiteral("张伟"), *other);
    EXPECT_TRUE(app::LoginThrottle::locked(QStringLiteral("张伟"), QDateTime::currentDateTime(), *other));

    const QString locked = QStringLiteral("登录失败次数过多，请10分钟后再试！");
    // While locked, even the right password gets the lock message, and another user logs in as
    // usual.
    EXPECT_EQ(logIn(QStringLiteral("张伟"), QStringLiteral("123")), locked);
    EXPECT_EQ(logIn(QStringLiteral("张伟"), QStringLiteral("x")), locked);
    EXPECT_EQ(logIn(QStringLiteral("李娜"), QStringLiteral("456")), kLoggedIn);
    // Five failure rows: three, then one, then the one from the other connection; the locked
    // attempts add none.
    EXPECT_EQ(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM MZ_CZRZ WHERE CZLX='登录失败' AND UserName='张伟'"))
                  .toInt(),
              5);
    EXPECT_EQ(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM MZ_CZRZ WHERE UserName='无名'")).toInt(), 1);
    // No audit row holds the typed wrong password "x" in either of these columns.
    EXPECT_EQ(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM MZ_CZRZ WHERE JZ LIKE '%x%' OR XZ LIKE '%x%'"))
                  .toInt(),
              0);
}

// The lock needs five refusals within ten minutes and lasts ten minutes after the last of them.
TEST_P(PasswordLogin, TheLockCoversTenMinutesAfterTheFifthRefusal) {
    // A fixed start makes every time in the cases exact.
    const QDateTime start(QDate(2024, 3, 5), QTime(10, 0, 0));
    // Writes a failure row straight into the audit table at the given time, without going through
    // the login.
    const auto refuse = [this](const QString& name, const QDateTime& at) {
        m_database->exec(QStringLiteral("INSERT INTO MZ_CZRZ (CZSJ, UserName, CZLX) VALUES ('%1', %2, '登录失败')")
                             .arg(at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), db::quote(name)));
    };
    // Five refusals within eight minutes: locked from the fifth, at minute 8, until minute 18, so
    // 17:59 after the start is locked and 18:00 is not.
    for (int minute : {0, 2, 4, 6, 8}) refuse(QStringLiteral("张伟"), start.addSecs(60 * minute));
    // Refusals three minutes apart span twelve minutes, so no ten-minute span holds five of them
    // and the name never locks.
    for (int minute : {0, 3, 6, 9, 12}) refuse(QStringLiteral("李娜"), start.addSecs(60 * minute));
    db::Connection& connection = m_database->connection();
    const struct {
        const char* name;
        int secondsAfterStart;
        bool locked;
    } cases[] = {
        {"张伟", 7 * 60, false},            {"张伟", 8 * 60, true},   {"张伟", 17 * 60 + 59, true},
        {"张伟", 18 * 60, false},           {"李娜", 12 * 60, false}, {"王强", 8 * 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " +" + std::to_string(c.secondsAfterStart));
        EXPECT_EQ(app::LoginThrottle::locked(QString::fromUtf8(c.name), start.addSecs(c.secondsAfterStart), connection),
                  c.locked);
    }
}

// A database made by an earlier version has no audit trail: the login says so and how to
// upgrade it, instead of the driver's words; a dropped connection keeps its own message.
TEST_P(PasswordLogin, ADatabaseWithoutTheAuditTrailIsNamedAtLogin) {
    addUser(QStringLiteral("张伟"), QStringLiteral("123"));
    // Without the audit table the login returns the upgrade text exactly, and the plain password
    // is not rewritten.
    m_database->exec(QStringLiteral("DROP TABLE MZ_CZRZ"));
    EXPECT_EQ(logIn(QStringLiteral("张伟"), QStringLiteral("123")), app::AuditLog::kUpgradeNeeded);
    EXPECT_TRUE(app::AuditLog::kUpgradeNeeded.contains(QStringLiteral("mzcf-initdb --upgrade")));
    EXPECT_EQ(storedPassword(QStringLiteral("张伟")), QStringLiteral("123")) << "nothing written";
}

INSTANTIATE_TEST_SUITE_P(Backends, PasswordLogin,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<test::Backend>& info) {
                             // Test names take the backend's name, so each instance shows which
                             // database it ran on.
                             return test::TestDatabase::name(info.param).toStdString();
                         });

}  // namespace
