// Qt's own texts in Chinese: message-box buttons, the edit boxes' context menu and the file
// dialog speak as the rest of the program does.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>

#include "ui/Application.h"
#include "ui/Screenshot.h"

namespace {

// A caption without its keyboard mnemonic and keys: "确定(&O)" reads "确定", "复制(&C)\tCtrl+C"
// reads "复制".
QString plain(QString text) {
    // Keeps only the text before the first tab, drops a "(&X)" mnemonic, then drops any remaining
    // '&', so "&Open" reads "Open".
    text = text.section(u'\t', 0, 0);
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(u'&');
    return text.trimmed();
}

QStringList captions(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        if (!action->isSeparator()) texts << plain(action->text());
    return texts;
}

QStringList captions(const QList<QPushButton*>& buttons) {
    QStringList texts;
    for (const QPushButton* button : buttons) texts << plain(button->text());
    return texts;
}

}  // namespace

TEST(QtTranslations, AreInstalledOnceHoweverOftenTheApplicationIsSetUp) {
    // Sets the application up once more before installing; there must still be only one translator
    // among qApp's direct children.
    ui::setUpApplication(*qApp);
    EXPECT_TRUE(ui::installQtTranslations(*qApp));
    EXPECT_EQ(qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

TEST(QtTranslations, MessageBoxButtonsAreChinese) {
    struct Case {
        QMessageBox::StandardButton button;
        const char* caption;
    };
    const Case cases[] = {{QMessageBox::Ok, "确定"},
                          {QMessageBox::Cancel, "取消"},
                          {QMessageBox::Yes, "是"},
                          {QMessageBox::No, "否"}};
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("保存成功!"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    for (const Case& c : cases) EXPECT_EQ(plain(box.button(c.button)->text()), QString::fromUtf8(c.caption));
}

TEST(QtTranslations, TheEditBoxMenuIsChinese) {
    QLineEdit edit(QStringLiteral("阿莫西林"));
    // The caller owns the menu that createStandardContextMenu returns, so unique_ptr deletes it.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList texts = captions(menu->actions());
    for (const char* caption : {"撤消", "剪切", "复制", "粘贴", "删除", "全选"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(caption))) << caption << ": " << texts.join(u'|').toStdString();
}

TEST(QtTranslations, TheFileDialogIsChineseAndRenders) {
    QTemporaryDir dir;
    QFileDialog dialog(nullptr, QStringLiteral("保存"), dir.path());
    // Only the non-native dialog is made of Qt widgets, so its button box can be found below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Save mode gives the accept button the "保存" caption checked below.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList buttons = captions(dialog.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>());
    EXPECT_TRUE(buttons.contains(QStringLiteral("保存"))) << buttons.join(u'|').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("取消"))) << buttons.join(u'|').toStdString();
    const QString picture = dir.filePath(QStringLiteral("QFileDialog.png"));
    ASSERT_TRUE(ui::saveScreenshot(&dialog, picture));
    EXPECT_FALSE(QImage(picture).isNull());
}
