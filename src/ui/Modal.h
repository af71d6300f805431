#pragma once

#include <functional>
#include <utility>

class QDialog;

namespace ui {

using ModalInterceptor = std::function<int(QDialog*)>;

// Shows a window modally with exec() and returns its result. While an interceptor is
// set, the interceptor is called instead of exec(): it may fill the window, press its
// buttons or close it, and its return value is the result.
int execModal(QDialog* dialog);

void setModalInterceptor(ModalInterceptor interceptor);
ModalInterceptor modalInterceptor();

// Creates a window anew, makes it known by its global instance while it is open, and
// shows it modally; the global gets its former value back when the window goes, whatever
// happens while it is shown. Returns the window's result.
template <class Window, class... Args>
int openModal(Window*& instance, Args&&... args) {
    Window window(std::forward<Args>(args)...);
    struct Restore {
        Window*& instance;
        Window* previous;
        ~Restore() { instance = previous; }
    } restore{instance, instance};
    instance = &window;
    return execModal(&window);
}

}  // namespace ui
