#include "ui/Messages.h"

#include <QApplication>
#include <QScopeGuard>
#include <QStringList>

#include "ui/Application.h"

namespace ui {

namespace {

MessageListener& listener() {
    static MessageListener instance;
    return instance;
}

int& storedAnswer() {
    static int answer = QMessageBox::NoButton;
    return answer;
}

int runBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
           QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, screenText(text), buttons, QApplication::activeWindow());
    return box.exec();
}

int defaultAnswer(QMessageBox::StandardButtons buttons) {
    if (storedAnswer() != QMessageBox::NoButton) return storedAnswer();
    if (buttons.testFlag(QMessageBox::Yes)) return QMessageBox::Yes;
    if (buttons.testFlag(QMessageBox::Ok)) return QMessageBox::Ok;
    return QMessageBox::NoButton;
}

}  // namespace

QString screenText(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

void showInfo(const QString& text, const QString& caption) {
    if (listener()) {
        listener()(Message{Message::Kind::Info, caption, text});
        return;
    }
    runBox(QMessageBox::Information, caption, text, QMessageBox::Ok);
}

// One failure can reach the display twice: a handler reports it, and the box it opens takes
// the focus from a cell editor whose commit then meets the same value. While an error is
// shown, the same error is not shown again over it.
void showError(const QString& text) {
    static QStringList showing;
    if (showing.contains(text)) return;
    showing.append(text);
    const auto shown = qScopeGuard([&text] { showing.removeOne(text); });
    if (listener()) {
        listener()(Message{Message::Kind::Error, productTitle(), text});
        return;
    }
    runBox(QMessageBox::Critical, productTitle(), text, QMessageBox::Ok);
}

int ask(const QString& text, const QString& caption, QMessageBox::StandardButtons buttons) {
    if (listener()) {
        listener()(Message{Message::Kind::Question, caption, text});
        return defaultAnswer(buttons);
    }
    return runBox(QMessageBox::Question, caption, text, buttons);
}

void setMessageListener(MessageListener newListener) { listener() = std::move(newListener); }

MessageListener messageListener() { return listener(); }

bool hasMessageListener() { return bool(listener()); }

void setAnswerForTesting(int button) { storedAnswer() = button; }

int answerForTesting() { return storedAnswer(); }

}  // namespace ui
