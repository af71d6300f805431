#include "ui/Modal.h"

#include <QDialog>
#include <QPointer>

namespace ui {

namespace {

ModalInterceptor& interceptor() {
    static ModalInterceptor instance;
    return instance;
}

}  // namespace

int execModal(QDialog* dialog) {
    if (!dialog) return QDialog::Rejected;
    if (!interceptor()) return dialog->exec();
    // Copied, so that an interceptor may replace itself while it runs.
    const ModalInterceptor current = interceptor();
    QPointer<QDialog> alive(dialog);
    const int result = current(dialog);
    if (alive) alive->setResult(result);
    return result;
}

void setModalInterceptor(ModalInterceptor newInterceptor) { interceptor() = std::move(newInterceptor); }

ModalInterceptor modalInterceptor() { return interceptor(); }

}  // namespace ui
