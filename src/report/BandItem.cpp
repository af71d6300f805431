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
constexpr double kLabelGap = 1.0;          // mm between a band's name tab and the paper
constexpr double kLabelPixels = 12.0;      // the names' size on the screen at most zooms
constexpr double kLabelMaxMm = 3.2;        // and their largest size on the paper's scale
const QColor kTints[] = {QColor(70, 130, 200, 18), QColor(200, 140, 60, 18)};
const QColor kTabs[] = {QColor(214, 226, 242), QColor(242, 226, 206)};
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
    // The name's tab left of the paper belongs to the strip too.
    return QRectF(-labelLeft(), 0, labelLeft() + m_width, m_height).adjusted(0, -0.5, 0, 1);
}

// From the strip's left edge (the left margin) back to where its name's tab starts.
double BandItem::labelLeft() const {
    return m_scene->document()->reportTemplate().page.margins.left() + kLabelGutter;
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

    paintLabel(painter, band);
}

// The band's name, and its height when there is room, in a tab left of the paper spanning the
// band's height; the text keeps a readable size on the screen whatever the zoom.
void BandItem::paintLabel(QPainter* painter, const Band& band) const {
    const bool current = m_scene->currentBand() == m_index;
    const QRectF tab(-labelLeft(), 0, kLabelGutter - kLabelGap, m_height);
    painter->fillRect(tab, current ? QColor(60, 120, 210) : kTabs[m_index % 2]);
    QPen gap(QColor(200, 203, 208), 0);
    gap.setCosmetic(true);
    painter->setPen(gap);
    painter->drawLine(tab.bottomLeft(), tab.bottomRight());
    const double scale = painter->worldTransform().m11();
    if (scale <= 0) return;
    const double size = qMin(kLabelPixels / scale, kLabelMaxMm);
    // Fonts are laid out in pixels: draw at ten times the size, scaled down.
    constexpr double kUp = 10.0;
    QFont font = painter->font();
    font.setPixelSize(qMax(1, qRound(size * kUp)));
    painter->save();
    painter->translate(tab.topLeft());
    painter->scale(1 / kUp, 1 / kUp);
    painter->setFont(font);
    painter->setPen(current ? Qt::white : QColor(30, 45, 70));
    const QRectF text = QRectF(QPointF(0, 0), tab.size() * kUp).adjusted(size * kUp * 0.2, 0, -size * kUp * 0.25, 0);
    QString label = bandKindCaption(band.kind);
    // The height goes on a second line when the strip is tall enough for two.
    if (m_height >= size * 2.6) label += QStringLiteral("\n%1 毫米").arg(TemplateWriter::number(m_height));
    painter->drawText(text, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, label);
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
