#include "support/FaultSweep.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "db/Connection.h"
#include "ui/MessageLog.h"

namespace test {

namespace {

// An action that has not completed after this many failing statements never will.
const int kMostStatements = 200;

bool shows(const ui::MessageLog& log, ui::Message::Kind kind) {
    return std::any_of(log.messages().begin(), log.messages().end(),
                       [kind](const ui::Message& m) { return m.kind == kind; });
}

}  // namespace

int sweepStatementFaults(ui::MessageLog& log, const std::function<void()>& action,
                         const std::function<QStringList()>& snapshot,
                         const std::function<void()>& checkHeld) {
    db::Connection& connection = db::Connection::shared();
    const QStringList before = snapshot();
    for (int failing = 1; failing <= kMostStatements; ++failing) {
        SCOPED_TRACE(::testing::Message() << "statement " << failing << " failing");
        log.clear();
        connection.failStatementForTesting(failing);
        action();
        connection.failStatementForTesting(0);
        // An attempt that told the user anything but an error has done its work: the caller
        // checks what it stored and said.
        if (!shows(log, ui::Message::Kind::Error) || shows(log, ui::Message::Kind::Info)) return failing - 1;
        EXPECT_EQ(snapshot(), before) << "a failed attempt changed the database";
        checkHeld();
        // One broken attempt says enough; the ones after it would repeat it.
        if (::testing::Test::HasFailure()) return failing;
    }
    ADD_FAILURE() << "the action never completed";
    return kMostStatements;
}

}  // namespace test
