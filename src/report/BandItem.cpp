#include "report/BandItem.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include "report/DesignDocument.h"
#include "report/DesignScene.h"
#include "report/TemplateWriter.h"

namespace report {

namespace {
constexpr double kEdgePixels = 4.0;
constexpr double kLabelGap = 3.0;  // mm between the paper and a band's name
const QColor kTints[] = {QColor(70, 130, 200, 18), QColor(200, 140, 60, 18)};
}  // namespace

BandItem::BandItem(DesignScene* scene, int index) : m_scene(scene), m_index(index) {
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    sync();
}

void BandItem::sync() {
    const ReportTemplate& reportTemplate = m_scene->document()->reportTemplate();
    prepareGeometryChange();
    m_width = reportTemplate.page.contentWidth();
    m_height = reportTemplate.bands.at(m_index).height;
    update();
}

void BandItem::setHeight(double height) {
    prepareGeometryChange();
    m_height = height;
    update();
}

QRectF BandItem::boundingRect() const {
    // The name beside the paper belongs to the strip too.
    const double margin = m_scene->document()->reportTemplate().page.margins.right();
    return QRectF(0, 0, m_width + margin + kLabelGap + 40, m_height).adjusted(0, -0.5, 0, 1);
}

bool BandItem::onLowerEdge(QPointF local) const {
    const double tolerance = kEdgePixels / m_scene->pixelsPerMm();
    return local.x() >= 0 && local.x() <= m_width && std::abs(local.y() - m_height) <= tolerance;
}

void BandItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const Band& band = m_scene->document()->band(m_index);
    const QRectF strip(0, 0, m_width, m_height);
    painter->fillRect(strip, kTints[m_index % 2]);
    QPen edge(m_scene->currentBand() == m_index ? QColor(40, 100, 200) : QColor(120, 140, 170), 0,
              Qt::DashLine);
    edge.setCosmetic(true);
    painter->setPen(edge);
    painter->drawLine(strip.bottomLeft(), strip.bottomRight());

    // The name in a font of fixed millimetres beside the paper, outside what is printed.
    const double margin = m_scene->document()->reportTemplate().page.margins.right();
    QFont font = painter->font();
    font.setPixelSize(30);
    painter->save();
    painter->translate(m_width + margin + kLabelGap, 0);
    painter->scale(0.1, 0.1);
    painter->setFont(font);
    painter->setPen(m_scene->currentBand() == m_index ? QColor(40, 100, 200) : QColor(90, 90, 90));
    painter->drawText(QRectF(0, 0, 400, qMax(40.0, m_height * 10)), Qt::AlignLeft | Qt::AlignTop,
                      QStringLiteral("%1\n高 %2 毫米").arg(bandKindCaption(band.kind), TemplateWriter::number(m_height)));
    painter->restore();
}

void BandItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    setCursor(onLowerEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

// Clicks away from the lower edge fall through to the view, which starts a rubber band.
void BandItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (!onLowerEdge(event->pos())) {
        event->ignore();
        return;
    }
    m_dragging = true;
    m_startHeight = m_height;
    m_pressY = event->scenePos().y();
    m_scene->setCurrentBand(m_index);
}

void BandItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (!m_dragging) return;
    setHeight(qMax(0.0, m_startHeight + m_scene->snapped(event->scenePos().y() - m_pressY)));
}

void BandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {
    if (!m_dragging) return;
    m_dragging = false;
    const double height = m_height;
    const int index = m_index;
    m_scene->document()->edit(QStringLiteral("数据带高度"),
                              [index, height](ReportTemplate& t) { t.bands[index].height = height; });
    m_scene->sync();
}

}  // namespace report
