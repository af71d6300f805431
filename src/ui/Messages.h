#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace ui {

// One message the program shows to the user, as it was asked for: the exact text (with
// its carriage returns) and the caption.
struct Message {
    enum class Kind { Info, Error, Question };
    Kind kind = Kind::Info;
    QString caption;
    QString text;
};

using MessageListener = std::function<void(const Message&)>;

// The information message box: an OK button and the information icon. Each carriage
// return of the text ("\r", and "\r\n" as one) becomes a line break on the screen.
void showInfo(const QString& text, const QString& caption = QStringLiteral("提示"));

// The application's general error display: a critical message box with the product
// title as caption and the error's text.
void showError(const QString& text);

// A question with the given buttons; returns the button pressed (QMessageBox::StandardButton).
int ask(const QString& text, const QString& caption = QStringLiteral("提示"),
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No);

// The text as the screen shows it: carriage returns made line breaks.
QString screenText(const QString& text);

// While a listener is set, no box is shown: every message goes to the listener instead,
// and a question is answered with the answer set for testing. An empty function removes it.
void setMessageListener(MessageListener listener);
MessageListener messageListener();
bool hasMessageListener();

// The answer a question gets while a listener is set. QMessageBox::NoButton (the default)
// answers with the first of Yes, Ok found among the buttons offered.
void setAnswerForTesting(int button);
int answerForTesting();

}  // namespace ui
