#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

namespace ui {

// Where a working window opens on this workstation. The first time, at the size and place
// its constructor gave it; afterwards with the size, position and maximised state it had
// when it was last closed here (kept in platform::WorkstationSettings, group "Windows",
// keys "<window class>/geometry" and "<window class>/maximized"). A saved place that no
// current screen shows is dropped, and the window opens as at first.
class WindowPlacement : public QObject {
public:
    // Call at the end of the window's constructor, once it has its own size and place:
    // moves the window to where it was last closed and, from now on, notes its place each
    // time it is closed or hidden. The window's class name is the key.
    static void remember(QWidget* window);

    // While off, windows keep the size and place their constructors give them and nothing
    // is saved (the screenshots show the windows as they first open).
    static void setEnabled(bool enabled);
    static bool isEnabled();

    // Whether a window frame at that rectangle can be reached on some current screen: at
    // least part of its top edge, where the caption is, lies on the screen's work area.
    static bool onScreen(const QRect& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowPlacement(QWidget* window);
    void restore();
    void save();

    QWidget* m_window;
    QString m_name;
};

}  // namespace ui
