#pragma once

#include <QKeySequence>
#include <QString>

class QToolBar;
class QToolButton;

namespace ui {

// Office-style tool bars: 32-pixel glyphs with the caption under them.
class ToolBar {
public:
    ToolBar() = delete;

    // Icon size 32, caption under the glyph, fixed in place.
    static void setUp(QToolBar* bar);

    // Adds a button at the end of the bar, with the theme icon of that name (ui::icon) and
    // the caption (UTF-8) under it. A button added hidden is not shown and stays hidden until
    // setButtonVisible shows it.
    static QToolButton* addButton(QToolBar* bar, const char* objectName, const char* caption,
                                  const char* iconName, bool visible = true);

    // Gives the button a keyboard shortcut within its window: the keys click the button
    // while it is shown and enabled, and its tooltip names them ("保存（Ctrl+S）").
    static void setShortcut(QToolButton* button, const QKeySequence& keys);

    // The tooltip text of a caption with its keys, as the buttons show it.
    static QString toolTipWithKeys(const QString& caption, const QKeySequence& keys);

    // Shows or hides a button of a tool bar. The bar lays its buttons out by their
    // actions, so hiding the button widget alone would not last: always hide through here.
    static void setButtonVisible(QToolButton* button, bool visible);
    static bool isButtonVisible(const QToolButton* button);

    // The bar's button with that object name, or nullptr.
    static QToolButton* button(QToolBar* bar, const QString& objectName);
};

}  // namespace ui
