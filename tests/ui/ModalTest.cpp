/*
 * Tests ui::execModal while a ui::ScopedModalInterceptor is installed. The interceptor's callback
 * receives the dialog instead of exec running. The int the callback returns becomes both
 * execModal's result and the dialog's result. Each interceptor counts its calls and records the
 * window titles it saw. A nested interceptor takes over for its scope and gives control back to
 * the outer one, and once the last is gone none is installed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Modal.h"
#include "ui/ScopedModalInterceptor.h"

namespace {

// A small window with a text box and OK/Cancel, as the windows of the program are.
class NameDialog : public QDialog {
public:
    NameDialog() {
        setWindowTitle(QStringLiteral("注册医院名称"));
        edit = new QLineEdit(this);
        // The object name lets an interceptor find the box with findChild.
        edit->setObjectName(QStringLiteral("Edit1"));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(buttons);
    }
    QLineEdit* edit;
};

}  // namespace

TEST(Modal, InterceptorActsOnTheWindowInsteadOfExec) {
    NameDialog dialog;
    {
        ui::ScopedModalInterceptor intercept([](QDialog* window) {
            window->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("人民医院"));
            // Clicking OK goes through the accepted signal to accept(), so the dialog's result
            // becomes Accepted before the callback returns it.
            window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return window->result();
        });
        EXPECT_EQ(ui::execModal(&dialog), QDialog::Accepted);
        EXPECT_EQ(intercept.count(), 1);
        EXPECT_EQ(intercept.openedCaptions(), QStringList{QStringLiteral("注册医院名称")});
    }
    EXPECT_EQ(dialog.edit->text(), QStringLiteral("人民医院"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The dialog was never shown, since the interceptor replaced exec.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(ui::modalInterceptor());
}

TEST(Modal, ResultOfTheInterceptorBecomesTheWindowsResult) {
    ui::ScopedModalInterceptor intercept([](QDialog*) { return int(QDialog::Rejected); });
    NameDialog dialog;
    dialog.setResult(QDialog::Accepted);
    // The interceptor's result overrides the Accepted set beforehand.
    EXPECT_EQ(ui::execModal(&dialog), QDialog::Rejected);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(Modal, InterceptorsNestAndAWindowMayDeleteItself) {
    // 7 is not a dialog code; any int passes straight through.
    ui::ScopedModalInterceptor outer([](QDialog*) { return 7; });
    {
        ui::ScopedModalInterceptor inner([](QDialog* window) {
            // Closing with WA_DeleteOnClose only schedules the deletion; the window goes away when
            // the deferred-delete events are sent.
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->close();
            return int(QDialog::Accepted);
        });
        QPointer<QDialog> window = new NameDialog;
        EXPECT_EQ(ui::execModal(window), QDialog::Accepted);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
    NameDialog dialog;
    EXPECT_EQ(ui::execModal(&dialog), 7);
    // The outer count is 1, so the call made while the inner interceptor was installed did not
    // reach the outer one.
    EXPECT_EQ(outer.count(), 1);
}
