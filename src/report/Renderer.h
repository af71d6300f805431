#pragma once

#include <QPointF>

#include "report/PreparedPage.h"

class QPainter;

namespace report {

// Replays a prepared page on any painter: the preview, a printer, a PDF writer, an image.
// `pxPerMm` maps millimetres to the painter's current coordinates; `origin` is where the
// page's top-left corner goes.
class Renderer {
public:
    static void drawPage(QPainter& painter, const PreparedPage& page, double pxPerMm, QPointF origin = {});

private:
    static void drawPrimitive(QPainter& painter, const Primitive& primitive);
};

}  // namespace report
