#pragma once

#include <QString>
#include <type_traits>
#include <utility>

namespace ui {

// The text of the exception being handled: a platform::UserError (every error type of this
// program) with its message, any other std::exception with its what() text (UTF-8),
// anything else as an unknown error. Call only inside a catch block.
QString currentExceptionText();

// Shows the exception being handled in the application's general error display, with the
// text above. Call only inside a catch block.
void showCurrentException() noexcept;

// Runs f; an exception it throws is shown with ui::showError and stops there, so that no
// exception crosses Qt's own code. Every signal handler and event override of a window
// runs through it.
template <class F>
void guard(F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        showCurrentException();
    }
}

// Runs f and tells whether it finished without an exception (the exception is shown).
template <class F>
bool guardOk(F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        showCurrentException();
        return false;
    }
}

// The one way a window connects a signal to its code: the handler runs through guard.
//   connect(ADVTB1, &QToolButton::clicked, this, ui::guarded(this, &TForm_CFLR::ADVTB1Click));
//   connect(Edit1, &QLineEdit::textChanged, this, ui::guarded([this] { search(); }));
// The wrapper passes on the signal's arguments when the handler takes them all, and calls
// it without any when it takes none (clicked(bool) to a handler of no arguments).
template <class F>
auto guarded(F f) {
    return [f = std::move(f)](auto&&... args) mutable {
        guard([&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    };
}

template <class Window, class Owner, class... Params>
auto guarded(Window* window, void (Owner::*handler)(Params...)) {
    return guarded([window, handler](Params... args) { (window->*handler)(std::forward<Params>(args)...); });
}

}  // namespace ui
