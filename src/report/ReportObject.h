#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>

#include "report/FontSpec.h"

namespace report {

enum class ObjectKind { Text, Line, Rect, Image };

// The kind's name as the designer shows it: "文本", "线", "矩形", "图像".
inline QString objectKindName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Text:
            return QStringLiteral("文本");
        case ObjectKind::Line:
            return QStringLiteral("线");
        case ObjectKind::Rect:
            return QStringLiteral("矩形");
        case ObjectKind::Image:
            return QStringLiteral("图像");
    }
    return {};
}

// One object of a band. Every length is in millimetres, relative to the band's top-left
// corner (the page's left margin).
struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    int sourceLine = 0;    // line of the template file, for the designer
    QRectF rect;           // text, rectangle, image; for a line, the box of its two ends
    QLineF line;           // line only
    bool stretch = false;  // text, rectangle: height reaches the band's bottom

    // Text: literal text with [NAME] and [NAME:format] references ([[ prints "[").
    QString text;
    FontSpec font;  // family as the template names it
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool canGrow = false;
    bool boxLines = false;  // box-drawing marks drawn as strokes over the whole height
    bool hideIfEmpty = false;  // nothing at all (no fill, no frame) when the text comes out blank
    Qt::Edges frame;
    double frameWidth = 0.2;
    double padding = 0.5;
    QString format;  // applies to references that carry no format of their own
    QColor color = Qt::black;
    QColor fill;  // background of a text or rectangle; invalid = none

    // Line and rectangle border.
    double lineWidth = 0.2;
    Qt::PenStyle penStyle = Qt::SolidLine;

    // Image.
    QImage image;
    bool keepAspect = true;
};

}  // namespace report
