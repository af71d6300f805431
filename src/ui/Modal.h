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

// Makes a window known by its global instance for a scope; the global gets its former
// value back when the scope ends, whatever ends it.
template <class Window>
class InstanceScope {
public:
    InstanceScope(Window*& instance, Window* window) : m_instance(instance), m_previous(instance) {
        m_instance = window;
    }
    ~InstanceScope() { m_instance = m_previous; }
    InstanceScope(const InstanceScope&) = delete;
    InstanceScope& operator=(const InstanceScope&) = delete;

private:
    Window*& m_instance;
    Window* m_previous;
};

// Creates a window anew, makes it known by its global instance while it is open, and
// shows it modally. Returns the window's result.
template <class Window, class... Args>
int openModal(Window*& instance, Args&&... args) {
    Window window(std::forward<Args>(args)...);
    const InstanceScope<Window> known(instance, &window);
    return execModal(&window);
}

}  // namespace ui
