#pragma once

#include <QIcon>
#include <QString>

namespace ui {

// The icon of the installed theme (Adwaita) under a freedesktop name ("document-save",
// "edit-delete" ...), offered at 16, 24, 32 and 48 pixels; when the theme lacks the name,
// a simple glyph painted by the program (a page, a cross, a plus, a magnifier ...).
QIcon icon(const QString& themeName);

// The painted glyph alone, at the given size.
QPixmap paintedIcon(const QString& themeName, int size);

}  // namespace ui
