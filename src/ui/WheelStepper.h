#pragma once

class QWheelEvent;
class QWidget;

namespace ui {

// Turns the mouse wheel over a list into arrow keys, so that the wheel moves the list's
// highlight one row per notch as ↑ and ↓ do (and the key handlers see it): a notch turned
// away from the user is ↑, towards the user ↓. Fine-grained wheels send parts of a notch;
// a row moves once a whole notch is turned.
class WheelStepper {
public:
    // Sends the arrow keys for `event` to `target`; tells whether the event was used (a wheel
    // turned up or down).
    bool step(const QWheelEvent* event, QWidget* target);

private:
    int m_remainder = 0;  // eighths of a degree turned that have not yet moved a row
};

}  // namespace ui
