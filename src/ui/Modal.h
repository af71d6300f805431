#pragma once

#include <functional>

class QDialog;

namespace ui {

using ModalInterceptor = std::function<int(QDialog*)>;

// Shows a window modally with exec() and returns its result. While an interceptor is
// set, the interceptor is called instead of exec(): it may fill the window, press its
// buttons or close it, and its return value is the result.
int execModal(QDialog* dialog);

void setModalInterceptor(ModalInterceptor interceptor);
ModalInterceptor modalInterceptor();

}  // namespace ui
