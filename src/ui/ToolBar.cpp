/*
 * Builds fixed tool bars with the icon over the caption. addButton appends a 32-pixel button as a
 * widget action, and setShortcut binds keys that click it and names them in its tooltip.
 * Visibility goes through the action that the bar created for the button, which actionOf finds by
 * scanning the bar's actions. A button that is not on a bar falls back to its own widget
 * visibility.
 */
#include "ui/ToolBar.h"

#include <QAction>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

#include "ui/Icons.h"

namespace ui {

namespace {

const int kIconSize = 32;

// Only a button whose direct parent is a QToolBar has a bar here; a null button or any other
// parent gives nullptr.
QToolBar* barOf(const QToolButton* button) {
    return button ? qobject_cast<QToolBar*>(button->parentWidget()) : nullptr;
}

// A linear search for the action whose widget is this button, the one addWidget returned in
// addButton.
QAction* actionOf(const QToolButton* button) {
    QToolBar* bar = barOf(button);
    if (!bar) return nullptr;
    for (QAction* action : bar->actions())
        if (bar->widgetForAction(action) == button) return action;
    return nullptr;
}

}  // namespace

void ToolBar::setUp(QToolBar* bar) {
    bar->setIconSize(QSize(kIconSize, kIconSize));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setMovable(false);
    bar->setFloatable(false);
}

QToolButton* ToolBar::addButton(QToolBar* bar, const char* objectName, const char* caption,
                                const char* iconName, bool visible) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(QString::fromUtf8(caption));
    button->setIcon(icon(QString::fromLatin1(iconName)));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(56);
    button->setFocusPolicy(Qt::NoFocus);
    QAction* action = bar->addWidget(button);
    // Named after the button: a button "save" gets the action "saveAction".
    action->setObjectName(button->objectName() + QStringLiteral("Action"));
    action->setVisible(visible);
    return button;
}

void ToolBar::setShortcut(QToolButton* button, const QKeySequence& keys) {
    // Parented to the button, the shortcut is live only while the button is visible and
    // enabled, so a hidden or greyed button cannot be pressed from the keyboard either.
    auto* shortcut = new QShortcut(keys, button);
    shortcut->setObjectName(button->objectName() + QStringLiteral("Shortcut"));
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    // An existing tooltip takes precedence over the caption, so the keys are added after whatever
    // text the user already sees.
    const QString caption = button->toolTip().isEmpty() ? button->text() : button->toolTip();
    button->setToolTip(toolTipWithKeys(caption, keys));
}

QString ToolBar::toolTipWithKeys(const QString& caption, const QKeySequence& keys) {
    return caption + QStringLiteral("（") + keys.toString(QKeySequence::NativeText) +
           QStringLiteral("）");
}

void ToolBar::setButtonVisible(QToolButton* button, bool visible) {
    if (QAction* action = actionOf(button))
        action->setVisible(visible);
    else if (button)
        button->setVisible(visible);
}

bool ToolBar::isButtonVisible(const QToolButton* button) {
    if (const QAction* action = actionOf(button)) return action->isVisible();
    // A button without a bar action counts as visible unless it was hidden itself; isHidden does
    // not look at whether its parents are shown.
    return button && !button->isHidden();
}

QToolButton* ToolBar::button(QToolBar* bar, const QString& objectName) {
    // Only direct children are searched, which is where addButton parents its buttons.
    return bar ? bar->findChild<QToolButton*>(objectName, Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace ui
