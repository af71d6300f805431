#pragma once

#include <QGraphicsItem>

namespace report {

struct Band;
class DesignScene;

// A band as a tinted strip across the page's content width with its name in a tab left of
// the paper, where a view fitted to the page width still shows it; dragging its lower edge
// sets its height.
class BandItem : public QGraphicsItem {
public:
    // The room left of the paper that the bands' names take, in millimetres.
    static constexpr double kLabelGutter = 18.0;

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
    double labelLeft() const;
    void paintLabel(QPainter* painter, const Band& band) const;

    DesignScene* m_scene;
    int m_index;
    double m_width = 0;
    double m_height = 0;
    double m_startHeight = 0;
    double m_pressY = 0;
    bool m_dragging = false;
};

}  // namespace report
