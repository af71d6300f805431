#include "ui/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

namespace ui {

bool saveScreenshot(QWidget* widget, const QString& file) {
    if (!widget || file.isEmpty()) return false;
    if (!widget->isVisible()) widget->show();
    widget->ensurePolished();
    // Layouts and deferred updates are posted events; a few rounds settle them.
    for (int round = 0; round < 3; ++round) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    const QPixmap pixmap = widget->grab();
    if (pixmap.isNull()) return false;
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    return pixmap.save(file, "PNG");
}

}  // namespace ui
