/*
 * Replays a prepared page's primitives on a QPainter. Primitive geometry is stored in millimetres
 * and is multiplied by kUnitsPerMm before drawing, while drawPage scales the painter by pxPerMm /
 * kUnitsPerMm, so each millimetre comes out as pxPerMm device units. drawPage saves and restores
 * the painter around the whole page, and drawPrimitive does the same around any clip, so the
 * caller's painter state is left unchanged.
 */
#include "report/Renderer.h"

#include <QPainter>

#include "report/Fonts.h"
#include "report/Units.h"

namespace report {

namespace {

QPointF units(QPointF mm) {
    return mm * kUnitsPerMm;
}
QRectF units(const QRectF& mm) {
    return QRectF(mm.x() * kUnitsPerMm, mm.y() * kUnitsPerMm, mm.width() * kUnitsPerMm,
                  mm.height() * kUnitsPerMm);
}

QPen penOf(const Primitive& p) {
    QPen pen(p.color, p.penWidth * kUnitsPerMm, p.penStyle, Qt::SquareCap, Qt::MiterJoin);
    return pen;
}

}  // namespace

// Fonts are registered before drawing because Text primitives ask Fonts::layoutFont for their
// font.
void Renderer::drawPage(QPainter& painter, const PreparedPage& page, double pxPerMm, QPointF origin) {
    Fonts::registerFonts();
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.translate(origin);
    // Example: with pxPerMm 4, a 10 mm line is drawn as 10 × kUnitsPerMm units and comes out 40
    // pixels long.
    painter.scale(pxPerMm / kUnitsPerMm, pxPerMm / kUnitsPerMm);
    for (const Primitive& primitive : page.primitives) drawPrimitive(painter, primitive);
    painter.restore();
}

void Renderer::drawPrimitive(QPainter& painter, const Primitive& p) {
    // An empty clip rectangle means no clipping; otherwise the clip intersects whatever clip the
    // painter already has.
    const bool clipped = !p.clip.isEmpty();
    if (clipped) {
        painter.save();
        painter.setClipRect(units(p.clip), Qt::IntersectClip);
    }
    switch (p.kind) {
        case Primitive::Kind::Text:
            painter.setFont(Fonts::layoutFont(p.font));
            painter.setPen(p.color);
            // Text is placed at its rect's left edge on the stored baseline; no alignment is
            // applied here.
            painter.drawText(QPointF(p.rect.left() * kUnitsPerMm, p.baseline * kUnitsPerMm), p.text);
            break;
        case Primitive::Kind::Line:
            if (p.penWidth <= 0) break;
            painter.setPen(penOf(p));
            painter.drawLine(units(p.p1), units(p.p2));
            break;
        case Primitive::Kind::Rect:
            painter.setPen(p.penWidth > 0 ? penOf(p) : QPen(Qt::NoPen));
            painter.setBrush(p.fill.isValid() ? QBrush(p.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(units(p.rect));
            // The brush is reset so it does not carry over to later primitives.
            painter.setBrush(Qt::NoBrush);
            break;
        case Primitive::Kind::Image:
            painter.drawImage(units(p.rect), p.image);
            break;
    }
    if (clipped) painter.restore();
}

}  // namespace report
