#include "ui/Guard.h"

#include <QString>
#include <exception>

#include "db/Error.h"
#include "platform/Error.h"
#include "ui/Messages.h"

namespace ui {

namespace {

QString describeCurrentException() {
    try {
        throw;
    } catch (const db::Error& e) {
        return e.message();
    } catch (const platform::Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("发生了未知错误。");
    }
}

}  // namespace

void showCurrentException() noexcept {
    try {
        showError(describeCurrentException());
    } catch (...) {
        // The display itself failed (a listener threw): nothing more can be shown.
    }
}

}  // namespace ui
