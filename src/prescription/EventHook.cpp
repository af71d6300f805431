/*
 * Passes each event of every watched object to one function, and runs that function under
 * ui::guard.
 */
#include "prescription/EventHook.h"

#include "ui/Guard.h"

namespace prescription {

EventHook::EventHook(Filter filter, QObject* parent) : QObject(parent), m_filter(std::move(filter)) {}

void EventHook::watch(QObject* object) {
    object->installEventFilter(this);
}

bool EventHook::eventFilter(QObject* watched, QEvent* event) {
    // Stays false when the function throws, so the event still goes on to its target.
    bool stop = false;
    ui::guard([&] { stop = m_filter(watched, event); });
    return stop;
}

}  // namespace prescription
