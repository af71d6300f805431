/*
 * Cuts a laid-out band at a page break into the part that fits and the rest, moving the rest up to
 * start at its own top.
 */
#include "report/BandImage.h"

namespace report {

namespace {

// Tolerance for comparing millimetre positions, so a primitive ending exactly at the cut counts as
// above it.
constexpr double kEpsilon = 1e-6;

bool isWhole(const Primitive& p) {
    return p.kind == Primitive::Kind::Text || p.kind == Primitive::Kind::Image;
}

// The part of a line or rectangle above (upper) or below the cut, in the first part's
// coordinates.
Primitive piece(const Primitive& p, double cut, bool upper) {
    Primitive part = p;
    if (p.kind == Primitive::Kind::Line) {
        // The end points are ordered by y. A line crosses the cut only when its ends lie on both
        // sides, so the two y values differ and the division is sound. Example: top y 10, bottom y
        // 30, cut 15 gives t 0.25 and a split point a quarter of the way down.
        QPointF top = p.p1.y() <= p.p2.y() ? p.p1 : p.p2;
        QPointF bottom = p.p1.y() <= p.p2.y() ? p.p2 : p.p1;
        const double t = (cut - top.y()) / (bottom.y() - top.y());
        const QPointF at = top + (bottom - top) * t;
        part.p1 = upper ? top : at;
        part.p2 = upper ? at : bottom;
    } else {
        QRectF r = p.rect;
        if (upper)
            r.setBottom(cut);
        else
            r.setTop(cut);
        part.rect = r;
    }
    if (!part.clip.isEmpty()) {
        QRectF c = part.clip;
        if (upper)
            c.setBottom(qMin(c.bottom(), cut));
        else
            c.setTop(qMax(c.top(), cut));
        part.clip = c;
    }
    return part;
}

}  // namespace

std::pair<BandImage, BandImage> BandImage::split(double room, bool force) const {
    double cut = room;
    if (!force) {
        for (const Primitive& p : primitives) {
            const QRectF b = p.bounds();
            // Without force, the cut rises to the top of any text or image that crosses it, so
            // that item moves whole to the rest.
            if (isWhole(p) && b.top() < cut - kEpsilon && b.bottom() > cut + kEpsilon) cut = b.top();
        }
    }
    // A cut driven above the band's top is held at 0, leaving the first part empty.
    cut = qMax(0.0, cut);
    BandImage first;
    BandImage rest;
    first.height = cut;
    rest.height = qMax(0.0, height - cut);
    for (const Primitive& p : primitives) {
        const QRectF b = p.bounds();
        if (b.bottom() <= cut + kEpsilon) {
            first.primitives.append(p);
        } else if (b.top() >= cut - kEpsilon) {
            Primitive moved = p;
            moved.translate(0, -cut);
            rest.primitives.append(moved);
        } else if (isWhole(p)) {
            // Only when forced: the text keeps its place and is cut at the page's end.
            const QRectF area = p.clip.isEmpty() ? p.rect : p.clip;
            Primitive clipped = p;
            // The first part clips the item from its top down to the cut; the rest clips from the
            // cut down and is moved up by the cut.
            clipped.clip = QRectF(area.left(), area.top(), area.width(), cut - area.top());
            first.primitives.append(clipped);
            Primitive remainder = p;
            remainder.clip = QRectF(area.left(), cut, area.width(), area.bottom() - cut);
            remainder.translate(0, -cut);
            rest.primitives.append(remainder);
        } else {
            first.primitives.append(piece(p, cut, true));
            Primitive lower = piece(p, cut, false);
            lower.translate(0, -cut);
            rest.primitives.append(lower);
        }
    }
    return {first, rest};
}

}  // namespace report
