/*
 * Tests the message helpers and the exception guards. With no ui::MessageLog alive, showInfo and
 * showError open a real QMessageBox; showAndRead reads that box from inside its modal loop and
 * closes it. A MessageLog records each message instead of showing a box and gives questions a set
 * answer; logs nest, and destroying one puts the outer listener back. guard, guardOk and guarded
 * catch any exception from a handler and report it as an Error message.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "db/Error.h"
#include "platform/Error.h"
#include "ui/Guard.h"
#include "ui/MessageLog.h"
#include "ui/Messages.h"

namespace {

// Shows a message for real (no listener) and reads what the box on the screen says,
// then closes it.
struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

template <class Show>
ShownBox showAndRead(Show show) {
    ShownBox seen;
    // The zero timer fires only once an event loop runs, which here is the box's modal loop inside
    // show(). The reference capture of seen stays valid because show() returns before showAndRead
    // does.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = {box->windowTitle(), box->text(), box->icon()};
        // Accepting ends the modal loop; without it show() would not return.
        box->accept();
    });
    show();
    return seen;
}

}  // namespace

TEST(Messages, InfoBoxShowsLineBreaksWhereTheTextHasCarriageReturns) {
    const ShownBox box = showAndRead([] { ui::showInfo(QStringLiteral("保存成功！\r处方号：1\r\n完毕")); });
    EXPECT_EQ(box.caption, QStringLiteral("提示"));
    // A lone "\r" and a "\r\n" each become one "\n".
    EXPECT_EQ(box.text, QStringLiteral("保存成功！\n处方号：1\n完毕"));
    EXPECT_EQ(box.icon, QMessageBox::Information);
}

TEST(Messages, ErrorBoxCarriesTheProductTitleAndTheText) {
    const ShownBox box = showAndRead([] { ui::showError(QStringLiteral("表 MZ_User 不存在")); });
    EXPECT_EQ(box.caption, QStringLiteral("门诊电子处方系统"));
    EXPECT_EQ(box.text, QStringLiteral("表 MZ_User 不存在"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
}

TEST(Messages, ListenerGetsTheExactTextAndNoBoxIsShown) {
    ui::MessageLog log;
    ui::showInfo(QStringLiteral("第一行\r第二行"));
    ui::showInfo(QStringLiteral("上传成功"), QStringLiteral("系统提示"));
    ui::showError(QStringLiteral("坏了"));
    ASSERT_EQ(log.count(), 3);
    // The listener gets the text unchanged, "\r" included, unlike the shown box.
    EXPECT_EQ(log.messages()[0].text, QStringLiteral("第一行\r第二行"));
    EXPECT_EQ(log.messages()[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(log.messages()[0].kind, ui::Message::Kind::Info);
    EXPECT_EQ(log.messages()[1].caption, QStringLiteral("系统提示"));
    EXPECT_EQ(log.messages()[2].kind, ui::Message::Kind::Error);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(Messages, QuestionsAreAnsweredWithTheTestAnswer) {
    ui::MessageLog log;
    EXPECT_EQ(ui::ask(QStringLiteral("删除吗？")), QMessageBox::Yes);
    log.answerWith(QMessageBox::No);
    EXPECT_EQ(ui::ask(QStringLiteral("删除吗？")), QMessageBox::No);
    // The set answer is returned even though No is not among the offered buttons.
    EXPECT_EQ(ui::ask(QStringLiteral("继续？"), QStringLiteral("提示"), QMessageBox::Ok | QMessageBox::Cancel),
              QMessageBox::No);
    ASSERT_EQ(log.count(), 3);
    EXPECT_EQ(log.last().kind, ui::Message::Kind::Question);
}

TEST(Messages, LogsNestAndPutTheOuterListenerBack) {
    ui::MessageLog outer;
    {
        ui::MessageLog inner;
        inner.answerWith(QMessageBox::No);
        ui::showInfo(QStringLiteral("内"));
        EXPECT_EQ(inner.count(), 1);
    }
    ui::showInfo(QStringLiteral("外"));
    EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("外")});
    // The inner log's No answer went with it; the outer log still answers Yes by default.
    EXPECT_EQ(ui::ask(QStringLiteral("?")), QMessageBox::Yes);
}

TEST(Guard, ShowsEveryKindOfFailureAndReturns) {
    ui::MessageLog log;
    bool after = false;
    ui::guard([] { throw db::Error(QStringLiteral("“abc”不是字段 JE 的有效数字。")); });
    ui::guard([] { throw platform::Error(QStringLiteral("无法写入配置文件")); });
    ui::guard([] { throw std::runtime_error("磁盘已满"); });
    // A thrown int still produces a message with some text.
    ui::guard([] { throw 42; });
    ui::guard([&] { after = true; });
    ASSERT_EQ(log.count(), 4);
    EXPECT_EQ(log.messages()[0].text, QStringLiteral("“abc”不是字段 JE 的有效数字。"));
    EXPECT_EQ(log.messages()[1].text, QStringLiteral("无法写入配置文件"));
    EXPECT_EQ(log.messages()[2].text, QStringLiteral("磁盘已满"));
    EXPECT_FALSE(log.messages()[3].text.isEmpty());
    for (const ui::Message& message : log.messages()) EXPECT_EQ(message.kind, ui::Message::Kind::Error);
    EXPECT_TRUE(after);
}

TEST(Guard, StopsTheHandlerWhereTheErrorOccurs) {
    ui::MessageLog log;
    QStringList steps;
    const bool ok = ui::guardOk([&] {
        steps << QStringLiteral("before");
        throw db::Error(QStringLiteral("fail"));
        steps << QStringLiteral("after");
    });
    EXPECT_FALSE(ok);
    // The throw ends the handler, so only the first step is recorded and guardOk reports false.
    EXPECT_EQ(steps, QStringList{QStringLiteral("before")});
    EXPECT_TRUE(ui::guardOk([] {}));
}

TEST(Guard, GuardedHandlerKeepsExceptionsOutOfSignals) {
    ui::MessageLog log;
    QPushButton button;
    bool checkedSeen = false;
    QObject::connect(&button, &QPushButton::clicked, &button, ui::guarded([&](bool checked) {
                         // A QPushButton that is not checkable emits clicked(false), so this
                         // becomes true when the wrapper passes the signal's argument through.
                         checkedSeen = !checked;
                         throw db::Error(QStringLiteral("点击失败"));
                     }));
    button.click();
    EXPECT_TRUE(checkedSeen);
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().text, QStringLiteral("点击失败"));
}

TEST(Guard, ListenerThatThrowsDoesNotEscape) {
    ui::MessageLog log;
    ui::setMessageListener([](const ui::Message&) { throw std::runtime_error("listener"); });
    // The listener throws while the guard reports the first exception, and that second exception
    // is swallowed too.
    EXPECT_NO_THROW(ui::guard([] { throw db::Error(QStringLiteral("x")); }));
}
