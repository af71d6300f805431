/*
 * Paints a header that, laid out horizontally, adds a sort triangle to each section with a stored
 * marker and, laid out vertically, draws one row indicator in a fixed-width strip. The setters
 * only store state (m_markers, m_indicatorRow, m_indicatorKind) and schedule a viewport repaint.
 * paintSection reads that state when Qt repaints: QHeaderView draws the section first and the
 * marker goes on top.
 */
#include "ui/GridHeader.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

// The sort triangles and every indicator shape use this one colour.
const QColor kMarkerColor(60, 90, 140);

}  // namespace

GridHeader::GridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    // The indicator strip keeps kIndicatorWidth (16) pixels, and the fixed resize mode stops rows
    // from being resized from it.
    if (orientation == Qt::Vertical) {
        setFixedWidth(kIndicatorWidth);
        setSectionResizeMode(QHeaderView::Fixed);
    } else {
        setDefaultAlignment(Qt::AlignCenter);
        setTextElideMode(Qt::ElideRight);
    }
}

void GridHeader::setSortMarker(int section, SortMarker marker) {
    // None is removed rather than stored, so sortMarker's default covers it and the hash holds
    // only marked sections.
    if (marker == SortMarker::None)
        m_markers.remove(section);
    else
        m_markers.insert(section, marker);
    viewport()->update();
}

void GridHeader::clearSortMarkers() {
    m_markers.clear();
    viewport()->update();
}

void GridHeader::setIndicator(int row, const QString& kind) {
    // Skips the repaint when neither the row nor the kind changed.
    if (row == m_indicatorRow && kind == m_indicatorKind) return;
    m_indicatorRow = row;
    m_indicatorKind = kind;
    viewport()->update();
}

QSize GridHeader::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    // Matches the fixed width so layouts reserve the same strip.
    if (orientation() == Qt::Vertical) size.setWidth(kIndicatorWidth);
    return size;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // The base paint may change the pen, brush or font; restoring the painter keeps the markers
    // drawn below from inheriting them.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (orientation() == Qt::Horizontal) {
        const SortMarker marker = sortMarker(logicalIndex);
        if (marker != SortMarker::None) paintSortMarker(painter, rect, marker);
    } else if (logicalIndex == m_indicatorRow) {
        paintIndicator(painter, rect);
    }
}

void GridHeader::paintSortMarker(QPainter* painter, const QRect& rect, SortMarker marker) const {
    // For a section whose right() is 99, the triangle spans x 87 to 95 and is 5 pixels high around
    // the centre line; Ascending puts the flat side down and the point up.
    const double cx = rect.right() - 8;
    const double cy = rect.center().y() + 0.5;
    QPainterPath triangle;
    if (marker == SortMarker::Ascending) {
        triangle.moveTo(cx - 4, cy + 2.5);
        triangle.lineTo(cx + 4, cy + 2.5);
        triangle.lineTo(cx, cy - 2.5);
    } else {
        triangle.moveTo(cx - 4, cy - 2.5);
        triangle.lineTo(cx + 4, cy - 2.5);
        triangle.lineTo(cx, cy + 2.5);
    }
    triangle.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(triangle, kMarkerColor);
    painter->restore();
}

void GridHeader::paintIndicator(QPainter* painter, const QRect& rect) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect).center();
    // The insert star is bold text in the marker colour, centred in the section.
    if (m_indicatorKind == QStringLiteral("*")) {
        QFont font = painter->font();
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(kMarkerColor);
        painter->drawText(rect, Qt::AlignCenter, QStringLiteral("*"));
    } else if (m_indicatorKind == QStringLiteral("✎")) {
        // A small pencil: a slanted body with its point down to the left.
        painter->translate(c);
        painter->rotate(45);
        painter->setPen(Qt::NoPen);
        painter->setBrush(kMarkerColor);
        painter->drawRect(QRectF(-1.8, -5.5, 3.6, 8));
        QPainterPath tip;
        tip.moveTo(-1.8, 3);
        tip.lineTo(1.8, 3);
        tip.lineTo(0, 6);
        tip.closeSubpath();
        painter->drawPath(tip);
    } else {
        // Any other kind, including an empty one, draws a right-pointing triangle 5.5 wide and 9
        // high, centred in the section.
        QPainterPath triangle;
        triangle.moveTo(c.x() - 2.5, c.y() - 4.5);
        triangle.lineTo(c.x() + 3, c.y());
        triangle.lineTo(c.x() - 2.5, c.y() + 4.5);
        triangle.closeSubpath();
        painter->fillPath(triangle, kMarkerColor);
    }
    painter->restore();
}

}  // namespace ui
