#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "report/Band.h"
#include "report/FontSpec.h"

namespace report {

// One drawing step of a prepared page, in millimetres from the page's top-left corner.
// Every output (preview, printer, PDF, JPEG) replays the same steps.
struct Primitive {
    enum class Kind : quint8 { Text, Line, Rect, Image };

    Kind kind = Kind::Text;
    BandKind band = BandKind::MasterData;  // the band that produced it

    // Text: one line of text; `rect` is its line box, `baseline` the y of its baseline.
    // Rect, Image: the rectangle. Line: unused.
    QRectF rect;
    double baseline = 0;
    QString text;
    FontSpec font;  // family is the installed face the text was measured with

    QPointF p1, p2;  // line ends

    double penWidth = 0;  // line, rectangle border; 0 = no border
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor color = Qt::black;  // text, line, border
    QColor fill;               // rectangle fill; invalid = none
    QImage image;
    QRectF clip;  // drawing is cut to this rectangle when it is not empty

    // The area it covers, for page breaks and tests.
    QRectF bounds() const;
    void translate(double dx, double dy);

    bool operator==(const Primitive&) const = default;
};

}  // namespace report
