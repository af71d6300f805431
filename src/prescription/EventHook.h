#pragma once

#include <QObject>
#include <functional>

namespace prescription {

// An event filter that hands the events it sees to a function; the function returns true
// to stop an event. Runs the function guarded, so an exception never reaches Qt.
class EventHook : public QObject {
    Q_OBJECT
public:
    using Filter = std::function<bool(QObject* watched, QEvent* event)>;

    EventHook(Filter filter, QObject* parent);

    // Watches one object more.
    void watch(QObject* object);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Filter m_filter;
};

}  // namespace prescription
