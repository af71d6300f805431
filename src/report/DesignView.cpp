/*
 * Shows the design scene at a zoom where 1.0 aims at the paper's true size on screen. setZoom
 * clamps the zoom, builds the view transform as zoom times pixelsPerMm, repaints both rulers and
 * emits zoomChanged. The fit commands measure the scene's labelled page rectangle in pixels and
 * divide by pixelsPerMm to turn that scale back into a zoom. The rulers sit in viewport margins
 * reserved by the constructor, and resizes and scrolls move or repaint them so they follow the
 * content.
 */
#include "report/DesignView.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "report/DesignDocument.h"
#include "report/DesignRuler.h"
#include "report/DesignScene.h"
#include "report/Units.h"

namespace report {

namespace {
constexpr double kZoomStep = 1.2;
// setZoom clamps every requested zoom into 0.1 to 8.0.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
constexpr int kFitMargin = 16;  // px left round the page when fitting it
}  // namespace

DesignView::DesignView(DesignScene* scene, QWidget* parent) : QGraphicsView(scene, parent), m_scene(scene) {
    setDragMode(RubberBandDrag);
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setBackgroundBrush(QColor(200, 203, 208));
    setTransformationAnchor(AnchorUnderMouse);
    setViewportUpdateMode(FullViewportUpdate);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Reserves a ruler-thick strip above and left of the viewport; resizeEvent places the two
    // rulers in it.
    setViewportMargins(DesignRuler::kThickness, DesignRuler::kThickness, 0, 0);
    m_top = new DesignRuler(Qt::Horizontal, this);
    m_left = new DesignRuler(Qt::Vertical, this);
    // Sets the first transform and repaints the rulers. Without it the view would keep the
    // identity transform, one pixel per scene millimetre.
    setZoom(1.0);
}

double DesignView::pixelsPerMm() const {
    // Taken from the widget's logical horizontal DPI, so zoom 1.0 is meant to show paper
    // millimetres at their physical size.
    return dpiToPxPerMm(logicalDpiX());
}

QPointF DesignView::rulerOrigin() const {
    const QMarginsF& margins = m_scene->document()->reportTemplate().page.margins;
    return QPointF(margins.left(), margins.top());
}

void DesignView::setZoom(double zoom) {
    // Out-of-range values are clamped, not refused. A zoomIn at 8.0 stays at 8.0 but still emits
    // zoomChanged.
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Scene units are millimetres, so at zoom 2 with 4 px per mm one scene unit spans 8 pixels.
    const double scale = m_zoom * pixelsPerMm();
    setTransform(QTransform::fromScale(scale, scale));
    updateRulers();
    emit zoomChanged(m_zoom);
}

void DesignView::zoomToActualSize() {
    setZoom(1.0);
}

void DesignView::zoomToWholePage() {
    const QRectF page = m_scene->labelledPageRect();
    const QSize room = viewport()->size() - QSize(2 * kFitMargin, 2 * kFitMargin);
    // The scale that fits both sides, divided back into a zoom. With 800×600 px of room, a 200×300
    // mm rectangle and 4 px per mm: min(4, 2) = 2 px per mm, so the zoom is 0.5.
    setZoom(qMin(room.width() / page.width(), room.height() / page.height()) / pixelsPerMm());
    centerOn(page.center());
}

// The paper and the bands' names left of it fill the width.
void DesignView::zoomToPageWidth() {
    const QRectF page = m_scene->labelledPageRect();
    // The scroll bar's width is left out, so a scroll bar that appears for a tall page does not
    // push the width out of fit.
    setZoom((viewport()->width() - 2 * kFitMargin - verticalScrollBar()->sizeHint().width()) / page.width() /
            pixelsPerMm());
    // The paper's top edge just below the ruler, not in the middle of the view.
    const double scale = transform().m11();
    // Puts the paper's top kFitMargin px below the viewport top. At 600 px height and 4 px per mm
    // the centre is 71 mm below the top, while half the view is 75 mm, leaving 4 mm, which is 16
    // px.
    centerOn(page.center().x(), page.top() + (viewport()->height() / 2.0 - kFitMargin) / scale);
}

void DesignView::zoomIn() {
    setZoom(m_zoom * kZoomStep);
}

void DesignView::zoomOut() {
    setZoom(m_zoom / kZoomStep);
}

void DesignView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Without Ctrl the wheel scrolls as usual.
        QGraphicsView::wheelEvent(event);
        return;
    }
    // 120 angle units per notch; finer wheels give fractional steps, and pow applies them
    // smoothly.
    const double steps = event->angleDelta().y() / 120.0;
    // A purely horizontal wheel gives 0 steps and changes nothing.
    if (steps != 0) setZoom(m_zoom * std::pow(kZoomStep, steps));
    event->accept();
}

void DesignView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    const QRect area = viewport()->geometry();
    // Each ruler sits in the reserved margin just outside the viewport's edge, with the viewport's
    // width or height.
    m_top->setGeometry(area.left(), area.top() - DesignRuler::kThickness, area.width(), DesignRuler::kThickness);
    m_left->setGeometry(area.left() - DesignRuler::kThickness, area.top(), DesignRuler::kThickness, area.height());
    updateRulers();
}

void DesignView::scrollContentsBy(int dx, int dy) {
    QGraphicsView::scrollContentsBy(dx, dy);
    // The content moved under the rulers, so their scales must be redrawn.
    updateRulers();
}

void DesignView::updateRulers() {
    // The checks let this run before both rulers exist.
    if (m_top) m_top->update();
    if (m_left) m_left->update();
}

}  // namespace report
