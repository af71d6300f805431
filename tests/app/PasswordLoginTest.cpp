// The login against passwords kept as salted digests, on SQLite and on the server: rows
// still holding a plain-text password log in once and are rewritten as digests; right and
// wrong passwords give the login's usual answers.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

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

const QString kLoggedIn = QStringLiteral("(main window)");

class PasswordLogin : public ::testing::TestWithParam<test::Backend> {
protected:
    void SetUp() override {
        if (!test::TestDatabase::available(GetParam()))
            GTEST_SKIP() << "no " << test::TestDatabase::name(GetParam()).toStdString() << " database";
        m_database = std::make_unique<test::TestDatabase>(GetParam());
        // The workstation's own files, after the server's data source has been read.
        m_environment = std::make_unique<platform_test::ScratchEnvironment>();
        m_database->exec(QStringLiteral(
            "INSERT INTO MZ_MedOffice (DM, PYM, MedOffice, UseFlag) VALUES ('01', 'NK', '内科', '启用')"));
    }

    void TearDown() override {
        m_login.reset();
        db::Connection::shared().close();
        db::Connection::shared().setConnectionString(QString());
        m_environment.reset();
        m_database.reset();
    }

    void addUser(const QString& name, const QString& storedPassword) {
        m_database->exec(QStringLiteral("INSERT INTO MZ_User (UserId, UserName, MedOffice, DocNurseType, "
                                        "UseFlag, PassWord) VALUES ('1', %1, '内科', '医生', '启用', %2)")
                             .arg(db::quote(name), db::quote(storedPassword)));
    }

    QString storedPassword(const QString& name) {
        return m_database->scalar(QStringLiteral("SELECT PassWord FROM MZ_User WHERE UserName=") + db::quote(name))
            .toString();
    }

    // The message the login gives, or kLoggedIn when the main window opens.
    QString logIn(const QString& name, const QString& password) {
        m_login = std::make_unique<TForm_LongIn>();
        db::Connection::shared().setConnectionString(m_database->connectionString());
        m_login->ComboBox1->addItem(QStringLiteral("内科"));
        m_login->ComboBox1->setCurrentIndex(0);
        m_login->ComboBox2->setEditText(name);
        m_login->Edit1->setText(password);
        m_messages.clear();
        ui::ScopedModalInterceptor mainWindow([](QDialog*) { return 0; });
        m_login->RzBitBtn1->click();
        if (mainWindow.count() == 1) return kLoggedIn;
        return m_messages.texts().join(u'|');
    }

    std::unique_ptr<test::TestDatabase> m_database;
    std::unique_ptr<platform_test::ScratchEnvironment> m_environment;
    ui::MessageLog m_messages;
    std::unique_ptr<TForm_LongIn> m_login;
};

TEST(PasswordDigest, DigestsAreSaltedAndCheckedExactly) {
    const QString first = PasswordHash::hash(QStringLiteral("Abc'1"));
    const QString second = PasswordHash::hash(QStringLiteral("Abc'1"));
    EXPECT_TRUE(first.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordHash::kIterations)));
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains(QStringLiteral("Abc")));
    for (const QString& stored : {first, second}) {
        EXPECT_TRUE(PasswordHash::isHashed(stored));
        EXPECT_TRUE(PasswordHash::verify(stored, QStringLiteral("Abc'1")));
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

    EXPECT_EQ(logIn(QStringLiteral("张伟"), QStringLiteral("124")), QStringLiteral("密码不正确,请重新输入！"));
    EXPECT_EQ(storedPassword(QStringLiteral("张伟")), QStringLiteral("123")) << "a wrong password rewrites nothing";

    for (const char* name : {"张伟", "李娜"})
        EXPECT_EQ(logIn(QString::fromUtf8(name), QStringLiteral(" 123 ")), kLoggedIn) << name;
    EXPECT_EQ(logIn(QStringLiteral("刘洋"), QString()), kLoggedIn);
    const QString zhang = storedPassword(QStringLiteral("张伟"));
    const QString li = storedPassword(QStringLiteral("李娜"));
    EXPECT_TRUE(PasswordHash::isHashed(zhang)) << zhang.toStdString();
    EXPECT_TRUE(PasswordHash::isHashed(li)) << li.toStdString();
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
    EXPECT_EQ(storedPassword(QStringLiteral("张伟")), zhang) << "a digest is not rewritten";
}

INSTANTIATE_TEST_SUITE_P(Backends, PasswordLogin,
                         ::testing::Values(test::Backend::SQLite, test::Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<test::Backend>& info) {
                             return test::TestDatabase::name(info.param).toStdString();
                         });

}  // namespace
