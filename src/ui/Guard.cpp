#include "ui/Guard.h"

#include <QString>
#include <exception>

#include "platform/UserError.h"
#include "ui/Messages.h"

namespace ui {

QString currentExceptionText() {
    try {
        throw;
    } catch (const platform::UserError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("发生了未知错误。");
    }
}

void showCurrentException() noexcept {
    try {
        showError(currentExceptionText());
    } catch (...) {
        // The display itself failed (a listener threw): nothing more can be shown.
    }
}

}  // namespace ui
