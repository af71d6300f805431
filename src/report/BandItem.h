#pragma once

#include <QGraphicsItem>

namespace report {

class DesignScene;

// A band as a tinted strip across the page's content width with its name beside the
// paper; dragging its lower edge sets its height.
class BandItem : public QGraphicsItem {
public:
    BandItem(DesignScene* scene, int index);

    int index() const { return m_index; }
    void sync();
    double height() const { return m_height; }
    // True when `local` (item coordinates) is on the lower edge the height is dragged by.
    bool onLowerEdge(QPointF local) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void setHeight(double height);

    DesignScene* m_scene;
    int m_index;
    double m_width = 0;
    double m_height = 0;
    double m_startHeight = 0;
    double m_pressY = 0;
    bool m_dragging = false;
};

}  // namespace report
