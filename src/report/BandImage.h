#pragma once

#include <QList>
#include <utility>

#include "report/Primitive.h"

namespace report {

// A band laid out for one row: its height and drawing steps, in millimetres from the
// band's top-left corner.
struct BandImage {
    double height = 0;
    QList<Primitive> primitives;

    bool isEmpty() const { return primitives.isEmpty(); }

    // Cuts the band for a page break with at most `room` millimetres left on the page.
    // Text lines and images stay whole: the cut moves up to the first of them that would
    // be cut; lines, rectangles and frames crossing the cut are split in two. The first
    // part is empty when nothing fits. With `force`, the cut stays at `room` even through
    // text, which is then clipped (a line taller than a page).
    std::pair<BandImage, BandImage> split(double room, bool force) const;
};

}  // namespace report
