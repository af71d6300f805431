/*
 * Replaces the message listener with one that appends each message to m_messages, keeping the
 * previous listener and test answer, and puts both back on destruction.
 */
#include "ui/MessageLog.h"

namespace ui {

MessageLog::MessageLog() : m_previousListener(messageListener()), m_previousAnswer(answerForTesting()) {
    setMessageListener([this](const Message& message) { m_messages.append(message); });
}

MessageLog::~MessageLog() {
    setMessageListener(std::move(m_previousListener));
    setAnswerForTesting(m_previousAnswer);
}

QStringList MessageLog::texts() const {
    QStringList result;
    for (const Message& message : m_messages) result.append(message.text);
    return result;
}

}  // namespace ui
