#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>

namespace report {

// A scan of the clinic's pre-printed paper, laid under the page in the designer so that
// objects can be placed over its printed boxes. Kept in the template, never prepared,
// printed or exported.
struct BackgroundPicture {
    QByteArray data;    // the picture file's bytes (PNG or JPEG), as stored
    QImage image;       // decoded from data
    QPointF offset;     // mm from the paper's top-left corner to the picture's
    double scale = 1.0; // 1 = the picture at the resolution it was scanned with

    bool isNull() const { return data.isEmpty(); }
    // The picture's size on the paper in millimetres.
    QSizeF sizeMm() const;
};

}  // namespace report
