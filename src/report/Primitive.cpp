/*
 * Computes the area a drawing step covers, cut to its clip when one is set, and shifts all its
 * coordinates, including baseline and clip, by an offset.
 */
#include "report/Primitive.h"

namespace report {

QRectF Primitive::bounds() const {
    QRectF area = kind == Kind::Line ? QRectF(p1, p2).normalized() : rect;
    if (!clip.isEmpty()) area = area.intersected(clip);
    return area;
}

void Primitive::translate(double dx, double dy) {
    rect.translate(dx, dy);
    baseline += dy;
    p1 += QPointF(dx, dy);
    p2 += QPointF(dx, dy);
    if (!clip.isEmpty()) clip.translate(dx, dy);
}

}  // namespace report
