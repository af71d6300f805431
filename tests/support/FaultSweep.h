#pragma once

#include <QStringList>
#include <functional>

namespace ui {
class MessageLog;
}

namespace test {

// Runs a writing action again and again on the shared connection with its 1st, 2nd, ...
// statement failing. An attempt that shows the user an error and nothing else has failed:
// the tables the action writes (`snapshot`) must read exactly as before the first attempt,
// and `checkHeld` checks that the window still holds every change. The first attempt that
// shows no error, or shows any other message (a success), ends the sweep; its messages stay
// in `log` for the caller to check, with what it stored.
// Returns the number of statements that failed before that attempt.
int sweepStatementFaults(ui::MessageLog& log, const std::function<void()>& action,
                         const std::function<QStringList()>& snapshot,
                         const std::function<void()>& checkHeld);

}  // namespace test
