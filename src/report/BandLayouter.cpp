/*
 * Turns one band of a template into drawing primitives for the current row. layout() measures
 * every object first (expanding and wrapping text, growing text objects that may grow), then
 * shiftDown moves objects below a grown one, grownHeight fixes the band's height, stretching
 * objects are extended to that bottom, and each object is emitted as fills, text lines, box-mark
 * strokes, frame lines, rectangles or images. The emitters tag primitives with a band kind that
 * layout() then overwrites with the band's own kind. A band that may not grow has what lies past
 * its height dropped or clipped. Placed records point into band.objects, so the band must outlive
 * the layout call.
 */
#include "report/BandLayouter.h"

#include <algorithm>
#include <numeric>

#include "report/Fonts.h"
#include "report/Units.h"

namespace report {

namespace {

// Tolerance for comparing edges computed in floating point, so a top that equals a bottom up to
// rounding still counts as below it.
constexpr double kEpsilon = 1e-6;

// Bit flags, so one int holds any mix of a mark's arms; the cross mark has all four, 15.
enum Arm { Up = 1, Down = 2, Left = 4, Right = 8 };

// The arms of a box-drawing character, and whether it is a heavy one; 0 when the engine
// does not draw it as strokes.
int armsOf(QChar c, bool* heavy) {
    struct Mark {
        char16_t light;
        char16_t heavy;
        int arms;
    };
    static const Mark marks[] = {{u'─', u'━', Left | Right},
                                 {u'│', u'┃', Up | Down},
                                 {u'┌', u'┏', Down | Right},
                                 {u'┐', u'┓', Down | Left},
                                 {u'└', u'┗', Up | Right},
                                 {u'┘', u'┛', Up | Left},
                                 {u'├', u'┣', Up | Down | Right},
                                 {u'┤', u'┫', Up | Down | Left},
                                 {u'┬', u'┳', Left | Right | Down},
                                 {u'┴', u'┻', Left | Right | Up},
                                 {u'┼', u'╋', Up | Down | Left | Right}};
    // Linear scan over the eleven pairs; either column gives the same arms, and *heavy tells which
    // one matched.
    for (const Mark& mark : marks) {
        if (c.unicode() == mark.light || c.unicode() == mark.heavy) {
            *heavy = c.unicode() == mark.heavy;
            return mark.arms;
        }
    }
    // A character outside the table gives 0 and leaves *heavy as the caller set it.
    return 0;
}

// Only a text that trims to exactly one table character counts: " ┃ " qualifies, "┃┃" does not.
bool isBoxMark(const QString& text) {
    const QString trimmed = text.trimmed();
    bool heavy = false;
    return trimmed.size() == 1 && armsOf(trimmed.at(0), &heavy) != 0;
}

// The band kind passed here is replaced for every primitive at the end of layout().
Primitive lineStep(BandKind band, QPointF a, QPointF b, double width, const QColor& color,
                   Qt::PenStyle style = Qt::SolidLine) {
    Primitive p;
    p.kind = Primitive::Kind::Line;
    p.band = band;
    p.p1 = a;
    p.p2 = b;
    p.penWidth = width;
    p.penStyle = style;
    p.color = color;
    return p;
}

}  // namespace

// The resolver is kept and handed to TextExpander for every text object this layouter measures.
BandLayouter::BandLayouter(TextExpander::Resolver resolve) : m_resolve(std::move(resolve)) {}

BandImage BandLayouter::layout(const Band& band) const {
    QList<Placed> placed;
    placed.reserve(band.objects.size());
    for (const ReportObject& object : band.objects) placed.append(measure(object));
    // Shifting needs every object measured first, because an object's move depends on how much
    // each object above it grew.
    shiftDown(placed);

    BandImage image;
    // A fixed band keeps its design height even when grown objects reach past it; clipToBand then
    // cuts them at that height.
    image.height = band.canGrow ? grownHeight(band, placed) : band.height;
    for (Placed& p : placed) {
        // Stretching objects reach down to the band's final bottom, and qMax keeps one that
        // already goes lower. Lines are excluded because they are drawn from object.line, not from
        // the rect.
        if (p.object->stretch && p.object->kind != ObjectKind::Line)
            p.rect.setBottom(qMax(p.rect.bottom(), image.height));
        emitObject(p, &image.primitives);
    }
    // Here every primitive gets the kind of the band being laid out, whatever the emitter set.
    for (Primitive& primitive : image.primitives) primitive.band = band.kind;
    if (!band.canGrow) clipToBand(image.height, &image.primitives);
    return image;
}

BandLayouter::Placed BandLayouter::measure(const ReportObject& object) const {
    Placed p;
    p.object = &object;
    p.rect = object.rect;
    // Only text objects are measured and can grow; other kinds keep their design rect.
    if (object.kind != ObjectKind::Text) return p;
    p.text = TextExpander::expand(object.text, m_resolve, object.format);
    p.font = object.font;
    p.font.family = Fonts::resolveFamily(object.font.family);
    p.boxMarks = object.boxLines && isBoxMark(p.text);
    const double innerWidth = object.rect.width() - 2 * object.padding;
    // A box mark is laid out as empty text, and its lines are then cleared, so emitText draws no
    // glyph while the block still carries the font's metrics.
    p.block = TextLayouter::layout(p.boxMarks ? QString() : p.text, p.font, innerWidth, object.wordWrap);
    if (p.boxMarks) p.block.lines.clear();
    // Needed height is the block plus padding above and below: a 13.5 mm block with 1 mm padding
    // needs 15.5, so a 10 mm canGrow object becomes 15.5 mm tall, its top unchanged.
    const double needed = p.block.height() + 2 * object.padding;
    if (object.canGrow && needed > p.rect.height()) p.rect.setHeight(needed);
    return p;
}

// An object moves down by the largest growth of the objects that end above it (counting
// their own moves), so what stood below a text that grew stays below it.
void BandLayouter::shiftDown(QList<Placed>& placed) {
    // Visiting objects in order of design top (stable, so equal tops keep band order) means every
    // object above has already been moved when the current one is handled.
    QList<int> order(placed.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return placed[a].object->rect.top() < placed[b].object->rect.top();
    });
    for (int i = 0; i < order.size(); ++i) {
        Placed& current = placed[order[i]];
        const QRectF original = current.object->rect;
        double shift = 0;
        for (int j = 0; j < i; ++j) {
            const Placed& above = placed[order[j]];
            const QRectF aboveOriginal = above.object->rect;
            // Whether an object is above is judged on design rects, and horizontal position is not
            // considered. The shift is how far that object's moved bottom passes its design
            // bottom, so it includes its own move. Example: A at 0–10 grows to 0–16; B at 12–20
            // moves by 6 to 18–26; C at 22 gets max(6, 26−20) = 6.
            if (aboveOriginal.bottom() <= original.top() + kEpsilon && &above != &current)
                shift = qMax(shift, above.rect.bottom() - aboveOriginal.bottom());
        }
        if (shift > 0) current.rect.translate(0, shift);
    }
}

// The band keeps the room it had below its lowest object.
double BandLayouter::grownHeight(const Band& band, const QList<Placed>& placed) {
    double designBottom = 0;
    double bottom = 0;
    for (const Placed& p : placed) {
        designBottom = qMax(designBottom, p.object->rect.bottom());
        bottom = qMax(bottom, p.rect.bottom());
    }
    // Example: a 30 mm band whose lowest object ends at 25 keeps a 5 mm gap; if that object now
    // ends at 32, the band is 37. An empty band gives gap = height and keeps its height.
    const double gap = qMax(0.0, band.height - designBottom);
    return qMax(band.height, bottom + gap);
}

void BandLayouter::emitObject(const Placed& placed, QList<Primitive>* out) const {
    const ReportObject& object = *placed.object;
    switch (object.kind) {
        case ObjectKind::Text: {
            // hideIfEmpty drops the whole object, fill and frame included, when the expanded text
            // is only whitespace.
            if (object.hideIfEmpty && placed.text.trimmed().isEmpty()) break;
            // The fill is appended first so it comes before the text and frame in the list.
            if (object.fill.isValid()) {
                Primitive fill;
                fill.kind = Primitive::Kind::Rect;
                fill.rect = placed.rect;
                fill.fill = object.fill;
                out->append(fill);
            }
            if (placed.boxMarks)
                emitBoxMarks(placed, out);
            else
                emitText(placed, out);
            emitFrame(placed, out);
            break;
        }
        case ObjectKind::Line: {
            // A line moves down only by its rect's shift; growth and stretching never change it.
            const double dy = placed.rect.top() - object.rect.top();
            out->append(lineStep(BandKind::MasterData, object.line.p1() + QPointF(0, dy),
                                 object.line.p2() + QPointF(0, dy), object.lineWidth, object.color,
                                 object.penStyle));
            break;
        }
        case ObjectKind::Rect: {
            Primitive rect;
            rect.kind = Primitive::Kind::Rect;
            rect.rect = placed.rect;
            rect.penWidth = object.lineWidth;
            rect.color = object.color;
            rect.fill = object.fill;
            out->append(rect);
            break;
        }
        case ObjectKind::Image: {
            // A null image emits nothing.
            if (object.image.isNull()) break;
            Primitive image;
            image.kind = Primitive::Kind::Image;
            image.image = object.image;
            QRectF area = placed.rect;
            if (object.keepAspect) {
                // keepAspect fits the image's pixel size inside the area and centres it: a 200×100
                // image in a 40×40 area becomes 40×20, with 10 above and below.
                QSizeF size = QSizeF(object.image.size()).scaled(area.size(), Qt::KeepAspectRatio);
                area = QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
            }
            image.rect = area;
            out->append(image);
            break;
        }
    }
}

void BandLayouter::emitText(const Placed& placed, QList<Primitive>* out) const {
    const ReportObject& object = *placed.object;
    const QRectF rect = placed.rect;
    const QRectF inner = rect.adjusted(object.padding, object.padding, -object.padding, -object.padding);
    const TextLayouter::Block& block = placed.block;
    // Vertical alignment offsets the block within the padded area; qMax keeps a block taller than
    // the area at the top instead of pushing it above.
    double top = inner.top();
    if (object.alignment & Qt::AlignVCenter)
        top = inner.top() + qMax(0.0, (inner.height() - block.height()) / 2);
    else if (object.alignment & Qt::AlignBottom)
        top = inner.top() + qMax(0.0, inner.height() - block.height());
    for (int i = 0; i < block.lines.size(); ++i) {
        const TextLayouter::Line& line = block.lines.at(i);
        const double lineTop = top + i * block.lineHeight;
        // Lines starting at or below the object's bottom are skipped, except the first, so an
        // object too small for its text still shows its first line.
        if (i > 0 && lineTop >= rect.bottom() - kEpsilon) break;
        if (line.text.isEmpty()) continue;
        double x = inner.left();
        // Alignment uses each line's own width, so centring works line by line; a line wider than
        // the area gets a start left of it.
        if (object.alignment & Qt::AlignHCenter)
            x = inner.left() + (inner.width() - line.width) / 2;
        else if (object.alignment & Qt::AlignRight)
            x = inner.right() - line.width;
        Primitive text;
        text.kind = Primitive::Kind::Text;
        text.rect = QRectF(x, lineTop, line.width, block.lineHeight);
        text.baseline = lineTop + block.ascent;
        text.text = line.text;
        text.font = placed.font;
        text.color = object.color;
        // A line that passes the object's outer rect (below or on either side) is clipped to it;
        // the padding is not part of the test, and fitting lines carry no clip.
        const bool overflows = text.rect.bottom() > rect.bottom() + kEpsilon ||
                               text.rect.left() < rect.left() - kEpsilon ||
                               text.rect.right() > rect.right() + kEpsilon;
        if (overflows) text.clip = rect;
        out->append(text);
    }
}

// A box-drawing mark ("┏", "┃", "┗" ...) becomes strokes from the middle of the object to
// its edges: the vertical arms reach the object's top and bottom, so the marks of rows
// printed one below the other join into one bracket whatever the rows' heights.
void BandLayouter::emitBoxMarks(const Placed& placed, QList<Primitive>* out) const {
    const ReportObject& object = *placed.object;
    const QRectF rect = placed.rect;
    bool heavy = false;
    // isBoxMark has already checked the trimmed text is one mark, so at(0) exists.
    const int arms = armsOf(placed.text.trimmed().at(0), &heavy);
    const double em = pointsToMm(placed.font.size);
    // Stroke width follows the font size: 5% of the em light, 9% heavy; an em of 4 mm gives 0.2
    // and 0.36 mm.
    const double width = heavy ? em * 0.09 : em * 0.05;
    // Laying out empty text yields only the font's line height, used to place the junction where
    // the glyph's middle would be.
    const TextLayouter::Block metrics = TextLayouter::layout(QString(), placed.font, rect.width(), false);
    const double x = rect.center().x();
    // By default the junction sits half a line below the top padding; whatever the alignment, the
    // vertical arms still run to the object's very edges, ignoring padding.
    double y = rect.top() + object.padding + metrics.lineHeight / 2;
    if (object.alignment & Qt::AlignVCenter)
        y = rect.center().y();
    else if (object.alignment & Qt::AlignBottom)
        y = rect.bottom() - object.padding - metrics.lineHeight / 2;
    const BandKind band = BandKind::MasterData;
    if (arms & Up) out->append(lineStep(band, QPointF(x, rect.top()), QPointF(x, y), width, object.color));
    if (arms & Down)
        out->append(lineStep(band, QPointF(x, y), QPointF(x, rect.bottom()), width, object.color));
    if (arms & Left) out->append(lineStep(band, QPointF(rect.left(), y), QPointF(x, y), width, object.color));
    if (arms & Right)
        out->append(lineStep(band, QPointF(x, y), QPointF(rect.right(), y), width, object.color));
}

void BandLayouter::emitFrame(const Placed& placed, QList<Primitive>* out) const {
    const ReportObject& object = *placed.object;
    // No frame flags or a non-positive width draws nothing; each edge is its own line, so any
    // subset of edges can be framed.
    if (!object.frame || object.frameWidth <= 0) return;
    const QRectF r = placed.rect;
    const BandKind band = BandKind::MasterData;
    if (object.frame & Qt::TopEdge)
        out->append(lineStep(band, r.topLeft(), r.topRight(), object.frameWidth, object.color));
    if (object.frame & Qt::BottomEdge)
        out->append(lineStep(band, r.bottomLeft(), r.bottomRight(), object.frameWidth, object.color));
    if (object.frame & Qt::LeftEdge)
        out->append(lineStep(band, r.topLeft(), r.bottomLeft(), object.frameWidth, object.color));
    if (object.frame & Qt::RightEdge)
        out->append(lineStep(band, r.topRight(), r.bottomRight(), object.frameWidth, object.color));
}

// A band that may not grow keeps its height: what lies below it is cut off.
void BandLayouter::clipToBand(double height, QList<Primitive>* primitives) {
    // The clip strip is very wide so only the band's bottom cuts; overflow to the sides is left
    // alone.
    const QRectF band(-1e4, 0, 2e4, height);
    QList<Primitive> kept;
    for (const Primitive& p : *primitives) {
        const QRectF b = p.bounds();
        // Primitives starting at or below the bottom are dropped; zero-height ones such as
        // horizontal lines skip this and are kept whole when they lie on the bottom edge.
        if (b.top() >= height - kEpsilon && b.height() > 0) continue;
        if (b.bottom() <= height + kEpsilon) {
            kept.append(p);
            continue;
        }
        Primitive clipped = p;
        // A primitive that straddles the bottom is clipped to the band, intersected with any clip
        // it already had, such as an overflowing text line's.
        clipped.clip = p.clip.isEmpty() ? band : p.clip.intersected(band);
        kept.append(clipped);
    }
    *primitives = kept;
}

}  // namespace report
