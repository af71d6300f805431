/*
 * Adds up wheel angle until it makes whole notches, and replays each notch on the target as a
 * synthetic arrow-key press and release.
 */
#include "ui/WheelStepper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cstdlib>

namespace ui {

namespace {

constexpr int kNotch = 120;  // one notch of a mouse wheel, in eighths of a degree

}  // namespace

bool WheelStepper::step(const QWheelEvent* event, QWidget* target) {
    const int delta = event->angleDelta().y();
    if (delta == 0) return false;
    // A change of direction drops what was left over the other way: a remainder of 60 followed by
    // a delta of -30 restarts at 0, ends at -30, and moves no row.
    if ((delta > 0) != (m_remainder > 0)) m_remainder = 0;
    m_remainder += delta;
    const int notches = m_remainder / kNotch;
    m_remainder -= notches * kNotch;
    const int key = notches > 0 ? Qt::Key_Up : Qt::Key_Down;
    for (int i = 0; i < std::abs(notches); ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
    return true;
}

}  // namespace ui
