/*
 * Draws the sheet behind every object (z −10, no mouse buttons accepted). The painting order is a
 * shadow, the white paper, the half-transparent background picture, the optional grid, the dashed
 * content margins and a grey edge. The paper rect is cached by sync(), which must be called when
 * the page size changes. The background picture and margins are read from the template on each
 * paint.
 */
#include "report/PageItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include "report/DesignDocument.h"
#include "report/DesignScene.h"

namespace report {

namespace {
constexpr double kBackgroundOpacity = 0.45;
constexpr double kMinGridPixels = 4.0;
}  // namespace

PageItem::PageItem(DesignScene* scene) : m_scene(scene) {
    setZValue(-10);
    setAcceptedMouseButtons(Qt::NoButton);
    sync();
}

void PageItem::sync() {
    prepareGeometryChange();
    m_paper = QRectF(QPointF(0, 0), m_scene->document()->reportTemplate().page.size);
    update();
}

QRectF PageItem::boundingRect() const {
    const BackgroundPicture& picture = m_scene->document()->reportTemplate().background;
    // The extra 1.5 mm covers the shadow drawn 1.2 mm down and right. The background picture is
    // united in because its offset and size may reach past the paper.
    QRectF bounds = m_paper.adjusted(0, 0, 1.5, 1.5);  // shadow
    if (!picture.isNull()) bounds |= QRectF(picture.offset, picture.sizeMm());
    return bounds;
}

void PageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const ReportTemplate& reportTemplate = m_scene->document()->reportTemplate();
    painter->fillRect(m_paper.translated(1.2, 1.2), QColor(0, 0, 0, 60));
    painter->fillRect(m_paper, Qt::white);
    const BackgroundPicture& picture = reportTemplate.background;
    if (!picture.image.isNull()) {
        painter->save();
        painter->setOpacity(kBackgroundOpacity);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(QRectF(picture.offset, picture.sizeMm()), picture.image);
        painter->restore();
    }
    const QMarginsF& margins = reportTemplate.page.margins;
    const QRectF content = m_paper.marginsRemoved(margins);
    if (m_scene->showGrid()) paintGrid(painter, content);
    QPen marginPen(QColor(120, 150, 200), 0, Qt::DashLine);
    marginPen.setCosmetic(true);
    painter->setPen(marginPen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(content);
    QPen edge(QColor(150, 150, 150), 0);
    edge.setCosmetic(true);
    painter->setPen(edge);
    painter->drawRect(m_paper);
}

// Grid lines every step when they are far enough apart to see, and every 10 mm darker.
void PageItem::paintGrid(QPainter* painter, const QRectF& content) const {
    // The horizontal scale of the world transform is used as pixels per millimetre for spacing the
    // grid.
    const double scale = painter->worldTransform().m11();
    const double step = m_scene->gridStep();
    QPen fine(QColor(225, 232, 242), 0);
    fine.setCosmetic(true);
    QPen coarse(QColor(200, 212, 230), 0);
    coarse.setCosmetic(true);
    // Fine lines closer than 4 px are skipped: a 1 mm step at 3 px/mm is 3 px apart, so only the
    // 10 mm lines are drawn.
    const bool drawFine = step * scale >= kMinGridPixels;
    // The count is truncated, so the last line falls on or inside the content edge.
    const int columns = static_cast<int>(content.width() / step);
    const int rows = static_cast<int>(content.height() / step);
    for (int i = 0; i <= columns; ++i) {
        const double x = content.left() + i * step;
        // Lines count from the content's edge, not the paper's. The tolerance lets fractional
        // steps hit multiples of 10: with a 2.5 mm step, i = 4 gives 10 and is drawn darker.
        const bool major = std::abs(std::remainder(i * step, 10.0)) < 1e-6;
        if (!major && !drawFine) continue;
        painter->setPen(major ? coarse : fine);
        painter->drawLine(QPointF(x, content.top()), QPointF(x, content.bottom()));
    }
    for (int i = 0; i <= rows; ++i) {
        const double y = content.top() + i * step;
        const bool major = std::abs(std::remainder(i * step, 10.0)) < 1e-6;
        if (!major && !drawFine) continue;
        painter->setPen(major ? coarse : fine);
        painter->drawLine(QPointF(content.left(), y), QPointF(content.right(), y));
    }
}

}  // namespace report
