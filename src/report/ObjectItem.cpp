/*
 * Draws one template object in the design scene and turns mouse drags into moves or resizes. The
 * item sits at the object's top-left corner, so painting and handles use a local origin at the box
 * corner, in millimetres. m_object is a copy of the document's object, and sync() must run after
 * the document changes to refresh it. A press takes a snapshot in m_pressed and the scene
 * position. Each move takes the snapped offset from the press point and either shows a resized
 * copy locally (handle drag) or asks the scene to preview a move of the selection. Release commits
 * through a document edit or the scene's finishMove.
 */
#include "report/ObjectItem.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTextOption>

#include "report/DesignDocument.h"
#include "report/DesignScene.h"
#include "report/Fonts.h"
#include "report/Units.h"

namespace report {

namespace {

// Half the handle size in screen pixels; handleRadius() divides by the scene's pixels per mm, so
// handles keep one size on screen at any zoom.
constexpr double kHandlePixels = 4.0;
const QColor kSelection(30, 110, 230);

// The handles of a box, clockwise from the top-left corner: which edges each one moves.
struct BoxHandle {
    double x;  // 0 left edge, 0.5 middle, 1 right edge
    double y;
};
// The index handleAt() returns selects both an entry here and its cursor in kBoxCursors, so the
// two arrays must stay in the same order: handle 2 is the top-right corner {1, 0} with
// SizeBDiagCursor.
const BoxHandle kBoxHandles[] = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};
const Qt::CursorShape kBoxCursors[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                       Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                       Qt::SizeBDiagCursor, Qt::SizeHorCursor};

// A cosmetic pen of width 0 draws one device pixel wide whatever scale the painter has, so
// outlines stay thin while item coordinates are millimetres.
QPen cosmeticPen(const QColor& color, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(color, 0, style);
    pen.setCosmetic(true);
    return pen;
}

}  // namespace

ObjectItem::ObjectItem(DesignScene* scene, const ObjectRef& ref) : m_scene(scene), m_ref(ref) {
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
    // Loads the object from the scene's document before the first paint, so the scene must already
    // hold a document.
    sync();
}

void ObjectItem::sync() {
    show(m_scene->document()->object(m_ref));
}

void ObjectItem::show(const ReportObject& object) {
    // Must come before m_object changes, because boundingRect() depends on the rect size and the
    // line and frame widths.
    prepareGeometryChange();
    m_object = object;
    setPos(object.rect.topLeft());
    update();
}

double ObjectItem::handleRadius() const {
    return kHandlePixels / m_scene->pixelsPerMm();
}

QList<QPointF> ObjectItem::handles() const {
    const QPointF origin = m_object.rect.topLeft();
    // A line's rect is the normalized box of its endpoints (resized() keeps it so), so subtracting
    // its top-left gives the endpoints in item coordinates.
    if (m_object.kind == ObjectKind::Line) return {m_object.line.p1() - origin, m_object.line.p2() - origin};
    QList<QPointF> points;
    for (const BoxHandle& handle : kBoxHandles)
        points.append(QPointF(handle.x * m_object.rect.width(), handle.y * m_object.rect.height()));
    return points;
}

int ObjectItem::handleAt(QPointF local) const {
    // Handles can only be hit while the item is selected; otherwise every press starts a move.
    if (!isSelected()) return -1;
    const QList<QPointF> points = handles();
    // The test is a square, not a circle: at 8 px/mm the radius is 0.5 mm and a point within 0.75
    // mm of a centre on both axes hits it. The first match in handle order wins.
    const double reach = handleRadius() * 1.5;
    for (int i = 0; i < points.size(); ++i)
        if (std::abs(points[i].x() - local.x()) <= reach && std::abs(points[i].y() - local.y()) <= reach) return i;
    return -1;
}

QRectF ObjectItem::boundingRect() const {
    // Grows by two handle radii plus the thicker of line and frame width, so handles and wide
    // strokes that reach outside the box are still repainted.
    const double reach = handleRadius() * 2 + qMax(m_object.lineWidth, m_object.frameWidth);
    return QRectF(QPointF(0, 0), m_object.rect.size()).adjusted(-reach, -reach, reach, reach);
}

// A thin line is picked within a few pixels of it, a box anywhere inside.
QPainterPath ObjectItem::shape() const {
    QPainterPath path;
    const double reach = handleRadius() * 1.5;
    path.addRect(QRectF(QPointF(0, 0), m_object.rect.size()).adjusted(-reach, -reach, reach, reach));
    return path;
}

void ObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF box(QPointF(0, 0), m_object.rect.size());
    painter->setRenderHint(QPainter::Antialiasing);
    switch (m_object.kind) {
        case ObjectKind::Text:
            paintText(painter);
            break;
        case ObjectKind::Line: {
            // Line width is in millimetres and not cosmetic, so it scales with zoom as it will on
            // paper.
            QPen pen(m_object.color, m_object.lineWidth, m_object.penStyle);
            painter->setPen(pen);
            const QPointF origin = m_object.rect.topLeft();
            painter->drawLine(QLineF(m_object.line.p1() - origin, m_object.line.p2() - origin));
            break;
        }
        case ObjectKind::Rect:
            painter->setPen(QPen(m_object.color, m_object.lineWidth));
            painter->setBrush(m_object.fill.isValid() ? QBrush(m_object.fill) : Qt::NoBrush);
            painter->drawRect(box);
            break;
        case ObjectKind::Image:
            if (!m_object.image.isNull()) {
                QSizeF size = m_object.image.size();
                // With keepAspect the picture is fitted inside the box and anchored top-left; a
                // 200×100 image in a 40×40 mm box draws 40×20 mm. Without it the image is
                // stretched to the box.
                if (m_object.keepAspect) size.scale(box.size(), Qt::KeepAspectRatio);
                else size = box.size();
                painter->drawImage(QRectF(box.topLeft(), size), m_object.image);
            }
            // The dotted outline is drawn even when no image is loaded, so an empty image object
            // can still be seen and picked.
            painter->setPen(cosmeticPen(QColor(150, 150, 150), Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(box);
            break;
    }
    // Handles are painted last so they lie over the object's own drawing.
    if (isSelected()) paintHandles(painter);
}

void ObjectItem::paintText(QPainter* painter) const {
    const QRectF box(QPointF(0, 0), m_object.rect.size());
    if (m_object.fill.isValid()) painter->fillRect(box, m_object.fill);
    // Where a text has no frame, a faint outline shows its box.
    painter->setPen(cosmeticPen(QColor(170, 185, 205), Qt::DotLine));
    painter->drawRect(box);
    // Frame edges are drawn over the faint outline with a millimetre-wide black pen, one edge per
    // flag set in the frame mask.
    painter->setPen(QPen(Qt::black, m_object.frameWidth));
    if (m_object.frame & Qt::LeftEdge) painter->drawLine(box.topLeft(), box.bottomLeft());
    if (m_object.frame & Qt::TopEdge) painter->drawLine(box.topLeft(), box.topRight());
    if (m_object.frame & Qt::RightEdge) painter->drawLine(box.topRight(), box.bottomRight());
    if (m_object.frame & Qt::BottomEdge) painter->drawLine(box.bottomLeft(), box.bottomRight());

    FontSpec spec = m_object.font;
    spec.family = Fonts::resolveFamily(spec.family);
    painter->save();
    // Text is laid out in units of 1/kUnitsPerMm mm, not millimetres. The painter is scaled down,
    // and the box, padding and clip are multiplied by kUnitsPerMm to match, so the font from
    // Fonts::layoutFont is measured in those units.
    painter->scale(1.0 / kUnitsPerMm, 1.0 / kUnitsPerMm);
    painter->setFont(Fonts::layoutFont(spec));
    painter->setPen(m_object.color);
    const double padding = m_object.padding * kUnitsPerMm;
    const QRectF inner = QRectF(box.topLeft() * kUnitsPerMm, box.size() * kUnitsPerMm)
                             .adjusted(padding, padding, -padding, -padding);
    QTextOption option(m_object.alignment);
    option.setWrapMode(m_object.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // The clip is the whole box, not the padded rect, so text running past the padding is cut at
    // the box edge.
    painter->setClipRect(QRectF(QPointF(0, 0), box.size() * kUnitsPerMm));
    painter->drawText(inner, m_object.text, option);
    // Undoes the unit scale and the clip before handles are painted in millimetres.
    painter->restore();
}

void ObjectItem::paintHandles(QPainter* painter) const {
    painter->setPen(cosmeticPen(kSelection));
    painter->setBrush(Qt::NoBrush);
    if (m_object.kind != ObjectKind::Line) painter->drawRect(QRectF(QPointF(0, 0), m_object.rect.size()));
    painter->setBrush(Qt::white);
    const double r = handleRadius();
    for (const QPointF& point : handles()) painter->drawRect(QRectF(point.x() - r, point.y() - r, 2 * r, 2 * r));
}

void ObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    const int handle = handleAt(event->pos());
    // Off any handle the cursor shows a move. Line ends use a cross; box handles take the cursor
    // paired with their index.
    if (handle < 0)
        setCursor(Qt::SizeAllCursor);
    else
        setCursor(m_object.kind == ObjectKind::Line ? Qt::CrossCursor : kBoxCursors[handle]);
}

void ObjectItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Other buttons are ignored so the event goes on to whatever is underneath.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_scene->setCurrentBand(m_ref.band);
    m_handle = handleAt(event->pos());
    // Only a press off the handles changes the selection and starts a move of the selection. A
    // handle press leaves the selection as it is and resizes this item alone.
    if (m_handle < 0) {
        // Ctrl toggles this item. A plain press on an already selected item keeps the whole
        // selection, so all of it moves together.
        if (event->modifiers() & Qt::ControlModifier) {
            setSelected(!isSelected());
        } else if (!isSelected()) {
            m_scene->clearSelection();
            setSelected(true);
        }
        m_scene->beginMove();
    }
    // The snapshot is taken in both modes. resized() always starts from it, so successive move
    // events do not add up.
    m_pressed = m_object;
    m_pressPos = event->scenePos();
    m_delta = {};
    m_dragging = true;
}

void ObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (!m_dragging) return;
    // The offset is measured from the press point, not the previous event, and snapped by the
    // scene: a press at 10 mm dragged to 13.4 mm gives 3.4 mm before snapping.
    m_delta = m_scene->snapped(event->scenePos() - m_pressPos);
    if (m_handle >= 0)
        show(resized(m_delta));
    else
        m_scene->previewMove(m_delta);
}

void ObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {
    if (!m_dragging) return;
    m_dragging = false;
    // A press and release without movement leaves the document unchanged.
    if (m_delta.isNull()) return;
    if (m_handle < 0) {
        m_scene->finishMove(m_delta);
        return;
    }
    const ReportObject changed = resized(m_delta);
    const ObjectRef ref = m_ref;
    // The whole resize becomes one document edit labelled "改变大小". The lambda captures copies of
    // the reference and the new object, not this item.
    m_scene->document()->edit(QStringLiteral("改变大小"), [ref, changed](ReportTemplate& t) {
        t.bands[ref.band].objects[ref.object] = changed;
    });
    // Reloads m_object from the document, which replaces the locally shown preview.
    sync();
}

ReportObject ObjectItem::resized(QPointF delta) const {
    ReportObject object = m_pressed;
    if (object.kind == ObjectKind::Line) {
        // Handle 0 is the first end of the line; any other index moves the second end.
        if (m_handle == 0)
            object.line.setP1(object.line.p1() + delta);
        else
            object.line.setP2(object.line.p2() + delta);
        // The rect is recomputed as the endpoints' normalized box, which moves the item's position
        // and the handle coordinates with it.
        object.rect = QRectF(object.line.p1(), object.line.p2()).normalized();
        return object;
    }
    // A middle handle has 0.5 on one axis, so it moves only the edge on the other axis; a corner
    // moves two edges.
    const BoxHandle& handle = kBoxHandles[m_handle];
    QRectF rect = object.rect;
    // Each edge is clamped at the opposite edge, so a box can shrink to zero but never turn inside
    // out: with left 10 and right 30, dragging the left handle by +25 gives left min(35, 30) = 30
    // and width 0.
    if (handle.x == 0) rect.setLeft(qMin(rect.left() + delta.x(), rect.right()));
    if (handle.x == 1) rect.setRight(qMax(rect.right() + delta.x(), rect.left()));
    if (handle.y == 0) rect.setTop(qMin(rect.top() + delta.y(), rect.bottom()));
    if (handle.y == 1) rect.setBottom(qMax(rect.bottom() + delta.y(), rect.top()));
    object.rect = rect;
    return object;
}

}  // namespace report
