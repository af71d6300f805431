#pragma once

#include <type_traits>

#include <utility>

namespace ui {

// Shows the exception being handled in the application's general error display: a
// db::Error or platform::Error with its message, any other std::exception with its
// what() text (UTF-8), anything else as an unknown error. Call only inside a catch block.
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

// Wraps a handler for QObject::connect: connect(button, &QPushButton::clicked, this,
// ui::guarded([this] { ADVTB1Click(); }));  The wrapper passes on the signal's arguments
// when the handler takes them, and calls it without any when it takes none (clicked(bool)
// to a handler of no arguments).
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

}  // namespace ui
