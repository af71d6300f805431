/*
 * Paints a millimetre ruler by asking the view where the ruler origin and a point 100 mm beyond it
 * land on the viewport, deriving pixels per millimetre and the place of millimetre 0, then drawing
 * ticks and labels that thin out as the zoom shrinks.
 */
#include "report/DesignRuler.h"

#include <QPainter>
#include <cmath>

#include "report/DesignView.h"

namespace report {

DesignRuler::DesignRuler(Qt::Orientation orientation, DesignView* view)
    : QWidget(view), m_orientation(orientation), m_view(view) {
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);
}

void DesignRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(244, 244, 244));
    painter.setPen(QColor(150, 150, 150));
    const bool horizontal = m_orientation == Qt::Horizontal;
    if (horizontal)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());

    // Where millimetre 0 and 1 fall on the viewport, then on this ruler.
    const QPointF origin = m_view->rulerOrigin();
    const QPoint at0 = m_view->mapFromScene(origin);
    // Measuring across 100 mm keeps the rounding of mapFromScene's integer points from skewing the
    // scale.
    const QPoint at100 = m_view->mapFromScene(origin + QPointF(100, 100));
    const double perMm = (horizontal ? at100.x() - at0.x() : at100.y() - at0.y()) / 100.0;
    // A zero or reversed scale draws only the background and border.
    if (perMm <= 0) return;
    const double zero = horizontal ? at0.x() : at0.y();
    const int length = horizontal ? width() : height();
    // first and last are the millimetres at the ruler's two ends, so only visible ticks are drawn:
    // zero at 40 px with 4 px/mm gives first −10.
    const int first = static_cast<int>(std::floor(-zero / perMm));
    const int last = static_cast<int>(std::ceil((length - zero) / perMm));
    // From 3 px/mm every millimetre is ticked and every 10th labelled; from 1 to 3 only multiples
    // of 5 are ticked, labels every 20; below 1 only tens, labels every 50.
    const int labelEvery = perMm >= 3 ? 10 : (perMm >= 1 ? 20 : 50);
    for (int mm = first; mm <= last; ++mm) {
        const bool ten = mm % 10 == 0;
        const bool five = mm % 5 == 0;
        if (!five && perMm < 3) continue;
        if (!ten && perMm < 1) continue;
        const int pos = static_cast<int>(std::lround(zero + mm * perMm));
        // With a thickness of 22 the ticks are 14, 11 and 5 pixels long, measured up from the
        // ruler's inner edge.
        const int tick = ten ? kThickness * 2 / 3 : (five ? kThickness / 2 : kThickness / 4);
        if (horizontal)
            painter.drawLine(pos, kThickness - tick, pos, kThickness);
        else
            painter.drawLine(kThickness - tick, pos, kThickness, pos);
        if (mm % labelEvery != 0) continue;
        // Numbers stand upright on both rulers, in a darker grey than the ticks: on the left
        // ruler each sits just below its tick, right-aligned against the page.
        const QString label = QString::number(mm);
        painter.setPen(QColor(60, 60, 60));
        if (horizontal)
            painter.drawText(pos + 2, 11, label);
        else
            painter.drawText(QRect(0, pos + 1, kThickness - 3, 12), Qt::AlignRight | Qt::AlignTop, label);
        painter.setPen(QColor(150, 150, 150));
    }
}

}  // namespace report
