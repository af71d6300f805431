#pragma once

#include <QPixmap>
#include <QRect>
#include <QSize>

class QPainter;

namespace ui {

// Pictures painted by the program, so that no image files need to ship.

// The login window's background at its design size 610 x 370: the product title, a light
// panel behind the three input boxes (at x 386..485, y 142..221) with their labels
// "科室", "用户名", "密码" to the left, and the caption "使用帮助" over the clickable
// area at the lower right (440, 320, 153 x 41). Painted into any rectangle, it is laid
// out for 610 x 370 and scaled.
void paintLoginBackground(QPainter& painter, const QRect& rect);
QPixmap loginBackground(const QSize& size = QSize(610, 370));

// The main window's picture: a light blue desk scene (a desk, a monitor, a prescription
// pad, a medical cross) that fills any size, keeping its proportions.
void paintMainDesk(QPainter& painter, const QRect& rect);
QPixmap mainDesk(const QSize& size);

}  // namespace ui
