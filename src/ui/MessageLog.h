#pragma once

#include <QList>
#include <QStringList>

#include "ui/Messages.h"

namespace ui {

// Records every message shown while it lives instead of showing it (for tests). Puts the
// previous listener and answer back when it goes, so logs nest.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    const QList<Message>& messages() const { return m_messages; }
    bool isEmpty() const { return m_messages.isEmpty(); }
    int count() const { return int(m_messages.size()); }
    const Message& last() const { return m_messages.last(); }
    QStringList texts() const;
    void clear() { m_messages.clear(); }

    // The answer every question gets while this log lives (QMessageBox::StandardButton).
    void answerWith(int button) { setAnswerForTesting(button); }

private:
    QList<Message> m_messages;
    MessageListener m_previousListener;
    int m_previousAnswer;
};

}  // namespace ui
