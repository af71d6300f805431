#pragma once

#include <QString>

class QWidget;

namespace ui {

// Renders a window as the user would see it and saves it as a PNG file (the folder is
// made when missing). The window is shown (not modally) if it was not yet visible and
// pending events are processed first, so that layouts and data are in place.
bool saveScreenshot(QWidget* widget, const QString& file);

}  // namespace ui
