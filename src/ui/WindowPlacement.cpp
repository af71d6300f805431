#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/WorkstationSettings.h"

namespace ui {

namespace {

const QString kGroup = QStringLiteral("Windows");
// The part of a window's top edge that must lie on a screen for the window to be reached
// there and dragged by its caption.
const int kReachableWidth = 100;
const int kReachableHeight = 10;

bool& enabledFlag() {
    static bool enabled = true;
    return enabled;
}

QString geometryKey(const QString& name) { return name + QStringLiteral("/geometry"); }
QString maximizedKey(const QString& name) { return name + QStringLiteral("/maximized"); }

}  // namespace

void WindowPlacement::remember(QWidget* window) {
    if (!window || !isEnabled()) return;
    auto* placement = new WindowPlacement(window);
    placement->restore();
    window->installEventFilter(placement);
}

void WindowPlacement::setEnabled(bool enabled) { enabledFlag() = enabled; }

bool WindowPlacement::isEnabled() { return enabledFlag(); }

bool WindowPlacement::onScreen(const QRect& frame) {
    if (!frame.isValid()) return false;
    const QRect topEdge(frame.topLeft(), QSize(frame.width(), kReachableHeight));
    const int width = qMin(kReachableWidth, frame.width());
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = topEdge.intersected(screen->availableGeometry());
        if (shown.width() >= width && shown.height() >= kReachableHeight) return true;
    }
    return false;
}

WindowPlacement::WindowPlacement(QWidget* window)
    : QObject(window), m_window(window), m_name(QString::fromLatin1(window->metaObject()->className())) {}

void WindowPlacement::restore() {
    const platform::WorkstationSettings settings;
    const QRect frame = settings.value(kGroup, geometryKey(m_name)).toRect();
    if (onScreen(frame)) {
        m_window->resize(frame.size());
        m_window->move(frame.topLeft());
    }
    if (settings.value(kGroup, maximizedKey(m_name)).toBool())
        m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
}

// A maximised or minimised window keeps the size and place it had before, for the next
// time it opens in a normal state.
void WindowPlacement::save() {
    if (!isEnabled()) return;
    platform::WorkstationSettings settings;
    const bool maximized = m_window->isMaximized();
    settings.setValue(kGroup, maximizedKey(m_name), maximized);
    if (!maximized && !m_window->isMinimized())
        settings.setValue(kGroup, geometryKey(m_name), QRect(m_window->pos(), m_window->size()));
    settings.sync();
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    // A hide that the window system sends (minimising) is no closing.
    if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous()) save();
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
